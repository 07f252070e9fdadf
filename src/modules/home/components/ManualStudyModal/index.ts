export { ManualStudyModal } from "./ManualStudyModal";
export type { ManualStudyModalProps } from "./ManualStudyModal";
