import type { CoreApi } from "./external";
import { clampIndex } from "./math";
import type { ElementRegistry } from "./state";
import { createStackPrefetch } from "./stackPrefetch";

/** Moving an element's stack, through the core the library was created around. */
export function createStackScroll(core: CoreApi, registry: ElementRegistry) {
  const isEnabled = (element: HTMLElement): boolean => {
    try {
      core.getEnabledElement(element);
      return true;
    } catch {
      return false;
    }
  };
  const handlers = registry.loadHandlerManager;
  const { readAhead, prefetchAhead } = createStackPrefetch(core, registry);

  /**
   * Moves the element's stack to `newIndex`. The index changes at once; the
   * image is drawn when it arrives, only if the stack still points at it, and
   * keeps the element's view. A failed load of the image the stack still
   * points at calls the error handler. The images beyond it, in the direction
   * of the move, are loaded ahead.
   */
  function scrollToIndex(element: HTMLElement, newIndex: number): void {
    const stack = registry.getStack(element);
    if (!stack || stack.imageIds.length === 0) return;
    if (!Number.isInteger(newIndex) || newIndex < 0 || newIndex >= stack.imageIds.length) return;
    if (newIndex === stack.currentImageIdIndex) return;

    handlers.getStartLoadHandler(element)?.(element);
    const direction = newIndex > stack.currentImageIdIndex ? 1 : -1;
    stack.currentImageIdIndex = newIndex;
    const imageId = stack.imageIds[newIndex];
    const stillCurrent = () => stack.currentImageIdIndex === newIndex && registry.getStack(element) === stack && isEnabled(element);

    // Through the stack's read-ahead owner: started first, or joining its load ahead.
    const load = readAhead(element)!.show(imageId);
    load.then(
      (image) => {
        if (!stillCurrent()) return;
        core.displayImage(element, image);
        handlers.getEndLoadHandler(element)?.(element, image);
      },
      (error: unknown) => {
        console.warn("Unable to load image " + imageId, error);
        // Only the image the stack still points at is the user's concern.
        if (!stillCurrent()) return;
        handlers.getErrorLoadHandler(element)?.(element, imageId, error);
      },
    );
    // After the image asked for, so that its load is queued first.
    prefetchAhead(element, direction);
  }

  /** Moves the stack by `offset` images, stopping at the first and last image. */
  function scroll(element: HTMLElement, offset: number): void {
    const stack = registry.getStack(element);
    if (!stack || stack.imageIds.length === 0 || offset === 0) return;
    scrollToIndex(element, clampIndex(stack.currentImageIdIndex, offset, stack.imageIds.length));
  }

  return { scroll, scrollToIndex, prefetchAhead, readAhead };
}
