import type { ParsedFileType } from "../../common/store";

const byInstanceNumber = (a: ParsedFileType, b: ParsedFileType): number => {
  const x = a.instanceNumber;
  const y = b.instanceNumber;
  // An absent or non-numeric instance number compares as equal to any other.
  if (typeof x !== "number" || typeof y !== "number" || Number.isNaN(x) || Number.isNaN(y)) return 0;
  return x - y;
};

/**
 * The image ids on show: the images of the current series (all images when
 * no series is selected), by instance number; equal numbers keep the store's
 * order. The stored list is never reordered.
 */
export function getCurrentStack(parsedDicomFiles: readonly ParsedFileType[], currentSerieId: string): string[] {
  const kept =
    parsedDicomFiles.length > 0 && currentSerieId !== ""
      ? parsedDicomFiles.filter((file) => file.serieId === currentSerieId)
      : [...parsedDicomFiles];
  return kept.sort(byInstanceNumber).map((file) => file.formattedPath);
}
