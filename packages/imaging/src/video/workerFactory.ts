// The bundled video worker (a blob URL of its own iife bundle) and the
// absolute URL of the decoder's .wasm, which the host serves from the build.
import VideoWorker from "./video.worker?worker&inline";
import zelVideoWasm from "../../video-decoder/out/zelvideo.wasm?url";

export function createVideoWorker(): Worker {
  return new VideoWorker();
}

export function videoWasmUrl(): string {
  const base = typeof location !== "undefined" ? location.href : "zel://localhost/";
  return new URL(zelVideoWasm, base).href;
}
