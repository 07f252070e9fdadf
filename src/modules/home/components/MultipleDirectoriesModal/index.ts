export { MultipleDirectoriesModal } from "./MultipleDirectoriesModal";
export type { MultipleDirectoriesModalProps } from "./MultipleDirectoriesModal";
