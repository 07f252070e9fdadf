import { EVENTS, events, triggerEvent } from "../events";
import type { Image, ImageLoader } from "../types";
import { getEnabledElements } from "./enabledElements";
import { DEFAULT_MAX_CACHE_BYTES, ImageCache } from "./imageCache";
import { PixelRelease } from "./pixelRelease";

const loaders = new Map<string, ImageLoader>();
/** Evicted images no element shows give their pixel memory back at once. */
export const pixelRelease = new PixelRelease((image) => getEnabledElements().some((ee) => ee.image === image));
export const imageCache = new ImageCache(DEFAULT_MAX_CACHE_BYTES, (image) => pixelRelease.add(image));

export function registerImageLoader(scheme: string, loader: ImageLoader): void {
  loaders.set(scheme, loader);
}

function schemeOf(imageId: string): string {
  const colon = imageId.indexOf(":");
  return colon < 0 ? "" : imageId.substring(0, colon);
}

function startLoad(imageId: string): Promise<Image> {
  const loader = loaders.get(schemeOf(imageId));
  if (!loader) {
    return Promise.reject(new Error("No image loader for the scheme of image id " + imageId));
  }
  try {
    return Promise.resolve(loader(imageId));
  } catch (error) {
    return Promise.reject(error);
  }
}

function announce(imageId: string, promise: Promise<Image>): Promise<Image> {
  return promise.then(
    (image) => {
      triggerEvent(events, EVENTS.IMAGE_LOADED, { image });
      return image;
    },
    (error) => {
      triggerEvent(events, EVENTS.IMAGE_LOAD_FAILED, { imageId, error });
      throw error;
    },
  );
}

/** Loads an image without caching it. */
export function loadImage(imageId: string): Promise<Image> {
  const cached = imageCache.get(imageId);
  if (cached) return cached;
  return announce(imageId, startLoad(imageId));
}

/**
 * Loads an image and keeps it in the image cache; a second request for the same
 * id gets the cached or pending promise. A failed load leaves the cache so a
 * later request tries again.
 */
export function loadAndCacheImage(imageId: string): Promise<Image> {
  const cached = imageCache.get(imageId);
  if (cached) return cached;
  const promise = announce(imageId, startLoad(imageId));
  imageCache.putPending(imageId, promise);
  promise.then(
    (image) => imageCache.complete(imageId, promise, image),
    () => imageCache.removeIfPending(imageId, promise),
  );
  return promise;
}
