import { Icon } from "@zel/ui";
import "./TextCard.css";

/** What a series card shows: one series of the loaded study and its place in the list. */
export interface CardInfo {
  index: number;
  id: string;
  length: number;
  description: string;
  seriesNumber: number | undefined;
}

export interface TextCardProps extends CardInfo {
  /** A card given no value counts as active. */
  isActive?: boolean;
  onClick?: (id: string) => void;
}

/** A series card of the viewer's sidebar: the description in a box and a footer with number, index and size. */
export function TextCard({ index, id, length, description, seriesNumber, isActive = true, onClick }: TextCardProps) {
  const state = isActive ? "text-card--active" : "text-card--inactive";
  return (
    <button type="button" className={`text-card ${state}`} aria-pressed={isActive} onClick={() => onClick?.(id)}>
      <div className="text-card__box">{description}</div>
      <div className="text-card__footer">
        <span className="text-card__item">
          <span className="text-card__label">S:</span>
          <span className="text-card__value">{seriesNumber === undefined ? "" : String(seriesNumber)}</span>
        </span>
        <span className="text-card__item text-card__item--index">
          <span className="text-card__label">I:</span>
          <span className="text-card__value">{index}</span>
        </span>
        <span className="text-card__item">
          <Icon icon="copy" width={16} height={16} className="text-card__icon" />
          <span className="text-card__value">{length}</span>
        </span>
      </div>
    </button>
  );
}
