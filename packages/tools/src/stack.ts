import { getCore } from "./external";
import { clampIndex } from "./math";
import { getStack, loadHandlerManager } from "./state";
import { prefetchAhead } from "./stackPrefetch";

function isEnabled(element: HTMLElement): boolean {
  try {
    getCore().getEnabledElement(element);
    return true;
  } catch {
    return false;
  }
}

/**
 * Moves the element's stack to `newIndex`. The index changes at once; the
 * image is drawn when it arrives, only if the stack still points at it, and
 * keeps the element's view. A failed load of the image the stack still
 * points at calls the error handler. The images beyond it, in the direction
 * of the move, are loaded ahead.
 */
export function scrollToIndex(element: HTMLElement, newIndex: number): void {
  const stack = getStack(element);
  if (!stack || stack.imageIds.length === 0) return;
  if (!Number.isInteger(newIndex) || newIndex < 0 || newIndex >= stack.imageIds.length) return;
  if (newIndex === stack.currentImageIdIndex) return;

  const core = getCore();
  loadHandlerManager.getStartLoadHandler(element)?.(element);
  const direction = newIndex > stack.currentImageIdIndex ? 1 : -1;
  stack.currentImageIdIndex = newIndex;
  const imageId = stack.imageIds[newIndex];

  core.loadAndCacheImage(imageId).then(
    (image) => {
      if (stack.currentImageIdIndex !== newIndex || getStack(element) !== stack) return;
      if (!isEnabled(element)) return;
      core.displayImage(element, image);
      loadHandlerManager.getEndLoadHandler(element)?.(element, image);
    },
    (error: unknown) => {
      console.warn("Unable to load image " + imageId, error);
      // Only the image the stack still points at is the user's concern.
      if (stack.currentImageIdIndex !== newIndex || getStack(element) !== stack || !isEnabled(element)) return;
      loadHandlerManager.getErrorLoadHandler(element)?.(element, imageId, error);
    },
  );
  // After the image asked for, so that its load is queued first.
  prefetchAhead(element, direction);
}

/** Moves the stack by `offset` images, stopping at the first and last image. */
export function scroll(element: HTMLElement, offset: number): void {
  const stack = getStack(element);
  if (!stack || stack.imageIds.length === 0 || offset === 0) return;
  scrollToIndex(element, clampIndex(stack.currentImageIdIndex, offset, stack.imageIds.length));
}
