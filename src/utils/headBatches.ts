// The heads of a load's files asked of the host many at a time (readHeads),
// in the order of the files, so that the reader does not wait on one round
// trip to the host per file. The batch after the one being read is asked for
// at once; a batch is let go once each of its heads has been taken. A batch
// asks for twice the longest header seen so far, not the first read's 8 KiB:
// a CT slice's header takes about 1 KiB, and every byte asked for crosses to
// the page as text. A longer header is completed by a read of its own.

import { type FileHead, MAX_HEAD_BYTES_PER_FILE, MAX_HEAD_FILES } from "@zel/host";
import type { FileBytesSource, HeadAhead, HeadReadState } from "./headerRead";

/** Files per request: enough to spare most round trips, few enough that the first answer comes soon. */
export const HEAD_BATCH_FILES = Math.min(64, MAX_HEAD_FILES);

/** Each file's head in the next batch: twice the longest header so far in whole KiB, at most what a read alone asks for. */
export function batchHeadBytes(state: HeadReadState): number {
  if (!state.longestHeader) return state.headBytes;
  return Math.min(state.headBytes, Math.ceil((2 * state.longestHeader) / 1024) * 1024);
}

interface Batch {
  heads: Promise<(FileHead | undefined)[]>;
  untaken: number;
}

export class HeadBatches {
  private readonly batches = new Map<number, Batch>();

  constructor(
    private readonly readHeads: NonNullable<FileBytesSource["readHeads"]>,
    private readonly paths: readonly string[],
    /** The first file whose head is read ahead; those before it are read alone. */
    readonly from: number,
    /** The bytes of each file a batch asks for, asked as each batch is requested. */
    private readonly headBytes: () => number,
    private readonly batchFiles = HEAD_BATCH_FILES,
  ) {}

  /** The head of the file at `index` (from `from` on), to be taken once. */
  ahead(index: number): HeadAhead {
    return async () => {
      const number = Math.floor((index - this.from) / this.batchFiles);
      const batch = this.batch(number);
      this.batch(number + 1);
      if (!batch) return undefined;
      const head = (await batch.heads)[index - this.from - number * this.batchFiles];
      if (--batch.untaken === 0) this.batches.delete(number);
      return head;
    };
  }

  private batch(number: number): Batch | undefined {
    const start = this.from + number * this.batchFiles;
    if (start >= this.paths.length) return undefined;
    let batch = this.batches.get(number);
    if (!batch) {
      const paths = this.paths.slice(start, start + this.batchFiles);
      // A request that fails whole leaves every file to be read alone.
      const length = Math.min(Math.max(1, this.headBytes()), MAX_HEAD_BYTES_PER_FILE);
      const heads = this.readHeads(paths, length).catch(() => paths.map(() => undefined));
      batch = { heads, untaken: paths.length };
      this.batches.set(number, batch);
    }
    return batch;
  }
}
