// How the live view follows the image shown: a newly sized image is fitted,
// a frame with its own window opens with it, and a fitted view stays fitted
// when turned a quarter. Each changes the view before it is drawn.
import { fitScale, type Image, type Viewport } from "@zel/imaging";

/** What the controller remembers of the image shown last. */
export interface ShownImage {
  width: number;
  height: number;
  /** The window the image opens with (its default). */
  windowWidth: number;
  windowCenter: number;
}

/**
 * Fits a newly shown image whose size differs from the displayed area, or from
 * the image shown before it, by changing the live view before it is drawn (so
 * the image is drawn once, already fitted). Equally sized images keep the
 * user's zoom and pan. Returns whether it changed the view.
 */
export function fitNewImage(
  viewport: Viewport,
  image: Pick<Image, "width" | "height" | "rowPixelSpacing" | "columnPixelSpacing">,
  previous: { width: number; height: number } | undefined,
  canvas: { width: number; height: number },
): boolean {
  const { width, height } = image;
  const { brhc } = viewport.displayedArea;
  const sizeChanged = previous !== undefined && (previous.width !== width || previous.height !== height);
  if (brhc.x === width && brhc.y === height && !sizeChanged) return false;
  viewport.displayedArea.brhc = { x: width, y: height };
  if (canvas.width > 0 && canvas.height > 0) viewport.scale = fitScale(canvas.width, canvas.height, image);
  viewport.translation.x = 0;
  viewport.translation.y = 0;
  return true;
}

/**
 * The frames of an enhanced multi-frame file may each carry their own window.
 * Such a frame is shown with its own window while the user has not changed
 * the window, that is while the view's window is still the one the image
 * before it opened with; a window the user set is kept for every frame. Any
 * other image keeps the view's window, as a stack always does. Changes the
 * live view before it is drawn and returns whether it did.
 */
export function followFrameWindow(
  viewport: Pick<Viewport, "voi">,
  image: Pick<Image, "windowWidth" | "windowCenter" | "windowsPerFrame">,
  previous: ShownImage | undefined,
): boolean {
  if (!image.windowsPerFrame || !previous) return false;
  const { voi } = viewport;
  if (voi.windowWidth !== previous.windowWidth || voi.windowCenter !== previous.windowCenter) return false;
  if (voi.windowWidth === image.windowWidth && voi.windowCenter === image.windowCenter) return false;
  voi.windowWidth = image.windowWidth;
  voi.windowCenter = image.windowCenter;
  return true;
}

/**
 * A view that fits the image keeps fitting it when turned a quarter: the
 * image's width then lies along the canvas's height. A zoomed or panned
 * view keeps its scale.
 */
export function refitForRotation(
  viewport: Pick<Viewport, "scale" | "rotation" | "translation">,
  image: Pick<Image, "width" | "height" | "rowPixelSpacing" | "columnPixelSpacing">,
  rotation: number,
  canvas: { width: number; height: number } | undefined,
): { scale?: number } {
  if (!canvas || canvas.width <= 0 || canvas.height <= 0) return {};
  const fitFor = (degrees: number) =>
    Math.round(degrees / 90) % 2 === 0 ? fitScale(canvas.width, canvas.height, image) : fitScale(canvas.height, canvas.width, image);
  const fitted = Math.abs(viewport.scale - fitFor(viewport.rotation)) <= 1e-9 * viewport.scale;
  if (!fitted || viewport.translation.x !== 0 || viewport.translation.y !== 0) return {};
  return { scale: fitFor(rotation) };
}
