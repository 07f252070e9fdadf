import type { ReactNode } from "react";
import "./TableCell.css";

export interface TableCellProps {
  children?: ReactNode;
  className?: string;
  header?: boolean;
  // Keeps the content on one line, cut with an ellipsis past `maxWidth`
  // (tables ignore max-width on the cell itself, so an inner box carries it).
  truncate?: boolean;
  maxWidth?: string;
  title?: string;
}

export function TableCell({ children, className, header = false, truncate = false, maxWidth, title }: TableCellProps) {
  const Tag = header ? "th" : "td";
  const classes = ["table-cell", header && "table-cell--header", className].filter(Boolean).join(" ");
  return (
    <Tag className={classes} title={title} scope={header ? "col" : undefined}>
      {truncate ? (
        <div className="table-cell__text" style={maxWidth ? { maxWidth } : undefined}>
          {children}
        </div>
      ) : (
        children
      )}
    </Tag>
  );
}
