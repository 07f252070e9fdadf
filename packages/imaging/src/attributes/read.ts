// Reads the header of an image's file again, for the tag browser, rather than
// keeping more of every file in the loader: the first bytes, or the whole
// file where its header runs past them.
import type { DataSet } from "dicom-parser";
import { parseImageId } from "../imageId";
import { FIRST_READ_BYTES, readHead } from "../loader/fileCache";
import { requestFileBytes } from "../loader/fileRequest";
import { attributeRows, type AttributeRow, type RowWords } from "./rows";

export type AttributesResult = { ok: true; rows: AttributeRow[] } | { ok: false; message: string };

/** Every attribute of the header of the file `imageId` names; for a frame of an enhanced file, its own functional groups. */
export async function readFileAttributes(imageId: string, words?: Partial<RowWords>): Promise<AttributesResult> {
  const { url, frame } = parseImageId(imageId);
  // Progress of this read is not the image's: it is reported under its own id.
  const progressId = `attributes:${url}`;
  try {
    const first = await requestFileBytes(url, progressId, { start: 0, length: FIRST_READ_BYTES });
    let header: DataSet | undefined = readHead(first.bytes, first.total);
    if (!header) {
      const whole = await requestFileBytes(url, progressId);
      header = readHead(whole.bytes, whole.total);
    }
    if (!header) return { ok: false, message: "The file's header could not be read" };
    return { ok: true, rows: attributeRows(header, { frame: Number.isNaN(frame) ? undefined : frame, words }) };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}
