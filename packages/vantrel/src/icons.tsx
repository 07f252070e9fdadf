import type { ReactElement } from "react";

/** Names of the glyphs the kit draws. */
export type IconCatalog = "arrowLeft" | "copy" | "warning" | "close" | "infoFilled";

const stroke = {
  fill: "none",
  stroke: "currentColor",
  strokeWidth: 2,
  strokeLinecap: "round",
  strokeLinejoin: "round",
} as const;

/**
 * The glyphs, each drawn on a 24 × 24 grid in the current text colour.
 * Shared with the older UI package so both families look alike.
 */
export const ICON_GLYPHS: Record<IconCatalog, ReactElement> = {
  arrowLeft: <path {...stroke} d="M19 12H5M11 6l-6 6 6 6" />,
  copy: (
    <g {...stroke}>
      <rect x="8" y="8" width="12" height="12" rx="2" />
      <path d="M16 8V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v8a2 2 0 0 0 2 2h2" />
    </g>
  ),
  warning: (
    <g>
      <circle {...stroke} cx="12" cy="12" r="9" />
      <path {...stroke} d="M12 7.5V13" />
      <circle cx="12" cy="16.5" r="1.2" fill="currentColor" />
    </g>
  ),
  close: <path {...stroke} d="M6 6l12 12M18 6L6 18" />,
  infoFilled: (
    <path
      fill="currentColor"
      fillRule="evenodd"
      d="M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20ZM11 10.5h2v7h-2ZM12 6.25a1.25 1.25 0 1 1 0 2.5a1.25 1.25 0 1 1 0-2.5Z"
    />
  ),
};

export const ICON_NAMES = Object.keys(ICON_GLYPHS) as IconCatalog[];
