// Reads the header of an image's file again, for the tag browser, rather than
// keeping more of every file in the loader: the first bytes, or the whole
// file where its header runs past them.
import { parseImageId } from "../imageId";
import { readFileHeader } from "../loader/fileCache";
import { attributeRows, type AttributeRow, type RowWords } from "./rows";

export type AttributesResult = { ok: true; rows: AttributeRow[] } | { ok: false; message: string };

/** Every attribute of the header of the file `imageId` names; for a frame of an enhanced file, its own functional groups. */
export async function readFileAttributes(imageId: string, words?: Partial<RowWords>): Promise<AttributesResult> {
  const { url, frame } = parseImageId(imageId);
  // Progress of this read is not the image's: it is reported under its own id.
  const progressId = `attributes:${url}`;
  try {
    // A file read whole shows all of its attributes, those after the pixel data too.
    const { header, whole } = await readFileHeader(url, progressId);
    return { ok: true, rows: attributeRows(whole ?? header, { frame: Number.isNaN(frame) ? undefined : frame, words }) };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}
