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
};

export type Core = typeof core;
