import type { ParsedFileType } from "../common/store";
import { compareIntegerString } from "./integerString";

const byInstanceNumber = (a: ParsedFileType, b: ParsedFileType): number => compareIntegerString(a.instanceNumber, b.instanceNumber);

/**
 * The image ids on show: the images of the current series (all images when
 * no series is selected), by instance number; images whose number is absent
 * or not a number come after the numbered ones. Equal places keep the
 * store's order. The stored list is never reordered.
 */
export function getCurrentStack(parsedDicomFiles: readonly ParsedFileType[], currentSerieId: string): string[] {
  const kept =
    parsedDicomFiles.length > 0 && currentSerieId !== ""
      ? parsedDicomFiles.filter((file) => file.serieId === currentSerieId)
      : [...parsedDicomFiles];
  return kept.sort(byInstanceNumber).map((file) => file.formattedPath);
}
