// Buffers of frames the page no longer keeps, given back to be filled with
// the next frames of the same size: a 1080p frame is 8 MB, and a new buffer
// of that size costs the process fresh pages to fault in and zero at every
// frame of cine.

/** Bytes of given-back buffers kept at most (five 1080p frames); the oldest go first. */
export const FRAME_POOL_BYTES = 48 * 1024 * 1024;

export class FramePool {
  private buffers: ArrayBuffer[] = [];
  private bytes = 0;

  constructor(private readonly maxBytes = FRAME_POOL_BYTES) {}

  /** Keeps `buffer` for a later frame of its size; a detached (empty) one is ignored. */
  give(buffer: ArrayBuffer): void {
    if (buffer.byteLength === 0 || buffer.byteLength > this.maxBytes) return;
    this.buffers.push(buffer);
    this.bytes += buffer.byteLength;
    while (this.bytes > this.maxBytes) this.bytes -= this.buffers.shift()!.byteLength;
  }

  /** A kept buffer of exactly `bytes`, no longer kept; none when there is none. */
  take(bytes: number): ArrayBuffer | undefined {
    const i = this.buffers.findIndex((b) => b.byteLength === bytes);
    if (i < 0) return undefined;
    const [buffer] = this.buffers.splice(i, 1);
    this.bytes -= buffer.byteLength;
    return buffer;
  }

  /** Bytes kept now. */
  size(): number {
    return this.bytes;
  }
}
