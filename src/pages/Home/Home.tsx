import { useTranslation } from "react-i18next";
import { Button, Image, Logo, useModal, useToast } from "@zel/vantrel";
import type { FileEntry } from "@zel/host";
import { useHost } from "../../common/host";
import { ManualStudyModal } from "../../modules/home/components/ManualStudyModal";
import { MultipleDirectoriesModal } from "../../modules/home/components/MultipleDirectoriesModal";
import { getStudyDirectories } from "../../utils/discovery";
import { openStudyPage } from "./openMetaFile";
import banner from "./banner.svg";
import "./Home.css";

export function Home() {
  const { t } = useTranslation();
  const { modalNode, openModal } = useModal();
  const { addToast } = useToast();
  const host = useHost();
  const openManualModal = () => openModal((close: (result?: unknown) => void) => <ManualStudyModal close={close} />);

  const showNoMetadata = () => addToast({ title: t("offline.uploaderNoMetadata") });
  const openStudy = (folder: string) => openStudyPage(host, folder, showNoMetadata);

  // Each press runs its own search and acts on its own result.
  const handleStudyOpen = async () => {
    let directories: FileEntry[];
    try {
      directories = await getStudyDirectories(host);
    } catch (error) {
      console.warn("Study search failed:", error);
      return;
    }
    if (directories.length === 0) {
      void openManualModal();
      return;
    }
    if (directories.length === 1) {
      await openStudy(directories[0].path);
      return;
    }
    void openModal((close: (result?: unknown) => void) => (
      <MultipleDirectoriesModal directories={directories} close={close} openStudy={openStudy} />
    ));
  };

  return (
    <main className="home">
      <Logo color="light" width={300} height={77} className="home__logo" />
      <h1 className="home__title">{t("offline.homeTitle")}</h1>
      <div className="home__actions">
        <Button variant="primary" size="sm" onClick={() => void handleStudyOpen()}>
          {t("offline.homeCtaOpen")}
        </Button>
        <Button variant="ghost" size="sm" onClick={() => void openManualModal()}>
          {t("offline.homeCtaUpload")}
        </Button>
      </div>
      {modalNode}
      <footer className="home__footer">
        <Image src={banner} alt="Pacs offline banner" style={{ width: 1175, height: 888 }} />
      </footer>
    </main>
  );
}
export default Home;
