import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import type { SrReference } from "@zel/imaging/documents";
import { useHost } from "../../../common/host";
import { type DocumentContent, readDocumentContent } from "../../../utils/documentContent";
import type { StudyDocument } from "../../../utils/documents";
import { PdfView } from "./PdfView";
import { ReportView } from "./ReportView";
import "./documents.css";

export interface DocumentViewProps {
  document: StudyDocument;
  width: number;
  height: number;
  canOpen: (reference: SrReference) => boolean;
  onOpenImage: (reference: SrReference) => void;
}

/** The chosen document in the viewport's place: read through the host, then shown as what it is. */
export function DocumentView({ document, width, height, canOpen, onOpenImage }: DocumentViewProps) {
  const { t } = useTranslation();
  const host = useHost();
  const [content, setContent] = useState<DocumentContent>();

  useEffect(() => {
    let gone = false;
    setContent(undefined);
    void readDocumentContent(host, document).then((read) => !gone && setContent(read));
    return () => {
      gone = true;
    };
  }, [host, document]);

  let body;
  if (!content) body = <div className="document-view__message">{t("viewer.documents.loading")}</div>;
  else if ("error" in content) body = <div className="document-view__message">{t("viewer.documents.error")}</div>;
  else if (content.kind === "pdf") body = <PdfView bytes={content.bytes} width={width} height={height} />;
  else if (content.kind === "report") body = <ReportView report={content.report} canOpen={canOpen} onOpenImage={onOpenImage} />;
  else body = <pre className="document-view__text">{content.text}</pre>;
  return (
    <div className="document-view" style={{ width, height }} data-document-path={document.path}>
      {body}
    </div>
  );
}
