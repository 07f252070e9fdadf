/**
 * What the sequential DCT and the lossless JPEG decoders share (ITU-T T.81):
 * the walk over a codestream's marker segments, the DHT, SOF and SOS headers,
 * canonical Huffman codes and their lookahead tables, and the reader of
 * entropy-coded bits. Each decoder keeps its own hot loop and table layout;
 * this module only reads what the standard lays down once for both.
 */

export const SOI = 0xffd8;
export const EOI = 0xffd9;
export const DHT = 0xffc4;
export const DRI = 0xffdd;
export const SOS = 0xffda;
export const APP0 = 0xffe0;
export const APP14 = 0xffee;

/** Whether `marker` starts a frame header (SOF0–SOF15; C4, C8 and CC are DHT, JPG and DAC). */
export function isFrameMarker(marker: number): boolean {
  return marker >= 0xffc0 && marker <= 0xffcf && marker !== DHT && marker !== 0xffc8 && marker !== 0xffcc;
}

/** A marker segment: its marker and its parameters (after the length field) up to `end`. */
export interface Segment {
  marker: number;
  /** First byte after the segment's length field. */
  start: number;
  /** First byte after the segment. */
  end: number;
}

export interface FrameComponent {
  id: number;
  /** Sampling factors as written (T.81 allows 1–4). */
  h: number;
  v: number;
  /** Quantisation table selector. */
  tq: number;
}

export interface FrameHeader {
  precision: number;
  height: number;
  width: number;
  components: FrameComponent[];
}

export interface ScanComponent {
  id: number;
  dcTable: number;
  acTable: number;
}

export interface ScanHeader {
  components: ScanComponent[];
  /** Start of spectral selection; the predictor of a lossless scan. */
  ss: number;
  se: number;
  ah: number;
  /** Successive approximation low bit; the point transform of a lossless scan. */
  al: number;
}

/** Canonical Huffman codes of one table (T.81, Annex C). */
export class HuffmanCodes {
  constructor(
    readonly counts: Uint8Array,
    readonly values: Uint8Array,
    /** Largest code of each length 1–16, −1 when there is none. */
    readonly maxcode: Int32Array,
    /** The value of a code of length L is values[valueOffset[L] + code]. */
    readonly valueOffset: Int32Array,
  ) {}

  /**
   * Decodes a code of `from` to 16 bits at the top of the `bits` valid bits
   * of `acc` (at least 16): (length << 8) | value, or −1 when no code matches.
   * A method, so the decoders' loops can inline it.
   */
  decodeLong(acc: number, bits: number, from: number): number {
    for (let len = from; len <= 16; len++) {
      const code = (acc >>> (bits - len)) & ((1 << len) - 1);
      if (code <= this.maxcode[len]) return (len << 8) | this.values[this.valueOffset[len] + code];
    }
    return -1;
  }
}

/** The signed value of `s` difference or coefficient bits `v` (T.81, F.2.2.1). */
export function extend(v: number, s: number): number {
  return v < 1 << (s - 1) ? v - (1 << s) + 1 : v;
}

/** Assigns the canonical codes; undefined when the counts ask for more codes than fit. */
export function huffmanCodes(counts: Uint8Array, values: Uint8Array): HuffmanCodes | undefined {
  const maxcode = new Int32Array(17).fill(-1);
  const valueOffset = new Int32Array(17);
  let code = 0;
  let k = 0;
  for (let len = 1; len <= 16; len++) {
    const n = counts[len - 1];
    valueOffset[len] = k - code;
    code += n;
    k += n;
    if (code > 1 << len) return undefined;
    if (n > 0) maxcode[len] = code - 1;
    code <<= 1;
  }
  return new HuffmanCodes(counts, values, maxcode, valueOffset);
}

/**
 * A lookahead table over the next `bits` bits. Each code of up to `bits` bits
 * owns the 2^free entries that begin with it (free = bits − length), from
 * `first` on; `fill` writes them, so a decoder can fold the bits that follow
 * the code into its entries. Entries of longer codes stay 0.
 */
export function lookaheadTable(
  codes: HuffmanCodes,
  bits: number,
  fill: (table: Int32Array, first: number, free: number, length: number, value: number) => void,
): Int32Array {
  const table = new Int32Array(1 << bits);
  const { counts, values } = codes;
  let code = 0;
  let k = 0;
  for (let len = 1; len <= bits; len++) {
    for (let i = 0; i < counts[len - 1]; i++, code++, k++) fill(table, code << (bits - len), bits - len, len, values[k]);
    code <<= 1;
  }
  return table;
}

const isRst = (byte: number) => byte >= 0xd0 && byte <= 0xd7;

/**
 * The entropy-coded data of a scan, read bit by bit: byte stuffing undone, a
 * marker ends the data and zeros are read after it. The buffer is public so
 * a decoder's hot loop can work on it directly.
 */
export class EntropyReader {
  /** Buffered bits, the next one at bit `bits − 1`. */
  acc = 0;
  bits = 0;
  /** Position of the marker that ends the data, once met; the data's length before. */
  end: number;

  constructor(
    readonly data: Uint8Array,
    public pos: number,
  ) {
    this.end = data.length;
  }

  /** Tops the buffer up to more than 24 bits. */
  fill(): void {
    const d = this.data;
    let { acc, bits, pos, end } = this;
    while (bits <= 24) {
      let byte = 0;
      if (pos < end) {
        byte = d[pos];
        if (byte !== 0xff) pos++;
        else {
          const next = pos + 1 < end ? d[pos + 1] : 0xd9;
          if (next === 0) pos += 2;
          else if (next === 0xff) {
            pos++; // fill byte before a marker
            continue;
          } else {
            end = pos; // a marker: the scan's data ends here
            byte = 0;
          }
        }
      }
      acc = (acc << 8) | byte;
      bits += 8;
    }
    this.acc = acc;
    this.bits = bits;
    this.pos = pos;
    this.end = end;
  }

  /**
   * Drops the buffered bits and steps over the RSTn marker that should come
   * next. False, and stopped at it, when another marker or the end of the
   * data comes first.
   */
  restart(): boolean {
    this.acc = 0;
    this.bits = 0;
    this.end = this.data.length;
    const d = this.data;
    let p = this.pos;
    let found = false;
    while (p + 1 < d.length) {
      if (d[p] === 0xff && isRst(d[p + 1])) {
        found = true;
        break;
      }
      if (d[p] === 0xff && d[p + 1] !== 0 && d[p + 1] !== 0xff) break; // another marker
      p++;
    }
    this.pos = found ? p + 2 : p;
    return found;
  }

  /** Position of the marker that ends the scan (RSTn markers belong to it). */
  endOfScan(): number {
    const d = this.data;
    let p = this.pos;
    while (p + 1 < d.length && !(d[p] === 0xff && d[p + 1] !== 0 && d[p + 1] !== 0xff && !isRst(d[p + 1]))) p++;
    return p;
  }
}

/** A codestream's marker segments and headers; errors name the decoder reading it. */
export class JpegCodestream {
  constructor(
    readonly data: Uint8Array,
    private readonly decoderName: string,
  ) {
    if (data.length < 4 || data[0] !== SOI >> 8 || data[1] !== (SOI & 0xff)) this.fail("missing start of image");
  }

  fail(message: string): never {
    throw new Error(`${this.decoderName}: ${message}`);
  }

  u16(p: number): number {
    const d = this.data;
    if (p + 1 >= d.length) this.fail("truncated data");
    return (d[p] << 8) | d[p + 1];
  }

  /**
   * Visits every marker segment after SOI until EOI or the end of the data.
   * `visit` answers where the walk goes on (after a scan's entropy-coded
   * data), or nothing for right after the segment.
   */
  walk(visit: (segment: Segment) => number | void): void {
    const d = this.data;
    let pos = 2;
    for (;;) {
      while (pos < d.length && d[pos] !== 0xff) pos++;
      while (pos < d.length && d[pos] === 0xff) pos++;
      if (pos >= d.length) return;
      const marker = 0xff00 | d[pos++];
      if (marker === EOI) return;
      if (isRst(marker & 0xff)) continue; // a stray RSTn
      const length = this.u16(pos);
      const end = pos + length;
      if (length < 2 || end > d.length) this.fail("truncated segment");
      const next = visit({ marker, start: pos + 2, end });
      pos = typeof next === "number" ? next : end;
    }
  }

  /** The tables a DHT segment defines, each handed to `define` with its class (0 DC or lossless, 1 AC) and slot. */
  huffmanTables(segment: Segment, define: (tableClass: number, slot: number, codes: HuffmanCodes) => void): void {
    const d = this.data;
    let p = segment.start;
    while (p < segment.end) {
      const tableClass = d[p] >> 4;
      const slot = d[p] & 15;
      if (p + 17 > segment.end) this.fail("truncated Huffman table");
      const counts = d.subarray(p + 1, p + 17);
      let total = 0;
      for (let i = 0; i < 16; i++) total += counts[i];
      p += 17;
      if (p + total > segment.end) this.fail("truncated Huffman table");
      const codes = huffmanCodes(counts, d.subarray(p, p + total));
      if (!codes) this.fail("invalid Huffman table");
      define(tableClass, slot, codes);
      p += total;
    }
  }

  /** A SOFn segment. */
  frameHeader(segment: Segment): FrameHeader {
    const d = this.data;
    const p = segment.start;
    if (segment.end - p < 6) this.fail("truncated frame header");
    const precision = d[p];
    const height = this.u16(p + 1);
    const width = this.u16(p + 3);
    const n = d[p + 5];
    if (width === 0 || height === 0) this.fail("frame without a size");
    if (n === 0 || segment.end - p < 6 + 3 * n) this.fail("invalid number of components");
    const components: FrameComponent[] = [];
    for (let i = 0, q = p + 6; i < n; i++, q += 3) components.push({ id: d[q], h: d[q + 1] >> 4, v: d[q + 1] & 15, tq: d[q + 2] });
    return { precision, height, width, components };
  }

  /** An SOS segment. */
  scanHeader(segment: Segment): ScanHeader {
    const d = this.data;
    const p = segment.start;
    const ns = d[p];
    if (ns === 0 || segment.end - p < 4 + 2 * ns) this.fail("invalid scan header");
    const components: ScanComponent[] = [];
    for (let i = 0, q = p + 1; i < ns; i++, q += 2) components.push({ id: d[q], dcTable: d[q + 1] >> 4, acTable: d[q + 1] & 15 });
    const q = p + 1 + 2 * ns;
    return { components, ss: d[q], se: d[q + 1], ah: d[q + 2] >> 4, al: d[q + 2] & 15 };
  }
}
