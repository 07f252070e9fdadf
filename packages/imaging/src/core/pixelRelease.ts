import { webWorkerManager } from "../decode/webWorkerManager";
import type { Image } from "../types";
import { returnPixels } from "./pixelReturn";

type PixelArray = ReturnType<Image["getPixelData"]> & { buffer?: ArrayBufferLike; byteOffset?: number; byteLength?: number };

/**
 * Detaches `buffer` by handing it over: to its maker to fill again, else to a
 * decode worker to drop, else to a clone nothing keeps.
 */
function handOver(buffer: ArrayBuffer): void {
  if (returnPixels(buffer)) return;
  if (webWorkerManager.discard(buffer)) return;
  if (typeof structuredClone === "function") structuredClone(buffer, { transfer: [buffer] });
}

/**
 * Gives a pixel array's memory back now by detaching its buffer: the array
 * is left empty. Only an array that spans its whole, ordinary buffer is
 * released; one viewing part of a buffer may share it with other data.
 * Returns whether it was released.
 */
export function detachPixels(pixels: PixelArray, hand: (buffer: ArrayBuffer) => void = handOver): boolean {
  const buffer = pixels.buffer;
  if (!(buffer instanceof ArrayBuffer)) return false;
  if (pixels.byteOffset !== 0 || pixels.byteLength !== buffer.byteLength || buffer.byteLength === 0) return false;
  try {
    hand(buffer);
  } catch {
    // a buffer the engine will not detach is left to the collector
  }
  return buffer.byteLength === 0;
}

/**
 * Pixel memory of images the cache has dropped, given back at once instead
 * of at the page's next full collection: that comes only after the heap has
 * grown by a good part of its size, and with a cache of a gigabyte evicted
 * frames would pile up by hundreds of megabytes before it, more the longer
 * the study. An image
 * is released after the current task (handlers that received it while it
 * was cached have drawn it by then), and only if no element shows it.
 */
export class PixelRelease {
  private waiting: Image[] = [];
  private scheduled = false;

  constructor(
    private readonly inUse: (image: Image) => boolean,
    private readonly release: (pixels: PixelArray) => boolean = detachPixels,
    private readonly schedule: (run: () => void) => void = (run) => setTimeout(run, 0),
  ) {}

  /** Number of images released so far. */
  released = 0;

  add(image: Image): void {
    this.waiting.push(image);
    if (this.scheduled) return;
    this.scheduled = true;
    this.schedule(() => this.flush());
  }

  flush(): void {
    this.scheduled = false;
    for (const image of this.waiting.splice(0)) {
      if (this.inUse(image)) continue;
      if (this.release(image.getPixelData())) this.released++;
    }
  }
}
