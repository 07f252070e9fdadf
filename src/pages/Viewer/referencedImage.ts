import { withFrame } from "@zel/imaging";
import type { SrReference } from "@zel/imaging/documents";
import type { ParsedFileType } from "../../common/store";
import { generateWADOPathFromFile } from "../../utils/reader";
import { getCurrentStack } from "../../utils/currentStack";

export interface StackPlace {
  serieId: string;
  index: number;
}

/**
 * Where an image a report refers to lies in the viewer's stacks: its series
 * and its place in that series' stack, or undefined when the study does not
 * hold it. A reference to frames of a multi-frame file opens its first
 * frame given (frame numbers count from 1; the stack's frames from 0).
 */
export function referencedImagePlace(
  reference: SrReference,
  instancePaths: Readonly<Record<string, string>>,
  parsedDicomFiles: readonly ParsedFileType[],
): StackPlace | undefined {
  const path = instancePaths[reference.sopInstanceUID];
  if (path === undefined) return undefined;
  const frame = reference.frames[0] ?? 1;
  const candidates = [generateWADOPathFromFile(withFrame(path, frame - 1)), generateWADOPathFromFile(path)];
  for (const imageId of candidates) {
    const record = parsedDicomFiles.find((file) => file.formattedPath === imageId);
    if (!record) continue;
    const index = getCurrentStack(parsedDicomFiles, record.serieId).indexOf(imageId);
    if (index >= 0) return { serieId: record.serieId, index };
  }
  return undefined;
}
