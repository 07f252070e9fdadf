import type { ReactNode } from "react";
import "./TableCell.css";

export interface TableCellProps {
  children?: ReactNode;
  className?: string;
  header?: boolean;
  // Keeps the content on one line, cut with an ellipsis past `maxWidth`.
  truncate?: boolean;
  maxWidth?: string;
  title?: string;
}

export function TableCell({ children, className, header = false, truncate = false, maxWidth, title }: TableCellProps) {
  const Tag = header ? "th" : "td";
  const classes = ["table-cell", header && "table-cell--header", truncate && "table-cell--truncate", className]
    .filter(Boolean)
    .join(" ");
  return (
    <Tag className={classes} style={maxWidth ? { maxWidth } : undefined} title={title} scope={header ? "col" : undefined}>
      {children}
    </Tag>
  );
}
