import { describe, expect, it } from "vitest";
import type { Image } from "../types";
import { ImageCache } from "./imageCache";

const img = (id: string, size: number, cacheGroup?: Image["cacheGroup"]) => ({ imageId: id, sizeInBytes: size, cacheGroup }) as Image;

function add(cache: ImageCache, id: string, size: number, group?: Image["cacheGroup"]) {
  const image = img(id, size, group);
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

  it("holds a group's images to the group's own bound, dropping its least recently used, and tells of each drop", () => {
    const dropped: string[] = [];
    const cache = new ImageCache(1000, (image) => dropped.push(image.imageId));
    const video = { key: "video", maxBytes: 100 };
    add(cache, "ct", 40);
    add(cache, "v0", 40, video);
    add(cache, "v1", 40, video);
    cache.get("v0"); // v1 is now the group's least recently used
    add(cache, "other0", 80, { key: "other", maxBytes: 100 });
    expect(dropped).toEqual([]);
    add(cache, "v2", 40, video);
    expect(dropped).toEqual(["v1"]);
    add(cache, "v3", 90, video); // alone over the bound but for itself: the rest of the group goes
    expect(dropped).toEqual(["v1", "v0", "v2"]);
    expect(["ct", "other0", "v3"].every((id) => cache.isLoaded(id))).toBe(true);
    expect(cache.cacheSizeInBytes).toBe(210);
    cache.remove("v3"); // a group emptied by hand starts again from nothing
    add(cache, "v4", 60, video);
    add(cache, "v5", 40, video);
    expect(dropped).toHaveLength(3);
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
