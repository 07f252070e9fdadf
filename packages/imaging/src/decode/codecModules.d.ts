// The WASM codec packages ship Emscripten factories without type declarations.
interface ZelEmscriptenOptions {
  locateFile?: (path: string, prefix: string) => string;
  wasmBinary?: ArrayBuffer | Uint8Array;
  print?: (text: string) => void;
  printErr?: (text: string) => void;
}

interface ZelCodecFrameInfo {
  width: number;
  height: number;
  bitsPerSample: number;
  componentCount: number;
  isSigned?: boolean;
}

interface ZelCodecDecoder {
  getEncodedBuffer(length: number): Uint8Array;
  getDecodedBuffer(): Uint8Array;
  decode(): void;
  getFrameInfo(): ZelCodecFrameInfo;
  delete?(): void;
}

declare module "@cornerstonejs/codec-openjpeg/decodewasmjs" {
  const factory: (options?: ZelEmscriptenOptions) => Promise<{ J2KDecoder: new () => ZelCodecDecoder }>;
  export default factory;
}
declare module "@cornerstonejs/codec-charls/decodewasmjs" {
  const factory: (options?: ZelEmscriptenOptions) => Promise<{ JpegLSDecoder: new () => ZelCodecDecoder }>;
  export default factory;
}
declare module "@cornerstonejs/codec-libjpeg-turbo-8bit/decodewasmjs" {
  const factory: (options?: ZelEmscriptenOptions) => Promise<{ JPEGDecoder: new () => ZelCodecDecoder }>;
  export default factory;
}
/** OpenJPH reports a failed decode here ("" when none) instead of throwing. */
interface ZelHtj2kDecoder extends ZelCodecDecoder {
  getLastErrorMessage(): string;
}

declare module "@cornerstonejs/codec-openjph/wasmjs" {
  const factory: (options?: ZelEmscriptenOptions) => Promise<{ HTJ2KDecoder: new () => ZelHtj2kDecoder }>;
  export default factory;
}
