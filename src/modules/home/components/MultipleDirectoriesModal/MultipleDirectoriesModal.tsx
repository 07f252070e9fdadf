import { useTranslation } from "react-i18next";
import { BaseModal, Button } from "@zel/vantrel";
import type { FileEntry } from "@zel/host";
import { TableCell } from "../../../../common/components/TableCell";
import "./MultipleDirectoriesModal.css";

export interface MultipleDirectoriesModalProps {
  directories: FileEntry[];
  close: (result?: unknown) => void;
  /** Opens the page of the study in a folder (the home screen's openStudyPage). */
  openStudy: (folder: string) => Promise<void>;
}

// Lists the studies found on this computer; each row opens its study's page
// and the list stays open for the next one.
export function MultipleDirectoriesModal({ directories, close, openStudy }: MultipleDirectoriesModalProps) {
  const { t } = useTranslation();

  return (
    <BaseModal
      size="xl"
      header={{ title: t("offline.uploaderMultiple"), hasCloseBtn: true }}
      onClose={() => close(true)}
      body={
        <table className="multiple-directories">
          <thead>
            <tr>
              <TableCell header>{t("viewer.report.patientHistory.study")}</TableCell>
              <TableCell header className="multiple-directories__actions">
                {t("viewer.report.actionsBtn")}
              </TableCell>
            </tr>
          </thead>
          <tbody>
            {directories.map((entry, index) => (
              <tr key={`${index}:${entry.path}`}>
                <TableCell truncate maxWidth="28rem" title={entry.name}>
                  {entry.name}
                </TableCell>
                <TableCell className="multiple-directories__actions">
                  <Button variant="ghost" size="sm" onClick={() => void openStudy(entry.path)}>
                    {t("study.openStudy")}
                  </Button>
                </TableCell>
              </tr>
            ))}
          </tbody>
        </table>
      }
    />
  );
}
