import type { MouseEventHandler } from "react";
import { ICON_GLYPHS, type IconCatalog } from "@zel/vantrel";

export type IconName = IconCatalog;

export interface IconProps {
  icon: IconName;
  width?: number | string;
  height?: number | string;
  className?: string;
  onClick?: MouseEventHandler<SVGSVGElement>;
}

/** A 24 × 24 glyph in the current text colour; decorative, never focusable. */
export function Icon({ icon, width = 24, height = 24, className, onClick }: IconProps) {
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      viewBox="0 0 24 24"
      width={width}
      height={height}
      className={className}
      aria-hidden="true"
      focusable="false"
      data-icon={icon}
      onClick={onClick}
    >
      {ICON_GLYPHS[icon]}
    </svg>
  );
}
