// Messages between the page and the video worker.
import type { RgbaFrame } from "./videoCodec";
import type { VideoFileLayout } from "./videoFrames";

export type ToVideoWorker =
  | { type: "initialize"; wasmUrl: string }
  | { type: "frame"; id: number; layout: VideoFileLayout; index: number }
  /** A frame's buffer the page no longer uses, handed back to hold a later frame. */
  | { type: "recycle"; buffer: ArrayBuffer }
  /** The answer to a worker's "read": the bytes, or why there are none. */
  | { type: "read"; id: number; bytes?: Uint8Array; error?: string };

export type FromVideoWorker =
  | { type: "frame"; id: number; frame?: RgbaFrame; error?: string }
  /** The worker asks the page for a span of a file (the host's fast byte path is the page's). */
  | { type: "read"; id: number; url: string; start: number; length: number };
