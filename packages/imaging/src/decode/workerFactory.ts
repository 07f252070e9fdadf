// The bundled decode worker (a blob URL of its own iife bundle) and the
// absolute URLs of the codecs' .wasm files, which the host serves from the
// build output.
import DecodeWorker from "./decode.worker?worker&inline";
import openjpegWasm from "@cornerstonejs/codec-openjpeg/decodewasm?url";
import charlsWasm from "@cornerstonejs/codec-charls/decodewasm?url";
import libjpegTurboWasm from "@cornerstonejs/codec-libjpeg-turbo-8bit/decodewasm?url";
import openjphWasm from "@cornerstonejs/codec-openjph/wasm?url";
import jxlOxideWasm from "jxl-oxide-wasm/module.wasm?url";
import type { WorkerLike } from "./webWorkerManager";

export function createDecodeWorker(): WorkerLike {
  return new DecodeWorker() as unknown as WorkerLike;
}

export function codecWasmUrls(): Record<string, string> {
  const base = typeof location !== "undefined" ? location.href : "zel://localhost/";
  return {
    openjpeg: new URL(openjpegWasm, base).href,
    charls: new URL(charlsWasm, base).href,
    libjpegTurbo: new URL(libjpegTurboWasm, base).href,
    openjph: new URL(openjphWasm, base).href,
    jxlOxide: new URL(jxlOxideWasm, base).href,
  };
}
