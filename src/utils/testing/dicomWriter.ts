// Writes small DICOM files (DICOM PS3.10) for tests: explicit or implicit VR little endian.
export type Value = string | Uint8Array;
export type DicomElement = [tag: string, vr: string, value: Value];

const LONG_VRS = new Set(["OB", "OD", "OF", "OL", "OW", "SQ", "UC", "UR", "UT", "UN"]);
export const EXPLICIT_LE = "1.2.840.10008.1.2.1";
export const IMPLICIT_LE = "1.2.840.10008.1.2";
export const DEFLATED = "1.2.840.10008.1.2.1.99";

const latin1 = (s: string) => Uint8Array.from(s, (c) => c.charCodeAt(0) & 0xff);

function padded(vr: string, value: Value): Uint8Array {
  const bytes = typeof value === "string" ? latin1(value) : value;
  if (bytes.length % 2 === 0) return bytes;
  const out = new Uint8Array(bytes.length + 1);
  out.set(bytes);
  out[bytes.length] = vr === "UI" || vr === "OB" || vr === "OW" ? 0 : 0x20;
  return out;
}

function encode([tag, vr, value]: DicomElement, explicit: boolean): Uint8Array {
  const group = parseInt(tag.slice(1, 5), 16);
  const element = parseInt(tag.slice(5, 9), 16);
  const data = padded(vr, value);
  const long = LONG_VRS.has(vr);
  const headerLength = !explicit ? 8 : long ? 12 : 8;
  const out = new Uint8Array(headerLength + data.length);
  const view = new DataView(out.buffer);
  view.setUint16(0, group, true);
  view.setUint16(2, element, true);
  if (!explicit) {
    view.setUint32(4, data.length, true);
  } else {
    out[4] = vr.charCodeAt(0);
    out[5] = vr.charCodeAt(1);
    if (long) view.setUint32(8, data.length, true);
    else view.setUint16(6, data.length, true);
  }
  out.set(data, headerLength);
  return out;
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

export function dicomFile(elements: DicomElement[], syntax = EXPLICIT_LE): Uint8Array {
  const meta = encode(["x00020010", "UI", syntax], true);
  const groupLength = new Uint8Array(4);
  new DataView(groupLength.buffer).setUint32(0, meta.length, true);
  const preamble = new Uint8Array(132);
  preamble.set(latin1("DICM"), 128);
  const explicit = syntax !== IMPLICIT_LE;
  const sorted = [...elements].sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  return concat([preamble, encode(["x00020000", "UL", groupLength], true), meta, ...sorted.map((e) => encode(e, explicit))]);
}

export interface ImageSpec {
  seriesUid?: string;
  seriesNumber?: string;
  instanceNumber?: string;
  description?: Value;
  frames?: string;
  /** Frames of 2 x 2 16-bit pixels the pixel data holds. */
  pixelFrames?: number;
  syntax?: string;
  extra?: DicomElement[];
}

const uint16 = (n: number) => Uint8Array.of(n & 0xff, n >> 8);

/** A 2 x 2, 16-bit image with the given attributes. */
export function imageFile(image: ImageSpec = {}): Uint8Array {
  const elements: DicomElement[] = [
    ["x00080016", "UI", "1.2.840.10008.5.1.4.1.1.7"],
    ["x00280002", "US", uint16(1)],
    ["x00280010", "US", uint16(2)],
    ["x00280011", "US", uint16(2)],
    ["x00280100", "US", uint16(16)],
    ["x7fe00010", "OW", new Uint8Array(8 * (image.pixelFrames ?? Math.max(1, parseInt(image.frames ?? "1") || 1)))],
  ];
  if (image.seriesUid !== undefined) elements.push(["x0020000e", "UI", image.seriesUid]);
  if (image.seriesNumber !== undefined) elements.push(["x00200011", "IS", image.seriesNumber]);
  if (image.instanceNumber !== undefined) elements.push(["x00200013", "IS", image.instanceNumber]);
  if (image.description !== undefined) elements.push(["x0008103e", "LO", image.description]);
  if (image.frames !== undefined) elements.push(["x00280008", "IS", image.frames]);
  return dicomFile([...elements, ...(image.extra ?? [])], image.syntax);
}
