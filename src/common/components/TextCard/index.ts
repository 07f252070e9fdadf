export { TextCard } from "./TextCard";
export type { CardInfo, TextCardProps } from "./TextCard";
