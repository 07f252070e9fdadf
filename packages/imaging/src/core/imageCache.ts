import type { Image } from "../types";

/**
 * Decoded pixels kept, out of the page process's budget of 1.75 GB above an
 * idle page: scrolling studies of thousands of slices, the rest of the
 * process (engine, allocator, garbage awaiting collection) was measured at
 * 400–600 MB beside this cache (bench/scroll-memory.mjs).
 */
export const DEFAULT_MAX_CACHE_BYTES = 1024 * 1024 * 1024;

interface Entry {
  promise: Promise<Image>;
  image?: Image;
  sizeInBytes: number;
}

/**
 * Decoded images by image id, least recently used first. Pending loads are kept
 * (with size 0) so a second request for the same id shares them; a completed
 * image counts its `sizeInBytes` toward the bound, and toward its group's
 * bound when it has a group.
 */
export class ImageCache {
  private entries = new Map<string, Entry>();
  private bytes = 0;
  private groupBytes = new Map<string, number>();

  /** `onEvict` learns of each loaded image the bound drops (not of those removed by a caller). */
  constructor(
    public maxBytes = DEFAULT_MAX_CACHE_BYTES,
    private readonly onEvict?: (image: Image) => void,
  ) {}

  get cacheSizeInBytes(): number {
    return this.bytes;
  }

  get size(): number {
    return this.entries.size;
  }

  has(imageId: string): boolean {
    return this.entries.has(imageId);
  }

  /** Whether the image is loaded and kept: asking for it now is answered without a new load. */
  isLoaded(imageId: string): boolean {
    return this.entries.get(imageId)?.image !== undefined;
  }

  /** Returns the pending or loaded promise and marks the entry most recently used. */
  get(imageId: string): Promise<Image> | undefined {
    const entry = this.entries.get(imageId);
    if (!entry) return undefined;
    this.entries.delete(imageId);
    this.entries.set(imageId, entry);
    return entry.promise;
  }

  putPending(imageId: string, promise: Promise<Image>): void {
    this.remove(imageId);
    this.entries.set(imageId, { promise, sizeInBytes: 0 });
  }

  /** Records a finished load; drops least recently used images while over the bound. */
  complete(imageId: string, promise: Promise<Image>, image: Image): void {
    const entry = this.entries.get(imageId);
    // The entry may have been removed (purged or replaced) while loading.
    if (!entry || entry.promise !== promise) return;
    const size = Number.isFinite(image.sizeInBytes) && image.sizeInBytes > 0 ? image.sizeInBytes : 0;
    entry.image = image;
    entry.sizeInBytes = size;
    this.bytes += size;
    const group = image.cacheGroup;
    if (group) this.groupBytes.set(group.key, (this.groupBytes.get(group.key) ?? 0) + size);
    this.purge(imageId);
    if (group) this.purgeGroup(group, imageId);
  }

  /** Removes an entry only if it still holds the given promise (a failed load). */
  removeIfPending(imageId: string, promise: Promise<Image>): void {
    if (this.entries.get(imageId)?.promise === promise) this.remove(imageId);
  }

  remove(imageId: string): void {
    const entry = this.entries.get(imageId);
    if (!entry) return;
    this.bytes -= entry.sizeInBytes;
    const group = entry.image?.cacheGroup;
    if (group) {
      const left = (this.groupBytes.get(group.key) ?? 0) - entry.sizeInBytes;
      if (left > 0) this.groupBytes.set(group.key, left);
      else this.groupBytes.delete(group.key);
    }
    this.entries.delete(imageId);
  }

  purge(keep?: string): void {
    if (this.bytes <= this.maxBytes) return;
    for (const [id, entry] of this.entries) {
      if (this.bytes <= this.maxBytes) break;
      // The image just added stays even when it alone exceeds the bound.
      if (id === keep || !entry.image) continue;
      this.remove(id);
      this.onEvict?.(entry.image);
    }
  }

  /** Drops the group's least recently used images while it holds more than its own bound. */
  private purgeGroup(group: NonNullable<Image["cacheGroup"]>, keep: string): void {
    const over = () => (this.groupBytes.get(group.key) ?? 0) > group.maxBytes;
    for (const [id, entry] of this.entries) {
      if (!over()) break;
      if (id === keep || entry.image?.cacheGroup?.key !== group.key) continue;
      this.remove(id);
      this.onEvict?.(entry.image);
    }
  }

  clear(): void {
    this.entries.clear();
    this.bytes = 0;
    this.groupBytes.clear();
  }
}
