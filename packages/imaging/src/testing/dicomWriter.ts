/**
 * Writes small Explicit VR Little Endian DICOM files for tests. Elements are
 * given as [tag "ggggeeee", VR, value]: strings for text VRs, numbers for
 * US/SS/UL/SL/FD, a Uint8Array for OB/OW/UN, a list of item element lists for SQ.
 */
export type Value = string | number | number[] | Uint8Array | ElementEntry[][];
export type ElementEntry = [string, string, Value];

const LONG_VRS = new Set(["OB", "OW", "OF", "SQ", "UT", "UN"]);

function pad(bytes: Uint8Array, vr: string): Uint8Array {
  if (bytes.length % 2 === 0) return bytes;
  const out = new Uint8Array(bytes.length + 1);
  out.set(bytes);
  out[bytes.length] = vr === "UI" || vr === "OB" ? 0 : 0x20;
  return out;
}

function valueBytes(vr: string, value: Value): Uint8Array {
  if (vr === "SQ") {
    const parts: Uint8Array[] = [];
    for (const item of value as ElementEntry[][]) {
      const body = encodeElements(item);
      const header = new DataView(new ArrayBuffer(8));
      header.setUint16(0, 0xfffe, true);
      header.setUint16(2, 0xe000, true);
      header.setUint32(4, body.length, true);
      parts.push(new Uint8Array(header.buffer), body);
    }
    return concat(parts);
  }
  if (value instanceof Uint8Array) return pad(value, vr);
  if (typeof value === "string") return pad(new TextEncoder().encode(value), vr);
  const numbers = Array.isArray(value) ? (value as number[]) : [value as number];
  const size = vr === "FD" ? 8 : vr === "UL" || vr === "SL" ? 4 : 2;
  const view = new DataView(new ArrayBuffer(numbers.length * size));
  numbers.forEach((n, i) => {
    if (vr === "FD") view.setFloat64(i * 8, n, true);
    else if (vr === "US") view.setUint16(i * 2, n, true);
    else if (vr === "SS") view.setInt16(i * 2, n, true);
    else if (vr === "UL") view.setUint32(i * 4, n, true);
    else view.setInt32(i * 4, n, true);
  });
  return new Uint8Array(view.buffer);
}

function concat(parts: Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

function encodeElements(elements: ElementEntry[]): Uint8Array {
  const sorted = [...elements].sort((a, b) => parseInt(a[0], 16) - parseInt(b[0], 16));
  const parts: Uint8Array[] = [];
  for (const [tag, vr, value] of sorted) {
    const data = valueBytes(vr, value);
    const long = LONG_VRS.has(vr);
    const header = new DataView(new ArrayBuffer(long ? 12 : 8));
    header.setUint16(0, parseInt(tag.substring(0, 4), 16), true);
    header.setUint16(2, parseInt(tag.substring(4, 8), 16), true);
    header.setUint8(4, vr.charCodeAt(0));
    header.setUint8(5, vr.charCodeAt(1));
    if (long) header.setUint32(8, data.length, true);
    else header.setUint16(6, data.length, true);
    parts.push(new Uint8Array(header.buffer), data);
  }
  return concat(parts);
}

export function writeDicom(elements: ElementEntry[], transferSyntax = "1.2.840.10008.1.2.1"): Uint8Array {
  const metaBody = encodeElements([
    ["00020001", "OB", new Uint8Array([0, 1])],
    ["00020010", "UI", transferSyntax],
  ]);
  const groupLength = encodeElements([["00020000", "UL", metaBody.length]]);
  const preamble = new Uint8Array(132);
  preamble.set([0x44, 0x49, 0x43, 0x4d], 128);
  return concat([preamble, groupLength, metaBody, encodeElements(elements)]);
}

/** A greyscale or RGB image file with the given stored values and extra attributes. */
export function imageFile(options: {
  rows: number;
  columns: number;
  pixels: number[];
  bitsAllocated?: 8 | 16;
  signed?: boolean;
  samplesPerPixel?: number;
  photometric?: string;
  frames?: number;
  extra?: ElementEntry[];
}): Uint8Array {
  const bits = options.bitsAllocated ?? 16;
  const signed = options.signed ?? false;
  const bytes = new Uint8Array(options.pixels.length * (bits / 8));
  const view = new DataView(bytes.buffer);
  options.pixels.forEach((v, i) => {
    if (bits === 8) view.setUint8(i, v & 0xff);
    else if (signed) view.setInt16(i * 2, v, true);
    else view.setUint16(i * 2, v, true);
  });
  const elements: ElementEntry[] = [
    ["00080016", "UI", "1.2.840.10008.5.1.4.1.1.7"],
    ["00080018", "UI", "2.25.1"],
    ["00280002", "US", options.samplesPerPixel ?? 1],
    ["00280004", "CS", options.photometric ?? "MONOCHROME2"],
    ["00280010", "US", options.rows],
    ["00280011", "US", options.columns],
    ["00280100", "US", bits],
    ["00280101", "US", bits],
    ["00280102", "US", bits - 1],
    ["00280103", "US", signed ? 1 : 0],
    ["7fe00010", bits === 8 ? "OB" : "OW", bytes],
  ];
  if ((options.samplesPerPixel ?? 1) > 1) elements.push(["00280006", "US", 0]);
  if (options.frames !== undefined) elements.push(["00280008", "IS", String(options.frames)]);
  const overridden = new Set((options.extra ?? []).map((e) => e[0]));
  return writeDicom([...elements.filter((e) => !overridden.has(e[0])), ...(options.extra ?? [])]);
}
