import openjpegFactory from "@cornerstonejs/codec-openjpeg/decodewasmjs";
import charlsFactory from "@cornerstonejs/codec-charls/decodewasmjs";
import libjpegTurboFactory from "@cornerstonejs/codec-libjpeg-turbo-8bit/decodewasmjs";
import openjphFactory from "@cornerstonejs/codec-openjph/wasmjs";
import initJxlOxide, { JxlImage } from "jxl-oxide-wasm";
import { decodePng } from "./png";

export type CodecName = "openjpeg" | "charls" | "libjpegTurbo" | "openjph" | "jxlOxide";

/**
 * Where each codec's .wasm lives. In a blob worker Emscripten cannot resolve
 * its file relative to the script, so the page passes absolute URLs; in Node
 * the Emscripten factories read the file beside themselves, and jxl-oxide,
 * which fetches its file and Node cannot fetch a file: URL, is given the bytes.
 */
export type WasmUrls = Partial<Record<CodecName, string>> & { jxlOxideBytes?: Uint8Array };

let wasmUrls: WasmUrls = {};

export function configureCodecs(urls: WasmUrls): void {
  wasmUrls = { ...urls };
}

const quiet = () => {};

function options(name: Exclude<CodecName, "jxlOxide">) {
  const url = wasmUrls[name];
  return {
    // OpenJPEG reports every header it reads on stdout.
    print: quiet,
    printErr: quiet,
    ...(url ? { locateFile: (path: string) => (path.endsWith(".wasm") ? url : path) } : {}),
  };
}

const factories = {
  openjpeg: () => openjpegFactory(options("openjpeg")),
  charls: () => charlsFactory(options("charls")),
  libjpegTurbo: () => libjpegTurboFactory(options("libjpegTurbo")),
  openjph: () => openjphFactory(options("openjph")),
  jxlOxide: async () => {
    const source = wasmUrls.jxlOxideBytes ?? wasmUrls.jxlOxide;
    await initJxlOxide(source ? { module_or_path: source } : undefined);
    return { JxlImage };
  },
};

type Modules = {
  openjpeg: Awaited<ReturnType<typeof openjpegFactory>>;
  charls: Awaited<ReturnType<typeof charlsFactory>>;
  libjpegTurbo: Awaited<ReturnType<typeof libjpegTurboFactory>>;
  openjph: Awaited<ReturnType<typeof openjphFactory>>;
  jxlOxide: { JxlImage: typeof JxlImage };
};

const loading: Partial<{ [K in CodecName]: Promise<Modules[K]> }> = {};

/** The codec's module, compiled on first use and kept for the life of the worker. */
export function loadCodec<K extends CodecName>(name: K): Promise<Modules[K]> {
  let p = loading[name] as Promise<Modules[K]> | undefined;
  if (!p) {
    p = (factories[name] as () => Promise<Modules[K]>)();
    // A failed start (e.g. the .wasm could not be fetched) may be retried later.
    p.catch(() => {
      if (loading[name] === p) delete loading[name];
    });
    (loading as Record<string, unknown>)[name] = p;
  }
  return p;
}

/** The codecs most studies need; HTJ2K and JPEG XL compile on their first frame. */
export function initializeAllCodecs(): Promise<unknown> {
  return Promise.all([loadCodec("openjpeg"), loadCodec("charls"), loadCodec("libjpegTurbo")]);
}

export interface CodecOutput {
  /** A copy of the decoded samples, owned by the caller. */
  bytes: Uint8Array;
  width: number;
  height: number;
  bitsPerSample: number;
  componentCount: number;
  isSigned?: boolean;
}

const decoders: Partial<Record<CodecName, ZelCodecDecoder>> = {};

const CODEC_LABEL: Record<CodecName, string> = {
  openjpeg: "JPEG 2000 decoder",
  charls: "JPEG-LS decoder",
  libjpegTurbo: "JPEG decoder",
  openjph: "HTJ2K decoder",
  jxlOxide: "JPEG XL decoder",
};

async function runWasmDecoder(
  name: Exclude<CodecName, "jxlOxide">,
  create: (module: Modules[Exclude<CodecName, "jxlOxide">]) => ZelCodecDecoder,
  frame: Uint8Array,
  /** For a codec that reports a failed decode without throwing. */
  failed?: (decoder: ZelCodecDecoder) => boolean,
): Promise<CodecOutput> {
  const module = await loadCodec(name);
  let decoder = decoders[name];
  if (!decoder) {
    decoder = create(module);
    decoders[name] = decoder;
  }
  let info: ZelCodecFrameInfo;
  try {
    decoder.getEncodedBuffer(frame.length).set(frame);
    decoder.decode();
    if (failed?.(decoder)) throw new Error(`${CODEC_LABEL[name]} could not decode the frame`);
    info = decoder.getFrameInfo();
  } catch (e) {
    // A failed decode may leave the instance unusable: start the next frame on a fresh one.
    delete decoders[name];
    try {
      decoder.delete?.();
    } catch {
      /* already torn down */
    }
    // C++ exceptions reach JS as bare numbers; say which codec failed instead.
    throw e instanceof Error && e.message ? e : new Error(`${CODEC_LABEL[name]} could not decode the frame`);
  }
  // The decoded buffer is a view into WASM memory, reused by the next decode.
  const bytes = decoder.getDecodedBuffer().slice();
  return {
    bytes: new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength),
    width: info.width,
    height: info.height,
    bitsPerSample: info.bitsPerSample,
    componentCount: info.componentCount,
    isSigned: info.isSigned,
  };
}

export function decodeJpeg2000(frame: Uint8Array): Promise<CodecOutput> {
  return runWasmDecoder("openjpeg", (m) => new (m as Modules["openjpeg"]).J2KDecoder(), frame);
}

export function decodeJpegLS(frame: Uint8Array): Promise<CodecOutput> {
  return runWasmDecoder("charls", (m) => new (m as Modules["charls"]).JpegLSDecoder(), frame);
}

export function decodeJpeg8(frame: Uint8Array): Promise<CodecOutput> {
  return runWasmDecoder("libjpegTurbo", (m) => new (m as Modules["libjpegTurbo"]).JPEGDecoder(), frame);
}

/** The codestream ends with its EOC marker (FFD9), before any padding to an even length. */
function endsWithEoc(frame: Uint8Array): boolean {
  let end = frame.length;
  while (end > 2 && frame[end - 1] === 0) end--;
  return frame[end - 2] === 0xff && frame[end - 1] === 0xd9;
}

/**
 * OpenJPH reports a bad codestream by its error message, not by throwing, and
 * decodes a truncated one with the missing code blocks left empty: both are
 * refused here.
 */
export function decodeHtj2k(frame: Uint8Array): Promise<CodecOutput> {
  if (!endsWithEoc(frame)) return Promise.reject(new Error(`${CODEC_LABEL.openjph} could not decode the frame: it is cut short`));
  return runWasmDecoder(
    "openjph",
    (m) => new (m as Modules["openjph"]).HTJ2KDecoder(),
    frame,
    (decoder) => (decoder as ZelHtj2kDecoder).getLastErrorMessage() !== "",
  );
}

/**
 * jxl-oxide hands its output over only as a PNG (16-bit samples for images of
 * more than 8 bits, the stored values unscaled), which is read back here.
 */
export async function decodeJpegXl(frame: Uint8Array): Promise<CodecOutput> {
  const { JxlImage } = await loadCodec("jxlOxide");
  const image = new JxlImage();
  let png: Uint8Array;
  try {
    image.feedBytes(frame);
    // jxl-oxide renders what it has of a cut-short image: only a whole one will do.
    if (!image.tryInit() || !image.loaded) throw new Error("cut short");
    // encodeToPng consumes the render result.
    png = image.render().encodeToPng();
  } catch {
    throw new Error(`${CODEC_LABEL.jxlOxide} could not decode the frame`);
  } finally {
    image.free();
  }
  const decoded = await decodePng(png);
  if (decoded instanceof Error) throw new Error(`${CODEC_LABEL.jxlOxide} could not decode the frame: ${decoded.message}`);
  return {
    bytes: decoded.bytes,
    width: decoded.width,
    height: decoded.height,
    bitsPerSample: decoded.bitDepth,
    componentCount: decoded.componentCount,
  };
}
