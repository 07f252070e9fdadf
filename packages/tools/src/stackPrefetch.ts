// Loading a stack's next images ahead of the one shown, in the direction the
// user scrolls, so that scrolling through images not seen before does not wait
// for each file to be read and decoded in turn. The loads go into the core's
// image cache (which keeps its own budget); nothing here draws: the scroll
// still shows only the image its position asks for.
import type { CoreApi } from "./external";
import type { ElementRegistry, StackData } from "./state";

/** At most this many images ahead of the one shown. */
export const PREFETCH_AHEAD = 12;
/** And no more than this many bytes of decoded images ahead (a few huge images, many small ones). */
export const PREFETCH_BYTES = 96 * 1024 * 1024;
/** Loads started ahead at once: enough to keep the decoders busy, few enough that a jump's image does not queue behind many. */
export const PREFETCH_IN_FLIGHT = 2;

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

interface Prefetch {
  queue: number[];
  inFlight: number;
}

/** Loading ahead for the elements of one tool library, through its core. */
export function createStackPrefetch(core: CoreApi, registry: ElementRegistry) {
  // Keyed by the stack's state: a new stack starts with nothing queued, and the
  // loads of one that was replaced stop with its queue.
  const prefetches = new WeakMap<StackData, Prefetch>();

  const shownImageBytes = (element: HTMLElement): number | undefined => {
    try {
      return core.getEnabledElement(element).image?.sizeInBytes;
    } catch {
      return undefined;
    }
  };

  function pump(element: HTMLElement, stack: StackData, prefetch: Prefetch): void {
    while (prefetch.inFlight < PREFETCH_IN_FLIGHT && prefetch.queue.length > 0) {
      if (registry.getStack(element) !== stack) {
        prefetch.queue = [];
        return;
      }
      const imageId = stack.imageIds[prefetch.queue.shift()!];
      prefetch.inFlight += 1;
      const next = () => {
        prefetch.inFlight -= 1;
        pump(element, stack, prefetch);
      };
      // A failure is the scroll's to report, if the user gets there (a failed load is not cached, so it is tried again).
      core.loadAndCacheImage(imageId).then(next, next);
    }
  }

  /**
   * Queues the images ahead of the element's current position in `direction`,
   * replacing what was queued before (a scroll the other way, or a jump, makes
   * the old queue useless). Loads already running finish into the cache.
   */
  return function prefetchAhead(element: HTMLElement, direction: 1 | -1): void {
    const stack = registry.getStack(element);
    if (!stack || stack.imageIds.length === 0) return;
    let prefetch = prefetches.get(stack);
    if (!prefetch) {
      prefetch = { queue: [], inFlight: 0 };
      prefetches.set(stack, prefetch);
    }
    prefetch.queue = prefetchPositions(stack.currentImageIdIndex, direction, stack.imageIds.length, shownImageBytes(element));
    pump(element, stack, prefetch);
  };
}
