import { config } from "../config";
import { EVENTS, events, triggerEvent } from "../events";
import {
  disable,
  displayImage,
  enable,
  fitToWindow,
  getDefaultViewportForImage,
  getEnabledElement,
  getEnabledElements,
  getViewport,
  isEnabled,
  pageToPixel,
  pixelToCanvas,
  reset,
  resize,
  setViewport,
  updateImage,
} from "./enabledElements";
import { imageCache, loadAndCacheImage, loadImage, registerImageLoader } from "./imageLoader";
import { metaData } from "./metaData";
import { imageToPng, viewToPng, type ViewMarks } from "../render/exportPng";

/** The rendering core: elements, views, loading, metadata and events. */
export const core = {
  enable,
  disable,
  getEnabledElement,
  getEnabledElements,
  isEnabled,
  loadImage,
  loadAndCacheImage,
  displayImage,
  getViewport,
  setViewport,
  updateImage,
  reset,
  fitToWindow,
  resize,
  getDefaultViewportForImage,
  pageToPixel,
  pixelToCanvas,
  metaData,
  events,
  EVENTS,
  triggerEvent,
  registerImageLoader,
  imageCache,
  /** Settings shared with the tool library (`config.toolStyle`). */
  config,
  /** The element's view as drawn, with the page's marks drawn over it, as PNG bytes. */
  viewToPng: (element: HTMLElement, marks: ViewMarks) => viewToPng(getEnabledElement(element), marks),
  /** The element's image alone at its own pixel size, through the window in use, as PNG bytes. */
  imageToPng: (element: HTMLElement) => imageToPng(getEnabledElement(element)),
};

export type Core = typeof core;
