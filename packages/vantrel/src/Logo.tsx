import type { ReactElement } from "react";
import { Link, useInRouterContext } from "react-router-dom";
import { cx } from "./cx";

export type LogoColor = "default" | "blue" | "light" | "dark" | "primary";
export type LogoType = "complete" | "symbol" | "wordmark";

export const LOGO_COLORS: Record<LogoColor, string> = {
  default: "#FF5C61",
  blue: "#3983F7",
  light: "#F2F2F2",
  dark: "#060606",
  primary: "#4E55FF",
};

export interface LogoProps {
  color?: LogoColor;
  type?: LogoType;
  width?: number | string;
  height?: number | string;
  hasLink?: boolean;
  arialLabel?: string;
  className?: string;
}

// The symbol: a rounded square with a Z cut out of it.
const SYMBOL = "M8 0h16a8 8 0 0 1 8 8v16a8 8 0 0 1-8 8H8a8 8 0 0 1-8-8V8a8 8 0 0 1 8-8Z" + "M9 9v3h9.5L9 20v3h14v-3h-9.5L23 12V9Z";

// The wordmark "ZEL" in block letters, 79.17 wide and 32 high.
const WORDMARK = "M0 6h26v4L7 22h19v4H0v-4l19-12H0Z" + "M33 6h20v4H37v4h14v4H37v4h16v4H33Z" + "M60 6h4v16h15.17v4H60Z";

const FORMS: Record<LogoType, { width: number; body: ReactElement }> = {
  symbol: { width: 32, body: <path fillRule="evenodd" d={SYMBOL} /> },
  wordmark: { width: 79.17, body: <path d={WORDMARK} /> },
  complete: {
    width: 123.17,
    body: (
      <>
        <path fillRule="evenodd" d={SYMBOL} />
        <path transform="translate(44 0)" d={WORDMARK} />
      </>
    ),
  },
};

const HEIGHT = 32;

/** The product logo in one colour; a link to the start screen unless `hasLink` is false. */
export function Logo({ color = "default", type = "complete", width, height, hasLink = true, arialLabel, className }: LogoProps) {
  const form = FORMS[type];
  const inRouter = useInRouterContext();
  const art = (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      viewBox={`0 0 ${form.width} ${HEIGHT}`}
      width={width ?? form.width}
      height={height ?? HEIGHT}
      fill={LOGO_COLORS[color]}
      aria-hidden="true"
      focusable="false"
    >
      {form.body}
    </svg>
  );
  const classes = cx("vt-logo", className);
  if (!hasLink) {
    return (
      <div className={classes} aria-label={arialLabel} role={arialLabel ? "img" : undefined}>
        {art}
      </div>
    );
  }
  // Outside a router (a stand-alone render) a plain link to the start page does the same job.
  return inRouter ? (
    <Link to="/" className={classes} aria-label={arialLabel}>
      {art}
    </Link>
  ) : (
    <a href="/" className={classes} aria-label={arialLabel}>
      {art}
    </a>
  );
}
