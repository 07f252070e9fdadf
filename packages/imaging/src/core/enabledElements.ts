import { EVENTS, events, triggerEvent } from "../events";
import { drawImage, releaseRendered } from "../render/drawImage";
import { apply, fitScale, imageToCanvasMatrix, invert, resizedScale } from "../render/transform";
import type { EnabledElement, Image, PartialViewport, Viewport } from "../types";
import { copyViewport, defaultViewport, isFitted, mergeViewport } from "./viewport";

const enabled: EnabledElement[] = [];

function sizeCanvasToElement(ee: EnabledElement): boolean {
  const width = Math.max(0, Math.floor(ee.element.clientWidth));
  const height = Math.max(0, Math.floor(ee.element.clientHeight));
  if (ee.canvas.width === width && ee.canvas.height === height) return false;
  ee.canvas.width = width;
  ee.canvas.height = height;
  return true;
}

/** Turns a page element into a viewport drawing into a child 2D canvas. Enabling twice does nothing. */
export function enable(element: HTMLElement): void {
  if (enabled.some((e) => e.element === element)) return;
  const canvas = document.createElement("canvas");
  canvas.style.display = "block";
  element.appendChild(canvas);
  const ee: EnabledElement = { element, canvas, fitted: true };
  sizeCanvasToElement(ee);
  enabled.push(ee);
  triggerEvent(events, EVENTS.ELEMENT_ENABLED, { element });
}

/** Releases the element: its canvas is removed and its image and view forgotten. */
export function disable(element: HTMLElement): void {
  const i = enabled.findIndex((e) => e.element === element);
  if (i < 0) return;
  const [ee] = enabled.splice(i, 1);
  releaseRendered(ee);
  ee.canvas.remove();
  triggerEvent(events, EVENTS.ELEMENT_DISABLED, { element });
}

export function getEnabledElement(element: HTMLElement): EnabledElement {
  const ee = enabled.find((e) => e.element === element);
  if (!ee) throw new Error("The element is not enabled for imaging");
  return ee;
}

export function getEnabledElements(): EnabledElement[] {
  return enabled.slice();
}

export function isEnabled(element: HTMLElement): boolean {
  return enabled.some((e) => e.element === element);
}

/** Redraws and raises image-rendered with the live viewport object. */
function render(ee: EnabledElement): void {
  const start = performance.now();
  const canvasContext = drawImage(ee);
  if (!ee.image || !ee.viewport) return;
  ee.fitted = isFitted(ee.viewport, ee.image, ee.canvas.width, ee.canvas.height);
  triggerEvent(ee.element, EVENTS.IMAGE_RENDERED, {
    element: ee.element,
    image: ee.image,
    viewport: ee.viewport,
    canvasContext,
    enabledElement: ee,
    renderTimeInMs: performance.now() - start,
  });
}

export function getDefaultViewportForImage(element: HTMLElement, image: Image): Viewport {
  const ee = getEnabledElement(element);
  return defaultViewport(ee.canvas.width, ee.canvas.height, image);
}

/**
 * Shows an image. The first display creates the default view; later ones keep
 * the element's view and merge only the given fields. new-image is raised when
 * the image differs from the one shown.
 */
export function displayImage(element: HTMLElement, image: Image, viewport?: PartialViewport): void {
  const ee = getEnabledElement(element);
  const previous = ee.image;
  ee.image = image;
  if (!ee.viewport) {
    ee.viewport = defaultViewport(ee.canvas.width, ee.canvas.height, image);
  } else if (previous && (previous.columns !== image.columns || previous.rows !== image.rows)) {
    // The kept view's displayed area must cover the new image.
    ee.viewport.displayedArea.tlhc = { x: 1, y: 1 };
    ee.viewport.displayedArea.brhc = { x: image.columns, y: image.rows };
  }
  if (viewport) mergeViewport(ee.viewport, viewport);
  if (!previous || previous.imageId !== image.imageId) {
    triggerEvent(element, EVENTS.NEW_IMAGE, {
      element,
      image,
      viewport: ee.viewport,
      enabledElement: ee,
    });
  }
  render(ee);
}

/** A copy of the element's view (changes take effect through setViewport). */
export function getViewport(element: HTMLElement): Viewport | undefined {
  const ee = getEnabledElement(element);
  return ee.viewport ? copyViewport(ee.viewport) : undefined;
}

export function setViewport(element: HTMLElement, viewport: PartialViewport): void {
  const ee = getEnabledElement(element);
  if (!ee.viewport) return;
  mergeViewport(ee.viewport, viewport);
  render(ee);
}

export function updateImage(element: HTMLElement): void {
  render(getEnabledElement(element));
}

/** Back to the default view of the displayed image. */
export function reset(element: HTMLElement): void {
  const ee = getEnabledElement(element);
  if (!ee.image) return;
  ee.viewport = defaultViewport(ee.canvas.width, ee.canvas.height, ee.image);
  render(ee);
}

export function fitToWindow(element: HTMLElement): void {
  const ee = getEnabledElement(element);
  if (!ee.image || !ee.viewport) return;
  ee.viewport.scale = fitScale(ee.canvas.width, ee.canvas.height, ee.image);
  ee.viewport.translation.x = 0;
  ee.viewport.translation.y = 0;
  render(ee);
}

/**
 * Sizes the canvas to the element. A fitted image (or any, with `forceFit`) is
 * fitted again; otherwise the scale follows √((w'/w) × (h'/h)).
 */
export function resize(element: HTMLElement, forceFit = false): void {
  const ee = getEnabledElement(element);
  const oldWidth = ee.canvas.width;
  const oldHeight = ee.canvas.height;
  const wasFitted = ee.fitted;
  sizeCanvasToElement(ee);
  if (!ee.image || !ee.viewport) return;
  const { width, height } = ee.canvas;
  if (forceFit || wasFitted || oldWidth === 0 || oldHeight === 0 || width === 0 || height === 0) {
    fitToWindow(element);
    return;
  }
  ee.viewport.scale = resizedScale(ee.viewport.scale, oldWidth, oldHeight, width, height);
  render(ee);
}

/** Page coordinates → image pixel coordinates (continuous, 0 at the image's left/top edge). */
export function pageToPixel(element: HTMLElement, pageX: number, pageY: number): { x: number; y: number } {
  const ee = getEnabledElement(element);
  if (!ee.viewport) throw new Error("No image is displayed on the element");
  const rect = ee.canvas.getBoundingClientRect();
  const x = pageX - rect.left - window.scrollX;
  const y = pageY - rect.top - window.scrollY;
  return apply(invert(imageToCanvasMatrix(ee.canvas.width, ee.canvas.height, ee.viewport)), x, y);
}

/** Image pixel coordinates → canvas coordinates. */
export function pixelToCanvas(element: HTMLElement, x: number, y: number): { x: number; y: number } {
  const ee = getEnabledElement(element);
  if (!ee.viewport) throw new Error("No image is displayed on the element");
  return apply(imageToCanvasMatrix(ee.canvas.width, ee.canvas.height, ee.viewport), x, y);
}
