// Pixel buffers whose maker takes them back for its next images once the
// image cache drops them (the video worker refills a frame's buffer rather
// than allocating 8 MB for each 1080p frame).

const makers = new WeakMap<ArrayBuffer, (buffer: ArrayBuffer) => boolean>();

/** `buffer` goes back to `takeBack` when its image is released; it says whether it took it. */
export function returnPixelsTo(buffer: ArrayBuffer, takeBack: (buffer: ArrayBuffer) => boolean): void {
  makers.set(buffer, takeBack);
}

/** Hands `buffer` back to its maker; false when it has none or the maker declined it. */
export function returnPixels(buffer: ArrayBuffer): boolean {
  const takeBack = makers.get(buffer);
  if (!takeBack) return false;
  makers.delete(buffer);
  return takeBack(buffer);
}
