import { create } from "zustand";
import type { StudyDocument } from "../../utils/documents";
import { deepFreeze } from "./index";

/**
 * The documents of the loaded study, kept beside the image store and
 * replaced with it on every load; which document is on show (none: the
 * image stack is); and where each image's SOP Instance UID lies.
 */
export interface DocumentStore {
  documents: readonly StudyDocument[];
  instancePaths: Readonly<Record<string, string>>;
  /** Index into `documents` of the document on show, -1 for none. */
  currentDocument: number;
  setDocuments: (documents: readonly StudyDocument[], instancePaths: Readonly<Record<string, string>>) => void;
  setCurrentDocument: (index: number) => void;
}

export const useDocumentStore = create<DocumentStore>()((set) => ({
  documents: deepFreeze([]),
  instancePaths: deepFreeze({}),
  currentDocument: -1,
  setDocuments: (documents, instancePaths) =>
    set({ documents: deepFreeze(documents), instancePaths: deepFreeze(instancePaths), currentDocument: -1 }),
  setCurrentDocument: (currentDocument) => set((state) => (state.currentDocument === currentDocument ? state : { currentDocument })),
}));
