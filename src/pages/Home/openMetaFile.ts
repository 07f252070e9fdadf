import type { HostServices } from "@zel/host";
import type { MetadataFile } from "../../utils/metadata";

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
