// A video's stream as one run of bytes, read by spans from its file.
//
// The stream is the concatenation of the values of Pixel Data's fragments
// after the Basic Offset Table (DICOM PS3.5, section A.4). The fragments'
// places are learnt as the stream is read: the item headers are parsed out of
// the same chunks of the file that carry the stream, so a long video is never
// held whole, and a stream in one large fragment costs one header read.

/** Reads `length` bytes of the file from `start` (fewer only at its end). */
export type FileSpanReader = (start: number, length: number) => Promise<Uint8Array>;

const ITEM_TAG = 0xe000fffe; // (FFFE,E000) as read little endian
const SEQUENCE_DELIMITER = 0xe0ddfffe; // (FFFE,E0DD)
const ITEM_HEADER = 8;
/** Each read of the file asks for this much; it holds the item headers that follow small fragments. */
export const CHUNK_BYTES = 512 * 1024;

export const NOT_ENCAPSULATED = "The video's pixel data is not a sequence of fragments";

interface Fragment {
  /** Where the fragment's value starts in the stream and in the file. */
  streamStart: number;
  fileStart: number;
  length: number;
}

export class EncapsulatedStream {
  private fragments: Fragment[] = [];
  /** File offset of the next item header not yet read, or -1 once the sequence has ended. */
  private nextItem: number;
  private streamKnown = 0;
  private skippedOffsetTable = false;
  private chunk: { start: number; bytes: Uint8Array } | undefined;

  /**
   * @param pixelDataOffset the file offset of Pixel Data's value (its first item header)
   * @param fileSize the file's size in bytes
   */
  constructor(
    private readonly read: FileSpanReader,
    pixelDataOffset: number,
    private readonly fileSize: number,
    private readonly chunkBytes = CHUNK_BYTES,
  ) {
    this.nextItem = pixelDataOffset;
  }

  /** The stream's length once every fragment is known, else undefined. */
  get knownLength(): number | undefined {
    return this.nextItem < 0 ? this.streamKnown : undefined;
  }

  /** The stream's length: reads every item header that is not known yet. */
  async length(): Promise<number> {
    while (this.nextItem >= 0) await this.discover();
    return this.streamKnown;
  }

  /** Up to `length` bytes of the stream from `offset`; fewer only at its end. */
  async readStream(offset: number, length: number): Promise<Uint8Array> {
    const out = new Uint8Array(length);
    let filled = 0;
    while (filled < length) {
      const at = offset + filled;
      while (at >= this.streamKnown && this.nextItem >= 0) await this.discover();
      const fragment = this.fragmentAt(at);
      if (!fragment) break; // the end of the stream
      const within = at - fragment.streamStart;
      const take = Math.min(length - filled, fragment.length - within);
      const bytes = await this.fileBytes(fragment.fileStart + within, take);
      if (bytes.length === 0) break;
      out.set(bytes, filled);
      filled += bytes.length;
    }
    return filled === length ? out : out.subarray(0, filled);
  }

  private fragmentAt(offset: number): Fragment | undefined {
    const list = this.fragments;
    let lo = 0;
    let hi = list.length - 1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      const f = list[mid];
      if (offset < f.streamStart) hi = mid - 1;
      else if (offset >= f.streamStart + f.length) lo = mid + 1;
      else return f;
    }
    return undefined;
  }

  /** Bytes of the file, from the chunk held when it covers them (or reaches the file's end), else from a new chunk read at `start`. */
  private async fileBytes(start: number, length: number, exact = false): Promise<Uint8Array> {
    const held = this.chunk;
    const heldEnd = held ? held.start + held.bytes.length : 0;
    if (held && start >= held.start && (start + length <= heldEnd || heldEnd >= this.fileSize) && start < heldEnd) {
      const from = start - held.start;
      return held.bytes.subarray(from, Math.min(from + length, held.bytes.length));
    }
    const size = Math.min(exact ? length : Math.max(length, this.chunkBytes), this.fileSize - start);
    if (size <= 0) return new Uint8Array(0);
    const bytes = await this.read(start, size);
    if (exact) return bytes;
    this.chunk = { start, bytes };
    return bytes.subarray(0, Math.min(length, bytes.length));
  }

  /** Reads the next item headers: all those inside one chunk of the file, at least one. */
  private async discover(): Promise<void> {
    // After a fragment longer than a chunk the next header is read alone: a
    // stream in large fragments costs a few bytes per fragment to map.
    const last = this.fragments[this.fragments.length - 1];
    const alone = last !== undefined && last.length >= this.chunkBytes;
    let header = await this.fileBytes(this.nextItem, ITEM_HEADER, alone);
    for (;;) {
      if (header.length < ITEM_HEADER) {
        this.nextItem = -1; // the file ends without a delimiter: what was read is the stream
        return;
      }
      const view = new DataView(header.buffer, header.byteOffset, ITEM_HEADER);
      this.takeItem(view.getUint32(0, true), view.getUint32(4, true));
      if (this.nextItem < 0) return;
      // Further headers already in the chunk are read without another request.
      const held = this.chunk;
      const from = held ? this.nextItem - held.start : -1;
      if (!held || from < 0 || from + ITEM_HEADER > held.bytes.length) return;
      header = held.bytes.subarray(from, from + ITEM_HEADER);
    }
  }

  private takeItem(tag: number, length: number): void {
    if (tag === SEQUENCE_DELIMITER) {
      this.nextItem = -1;
      return;
    }
    if (tag !== ITEM_TAG || length === 0xffffffff) throw new Error(NOT_ENCAPSULATED);
    const valueStart = this.nextItem + ITEM_HEADER;
    this.nextItem = valueStart + length;
    if (this.nextItem > this.fileSize) {
      // A fragment cut short by the end of the file: keep what is there.
      length = this.fileSize - valueStart;
      this.nextItem = -1;
    }
    if (!this.skippedOffsetTable) {
      this.skippedOffsetTable = true; // the first item is the Basic Offset Table
      return;
    }
    if (length > 0) this.fragments.push({ streamStart: this.streamKnown, fileStart: valueStart, length });
    this.streamKnown += length;
  }
}
