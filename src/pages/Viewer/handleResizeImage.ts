import { core, type Image, type Viewport } from "@zel/imaging";

const lastSize = new WeakMap<HTMLElement, { width: number; height: number }>();

/**
 * After every drawn image: an image whose size differs from the view's
 * displayed area, or from the image drawn before it on the element, gets its
 * displayed area set to the whole image and is fitted to the window (which
 * draws again and finds the sizes equal). Equally sized images keep the
 * user's zoom and pan.
 */
export function handleResizeImage(evt: Event): void {
  const { element, image, viewport } = (evt as CustomEvent<{ element: HTMLElement; image: Image; viewport: Viewport }>)
    .detail;
  if (!element || !image || !viewport) return;
  const { width, height } = image;
  const previous = lastSize.get(element);
  lastSize.set(element, { width, height });
  const { brhc } = viewport.displayedArea;
  const sizeChanged = previous !== undefined && (previous.width !== width || previous.height !== height);
  if (brhc.x === width && brhc.y === height && !sizeChanged) return;
  viewport.displayedArea.brhc = { x: width, y: height };
  core.fitToWindow(element);
}
