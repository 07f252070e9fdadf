// Vitest global setup: the DICOM test data is built (or found up to date)
// once, before any test file reads it.
import { execFileSync } from "node:child_process";
import nodePath from "node:path";

export default function setup(): void {
  const builder = nodePath.resolve(__dirname, "make-testdata");
  execFileSync(builder, process.env.ZEL_CORPUS ? [process.env.ZEL_CORPUS] : [], { stdio: "inherit" });
}
