import type { HostServices } from "@zel/host";
import { findMetaData, type MetadataFile, type MetadataSource } from "../../utils/metadata";

export const WEB_LINK_SUFFIX = "&utm_source=offline";

export interface OpenMetaFileArgs {
  data?: MetadataFile | null;
  onError: () => void;
}

// Opens the study's page in the browser; without metadata it calls `onError`.
// Completes when the host has accepted the request, rejects when it refuses.
export async function openMetaFile(host: Pick<HostServices, "shellOpen">, { data, onError }: OpenMetaFileArgs): Promise<void> {
  if (!data) {
    onError();
    return;
  }
  await host.shellOpen(`${data.link_web}${WEB_LINK_SUFFIX}`);
}

/**
 * Opens the page of the study in `folder`, as the home screen does for a
 * study it found: its metadata's web link, or `onNoMetadata` when it has no
 * metadata file. Never rejects: an unreadable metadata file or a refused link
 * leaves the screen as it is, with a console line.
 */
export async function openStudyPage(
  host: MetadataSource & Pick<HostServices, "shellOpen">,
  folder: string,
  onNoMetadata: () => void,
): Promise<void> {
  try {
    const data = await findMetaData(host, folder);
    await openMetaFile(host, { data, onError: onNoMetadata });
  } catch (error) {
    console.warn("Cannot open the study's page:", error);
  }
}
