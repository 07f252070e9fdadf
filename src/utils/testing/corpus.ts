import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import nodePath from "node:path";

const repo = nodePath.resolve(nodePath.dirname(fileURLToPath(import.meta.url)), "../../..");

/** The DICOM test corpus (ZEL_CORPUS, else <repo>/.testdata/corpus), built when missing. */
export function corpusDir(): string {
  const dir = process.env.ZEL_CORPUS || nodePath.join(repo, ".testdata/corpus");
  if (!existsSync(nodePath.join(dir, "study/manifest.json"))) {
    execFileSync(nodePath.join(repo, "../shared/testdata/make-corpus"), [dir], { stdio: "inherit" });
  }
  return dir;
}
