// Frames of the video files in use: one open stream per file, kept for a few
// files, and the rule for reaching frame i from where the decoder stands.
import { EncapsulatedStream } from "./encapsulatedStream";
import { FramePool } from "./framePool";
import { type RgbaFrame, VideoCodecStream } from "./videoCodec";

/** Reads `length` bytes of the file at `url` from `start` (fewer only at its end). */
export type UrlSpanReader = (url: string, start: number, length: number) => Promise<Uint8Array>;

/** Where a video file's stream is: its Pixel Data value's offset and the file's size. */
export interface VideoFileLayout {
  url: string;
  pixelDataOffset: number;
  fileSize: number;
}

/**
 * A frame this close ahead of the decoder is reached by decoding on rather
 * than seeking: scrolling forward and cine never seek, and a seek would
 * decode from a key frame that is usually further back.
 */
export const DECODE_ON_LIMIT = 60;
/** Open streams kept (each holds the decoder's reference frames). */
export const OPEN_STREAMS = 2;

export const frameNotInStream = (frame: number) => `Frame ${frame + 1} is not in the video stream`;

interface OpenVideo {
  codec: VideoCodecStream;
}

interface FrameRequest {
  layout: VideoFileLayout;
  index: number;
  resolve(frame: RgbaFrame): void;
  reject(error: Error): void;
}

/**
 * The frames of video files, opened on first use; the least recently used
 * stream is closed beyond OPEN_STREAMS. Requests are decoded one at a time;
 * among those waiting, the nearest ahead of where the decoder stands goes
 * first, so frames asked for out of order (read-ahead) still decode on
 * rather than seek.
 */
export class VideoFrames {
  private open = new Map<string, Promise<OpenVideo>>();
  private pending: FrameRequest[] = [];
  private running = false;
  private position: { url: string; next: number } | undefined;
  private readonly pool = new FramePool();

  constructor(private readonly readSpan: UrlSpanReader) {}

  /** Takes back the buffer of a frame no longer used, to hold a later frame of its size. */
  recycle(buffer: ArrayBuffer): void {
    this.pool.give(buffer);
  }

  /** Frame `index` (from 0, in display order) of the file's stream, as 8-bit RGBA. */
  frame(layout: VideoFileLayout, index: number): Promise<RgbaFrame> {
    return new Promise<RgbaFrame>((resolve, reject) => {
      this.pending.push({ layout, index, resolve, reject });
      void this.pump();
    });
  }

  private async pump(): Promise<void> {
    if (this.running) return;
    this.running = true;
    try {
      while (this.pending.length > 0) {
        const request = this.pending.splice(this.nextRequest(), 1)[0];
        try {
          request.resolve(await this.decode(request.layout, request.index));
          this.position = { url: request.layout.url, next: request.index + 1 };
        } catch (e) {
          this.position = undefined;
          request.reject(e instanceof Error ? e : new Error(String(e)));
        }
      }
    } finally {
      this.running = false;
    }
  }

  /** The waiting request nearest ahead of the decoder in the same file, else the oldest. */
  private nextRequest(): number {
    const at = this.position;
    let best = 0;
    if (!at) return best;
    let bestDistance = Infinity;
    this.pending.forEach((r, i) => {
      const distance = r.index - at.next;
      if (r.layout.url === at.url && distance >= 0 && distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    });
    return best;
  }

  private async decode(layout: VideoFileLayout, index: number): Promise<RgbaFrame> {
    const { codec } = await this.video(layout);
    const next = await codec.nextIndex();
    let from = index;
    // Far ahead or behind, the decoder goes to the key frame before: by timestamp, or in a stream
    // without them by the key frames it scans for on the first far jump.
    const near = next >= 0 && index >= next && index - next <= DECODE_ON_LIMIT;
    if (!near) await codec.seek(from);
    for (;;) {
      const decoded = await codec.decodeNext();
      if (decoded === index) return codec.currentRgba(index, (bytes) => this.pool.take(bytes));
      if (decoded !== -1 && decoded < index) continue;
      // Past it without meeting it: the seek landed after the key frame the
      // frame needs (a transport stream's seek goes by timestamps, not key
      // frames). Go back twice as far each time, down to the stream's start.
      if (from === 0) throw new Error(frameNotInStream(index));
      const back = Math.max(2 * (index - from), Math.round(codec.frameRate) || DECODE_ON_LIMIT);
      from = Math.max(0, index - back);
      await codec.seek(from);
    }
  }

  /** Closes every stream. */
  async closeAll(): Promise<void> {
    const all = [...this.open.values()];
    this.open.clear();
    await Promise.all(all.map((p) => p.then((v) => v.codec.close()).catch(() => undefined)));
  }

  private video(layout: VideoFileLayout): Promise<OpenVideo> {
    let opening = this.open.get(layout.url);
    if (opening) {
      this.open.delete(layout.url);
      this.open.set(layout.url, opening);
      return opening;
    }
    opening = this.start(layout);
    this.open.set(layout.url, opening);
    // A stream that failed to open is tried again on the next request.
    opening.catch(() => {
      if (this.open.get(layout.url) === opening) this.open.delete(layout.url);
    });
    while (this.open.size > OPEN_STREAMS) {
      const [oldest, old] = this.open.entries().next().value as [string, Promise<OpenVideo>];
      this.open.delete(oldest);
      old.then((v) => v.codec.close()).catch(() => undefined);
    }
    return opening;
  }

  private async start(layout: VideoFileLayout): Promise<OpenVideo> {
    const stream = new EncapsulatedStream((start, length) => this.readSpan(layout.url, start, length), layout.pixelDataOffset, layout.fileSize);
    const size = await stream.length();
    if (size === 0) throw new Error("The video stream is empty");
    const codec = await VideoCodecStream.open((offset, length) => stream.readStream(offset, length), size);
    return { codec };
  }
}
