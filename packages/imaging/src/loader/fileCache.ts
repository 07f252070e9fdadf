import type { DataSet, Element } from "dicom-parser";
import { checkFrameSize, getFrameInfo, getNumberOfFrames, nativeFrameSpan } from "../decode";
import { readFileSpan, requestFileBytes } from "./fileRequest";
import { type HeaderReading, MAX_HEAD_BYTES, readHeader } from "../headRead";
import { type DicomParser, type ParsedBytesForm, parseWith } from "../parse";
import { TAG } from "../tags";
import { isVideoTransferSyntax } from "../decode/transferSyntaxes";

/** Parsed files are kept up to this many bytes (file bytes plus an estimate of each header's objects). */
export const DEFAULT_FILE_CACHE_BYTES = 256 * 1024 * 1024;
/**
 * Of which the headers may take this much. A header costs about 12 KB by the
 * estimate below (8 KB measured for a CT slice's 55 attributes), so this keeps
 * some 2700 of them: more files than the image cache holds images of a CT
 * series (2048 of 512²), few enough that memory stops growing with the study.
 */
export const DEFAULT_HEADER_CACHE_BYTES = 32 * 1024 * 1024;
/** Rough cost of one parsed element's objects, beside its bytes. */
const ELEMENT_COST = 200;
/**
 * The first read of a file whose header nobody has read yet. A slice of a CT
 * or MR study (half a megabyte at 512²) comes whole, pixels and header in
 * one read; a larger file gives its header, and its frames are read on
 * their own. On a disc a second read of a file can cost a seek, so the first
 * read is already the largest head: a header that runs past it is read with
 * the whole file.
 */
export const FIRST_READ_BYTES = MAX_HEAD_BYTES;
/** A remembered data set of up to this many bytes is kept whole rather than parsed again for its header alone. */
const KEPT_HEAD_BYTES = 64 * 1024;

export type { DicomParser } from "../parse";

let parser: DicomParser | undefined;

/** Attaches the DICOM file parser the loader uses. */
export function setDicomParser(p: DicomParser): void {
  parser = p;
}

function parse(bytes: Uint8Array, untilTag?: string, form: ParsedBytesForm = "file"): DataSet {
  if (!parser) throw new Error("The DICOM parser is not attached to the file loader");
  return parseWith(parser, bytes, untilTag, form);
}

const pixelElement = (dataSet: DataSet): Element | undefined => dataSet.elements[TAG.pixelData] ?? dataSet.elements[TAG.floatPixelData];

/**
 * The attributes before the pixel data, parsed from a copy of just their
 * bytes, so that keeping them for the metadata keeps nothing of the pixels.
 */
function headerOf(dataSet: DataSet): DataSet {
  const pixel = pixelElement(dataSet);
  if (!pixel || pixel.dataOffset >= dataSet.byteArray.length) return dataSet;
  return parse(dataSet.byteArray.slice(0, pixel.dataOffset), pixel.tag, "inflated");
}

/** The header of a file's reading: bytes that are not DICOM fail with the parser's message. */
function headerOfReading(reading: HeaderReading): { header: DataSet; whole?: DataSet } {
  if (reading.kind === "head") return { header: headerOf(reading.dataSet) };
  const whole = parse(reading.bytes);
  return { header: headerOf(whole), whole };
}

/**
 * Reads the header of the file at `url` (readHeader): the first read asks for
 * FIRST_READ_BYTES, the whole file when it is no larger. Rejects with the
 * request's or the parser's Error.
 */
export async function readFileHeader(url: string, imageId: string): Promise<{ header: DataSet; total: number; whole?: DataSet }> {
  if (!parser) throw new Error("The DICOM parser is not attached to the file loader");
  let total = 0;
  const reading = await readHeader(
    {
      head: async (length) => {
        const head = await readFileSpan(url, imageId, { start: 0, length });
        total = head.total;
        return { bytes: head.bytes, total };
      },
      whole: async () => {
        const { bytes } = await requestFileBytes(url, imageId);
        total = bytes.length;
        return bytes;
      },
    },
    parser,
    { firstBytes: FIRST_READ_BYTES },
  );
  return { ...headerOfReading(reading), total };
}

interface CachedFile {
  url: string;
  /** The attributes up to the pixel data: metadata and frame layout. */
  header: DataSet;
  /** The whole file, for layouts whose frames cannot be read on their own. */
  whole?: DataSet;
  needsWhole: boolean;
  total: number;
  frames: number;
  headerCost: number;
  /** Frames being made from `whole` right now: such an entry keeps its bytes. */
  users: number;
}

/** A file opened for one frame; `release` once the frame's bytes have been taken. */
export interface OpenFile {
  header: DataSet;
  whole?: DataSet;
  total: number;
  release(): void;
}

const elementCount = (dataSet: DataSet) => Object.keys(dataSet.elements).length;
const headerCost = (header: DataSet) => header.byteArray.length + ELEMENT_COST * elementCount(header);
const cost = (entry: CachedFile) => entry.headerCost + (entry.whole?.byteArray.length ?? 0);

/**
 * Parsed files by URL, least recently used first, within a byte budget. Each
 * file keeps its header for the metadata. Native pixel data is read frame by
 * frame and never kept; a file whose frames need the whole pixel data keeps
 * its bytes while it has several frames (a single-frame file drops them once
 * its frame is taken). Over the budget, the least recently used bytes go
 * first, then whole entries; bytes in use stay.
 */
export class FileCache {
  private files = new Map<string, CachedFile>();
  private loading = new Map<string, Promise<CachedFile>>();
  private bytes = 0;
  private headerBytes = 0;

  constructor(
    public maxBytes = DEFAULT_FILE_CACHE_BYTES,
    public maxHeaderBytes = DEFAULT_HEADER_CACHE_BYTES,
  ) {}

  get cacheSizeInBytes(): number {
    return this.bytes;
  }

  get size(): number {
    return this.files.size;
  }

  /**
   * Takes a file's header as another reader parsed it (the study reader reads
   * every header before the viewer opens), so that the first read of the
   * file for a frame fetches the frame alone. `dataSet` may hold the whole
   * file: only the attributes before its pixel data are kept, unless
   * `keepBytes` asks for the whole file's bytes too. A file already held or
   * being read, or a header this cache cannot use, is left as it is.
   */
  remember(url: string, dataSet: DataSet, total: number, { keepBytes = false }: { keepBytes?: boolean } = {}): void {
    if (this.files.has(url) || this.loading.has(url) || !parser) return;
    let entry: CachedFile;
    try {
      // A head read for the header is kept as it is; more than that is cut down to the header.
      const header = dataSet.byteArray.length <= KEPT_HEAD_BYTES ? dataSet : headerOf(dataSet);
      entry = this.describe(url, header, total);
    } catch {
      return; // the loader's own read reports the fault
    }
    // The file's own bytes (not an inflated data set) serve its frames as a whole read would.
    if (keepBytes && dataSet.byteArray.length === total && pixelElement(dataSet)) entry.whole = dataSet;
    this.files.set(url, entry);
    this.bytes += cost(entry);
    this.headerBytes += entry.headerCost;
    this.trim(entry);
  }

  /** The header of a file already read, if any (marks it recently used). */
  header(url: string): DataSet | undefined {
    return this.touch(url)?.header;
  }

  /** Whether the file's whole bytes are held. */
  holdsBytes(url: string): boolean {
    return this.files.get(url)?.whole !== undefined;
  }

  /** The file's header, and its whole bytes when its frames need them; held until `release`. */
  async open(url: string, imageId: string): Promise<OpenFile> {
    for (;;) {
      const entry = this.touch(url);
      if (entry && (!entry.needsWhole || entry.whole)) return this.pin(entry);
      let pending = this.loading.get(url);
      if (!pending) {
        const started = this.load(url, imageId, entry);
        pending = started;
        this.loading.set(url, started);
        const forget = () => {
          if (this.loading.get(url) === started) this.loading.delete(url);
        };
        started.then(forget, forget);
      }
      const loaded = await pending;
      // Another load's trim may have dropped it again meanwhile: then go round.
      if (this.files.get(url) === loaded && (!loaded.needsWhole || loaded.whole)) return this.pin(loaded);
    }
  }

  remove(url: string): void {
    const entry = this.files.get(url);
    if (!entry) return;
    this.bytes -= cost(entry);
    this.headerBytes -= entry.headerCost;
    this.files.delete(url);
  }

  clear(): void {
    this.files.clear();
    this.bytes = 0;
    this.headerBytes = 0;
  }

  private touch(url: string): CachedFile | undefined {
    const entry = this.files.get(url);
    if (entry) {
      this.files.delete(url);
      this.files.set(url, entry);
    }
    return entry;
  }

  private pin(entry: CachedFile): OpenFile {
    entry.users++;
    let released = false;
    return {
      header: entry.header,
      whole: entry.whole,
      total: entry.total,
      release: () => {
        if (released) return;
        released = true;
        entry.users--;
        if (entry.users === 0 && entry.frames <= 1) this.setWhole(entry, undefined);
        this.trim();
      },
    };
  }

  /** Changes an entry's bytes, keeping the count right whether or not it is cached. */
  private setWhole(entry: CachedFile, whole: DataSet | undefined): void {
    const cached = this.files.get(entry.url) === entry;
    if (cached) this.bytes -= cost(entry);
    entry.whole = whole;
    if (cached) this.bytes += cost(entry);
  }

  private async load(url: string, imageId: string, known: CachedFile | undefined): Promise<CachedFile> {
    let entry = known;
    let whole: DataSet | undefined;
    if (!entry) {
      const read = await readFileHeader(url, imageId);
      whole = read.whole;
      entry = this.describe(url, read.header, read.total);
    }
    if (entry.needsWhole || whole) {
      // Only a file whose header has been read and whose frame size is sound gets here.
      whole ??= parse((await requestFileBytes(url, imageId)).bytes);
      this.setWhole(entry, whole);
    }
    if (this.files.get(url) !== entry) {
      this.remove(url);
      this.files.set(url, entry);
      this.bytes += cost(entry);
      this.headerBytes += entry.headerCost;
    }
    this.trim(entry);
    return entry;
  }

  private describe(url: string, header: DataSet, total: number): CachedFile {
    const pixel = pixelElement(header);
    let needsWhole = false;
    if (pixel) {
      // A frame too large to show fails here, before any of its bytes are read.
      checkFrameSize(getFrameInfo(header));
      try {
        // A video's frames come from its stream, read by spans.
        needsWhole =
          !isVideoTransferSyntax((header.string(TAG.transferSyntaxUID) ?? "").trim()) &&
          nativeFrameSpan(header, 0, Number.MAX_SAFE_INTEGER) === undefined;
      } catch {
        needsWhole = false; // reading the frame reports the fault
      }
    }
    return {
      url,
      header,
      needsWhole,
      total,
      frames: getNumberOfFrames(header),
      headerCost: headerCost(header),
      users: 0,
    };
  }

  /**
   * Drops the least recently used bytes, then entries, until the cache fits
   * its budgets. The most recently used file keeps its bytes even when they
   * alone exceed the budget: its next frame would otherwise read it all again.
   */
  private trim(keep?: CachedFile): void {
    const fits = () => this.bytes <= this.maxBytes && this.headerBytes <= this.maxHeaderBytes;
    if (fits()) return;
    let newest: CachedFile | undefined;
    for (const entry of this.files.values()) newest = entry;
    for (const entry of this.files.values()) {
      if (this.bytes <= this.maxBytes) break;
      if (entry.users > 0 || entry === keep || entry === newest || !entry.whole) continue;
      this.setWhole(entry, undefined);
    }
    for (const [url, entry] of this.files) {
      if (fits()) return;
      if (entry.users > 0 || entry === keep || entry === newest) continue;
      this.remove(url);
    }
  }
}

export const fileCache = new FileCache();

/** Takes the header another reader parsed of the file at `url` (see FileCache.remember). */
export function rememberFileHeader(url: string, dataSet: DataSet, total: number): void {
  fileCache.remember(url, dataSet, total);
}

/**
 * Takes a whole file another reader read and parsed, its bytes with it: the
 * first frame taken from it needs no read of its own (from a disc, no seek
 * back to a file read a moment before). The bytes go as any whole file's do:
 * once a single-frame file's frame has been taken, or when the budget needs room.
 */
export function rememberWholeFile(url: string, dataSet: DataSet): void {
  fileCache.remember(url, dataSet, dataSet.byteArray.length, { keepBytes: true });
}

/** The header of a file already read, if any. */
export function getLoadedDataSet(url: string): DataSet | undefined {
  return fileCache.header(url);
}
