export { StudyUploader, StudyUploaderStatus } from "./StudyUploader";
export type { StudyUploaderProps } from "./StudyUploader";
