// What the viewer does with a saved or copied view: a PNG file through the
// host's save dialog, or the page's clipboard; a toast says where it went or
// why it could not. A cancelled dialog says nothing.
import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { useToast } from "@zel/vantrel";
import type { ViewExport, ViewExportHandler } from "@zel/viewport";
import type { HostServices } from "@zel/host";
import { useHost } from "../../common/host";

const TOAST_MS = 5000;

const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error)).replace(/^failed to execute API: /, "");

/**
 * Puts the PNG on the clipboard. The item is handed over while the key's
 * event still counts as the user's gesture, with the bytes to follow.
 */
export function copyPngToClipboard(png: Promise<Uint8Array>): Promise<void> {
  const clipboard = globalThis.navigator?.clipboard;
  if (typeof ClipboardItem === "undefined" || !clipboard?.write) {
    return Promise.reject(new Error("the clipboard takes no images here"));
  }
  const blob = png.then((bytes) => new Blob([bytes as BlobPart], { type: "image/png" }));
  return clipboard.write([new ClipboardItem({ "image/png": blob })]);
}

/** Saves or copies one export; resolves with the toast to show, or undefined when the user cancelled. */
export async function carryOutExport(
  host: HostServices,
  request: ViewExport,
): Promise<{ key: string; values: Record<string, string>; failed: boolean } | undefined> {
  if (request.target === "clipboard") {
    try {
      await copyPngToClipboard(request.png);
      return { key: "viewer.export.copied", values: {}, failed: false };
    } catch (error) {
      return { key: "viewer.export.copyFailed", values: { reason: reasonOf(error) }, failed: true };
    }
  }
  try {
    const path = await host.savePng(await request.png, request.name);
    return path === null ? undefined : { key: "viewer.export.saved", values: { path }, failed: false };
  } catch (error) {
    return { key: "viewer.export.saveFailed", values: { reason: reasonOf(error) }, failed: true };
  }
}

export function useViewExport(): ViewExportHandler {
  const host = useHost();
  const { addToast } = useToast();
  const { t } = useTranslation();
  return useCallback(
    (request: ViewExport) => {
      void carryOutExport(host, request).then((outcome) => {
        if (!outcome) return;
        addToast({
          title: t(outcome.key, outcome.values),
          variant: outcome.failed ? "error" : "success",
          hasCloseBtn: true,
          dismissInterval: outcome.failed ? undefined : TOAST_MS,
        });
      });
    },
    [host, addToast, t],
  );
}
