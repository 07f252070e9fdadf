import type { CSSProperties, ReactNode } from "react";
import { cx } from "./cx";

export interface ScrollableProps {
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

/** A box that scrolls its content both ways with the kit's thin dark scrollbars. */
export function Scrollable({ className, style, children }: ScrollableProps) {
  return (
    <div className={cx("vt-scrollable", className)} style={style}>
      {children}
    </div>
  );
}
