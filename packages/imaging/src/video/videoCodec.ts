// The one wrapper of the WebAssembly video decoder (FFmpeg's demuxers and
// decoders behind video-decoder/zel_video.c). Calls into it are made one at a
// time: while the demuxer waits for a span of the stream (ASYNCIFY), no other
// call may enter the module.
import createZelVideo, { type ZelVideoModule } from "../../video-decoder/out/zelvideo.js";

/** Where the module's .wasm comes from: an absolute URL (web views) or its bytes (Node). */
export type VideoWasmSource = { url: string } | { bytes: Uint8Array };

/** Reads up to `length` bytes of a stream from `offset` (fewer only at its end). */
export type StreamReader = (offset: number, length: number) => Promise<Uint8Array>;

let source: VideoWasmSource | undefined;
let loading: Promise<ZelVideoModule> | undefined;
const readers = new Map<number, StreamReader>();
let nextHandle = 1;
let queue: Promise<unknown> = Promise.resolve();

export function configureVideoWasm(where: VideoWasmSource): void {
  source = where;
}

function load(): Promise<ZelVideoModule> {
  if (!loading) {
    const where = source;
    const started = createZelVideo({
      print: () => {},
      printErr: () => {},
      ...(where && "bytes" in where ? { wasmBinary: where.bytes } : {}),
      ...(where && "url" in where ? { locateFile: (path: string) => (path.endsWith(".wasm") ? where.url : path) } : {}),
    }).then((module) => {
      module.zelReadSpan = (handle, offset, length) => {
        const read = readers.get(handle);
        return read ? read(offset, length) : Promise.reject(new Error("no such stream"));
      };
      return module;
    });
    loading = started;
    // A failed start (the .wasm could not be fetched) may be retried later.
    started.catch(() => {
      if (loading === started) loading = undefined;
    });
  }
  return loading;
}

/** Runs `work` once every call before it has finished. */
function serially<T>(work: () => Promise<T>): Promise<T> {
  const run = queue.then(work, work);
  queue = run.catch(() => undefined);
  return run;
}

/** One decoded frame: 8-bit RGBA, opaque, interleaved, of the stream's own size (what a canvas draws). */
export interface RgbaFrame {
  index: number;
  width: number;
  height: number;
  rgba: Uint8ClampedArray;
}

/** An open stream in the decoder. Every method is queued behind the module's other calls. */
export class VideoCodecStream {
  private closed = false;

  private constructor(
    private readonly module: ZelVideoModule,
    private readonly pointer: number,
    private readonly handle: number,
    /** The stream's frame rate as its container or headers give it (0 when none). */
    readonly frameRate: number,
    readonly width: number,
    readonly height: number,
    readonly bitDepth: number,
    /** The container's timestamps number the frames; without them a seek goes by the stream's scanned key frames. */
    readonly timestamped: boolean,
  ) {}

  /** Opens a stream of `size` bytes; rejects with the decoder's reason when it cannot. */
  static async open(read: StreamReader, size: number): Promise<VideoCodecStream> {
    const module = await load();
    return serially(async () => {
      const handle = nextHandle++;
      readers.set(handle, read);
      const pointer = (await module.ccall("zv_open", "number", ["number", "number"], [handle, size], { async: true })) as number;
      if (!pointer) {
        readers.delete(handle);
        throw new Error("The video decoder ran out of memory");
      }
      if (!module.ccall("zv_ok", "number", ["number"], [pointer])) {
        const reason = module.ccall("zv_error", "string", ["number"], [pointer]) as string;
        module.ccall("zv_close", null, ["number"], [pointer]);
        readers.delete(handle);
        throw new Error(capitalised(reason));
      }
      const number = (name: string) => module.ccall(name, "number", ["number"], [pointer]) as number;
      return new VideoCodecStream(
        module,
        pointer,
        handle,
        number("zv_frame_rate"),
        number("zv_width"),
        number("zv_height"),
        number("zv_bit_depth"),
        number("zv_timestamped") !== 0,
      );
    });
  }

  /** The number of the frame the next `decodeNext` gives, -1 when unknown until it is decoded. */
  nextIndex(): Promise<number> {
    return this.call(() => this.module.ccall("zv_next_index", "number", ["number"], [this.pointer]) as number);
  }

  /** Goes to the key frame at or before `index`. */
  seek(index: number): Promise<void> {
    return this.call(async () => {
      const result = (await this.module.ccall("zv_seek", "number", ["number", "number"], [this.pointer, index], { async: true })) as number;
      if (result < 0) throw this.error();
    });
  }

  /** Decodes the next frame in display order and holds it: its number, or -1 at the end of the stream. */
  decodeNext(): Promise<number> {
    return this.call(async () => {
      const index = (await this.module.ccall("zv_decode_next", "number", ["number"], [this.pointer], { async: true })) as number;
      if (index < -1) throw this.error();
      return index;
    });
  }

  /**
   * The frame `decodeNext` holds, as RGBA, copied out of the module's memory
   * into `reuse` when it has the frame's size (a buffer given back), else
   * into a new one.
   */
  currentRgba(index: number, reuse?: (bytes: number) => ArrayBuffer | undefined): Promise<RgbaFrame> {
    return this.call(() => this.toRgba(index, reuse));
  }

  close(): Promise<void> {
    return this.call(() => {
      this.closed = true;
      this.module.ccall("zv_close", null, ["number"], [this.pointer]);
      readers.delete(this.handle);
    });
  }

  private toRgba(index: number, reuse?: (bytes: number) => ArrayBuffer | undefined): RgbaFrame {
    const m = this.module;
    const width = m.ccall("zv_frame_width", "number", ["number"], [this.pointer]) as number;
    const height = m.ccall("zv_frame_height", "number", ["number"], [this.pointer]) as number;
    const size = width * height * 4;
    const at = m.ccall("zv_rgba", "number", ["number"], [this.pointer]) as number;
    if (!at) throw this.error();
    // The one copy out: the module's buffer takes the next frame.
    const rgba = new Uint8ClampedArray(reuse?.(size) ?? new ArrayBuffer(size));
    rgba.set(m.HEAPU8.subarray(at, at + size));
    return { index, width, height, rgba };
  }

  private error(): Error {
    return new Error(capitalised(this.module.ccall("zv_error", "string", ["number"], [this.pointer]) as string));
  }

  private call<T>(work: () => T | Promise<T>): Promise<T> {
    return serially(async () => {
      if (this.closed) throw new Error("The video stream is closed");
      return work();
    });
  }
}

function capitalised(text: string): string {
  return text ? text[0].toUpperCase() + text.slice(1) : "The video decoder failed";
}
