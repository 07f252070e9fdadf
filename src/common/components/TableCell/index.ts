export { TableCell } from "./TableCell";
export type { TableCellProps } from "./TableCell";
