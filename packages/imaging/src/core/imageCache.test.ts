import { describe, expect, it } from "vitest";
import type { Image } from "../types";
import { ImageCache } from "./imageCache";

const img = (id: string, size: number) => ({ imageId: id, sizeInBytes: size }) as Image;

function add(cache: ImageCache, id: string, size: number) {
  const image = img(id, size);
  const promise = Promise.resolve(image);
  cache.putPending(id, promise);
  cache.complete(id, promise, image);
  return image;
}

describe("image cache", () => {
  it("drops least recently used images when the total passes the bound", () => {
    const cache = new ImageCache(100);
    add(cache, "a", 40);
    add(cache, "b", 40);
    cache.get("a"); // a is now more recent than b
    add(cache, "c", 40);
    expect(cache.has("a")).toBe(true);
    expect(cache.has("b")).toBe(false);
    expect(cache.has("c")).toBe(true);
    expect(cache.cacheSizeInBytes).toBe(80);
  });

  it("says an image is loaded only once its load completed, and no more once dropped", () => {
    const cache = new ImageCache(100);
    const image = img("a", 60);
    const promise = Promise.resolve(image);
    cache.putPending("a", promise);
    expect([cache.has("a"), cache.isLoaded("a")]).toEqual([true, false]);
    cache.complete("a", promise, image);
    expect(cache.isLoaded("a")).toBe(true);
    add(cache, "b", 60);
    expect([cache.isLoaded("a"), cache.isLoaded("b")]).toEqual([false, true]);
  });

  it("uses a bound of 1 GiB and keeps a single image larger than it", () => {
    const cache = new ImageCache();
    expect(cache.maxBytes).toBe(1024 ** 3);
    add(cache, "a", 600 * 1024 ** 2);
    add(cache, "b", 424 * 1024 ** 2);
    expect([cache.has("a"), cache.has("b")]).toEqual([true, true]);
    add(cache, "c", 1);
    expect([cache.has("a"), cache.has("b")]).toEqual([false, true]);
    add(cache, "huge", 2 * 1024 ** 3);
    expect([cache.has("b"), cache.has("c"), cache.has("huge")]).toEqual([false, false, true]);
  });

  it("keeps pending loads and ignores completions for removed entries", () => {
    const cache = new ImageCache(10);
    const pending = new Promise<Image>(() => {});
    cache.putPending("p", pending);
    add(cache, "big", 50);
    expect(cache.has("p")).toBe(true);
    cache.remove("p");
    cache.complete("p", pending, img("p", 5));
    expect(cache.has("p")).toBe(false);
    expect(cache.cacheSizeInBytes).toBe(50);
  });

  it("reports each loaded image its bound drops, not those a caller removes nor pending loads", () => {
    const evicted: string[] = [];
    const cache = new ImageCache(100, (image) => evicted.push(image.imageId));
    cache.putPending("p", new Promise<Image>(() => {}));
    add(cache, "a", 40);
    add(cache, "b", 40);
    cache.remove("b");
    add(cache, "c", 40);
    expect(evicted).toEqual([]);
    add(cache, "d", 40);
    expect(evicted).toEqual(["a"]);
    expect([cache.has("p"), cache.has("c"), cache.has("d")]).toEqual([true, true, true]);
  });
});
