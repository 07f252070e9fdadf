import { useTranslation } from "react-i18next";
import type { StudyDocument } from "../../../utils/documents";

export interface DocumentCardProps {
  document: StudyDocument;
  index: number;
  isActive: boolean;
  onClick: (index: number) => void;
}

/** A document's card in the sidebar, after the series: what it is and its title. */
export function DocumentCard({ document, index, isActive, onClick }: DocumentCardProps) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      className={`document-card ${isActive ? "document-card--active" : ""}`}
      aria-pressed={isActive}
      data-document-kind={document.kind}
      title={document.name}
      onClick={() => onClick(index)}
    >
      <span className="document-card__kind">{t(`viewer.documents.kind.${document.kind}`)}</span>
      <span className="document-card__title">{document.title}</span>
    </button>
  );
}
