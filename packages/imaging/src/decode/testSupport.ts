// Helpers for the decoding tests: the generated DICOM corpus and the kit's parse.
import fs from "node:fs";
import path from "node:path";
import dicomParser from "dicom-parser";
import { parseWith } from "../parse";
import type { DataSetLike } from "./frames";

export function corpusDir(): string {
  const dir = process.env.ZEL_CORPUS ?? path.resolve(__dirname, "../../../../.testdata/corpus");
  if (!fs.existsSync(path.join(dir, "ts", "manifest.json"))) {
    throw new Error(`DICOM test corpus not found in ${dir}: run make corpus (tests/data/make-testdata builds it) or set ZEL_CORPUS`);
  }
  return dir;
}

/** A file parsed as the viewer parses it (a deflated data set inflated). */
export function parse(bytes: Uint8Array): DataSetLike {
  return parseWith(dicomParser, bytes) as unknown as DataSetLike;
}

export function readDicom(file: string): DataSetLike {
  return parse(new Uint8Array(fs.readFileSync(file)));
}

/** The bytes of a typed array, little endian (the host order of every machine we run on). */
export function bytesOf(a: ArrayBufferView): Uint8Array {
  return new Uint8Array(a.buffer, a.byteOffset, a.byteLength);
}

/** Largest absolute difference between two sample arrays, and where it occurs. */
export function maxAbsDiff(a: ArrayLike<number>, b: ArrayLike<number>): { max: number; at: number } {
  let max = 0;
  let at = -1;
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) {
    const d = Math.abs(a[i] - b[i]);
    if (d > max) {
      max = d;
      at = i;
    }
  }
  return { max, at };
}
