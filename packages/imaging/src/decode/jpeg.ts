/**
 * Sequential DCT JPEG decoder (ISO 10918-1 processes 1, 2 and 4: Huffman
 * coding, 8- or 12-bit samples). It exists for 12-bit JPEG Extended frames,
 * which the 8-bit WASM decoder cannot represent. Samples come out level-shifted
 * by 2^(P−1) and clamped to [0, 2^P − 1]; three-component YCbCr images are
 * converted to RGB as libjpeg does (JFIF, Adobe transform flag, component ids).
 */

import {
  APP0,
  APP14,
  DHT,
  DRI,
  EntropyReader,
  extend,
  isFrameMarker,
  JpegCodestream,
  lookaheadTable,
  SOS,
  type FrameHeader,
  type HuffmanCodes,
  type Segment,
} from "./jpegCodestream";

export interface JpegImage {
  width: number;
  height: number;
  precision: number;
  componentCount: number;
  /** Interleaved samples, Uint8Array for 8-bit precision, Uint16Array otherwise. */
  data: Uint8Array | Uint16Array;
  /** Three components were converted from YCbCr to RGB. */
  convertedToRgb: boolean;
}

const ZIGZAG = new Int32Array([
  0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50,
  43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]);

// AAN scale factors: the 1-D IDCT below expects each coefficient multiplied
// by s(u)·s(v) with s(0) = 1 and s(k) = cos(kπ/16)·√2; its output is 8× the
// sample. The factors are folded into the quantisation tables.
export const AAN_SCALE = (() => {
  const s = (k: number) => (k === 0 ? 1 : Math.cos((k * Math.PI) / 16) * Math.SQRT2);
  const t = new Float64Array(64);
  for (let v = 0; v < 8; v++) for (let u = 0; u < 8; u++) t[v * 8 + u] = s(v) * s(u);
  return t;
})();

const FAST_BITS = 9;
const FAST_MASK = (1 << FAST_BITS) - 1;

interface HuffmanTable {
  fast: Int32Array; // (length << 8) | value for codes of up to FAST_BITS bits, 0 otherwise
  /**
   * For AC tables: (coefficient << 16) | (run << 8) | bits, when a code and its
   * coefficient bits fit in FAST_BITS together; 0 otherwise.
   */
  fastAc: Int32Array;
  /** The canonical codes, for codes longer than FAST_BITS. */
  codes: HuffmanCodes;
}

interface Component {
  id: number;
  h: number;
  v: number;
  tq: number;
  blocksPerLine: number;
  blocksPerColumn: number;
  /** Decoded samples, blocksPerLine·8 wide. */
  plane: Uint16Array;
  pred: number;
  dcTable?: HuffmanTable;
  acTable?: HuffmanTable;
}

const DECODER = "JPEG";

function fail(message: string): never {
  throw new Error(`${DECODER}: ${message}`);
}

function fillFast(fast: Int32Array, first: number, free: number, len: number, rs: number): void {
  fast.fill((len << 8) | rs, first, first + (1 << free));
}

function fillFastAc(fastAc: Int32Array, first: number, free: number, len: number, rs: number): void {
  const size = rs & 15;
  if (size === 0 || len + size > FAST_BITS) return;
  for (let t = 0; t < 1 << free; t++) {
    const coefficient = extend((t >> (free - size)) & ((1 << size) - 1), size);
    fastAc[first + t] = (coefficient << 16) | ((rs >> 4) << 8) | (len + size);
  }
}

function buildHuffmanTable(codes: HuffmanCodes): HuffmanTable {
  return { fast: lookaheadTable(codes, FAST_BITS, fillFast), fastAc: lookaheadTable(codes, FAST_BITS, fillFastAc), codes };
}

/** The entropy-coded data of a scan with the DCT decoder's two ways of reading it. */
class BitReader extends EntropyReader {
  receiveExtend(n: number): number {
    if (n === 0) return 0;
    if (this.bits < n) this.fill();
    this.bits -= n;
    // extend(), written out: a call into another module costs in this loop where modules are not bundled.
    const v = (this.acc >>> this.bits) & ((1 << n) - 1);
    return v < 1 << (n - 1) ? v - (1 << n) + 1 : v;
  }

  decodeHuffman(t: HuffmanTable): number {
    if (this.bits < 16) this.fill();
    const e = t.fast[(this.acc >>> (this.bits - FAST_BITS)) & FAST_MASK];
    if (e !== 0) {
      this.bits -= e >> 8;
      return e & 0xff;
    }
    const found = t.codes.decodeLong(this.acc, this.bits, FAST_BITS + 1);
    if (found < 0) fail("corrupt Huffman data");
    this.bits -= found >> 8;
    return found & 0xff;
  }
}

/**
 * Decodes one block's coefficients into `block` (natural order, dequantised
 * and AAN-scaled by `qs`, which is in zigzag order); returns the new DC prediction.
 */
function decodeBlock(r: BitReader, dcTable: HuffmanTable, acTable: HuffmanTable, qs: Float64Array, block: Float64Array, pred: number): number {
  pred += r.receiveExtend(r.decodeHuffman(dcTable));
  block[0] = pred * qs[0];
  const fastAc = acTable.fastAc;
  for (let k = 1; k < 64;) {
    if (r.bits < 16) r.fill();
    const e = fastAc[(r.acc >>> (r.bits - FAST_BITS)) & FAST_MASK];
    if (e !== 0) {
      // Code and coefficient bits in one lookup.
      r.bits -= e & 0xff;
      k += (e >> 8) & 0xff;
      if (k > 63) fail("coefficient index out of range");
      block[ZIGZAG[k]] = (e >> 16) * qs[k];
      k++;
      continue;
    }
    const rs = r.decodeHuffman(acTable);
    const size = rs & 15;
    const run = rs >> 4;
    if (size === 0) {
      if (run === 15) {
        k += 16;
        continue;
      }
      break; // end of block
    }
    k += run;
    if (k > 63) fail("coefficient index out of range");
    block[ZIGZAG[k]] = r.receiveExtend(size) * qs[k];
    k++;
  }
  return pred;
}

type Frame = {
  precision: number;
  width: number;
  height: number;
  components: Component[];
  hmax: number;
  vmax: number;
  mcusX: number;
  mcusY: number;
};

/** Baseline and extended sequential, Huffman coding: the frame markers this decoder reads. */
const SOF0 = 0xffc0;
const SOF1 = 0xffc1;
const DQT = 0xffdb;

export function decodeJpeg(data: Uint8Array): JpegImage {
  const stream = new JpegCodestream(data, DECODER);
  // Quantisation tables in zigzag order, each entry times the AAN factor of its position.
  const quant: (Float64Array | undefined)[] = [];
  const dcTables: (HuffmanTable | undefined)[] = [];
  const acTables: (HuffmanTable | undefined)[] = [];
  let frame: Frame | undefined;
  let restartInterval = 0;
  let adobeTransform: number | undefined;
  let jfif = false;

  const readQuantisation = ({ start, end }: Segment) => {
    let p = start;
    while (p < end) {
      const pq = data[p] >> 4;
      const tq = data[p] & 15;
      p++;
      const table = new Float64Array(64);
      for (let k = 0; k < 64; k++) {
        if (pq === 0) table[k] = data[p++];
        else {
          table[k] = stream.u16(p);
          p += 2;
        }
        table[k] *= AAN_SCALE[ZIGZAG[k]];
      }
      quant[tq] = table;
    }
  };

  const readFrame = (segment: Segment): Frame => {
    if (frame) fail("more than one frame");
    const header: FrameHeader = stream.frameHeader(segment);
    const { precision, width, height } = header;
    if (precision !== 8 && precision !== 12) fail(`unsupported precision ${precision}`);
    const components: Component[] = header.components.map((c) => ({
      id: c.id,
      h: c.h || 1,
      v: c.v || 1,
      tq: c.tq,
      blocksPerLine: 0,
      blocksPerColumn: 0,
      plane: new Uint16Array(0),
      pred: 0,
    }));
    const hmax = Math.max(...components.map((c) => c.h));
    const vmax = Math.max(...components.map((c) => c.v));
    const mcusX = Math.ceil(width / (8 * hmax));
    const mcusY = Math.ceil(height / (8 * vmax));
    for (const c of components) {
      c.blocksPerLine = mcusX * c.h;
      c.blocksPerColumn = mcusY * c.v;
      c.plane = new Uint16Array(c.blocksPerLine * c.blocksPerColumn * 64);
    }
    return { precision, width, height, components, hmax, vmax, mcusX, mcusY };
  };

  const readScan = (segment: Segment): number => {
    if (!frame) fail("scan before frame header");
    const scan: Component[] = [];
    for (const s of stream.scanHeader(segment).components) {
      const c = frame.components.find((x) => x.id === s.id);
      if (!c) fail("scan names an unknown component");
      c.dcTable = dcTables[s.dcTable];
      c.acTable = acTables[s.acTable];
      if (!c.dcTable || !c.acTable) fail("missing Huffman table");
      scan.push(c);
    }
    // Spectral selection and successive approximation are fixed for sequential coding.
    return decodeScan(data, segment.end, frame, scan, quant, restartInterval, frame.precision);
  };

  const text = (at: number, length: number) => String.fromCharCode(...data.subarray(at, at + length));

  stream.walk((segment) => {
    const { marker, start } = segment;
    switch (marker) {
      case DQT:
        readQuantisation(segment);
        break;
      case DHT:
        stream.huffmanTables(segment, (tableClass, slot, codes) => ((tableClass === 0 ? dcTables : acTables)[slot] = buildHuffmanTable(codes)));
        break;
      case SOF0:
      case SOF1:
        frame = readFrame(segment);
        break;
      case DRI:
        restartInterval = stream.u16(start);
        break;
      case APP0:
        if (segment.end - start >= 5 && text(start, 4) === "JFIF") jfif = true;
        break;
      case APP14:
        if (segment.end - start >= 12 && text(start, 5) === "Adobe") adobeTransform = data[start + 11];
        break;
      case SOS:
        return readScan(segment);
      default:
        // Progressive, lossless and arithmetic coding are not read here; APPn, COM, DNL and the like are skipped.
        if (isFrameMarker(marker)) fail(`unsupported coding process (SOF${marker - 0xffc0})`);
    }
  });

  if (!frame) fail("no frame header");
  return output(frame, adobeTransform, jfif);
}

function decodeScan(
  data: Uint8Array,
  start: number,
  frame: { components: Component[]; mcusX: number; mcusY: number; width: number; height: number; hmax: number; vmax: number },
  scan: Component[],
  quant: (Float64Array | undefined)[],
  restartInterval: number,
  precision: number,
): number {
  const reader = new BitReader(data, start);
  for (const c of scan) c.pred = 0;
  const block = new Float64Array(64);
  const ws = new Float64Array(64);
  const shift = 1 << (precision - 1);
  const max = (1 << precision) - 1;

  // Each block goes through the IDCT as soon as it is decoded, while it is in cache.
  const decodeInto = (c: Component, row: number, col: number) => {
    const q = quant[c.tq];
    if (!q) fail("missing quantisation table");
    block.fill(0);
    c.pred = decodeBlock(reader, c.dcTable!, c.acTable!, q, block, c.pred);
    const stride = c.blocksPerLine * 8;
    idctBlock(block, ws, c.plane, row * 8 * stride + col * 8, stride, shift, max);
  };

  let mcusDone = 0;
  const restartIfDue = () => {
    if (restartInterval > 0 && mcusDone > 0 && mcusDone % restartInterval === 0) {
      reader.restart();
      for (const c of scan) c.pred = 0;
    }
  };

  if (scan.length === 1) {
    // Non-interleaved: the component's own blocks in raster order, no MCU padding.
    const c = scan[0];
    const cw = Math.ceil((frame.width * c.h) / frame.hmax);
    const ch = Math.ceil((frame.height * c.v) / frame.vmax);
    const bw = Math.ceil(cw / 8);
    const bh = Math.ceil(ch / 8);
    for (let row = 0; row < bh; row++) {
      for (let col = 0; col < bw; col++) {
        restartIfDue();
        decodeInto(c, row, col);
        mcusDone++;
      }
    }
  } else {
    for (let my = 0; my < frame.mcusY; my++) {
      for (let mx = 0; mx < frame.mcusX; mx++) {
        restartIfDue();
        for (const c of scan) {
          for (let v = 0; v < c.v; v++) {
            for (let h = 0; h < c.h; h++) decodeInto(c, my * c.v + v, mx * c.h + h);
          }
        }
        mcusDone++;
      }
    }
  }
  return reader.endOfScan();
}

/**
 * Inverse DCT of one block of dequantised, AAN-scaled coefficients (natural
 * order) into `out` at `at` with row stride `stride`: the separable AAN float
 * algorithm, then level shift, rounding and clamping to [0, max].
 */
export function idctBlock(
  coef: Float64Array,
  ws: Float64Array,
  out: Uint16Array | Int32Array,
  at: number,
  stride: number,
  shift: number,
  max: number,
): void {
  // Pass 1: columns.
  for (let c = 0; c < 8; c++) {
    if (
      coef[c + 8] === 0 &&
      coef[c + 16] === 0 &&
      coef[c + 24] === 0 &&
      coef[c + 32] === 0 &&
      coef[c + 40] === 0 &&
      coef[c + 48] === 0 &&
      coef[c + 56] === 0
    ) {
      const dc = coef[c];
      ws[c] = dc;
      ws[c + 8] = dc;
      ws[c + 16] = dc;
      ws[c + 24] = dc;
      ws[c + 32] = dc;
      ws[c + 40] = dc;
      ws[c + 48] = dc;
      ws[c + 56] = dc;
      continue;
    }
    let t0 = coef[c];
    let t1 = coef[c + 16];
    let t2 = coef[c + 32];
    let t3 = coef[c + 48];
    let t10 = t0 + t2;
    let t11 = t0 - t2;
    const t13 = t1 + t3;
    let t12 = (t1 - t3) * 1.414213562 - t13;
    t0 = t10 + t13;
    t3 = t10 - t13;
    t1 = t11 + t12;
    t2 = t11 - t12;
    let t4 = coef[c + 8];
    let t5 = coef[c + 24];
    let t6 = coef[c + 40];
    let t7 = coef[c + 56];
    const z13 = t6 + t5;
    const z10 = t6 - t5;
    const z11 = t4 + t7;
    const z12 = t4 - t7;
    t7 = z11 + z13;
    t11 = (z11 - z13) * 1.414213562;
    const z5 = (z10 + z12) * 1.847759065;
    t10 = 1.0823922 * z12 - z5;
    t12 = -2.61312593 * z10 + z5;
    t6 = t12 - t7;
    t5 = t11 - t6;
    t4 = t10 + t5;
    ws[c] = t0 + t7;
    ws[56 + c] = t0 - t7;
    ws[8 + c] = t1 + t6;
    ws[48 + c] = t1 - t6;
    ws[16 + c] = t2 + t5;
    ws[40 + c] = t2 - t5;
    ws[32 + c] = t3 + t4;
    ws[24 + c] = t3 - t4;
  }
  // Pass 2: rows, descaled by 8; +0.5 and truncation round to nearest (Math.round) once clamped at 0.
  const bias = shift + 0.5;
  const top = max + 1;
  for (let r = 0; r < 8; r++) {
    const w = r * 8;
    let t0 = ws[w];
    let t1 = ws[w + 2];
    let t2 = ws[w + 4];
    let t3 = ws[w + 6];
    let t10 = t0 + t2;
    let t11 = t0 - t2;
    const t13 = t1 + t3;
    let t12 = (t1 - t3) * 1.414213562 - t13;
    t0 = t10 + t13;
    t3 = t10 - t13;
    t1 = t11 + t12;
    t2 = t11 - t12;
    let t4 = ws[w + 1];
    let t5 = ws[w + 3];
    let t6 = ws[w + 5];
    let t7 = ws[w + 7];
    const z13 = t6 + t5;
    const z10 = t6 - t5;
    const z11 = t4 + t7;
    const z12 = t4 - t7;
    t7 = z11 + z13;
    t11 = (z11 - z13) * 1.414213562;
    const z5 = (z10 + z12) * 1.847759065;
    t10 = 1.0823922 * z12 - z5;
    t12 = -2.61312593 * z10 + z5;
    t6 = t12 - t7;
    t5 = t11 - t6;
    t4 = t10 + t5;
    const o = at + r * stride;
    let v = (t0 + t7) / 8 + bias;
    out[o] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t0 - t7) / 8 + bias;
    out[o + 7] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t1 + t6) / 8 + bias;
    out[o + 1] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t1 - t6) / 8 + bias;
    out[o + 6] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t2 + t5) / 8 + bias;
    out[o + 2] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t2 - t5) / 8 + bias;
    out[o + 5] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t3 + t4) / 8 + bias;
    out[o + 4] = v < 1 ? 0 : v >= top ? max : v | 0;
    v = (t3 - t4) / 8 + bias;
    out[o + 3] = v < 1 ? 0 : v >= top ? max : v | 0;
  }
}

function output(
  frame: { precision: number; width: number; height: number; components: Component[]; hmax: number; vmax: number },
  adobeTransform: number | undefined,
  jfif: boolean,
): JpegImage {
  const { width, height, precision, components, hmax, vmax } = frame;
  const n = components.length;
  const out = precision === 8 ? new Uint8Array(width * height * n) : new Uint16Array(width * height * n);
  if (n === 1 && components[0].blocksPerLine * 8 === width && precision > 8) {
    // One component without padding columns: the plane is the image.
    const data = components[0].plane.subarray(0, width * height);
    return { width, height, precision, componentCount: 1, data, convertedToRgb: false };
  }
  components.forEach((c, ci) => {
    const plane = c.plane;
    const stride = c.blocksPerLine * 8;
    const sx = c.h / hmax;
    const sy = c.v / vmax;
    for (let y = 0; y < height; y++) {
      const row = Math.floor(y * sy) * stride;
      let o = y * width * n + ci;
      if (sx === 1) {
        for (let x = 0; x < width; x++, o += n) out[o] = plane[row + x];
      } else {
        for (let x = 0; x < width; x++, o += n) out[o] = plane[row + Math.floor(x * sx)];
      }
    }
  });

  let convertedToRgb = false;
  if (n === 3) {
    const ids = components.map((c) => c.id);
    const isRgb = adobeTransform !== undefined ? adobeTransform === 0 : !jfif && ids[0] === 0x52 && ids[1] === 0x47 && ids[2] === 0x42;
    if (!isRgb) {
      ycbcrToRgb(out, precision);
      convertedToRgb = true;
    }
  }
  return { width, height, precision, componentCount: n, data: out, convertedToRgb };
}

function ycbcrToRgb(data: Uint8Array | Uint16Array, precision: number): void {
  const center = 1 << (precision - 1);
  const max = (1 << precision) - 1;
  const clamp = (v: number) => (v < 0 ? 0 : v > max ? max : Math.round(v));
  for (let i = 0; i + 2 < data.length; i += 3) {
    const y = data[i];
    const cb = data[i + 1] - center;
    const cr = data[i + 2] - center;
    data[i] = clamp(y + 1.402 * cr);
    data[i + 1] = clamp(y - 0.344136 * cb - 0.714136 * cr);
    data[i + 2] = clamp(y + 1.772 * cb);
  }
}

/** Sample precision of a JPEG codestream's frame header, or undefined when it has none before its first scan. */
export function jpegPrecision(data: Uint8Array): number | undefined {
  let precision: number | undefined;
  try {
    new JpegCodestream(data, DECODER).walk(({ marker, start }) => {
      if (marker === SOS) return data.length;
      if (isFrameMarker(marker)) {
        precision = data[start];
        return data.length;
      }
    });
  } catch {
    // A broken header: the decoder says what is wrong with it.
  }
  return precision;
}
