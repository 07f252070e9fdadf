import { useTranslation } from "react-i18next";
import { BaseModal, Button, useToast } from "@zel/vantrel";
import type { FileEntry } from "@zel/host";
import { useHost } from "../../../../common/host";
import { TableCell } from "../../../../common/components/TableCell";
import { findMetaData } from "../../../../utils/metadata";
import type { OpenMetaFileArgs } from "../../../../pages/Home/openMetaFile";
import "./MultipleDirectoriesModal.css";

export interface MultipleDirectoriesModalProps {
  directories: FileEntry[];
  close: (result?: unknown) => void;
  openMetaFile: (args: OpenMetaFileArgs) => Promise<void>;
}

// Lists the studies found on this computer; each row opens its study's page
// and the list stays open for the next one.
export function MultipleDirectoriesModal({ directories, close, openMetaFile }: MultipleDirectoriesModalProps) {
  const { t } = useTranslation();
  const { addToast } = useToast();
  const host = useHost();

  const openStudy = async (entry: FileEntry) => {
    try {
      const data = await findMetaData(host, entry.path);
      await openMetaFile({ data, onError: () => addToast({ title: t("offline.uploaderNoMetadata") }) });
    } catch (error) {
      // An unreadable metadata file or a refused link leaves the screen as it is.
      console.warn("Cannot open the study's page:", error);
    }
  };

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
                  <Button variant="ghost" size="sm" onClick={() => void openStudy(entry)}>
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
