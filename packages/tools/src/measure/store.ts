// The measurements kept with their images while the study is open, within a
// budget: past it the oldest go first, whatever their image.
import type { Measurement } from "./kinds";

/** Measurements kept in the page's memory, over all images. */
export const MAX_MEASUREMENTS = 1000;

export class MeasurementStore {
  private readonly byImage = new Map<string, Measurement[]>();
  private count = 0;

  constructor(private readonly budget = MAX_MEASUREMENTS) {}

  /** The image's measurements, in the order they were drawn. */
  of(imageId: string): Measurement[] {
    return this.byImage.get(imageId) ?? [];
  }

  add(imageId: string, measurement: Measurement): void {
    this.byImage.set(imageId, [...this.of(imageId), measurement]);
    this.count += 1;
    while (this.count > this.budget) this.dropOldest();
  }

  /** Removes the measurement `id` of the image; false when it has none such. */
  remove(imageId: string, id: number): boolean {
    const kept = this.of(imageId).filter((m) => m.id !== id);
    if (kept.length === this.of(imageId).length) return false;
    this.set(imageId, kept);
    this.count -= 1;
    return true;
  }

  /** Removes every measurement of the image and says how many went. */
  removeAll(imageId: string): number {
    const removed = this.of(imageId).length;
    this.byImage.delete(imageId);
    this.count -= removed;
    return removed;
  }

  clear(): void {
    this.byImage.clear();
    this.count = 0;
  }

  size(): number {
    return this.count;
  }

  private set(imageId: string, measurements: Measurement[]): void {
    if (measurements.length === 0) this.byImage.delete(imageId);
    else this.byImage.set(imageId, measurements);
  }

  private dropOldest(): void {
    let oldest: { imageId: string; id: number } | undefined;
    for (const [imageId, list] of this.byImage) {
      if (list.length > 0 && (!oldest || list[0].id < oldest.id)) oldest = { imageId, id: list[0].id };
    }
    if (!oldest) return;
    this.remove(oldest.imageId, oldest.id);
  }
}
