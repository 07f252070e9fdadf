// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createToolLibrary, type CoreApi, type ToolImage, type ToolLibrary } from "./index";
import { PREFETCH_AHEAD, PREFETCH_BYTES, PREFETCH_IN_FLIGHT, prefetchPositions } from "./stackPrefetch";

describe("prefetchPositions", () => {
  it.each([
    { name: "forwards from the start", current: 0, direction: 1, length: 100, bytes: undefined, want: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12] },
    { name: "backwards", current: 50, direction: -1, length: 100, bytes: 512 * 1024, want: [49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38] },
    { name: "stops at the last image", current: 97, direction: 1, length: 100, bytes: undefined, want: [98, 99] },
    { name: "stops at the first image", current: 1, direction: -1, length: 100, bytes: undefined, want: [0] },
    { name: "nothing beyond the end", current: 99, direction: 1, length: 100, bytes: undefined, want: [] },
    { name: "large images: the byte budget", current: 0, direction: 1, length: 100, bytes: PREFETCH_BYTES / 3, want: [1, 2, 3] },
    { name: "one image above the budget: none", current: 0, direction: 1, length: 100, bytes: PREFETCH_BYTES + 1, want: [] },
  ] as const)("$name", ({ current, direction, length, bytes, want }) => {
    expect(prefetchPositions(current, direction, length, bytes)).toEqual(want);
  });

  it("never looks further ahead than the count", () => {
    expect(prefetchPositions(0, 1, 10000, 1)).toHaveLength(PREFETCH_AHEAD);
  });
});

// A core whose loads finish when the test says so; `loads` lists the ids in the order they were asked for.
function makeCore() {
  const pending = new Map<string, { resolve: (image: ToolImage) => void; reject: (error: unknown) => void; promise: Promise<ToolImage> }>();
  const loads: string[] = [];
  const shown = new Map<HTMLElement, ToolImage | undefined>();
  const image = (imageId: string): ToolImage => ({
    imageId,
    rows: 512,
    columns: 512,
    width: 512,
    height: 512,
    minPixelValue: 0,
    maxPixelValue: 1,
    slope: 1,
    intercept: 0,
    sizeInBytes: 512 * 512 * 2,
  });
  const core = {
    events: new EventTarget(),
    EVENTS: {},
    getEnabledElement: (element: HTMLElement) => ({ element, image: shown.get(element) }),
    getEnabledElements: () => [],
    getViewport: () => undefined,
    setViewport: () => undefined,
    displayImage: vi.fn((element: HTMLElement, shownImage: ToolImage) => void shown.set(element, shownImage)),
    // Like the real cache: a second request for an id shares the first one's promise.
    loadAndCacheImage: (imageId: string) => {
      const known = pending.get(imageId);
      if (known) return known.promise;
      loads.push(imageId);
      let resolve!: (image: ToolImage) => void;
      let reject!: (error: unknown) => void;
      const promise = new Promise<ToolImage>((yes, no) => {
        resolve = yes;
        reject = no;
      });
      pending.set(imageId, { resolve, reject, promise });
      return promise;
    },
    resize: () => undefined,
    pageToPixel: () => ({ x: 0, y: 0 }),
  } satisfies CoreApi;
  const settle = async (imageId: string, fail = false) => {
    const load = pending.get(imageId)!;
    if (fail) load.reject(new Error("broken file"));
    else load.resolve(image(imageId));
    await load.promise.catch(() => undefined);
    await Promise.resolve();
  };
  return { core, loads, shown, image, settle };
}

let fake: ReturnType<typeof makeCore>;
let tools: ToolLibrary;
let element: HTMLElement;
const ids = (n: number) => Array.from({ length: n }, (_, i) => "id" + i);

beforeEach(() => {
  fake = makeCore();
  tools = createToolLibrary(fake.core);
  element = document.createElement("div");
  fake.shown.set(element, fake.image("id0"));
  tools.addToolState(element, "stack", { imageIds: ids(100), currentImageIdIndex: 0 });
});

afterEach(() => tools.removeElement(element));

describe("loading ahead while scrolling", () => {
  it("loads the image asked for first, then the next ones in the scroll's direction, a few at a time", async () => {
    tools.scrollToIndex(element, 1);
    expect(PREFETCH_IN_FLIGHT).toBe(2);
    expect(fake.loads).toEqual(["id1", "id2", "id3"]);
    await fake.settle("id2");
    expect(fake.loads).toEqual(["id1", "id2", "id3", "id4"]);
    // The image asked for is the only one drawn.
    await fake.settle("id1");
    await fake.settle("id3");
    expect(fake.core.displayImage.mock.calls.map(([, image]) => image.imageId)).toEqual(["id1"]);
    // The next scroll finds its image already loaded.
    tools.scrollToIndex(element, 2);
    await Promise.resolve();
    await Promise.resolve();
    expect(fake.core.displayImage.mock.calls.map(([, image]) => image.imageId)).toEqual(["id1", "id2"]);
  });

  it("turns round with the scroll and forgets the queue of the other direction", async () => {
    tools.getStack(element)!.currentImageIdIndex = 50;
    tools.scrollToIndex(element, 51);
    tools.scrollToIndex(element, 50);
    expect(fake.loads).toEqual(["id51", "id52", "id53", "id50"]);
    await fake.settle("id52");
    await fake.settle("id53");
    expect(fake.loads.slice(4)).toEqual(["id49", "id48"]);
  });

  it("keeps going past an image that fails, and leaves the failure to the scroll that reaches it", async () => {
    tools.scrollToIndex(element, 1);
    await fake.settle("id2", true);
    expect(fake.loads).toContain("id4");
    await fake.settle("id1");
    expect(fake.core.displayImage.mock.calls.map(([, image]) => image.imageId)).toEqual(["id1"]);
  });

  it("stops when the stack is replaced or the element released", async () => {
    tools.prefetchAhead(element, 1);
    expect(fake.loads).toEqual(["id1", "id2"]);
    tools.clearToolState(element, "stack");
    tools.addToolState(element, "stack", { imageIds: ["other0", "other1"], currentImageIdIndex: 0 });
    await fake.settle("id1");
    await fake.settle("id2");
    expect(fake.loads).toEqual(["id1", "id2"]);
    tools.prefetchAhead(element, 1);
    expect(fake.loads).toEqual(["id1", "id2", "other1"]);
    tools.removeElement(element);
    await fake.settle("other1");
    tools.prefetchAhead(element, 1);
    expect(fake.loads).toEqual(["id1", "id2", "other1"]);
  });

  it("looks ahead only as far as the byte budget allows for the image shown", () => {
    fake.shown.set(element, { ...fake.image("id0"), sizeInBytes: PREFETCH_BYTES });
    tools.prefetchAhead(element, 1);
    expect(fake.loads).toEqual(["id1"]);
  });
});
