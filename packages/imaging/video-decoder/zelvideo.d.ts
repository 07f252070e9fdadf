// The Emscripten factory build.sh makes of zel_video.c and FFmpeg.
export interface ZelVideoModule {
  HEAPU8: Uint8Array;
  _malloc(bytes: number): number;
  _free(pointer: number): void;
  ccall(name: string, returnType: "number" | "string" | null, argTypes: string[], args: unknown[], options?: { async?: boolean }): unknown;
  /** Asked by the decoder for a span of the stream it reads (see read_span.js). */
  zelReadSpan?: (handle: number, offset: number, length: number) => Promise<Uint8Array>;
}

export interface ZelVideoOptions {
  locateFile?: (path: string, prefix: string) => string;
  wasmBinary?: ArrayBuffer | Uint8Array;
  print?: (text: string) => void;
  printErr?: (text: string) => void;
}

declare const createZelVideo: (options?: ZelVideoOptions) => Promise<ZelVideoModule>;
export default createZelVideo;
