// What scrolling needs loaded ahead of the image shown: the next images in
// the direction the user scrolls, so that scrolling through images not seen
// before does not wait for each file to be read and decoded in turn. The
// element's read-ahead owner does the loading; nothing here draws: the scroll
// still shows only the image its position asks for.
import type { CoreApi } from "./external";
import { READ_AHEAD_IN_FLIGHT, ReadAhead } from "./readAhead";
import type { ElementRegistry } from "./state";

/** At most this many images ahead of the one shown. */
export const PREFETCH_AHEAD = 12;
/** And no more than this many bytes of decoded images ahead (a few huge images, many small ones). */
export const PREFETCH_BYTES = 96 * 1024 * 1024;
/** Loads started ahead at once while only scrolling (the owner's rule). */
export const PREFETCH_IN_FLIGHT = READ_AHEAD_IN_FLIGHT.scroll;

/**
 * The positions to load ahead of `current` in `direction` (+1 or -1), nearest
 * first, within the stack: as many as `PREFETCH_AHEAD` and the byte budget
 * allow for images of `imageBytes` each (unknown: the count alone).
 */
export function prefetchPositions(current: number, direction: 1 | -1, length: number, imageBytes?: number): number[] {
  const byBudget = imageBytes && imageBytes > 0 ? Math.floor(PREFETCH_BYTES / imageBytes) : PREFETCH_AHEAD;
  const count = Math.min(PREFETCH_AHEAD, byBudget);
  const positions: number[] = [];
  for (let i = 1; i <= count; i++) {
    const position = current + i * direction;
    if (position < 0 || position >= length) break;
    positions.push(position);
  }
  return positions;
}

/**
 * The read-ahead owners of the elements of one tool library, one for the
 * stack an element shows (dropped with it: see `ElementRegistry`), and the
 * scroll's way of telling its owner what it needs.
 */
export function createStackPrefetch(core: CoreApi, registry: ElementRegistry) {
  const shownImageBytes = (element: HTMLElement): number | undefined => {
    try {
      return core.getEnabledElement(element).image?.sizeInBytes;
    } catch {
      return undefined;
    }
  };
  const loader = {
    load: (imageId: string) => core.loadAndCacheImage(imageId),
    isLoaded: core.imageCache ? (imageId: string) => core.imageCache!.isLoaded(imageId) : undefined,
    keep: core.imageCache?.get ? (imageId: string) => void core.imageCache!.get!(imageId) : undefined,
  };

  /** The read-ahead owner of the element's stack; undefined while it has none. */
  function readAhead(element: HTMLElement) {
    if (!registry.getStack(element)) return undefined;
    const state = registry.get(element);
    state.readAhead ??= new ReadAhead(loader);
    return state.readAhead;
  }

  /**
   * Asks for the images ahead of the element's current position in
   * `direction`, in place of what the scroll asked for before (a scroll the
   * other way, or a jump, makes that useless).
   */
  function prefetchAhead(element: HTMLElement, direction: 1 | -1): void {
    const stack = registry.getStack(element);
    if (!stack || stack.imageIds.length === 0) return;
    const bytes = shownImageBytes(element);
    const positions = prefetchPositions(stack.currentImageIdIndex, direction, stack.imageIds.length, bytes);
    readAhead(element)?.want(
      "scroll",
      positions.map((p) => stack.imageIds[p]),
      bytes,
    );
  }

  return { readAhead, prefetchAhead };
}
