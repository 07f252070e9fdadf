/**
 * Lossless JPEG decoder (ITU-T T.81 process 14, Annex H): Huffman-coded
 * differences, the seven predictors, point transform, restart intervals,
 * 2–16 bit precision, up to four components in interleaved or non-interleaved
 * scans. Written for speed on 512² frames: the Huffman lookahead table also
 * folds in the difference bits of short codes, the bit buffer lives in local
 * variables, and each line is reconstructed by a loop specialised for its
 * predictor. Nothing is allocated per sample or per line.
 */

import {
  DHT,
  DRI,
  EntropyReader,
  extend,
  isFrameMarker,
  JpegCodestream,
  lookaheadTable,
  SOS,
  type HuffmanCodes,
  type Segment,
} from "./jpegCodestream";

export interface LosslessImage {
  width: number;
  height: number;
  precision: number;
  componentCount: number;
  /** Interleaved samples (component 0, 1, … of pixel 0, then pixel 1, …). */
  data: Uint16Array;
}

const DECODER = "JPEG lossless";
// Lossless, Huffman coding (the only frame marker this decoder reads).
const SOF3 = 0xffc3;

function fail(message: string): never {
  throw new Error(`${DECODER}: ${message}`);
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
  /** The canonical codes, for codes longer than LOOK_BITS. */
  codes: HuffmanCodes;
}

function fillLook(look: Int32Array, first: number, free: number, len: number, s: number): void {
  if (s === 16 || len + s <= LOOK_BITS) {
    // The whole difference is inside the lookahead: decode it here.
    const extra = s === 16 ? 0 : s;
    for (let t = 0; t < 1 << free; t++) {
      const diff = s === 0 ? 0 : s === 16 ? 32768 : extend(t >> (free - extra), s);
      look[first + t] = (diff << 8) | (len + extra);
    }
  } else {
    look.fill((s << 8) | NEEDS_BITS | len, first, first + (1 << free));
  }
}

function buildTable(stream: JpegCodestream, codes: HuffmanCodes): HuffmanTable {
  // SSSS counts difference bits: 16 at most.
  for (let i = 0; i < codes.values.length; i++) if (codes.values[i] > 16) stream.fail("invalid Huffman table");
  return { look: lookaheadTable(codes, LOOK_BITS, fillLook), codes };
}

/**
 * Decodes `count` differences into `diffs`; sample i uses table `tables[i % tables.length]`
 * (the scan's components in MCU order).
 */
function decodeDifferences(r: EntropyReader, tables: HuffmanTable[], diffs: Int32Array, count: number): void {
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
      // EntropyReader.fill, kept in the loop's own variables.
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
      const found = table.codes.decodeLong(acc, bits, LOOK_BITS + 1);
      if (found < 0) fail("corrupt Huffman data");
      bits -= found >> 8;
      s = found & 0xff;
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
      // extend(), written out: a call into another module costs in this loop where modules are not bundled.
      const v = (acc >>> bits) & ((1 << s) - 1);
      diffs[i] = v < 1 << (s - 1) ? v - (1 << s) + 1 : v;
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
  const stream = new JpegCodestream(data, DECODER);
  const tables: (HuffmanTable | undefined)[] = [];
  let frame: Frame | undefined;
  let restartInterval = 0;
  let scans = 0;

  const readFrame = (segment: Segment): Frame => {
    if (frame) fail("more than one frame");
    const { precision, width, height, components } = stream.frameHeader(segment);
    if (precision < 2 || precision > 16) fail(`unsupported precision ${precision}`);
    if (components.length > 4) fail("invalid number of components");
    if (components.some((c) => c.h !== 1 || c.v !== 1)) fail("subsampled components are not supported");
    const ids = components.map((c) => c.id);
    return { precision, width, height, ids, data: new Uint16Array(width * height * ids.length) };
  };

  const readScan = (segment: Segment): number => {
    if (!frame) fail("scan before frame header");
    const scan = stream.scanHeader(segment);
    if (scan.components.length > frame.ids.length) fail("invalid scan header");
    const components: number[] = [];
    const scanTables: HuffmanTable[] = [];
    for (const c of scan.components) {
      const ci = frame.ids.indexOf(c.id);
      if (ci < 0) fail("scan names an unknown component");
      const t = tables[c.dcTable];
      if (!t) fail("missing Huffman table");
      components.push(ci);
      scanTables.push(t);
    }
    const predictor = scan.ss;
    const pointTransform = scan.al;
    if (predictor < 1 || predictor > 7) fail(`invalid predictor ${predictor}`);
    if (pointTransform >= frame.precision) fail("invalid point transform");
    scans++;
    return decodeScan(data, segment.end, frame, components, scanTables, predictor, pointTransform, restartInterval);
  };

  stream.walk((segment) => {
    const { marker } = segment;
    if (marker === DHT) stream.huffmanTables(segment, (_class, slot, codes) => (tables[slot] = buildTable(stream, codes)));
    else if (marker === SOF3) frame = readFrame(segment);
    else if (marker === DRI) restartInterval = stream.u16(segment.start);
    else if (marker === SOS) return readScan(segment);
    else if (isFrameMarker(marker)) fail(`not a lossless Huffman codestream (SOF${marker - 0xffc0})`);
    // APPn, COM and the like are skipped.
  });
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
  const reader = new EntropyReader(data, start);
  for (let y = 0; y < height; y++) {
    const lineOfInterval = y % linesPerInterval;
    if (lineOfInterval === 0 && y > 0 && !reader.restart()) fail("restart marker missing");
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
