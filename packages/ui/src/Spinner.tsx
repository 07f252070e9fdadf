import { cx } from "@zel/vantrel";

export type SpinnerSize = "md" | "sm" | "xs";
export type SpinnerColor = "primary" | "white";

export interface SpinnerProps {
  size?: SpinnerSize;
  color?: SpinnerColor;
  /** Covers the whole window instead of filling its parent. */
  fullScreen?: boolean;
  className?: string;
}

/** A ring turning once per second, centred in its parent (or the window). */
export function Spinner({ size = "md", color = "primary", fullScreen = false, className }: SpinnerProps) {
  return (
    <div className={cx("ui-spinner", fullScreen && "ui-spinner--full", className)} role="status" aria-busy="true">
      <span className={cx("ui-spinner__ring", `ui-spinner__ring--${size}`, `ui-spinner__ring--${color}`)} />
    </div>
  );
}
