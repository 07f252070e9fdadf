import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import nodePath from "node:path";

const repo = nodePath.resolve(nodePath.dirname(fileURLToPath(import.meta.url)), "../../..");

/** The DICOM test data (ZEL_CORPUS, else <repo>/.testdata/corpus), which Vitest's global setup builds. */
export function corpusDir(): string {
  const dir = process.env.ZEL_CORPUS || nodePath.join(repo, ".testdata/corpus");
  if (!existsSync(nodePath.join(dir, "study/manifest.json"))) {
    throw new Error(`DICOM test data missing in ${dir}: run make corpus (tests/data/make-testdata builds it)`);
  }
  return dir;
}
