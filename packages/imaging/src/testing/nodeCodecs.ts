// Codec set-up for the kit in Node (tests, benches): jxl-oxide fetches its
// .wasm, and Node cannot fetch a file: URL, so it is handed the bytes.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { configureCodecs } from "../decode/codecs";

export function jxlOxideWasmPath(): string {
  const require = createRequire(import.meta.url);
  return path.join(path.dirname(require.resolve("jxl-oxide-wasm/package.json")), "jxl_oxide_wasm_bg.wasm");
}

export function configureCodecsForNode(): void {
  configureCodecs({ jxlOxideBytes: new Uint8Array(fs.readFileSync(jxlOxideWasmPath())) });
}
