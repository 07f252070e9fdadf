/**
 * Lossless JPEG decoder (ITU-T T.81 process 14, Annex H): Huffman-coded
 * differences, the seven predictors, point transform, restart intervals,
 * 2–16 bit precision, up to four components in interleaved or non-interleaved
 * scans. Written for speed on 512² frames: the Huffman lookahead table also
 * folds in the difference bits of short codes, the bit buffer lives in local
 * variables, and each line is reconstructed by a loop specialised for its
 * predictor. Nothing is allocated per sample or per line.
 */

export interface LosslessImage {
  width: number;
  height: number;
  precision: number;
  componentCount: number;
  /** Interleaved samples (component 0, 1, … of pixel 0, then pixel 1, …). */
  data: Uint16Array;
}

function fail(message: string): never {
  throw new Error(`JPEG lossless: ${message}`);
}

// Codes of up to LOOK_BITS bits are found with one table read.
const LOOK_BITS = 12;
const LOOK_MASK = (1 << LOOK_BITS) - 1;
// Entry layout: 0 = code longer than LOOK_BITS. Otherwise the low 5 bits hold
// the bits to consume; with NEEDS_BITS set the rest is SSSS (the difference
// bits still to read), without it the rest is the difference itself.
const NEEDS_BITS = 0x80;

interface HuffmanTable {
  look: Int32Array;
  /** For codes longer than LOOK_BITS: largest code of each length (−1 if none), and where its values start. */
  maxcode: Int32Array;
  valueOffset: Int32Array;
  values: Uint8Array;
}

function extend(v: number, s: number): number {
  return v < 1 << (s - 1) ? v - (1 << s) + 1 : v;
}

function buildTable(counts: Uint8Array, values: Uint8Array): HuffmanTable {
  const look = new Int32Array(1 << LOOK_BITS);
  const maxcode = new Int32Array(17).fill(-1);
  const valueOffset = new Int32Array(17);
  let code = 0;
  let k = 0;
  for (let len = 1; len <= 16; len++) {
    const n = counts[len - 1];
    valueOffset[len] = k - code;
    for (let i = 0; i < n; i++, code++, k++) {
      const s = values[k];
      if (s > 16) fail("invalid Huffman table");
      if (len > LOOK_BITS) continue;
      const free = LOOK_BITS - len;
      const base = code << free;
      if (s === 16 || len + s <= LOOK_BITS) {
        // The whole difference is inside the lookahead: decode it here.
        const extra = s === 16 ? 0 : s;
        for (let t = 0; t < 1 << free; t++) {
          const diff = s === 0 ? 0 : s === 16 ? 32768 : extend(t >> (free - extra), s);
          look[base + t] = (diff << 8) | (len + extra);
        }
      } else {
        look.fill((s << 8) | NEEDS_BITS | len, base, base + (1 << free));
      }
    }
    if (n > 0) maxcode[len] = code - 1;
    if (code > 1 << len) fail("invalid Huffman table");
    code <<= 1;
  }
  return { look, maxcode, valueOffset, values };
}

/** The entropy-coded bytes of a scan, read bit by bit with byte stuffing undone. */
class BitReader {
  acc = 0;
  bits = 0;
  constructor(
    readonly data: Uint8Array,
    public pos: number,
    /** Position of the marker that ends the entropy-coded data, once met. */
    public end: number,
  ) {}

  /** Tops the buffer up to more than 24 bits; past the end of the data it reads zeros. */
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

  /** Drops the buffered bits and steps over the RSTn marker that should come next. */
  restart(): void {
    this.acc = 0;
    this.bits = 0;
    const d = this.data;
    let p = this.pos;
    const n = d.length;
    while (p + 1 < n && !(d[p] === 0xff && d[p + 1] >= 0xd0 && d[p + 1] <= 0xd7)) {
      if (d[p] === 0xff && d[p + 1] !== 0 && d[p + 1] !== 0xff) fail("restart marker missing");
      p++;
    }
    if (p + 1 >= n) fail("restart marker missing");
    this.pos = p + 2;
    this.end = n;
  }

  /** Position of the marker that ends the scan. */
  endOfScan(): number {
    const d = this.data;
    let p = this.pos;
    while (p + 1 < d.length && !(d[p] === 0xff && d[p + 1] !== 0 && d[p + 1] !== 0xff && !(d[p + 1] >= 0xd0 && d[p + 1] <= 0xd7))) p++;
    return p;
  }
}

/**
 * Decodes `count` differences into `diffs`; sample i uses table `tables[i % tables.length]`
 * (the scan's components in MCU order).
 */
function decodeDifferences(r: BitReader, tables: HuffmanTable[], diffs: Int32Array, count: number): void {
  const d = r.data;
  let acc = r.acc;
  let bits = r.bits;
  let pos = r.pos;
  let end = r.end;
  const ns = tables.length;
  let c = 0;
  let table = tables[0];
  let look = table.look;
  for (let i = 0; i < count; i++) {
    if (ns > 1) {
      table = tables[c];
      look = table.look;
      if (++c === ns) c = 0;
    }
    if (bits <= 24) {
      do {
        let byte = 0;
        if (pos < end) {
          byte = d[pos];
          if (byte !== 0xff) pos++;
          else {
            const next = pos + 1 < end ? d[pos + 1] : 0xd9;
            if (next === 0) pos += 2;
            else if (next === 0xff) {
              pos++;
              continue;
            } else {
              end = pos;
              byte = 0;
            }
          }
        }
        acc = (acc << 8) | byte;
        bits += 8;
      } while (bits <= 24);
    }
    const e = look[(acc >>> (bits - LOOK_BITS)) & LOOK_MASK];
    if (e !== 0 && (e & NEEDS_BITS) === 0) {
      bits -= e & 0x1f;
      diffs[i] = e >> 8;
      continue;
    }
    // A long code, or a short one whose difference bits run past the lookahead.
    let s: number;
    if (e !== 0) {
      bits -= e & 0x1f;
      s = e >> 8;
    } else {
      let len = LOOK_BITS + 1;
      let code = (acc >>> (bits - len)) & ((1 << len) - 1);
      while (len <= 16 && code > table.maxcode[len]) {
        len++;
        code = (acc >>> (bits - len)) & ((1 << len) - 1);
      }
      if (len > 16) fail("corrupt Huffman data");
      bits -= len;
      s = table.values[table.valueOffset[len] + code];
    }
    if (s === 16) diffs[i] = 32768;
    else if (s === 0) diffs[i] = 0;
    else {
      if (bits < s) {
        r.acc = acc;
        r.bits = bits;
        r.pos = pos;
        r.end = end;
        r.fill();
        ({ acc, bits, pos, end } = r);
      }
      bits -= s;
      diffs[i] = extend((acc >>> bits) & ((1 << s) - 1), s);
    }
  }
  r.acc = acc;
  r.bits = bits;
  r.pos = pos;
  r.end = end;
}

/**
 * Rebuilds one line of one component from its differences: samples at
 * out[o + x·step], differences at diffs[dOff + x·dStep], the line above at
 * `above` samples back (0 on the first line of a scan or restart interval,
 * which is predicted from the left and starts at `initial`). Values wrap
 * modulo 2^16 (T.81 H.1.2.1).
 */
function reconstructLine(
  out: Uint16Array,
  o: number,
  step: number,
  diffs: Int32Array,
  dOff: number,
  dStep: number,
  width: number,
  above: number,
  predictor: number,
  initial: number,
): void {
  const end = o + width * step;
  let j = dOff;
  if (above === 0) {
    let a = initial;
    for (; o < end; o += step, j += dStep) out[o] = a = (a + diffs[j]) & 0xffff;
    return;
  }
  let a = (out[o - above] + diffs[j]) & 0xffff;
  out[o] = a;
  o += step;
  j += dStep;
  const c0 = o - above - step; // the sample above and left
  switch (predictor) {
    case 1:
      for (; o < end; o += step, j += dStep) out[o] = a = (a + diffs[j]) & 0xffff;
      break;
    case 2:
      for (; o < end; o += step, j += dStep) out[o] = (out[o - above] + diffs[j]) & 0xffff;
      break;
    case 3:
      for (let c = c0; o < end; o += step, j += dStep, c += step) out[o] = (out[c] + diffs[j]) & 0xffff;
      break;
    case 4:
      for (let c = c0; o < end; o += step, j += dStep, c += step) out[o] = a = (a + out[c + step] - out[c] + diffs[j]) & 0xffff;
      break;
    case 5:
      for (let c = c0; o < end; o += step, j += dStep, c += step) out[o] = a = (a + ((out[c + step] - out[c]) >> 1) + diffs[j]) & 0xffff;
      break;
    case 6:
      for (let c = c0; o < end; o += step, j += dStep, c += step) out[o] = a = (out[c + step] + ((a - out[c]) >> 1) + diffs[j]) & 0xffff;
      break;
    case 7:
      for (let c = c0; o < end; o += step, j += dStep, c += step) out[o] = a = (((a + out[c + step]) >> 1) + diffs[j]) & 0xffff;
      break;
    default:
      fail(`invalid predictor ${predictor}`);
  }
}

interface Frame {
  precision: number;
  width: number;
  height: number;
  ids: number[];
  data: Uint16Array;
}

export function decodeJpegLossless(data: Uint8Array): LosslessImage {
  if (data.length < 4 || data[0] !== 0xff || data[1] !== 0xd8) fail("missing start of image");
  const tables: (HuffmanTable | undefined)[] = [];
  let frame: Frame | undefined;
  let restartInterval = 0;
  let scans = 0;
  let pos = 2;

  const u16 = (p: number) => {
    if (p + 1 >= data.length) fail("truncated data");
    return (data[p] << 8) | data[p + 1];
  };

  for (;;) {
    while (pos < data.length && data[pos] !== 0xff) pos++;
    while (pos < data.length && data[pos] === 0xff) pos++;
    if (pos >= data.length) break;
    const marker = 0xff00 | data[pos++];
    if (marker === 0xffd9) break; // EOI
    if (marker >= 0xffd0 && marker <= 0xffd7) continue; // stray RSTn
    const length = u16(pos);
    const segEnd = pos + length;
    if (length < 2 || segEnd > data.length) fail("truncated segment");
    let p = pos + 2;
    switch (marker) {
      case 0xffc4: // DHT
        while (p < segEnd) {
          const th = data[p] & 15;
          if (p + 17 > segEnd) fail("truncated Huffman table");
          const counts = data.subarray(p + 1, p + 17);
          let total = 0;
          for (let i = 0; i < 16; i++) total += counts[i];
          p += 17;
          if (p + total > segEnd) fail("truncated Huffman table");
          tables[th] = buildTable(counts, data.subarray(p, p + total));
          p += total;
        }
        break;
      case 0xffc3: {
        // SOF3: lossless, Huffman
        if (frame) fail("more than one frame");
        if (length < 8) fail("truncated frame header");
        const precision = data[p];
        const height = u16(p + 1);
        const width = u16(p + 3);
        const n = data[p + 5];
        if (precision < 2 || precision > 16) fail(`unsupported precision ${precision}`);
        if (width === 0 || height === 0) fail("frame without a size");
        if (n < 1 || n > 4 || length < 8 + 3 * n) fail("invalid number of components");
        const ids: number[] = [];
        for (let i = 0; i < n; i++) {
          const q = p + 6 + 3 * i;
          if (data[q + 1] !== 0x11) fail("subsampled components are not supported");
          ids.push(data[q]);
        }
        frame = { precision, width, height, ids, data: new Uint16Array(width * height * n) };
        break;
      }
      case 0xffc0:
      case 0xffc1:
      case 0xffc2:
      case 0xffc5:
      case 0xffc6:
      case 0xffc7:
      case 0xffc9:
      case 0xffca:
      case 0xffcb:
      case 0xffcd:
      case 0xffce:
      case 0xffcf:
        return fail(`not a lossless Huffman codestream (SOF${marker - 0xffc0})`);
      case 0xffdd: // DRI
        restartInterval = u16(p);
        break;
      case 0xffda: {
        // SOS
        if (!frame) fail("scan before frame header");
        const ns = data[p];
        if (ns < 1 || ns > frame.ids.length || length < 6 + 2 * ns) fail("invalid scan header");
        const components: number[] = [];
        const scanTables: HuffmanTable[] = [];
        for (let i = 0; i < ns; i++) {
          const ci = frame.ids.indexOf(data[p + 1 + 2 * i]);
          if (ci < 0) fail("scan names an unknown component");
          const t = tables[data[p + 2 + 2 * i] >> 4];
          if (!t) fail("missing Huffman table");
          components.push(ci);
          scanTables.push(t);
        }
        const q = p + 1 + 2 * ns;
        const predictor = data[q];
        const pointTransform = data[q + 2] & 15;
        if (predictor < 1 || predictor > 7) fail(`invalid predictor ${predictor}`);
        if (pointTransform >= frame.precision) fail("invalid point transform");
        pos = decodeScan(data, segEnd, frame, components, scanTables, predictor, pointTransform, restartInterval);
        scans++;
        continue;
      }
      default:
        break; // APPn, COM and the like
    }
    pos = segEnd;
  }
  if (!frame) fail("no frame header");
  if (scans === 0) fail("no scan");
  return {
    width: frame.width,
    height: frame.height,
    precision: frame.precision,
    componentCount: frame.ids.length,
    data: frame.data,
  };
}

function decodeScan(
  data: Uint8Array,
  start: number,
  frame: Frame,
  components: number[],
  tables: HuffmanTable[],
  predictor: number,
  pointTransform: number,
  restartInterval: number,
): number {
  const { width, height, data: out } = frame;
  const nc = frame.ids.length;
  const ns = components.length;
  const rowStride = width * nc;
  let linesPerInterval = height;
  if (restartInterval > 0) {
    if (restartInterval % width !== 0) fail("restart interval is not a whole number of lines");
    linesPerInterval = restartInterval / width;
  }
  const initial = 1 << (frame.precision - pointTransform - 1);
  const diffs = new Int32Array(width * ns);
  const reader = new BitReader(data, start, data.length);
  for (let y = 0; y < height; y++) {
    const lineOfInterval = y % linesPerInterval;
    if (lineOfInterval === 0 && y > 0) reader.restart();
    decodeDifferences(reader, tables, diffs, width * ns);
    const above = lineOfInterval === 0 ? 0 : rowStride;
    for (let k = 0; k < ns; k++) {
      reconstructLine(out, y * rowStride + components[k], nc, diffs, k, ns, width, above, predictor, initial);
    }
  }
  if (pointTransform > 0) {
    for (const ci of components) for (let i = ci; i < out.length; i += nc) out[i] <<= pointTransform;
  }
  return reader.endOfScan();
}
