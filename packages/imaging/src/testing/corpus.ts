import { existsSync } from "node:fs";
import { join, resolve } from "node:path";

/** Folder of the generated DICOM test data (ZEL_CORPUS, else <repo>/.testdata/corpus). */
export function corpusPath(...parts: string[]): string {
  const root = process.env.ZEL_CORPUS ?? resolve(__dirname, "../../../../.testdata/corpus");
  const path = join(root, ...parts);
  if (!existsSync(path)) throw new Error(`DICOM test data missing at ${path}: run make corpus (tests/data/make-testdata builds it)`);
  return path;
}
