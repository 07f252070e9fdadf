import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router-dom";
import { BaseModal } from "@zel/vantrel";
import { Spinner } from "@zel/ui";
import { webWorkerManager } from "@zel/imaging";
import { useHost } from "../../../../common/host";
import { StudyUploader } from "../../../../common/components/StudyUploader";
import { useImageIdsStore } from "../../../../common/store";
import { loadStudy, type StudyLoadProgress } from "../../../../utils/loadStudy";
import { LOAD_MARKS, markLoadStep } from "../../../../utils/loadMarks";
import { storeSession } from "../../../../utils/session";
import { storeDocuments } from "../../../../utils/documents";
import { useDocumentStore } from "../../../../common/store/documents";
import "./ManualStudyModal.css";

export const FILE_DROP_EVENT = "file-drop";
// Four redraws a second: each one costs the web process a whole composite
// (some 18 ms where WebKit paints on the CPU), time taken from the load.
const PROGRESS_INTERVAL_MS = 250;

type Location = string | string[];

type Progress = StudyLoadProgress;

export interface ManualStudyModalProps {
  close: (result?: unknown) => void;
}

export function ManualStudyModal({ close }: ManualStudyModalProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const host = useHost();
  const [isLoading, setIsLoading] = useState(false);
  const [hasError, setHasError] = useState(false);
  const [progress, setProgress] = useState<Progress | null>(null);
  // The load running now. A new load (a drop during a load) supersedes it and
  // closing the modal cancels it: a load no longer current stops reading and
  // touches neither the store, the route nor the spinner.
  const currentLoad = useRef<AbortController | null>(null);
  useEffect(() => () => currentLoad.current?.abort(), []);
  // The reader reports every file; the line is redrawn at most every
  // PROGRESS_INTERVAL_MS so that a study of thousands of files does not cost
  // thousands of renders.
  const pendingProgress = useRef<Progress | null>(null);
  const progressTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const reportProgress = useCallback((next: Progress) => {
    pendingProgress.current = next;
    if (progressTimer.current !== undefined) return;
    setProgress(next);
    progressTimer.current = setTimeout(() => {
      progressTimer.current = undefined;
      if (pendingProgress.current !== next) setProgress(pendingProgress.current);
    }, PROGRESS_INTERVAL_MS);
  }, []);
  useEffect(() => () => clearTimeout(progressTimer.current), []);

  const processGeneratedFiles = useCallback(
    async (location: Location) => {
      currentLoad.current?.abort();
      const load = new AbortController();
      currentLoad.current = load;
      const { signal } = load;
      // The first image's decode then finds a worker ready when the study has been read.
      webWorkerManager.startOne();
      setIsLoading(true);
      setHasError(false);
      pendingProgress.current = null;
      setProgress(null);
      const session = await loadStudy(host, location, { signal, onProgress: reportProgress });
      if (signal.aborted) return;
      currentLoad.current = null;
      setIsLoading(false);
      if (!session) {
        setHasError(true);
        return;
      }
      storeSession(useImageIdsStore.getState(), session);
      storeDocuments(useDocumentStore.getState(), session.documents);
      markLoadStep(LOAD_MARKS.stored);
      navigate("/viewer");
    },
    [navigate, reportProgress, host],
  );

  const handleOpenDirectoryDialog = useCallback(async () => {
    let chosen: string | string[] | null;
    try {
      chosen = await host.open({ directory: true, multiple: false });
      markLoadStep(LOAD_MARKS.chosen);
    } catch (error) {
      console.warn("The folder dialog failed:", error);
      return;
    }
    if (chosen === null || chosen === undefined || chosen.length === 0) return;
    void processGeneratedFiles(chosen);
  }, [processGeneratedFiles, host]);

  // Exactly one drop subscription while the modal is mounted. `listen`
  // answers asynchronously, so a modal closed before the answer arrives ends
  // the subscription as soon as it exists.
  const onDrop = useRef(processGeneratedFiles);
  onDrop.current = processGeneratedFiles;
  useEffect(() => {
    let mounted = true;
    let unlisten: (() => void) | undefined;
    host
      .listen<string[]>(FILE_DROP_EVENT, (event) => {
        if (!event.payload) return;
        void onDrop.current(event.payload);
      })
      .then(
        (stop) => {
          if (mounted) unlisten = stop;
          else stop();
        },
        (error) => console.warn("Cannot listen to file drops:", error),
      );
    return () => {
      mounted = false;
      unlisten?.();
    };
  }, [host]);

  return (
    <BaseModal
      size="xl"
      header={{ title: t("offline.homeUploadTitle"), hasCloseBtn: true }}
      onClose={() => close(true)}
      body={
        <div className="manual-study-modal">
          <h3 className="manual-study-modal__subtitle">{t("offline.homeUploadSubtitle")}</h3>
          <div className="manual-study-modal__content">
            {isLoading ? (
              <div className="manual-study-modal__loading">
                <div className="manual-study-modal__spinner">
                  <Spinner />
                </div>
                <p className="manual-study-modal__progress" data-testid="load-progress" aria-live="polite">
                  {progress ? `${progress.read} / ${progress.total}` : "\u00a0"}
                </p>
              </div>
            ) : (
              <StudyUploader error={hasError} onDropZoneClick={handleOpenDirectoryDialog} />
            )}
          </div>
        </div>
      }
    />
  );
}
