import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Icon } from "@zel/vantrel";
import "./StudyUploader.css";

export enum StudyUploaderStatus {
  DEFAULT = "default",
  ERROR = "error",
}

export interface StudyUploaderProps {
  ariaLabel?: string;
  className?: string;
  error?: boolean;
  onDropZoneClick?: () => void;
}

// The drop zone of the manual loading modal. Once `error` has been true the
// panel keeps showing the error state for as long as it is mounted.
export function StudyUploader({ ariaLabel, className, error = false, onDropZoneClick }: StudyUploaderProps) {
  const { t } = useTranslation();
  const [errorSeen, setErrorSeen] = useState(error);
  if (error && !errorSeen) setErrorSeen(true);
  const status = error || errorSeen ? StudyUploaderStatus.ERROR : StudyUploaderStatus.DEFAULT;

  return (
    <section
      aria-label={ariaLabel}
      data-status={status}
      className={["study-uploader", `study-uploader--${status}`, className].filter(Boolean).join(" ")}
    >
      {status === StudyUploaderStatus.DEFAULT ? (
        <>
          <Button variant="primary" size="sm" onClick={onDropZoneClick}>
            {t("offline.uploaderCommon")}
          </Button>
          <p className="study-uploader__hint">{t("offline.uploaderDrag")}</p>
        </>
      ) : (
        <>
          <div className="study-uploader__error-title">
            <Icon icon="warning" width={24} height={24} className="study-uploader__error-icon" />
            <h3>{t("offline.uploaderError")}</h3>
          </div>
          <p className="study-uploader__verify">{t("offline.uploaderVerify")}</p>
          <Button variant="primary" size="sm" onClick={onDropZoneClick}>
            {t("offline.uploaderTryAgain")}
          </Button>
        </>
      )}
    </section>
  );
}
