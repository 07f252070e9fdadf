// @vitest-environment jsdom
// The stack viewport's behaviour driven directly, with no rendering.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fake } from "./fakeCore.testkit";

vi.mock("@zel/imaging", async () => ({
  core: (await import("./fakeCore.testkit")).fake.core,
  fitScale: (await vi.importActual<typeof import("@zel/imaging/src/render/transform")>("@zel/imaging/src/render/transform")).fitScale,
}));

import { createToolLibrary, type ToolLibrary } from "@zel/tools";
import type { Viewport } from "@zel/imaging";
import { StackController, fitNewImage, type StackViewState } from "./stackController";

const ids = (n: number, prefix = "s") => Array.from({ length: n }, (_, i) => `${prefix}${i}`);

async function arrive(imageId: string, own: Partial<ReturnType<typeof fake.image>> = {}) {
  fake.loads.get(imageId)!.resolve(fake.image(imageId, own));
  await fake.loads.get(imageId)!.promise;
  await Promise.resolve();
}

async function fail(imageId: string, message: string) {
  fake.loads.get(imageId)!.reject(new Error(message));
  await fake.loads.get(imageId)!.promise.catch(() => undefined);
  await Promise.resolve();
}

let tools: ToolLibrary;
let element: HTMLElement;
let controller: StackController;
let states: StackViewState[];

function open(stack: string[], start = 0, toolEntries: Array<string | { name: string; mode?: string }> = []) {
  controller = new StackController(element, { core: fake.core as never, tools }, () => ({
    toolEntries,
    eventListeners: [],
    loadIndicatorDelay: 45,
  }));
  controller.subscribe((s) => states.push(s));
  controller.open(stack, start);
}

beforeEach(() => {
  fake.loads.clear();
  fake.core.displayImage.mockClear();
  tools = createToolLibrary(fake.core as never);
  tools.init();
  element = document.createElement("div");
  document.body.append(element);
  states = [];
});

afterEach(() => {
  controller?.close();
  element.remove();
});

describe("StackController", () => {
  it("shows the start image, sets up the tools once, and scrolls from the keyboard", async () => {
    open(ids(3), 1, ["StackScrollMouseWheel", "Unknown"]);
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    expect(controller.getState().isLoading).toBe(true);
    await arrive("s1");
    expect(controller.getState()).toMatchObject({ displayedImageId: "s1", imageIdIndex: 1, isLoading: false });
    expect(warn).toHaveBeenCalledWith("Unable to add tool with name 'Unknown'.");
    warn.mockRestore();

    const key = (k: string, target: EventTarget | null = document.body) =>
      controller.handleKey({ key: k, altKey: false, ctrlKey: false, metaKey: false, target });
    expect(key("ArrowDown")).toBe(true);
    await arrive("s2");
    expect(controller.getState()).toMatchObject({ displayedImageId: "s2", imageIdIndex: 2 });
    expect(key("ArrowDown", document.createElement("input"))).toBe(false);
    expect(key("x")).toBe(false);
  });

  it("ignores a first image that arrives after the stack changed, and shows the new stack's", async () => {
    open(ids(2, "a"));
    controller.setStack(ids(2, "b"), 0);
    await arrive("a0");
    expect(fake.core.displayImage).not.toHaveBeenCalled();
    await arrive("b0");
    expect(controller.getState()).toMatchObject({ displayedImageId: "b0", imageIdIndex: 0, isLoading: false });
    expect(controller.getState().error).toBeUndefined();
  });

  it("a new stack whose first image fails shows the error form, never the old image", async () => {
    open(ids(2, "a"));
    await arrive("a0");
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    controller.setStack(ids(2, "b"), 0);
    await fail("b0", "frame exceeds size of pixelData");
    expect(controller.getState()).toMatchObject({ isLoading: false, error: { message: "frame exceeds size of pixelData" } });
  });

  it("reports the progress of the image it waits for, not of the images loaded ahead, and only when it changes", async () => {
    open(ids(5));
    await arrive("s0");
    // Showing the first image starts the loads of the ones after it.
    expect([...fake.loads.keys()]).toEqual(["s0", "s1", "s2"]);
    tools.scrollToIndex(element, 1);
    const progress = (imageId: string | undefined, percentComplete: number) => {
      const before = states.length;
      fake.fire(fake.core.events, fake.EVENTS.IMAGE_LOAD_PROGRESS, { imageId, percentComplete });
      return states.length > before ? controller.getState().imageProgress : "no update";
    };
    expect([
      progress("s2", 30),
      progress("s1", 40),
      progress("s1", 40),
      progress(undefined, 60),
      progress("s3", 100),
      progress("s1", 100),
    ]).toEqual([
      "no update", // loaded ahead
      40,
      "no update", // unchanged
      60, // a load that does not say which image: the one waited for
      "no update",
      100,
    ]);
  });

  it("stops reporting after closing", async () => {
    open(ids(1));
    controller.close();
    const before = states.length;
    await arrive("s0");
    expect(states.length).toBe(before);
    expect(fake.core.isEnabled(element)).toBe(false);
  });
});

describe("fitNewImage", () => {
  const view = (brhc: { x: number; y: number }): Viewport =>
    ({ scale: 3, translation: { x: 5, y: 7 }, displayedArea: { brhc } }) as unknown as Viewport;
  const image = (width: number, height: number) => ({ width, height, rowPixelSpacing: 1, columnPixelSpacing: 1 });
  const canvas = { width: 400, height: 200 };

  it("keeps the view of an equally sized image", () => {
    const vp = view({ x: 512, y: 512 });
    expect(fitNewImage(vp, image(512, 512), { width: 512, height: 512 }, canvas)).toBe(false);
    expect(vp).toMatchObject({ scale: 3, translation: { x: 5, y: 7 } });
  });

  it.each([
    ["the displayed area differs", { x: 512, y: 512 }, undefined],
    ["the image before it had another size (the core already set the area)", { x: 256, y: 128 }, { width: 512, height: 512 }],
  ])("fits the image when %s", (_why, brhc, previous) => {
    const vp = view(brhc);
    expect(fitNewImage(vp, image(256, 128), previous, canvas)).toBe(true);
    expect(vp.displayedArea.brhc).toEqual({ x: 256, y: 128 });
    expect(vp.scale).toBeCloseTo(Math.min(400 / 256, 200 / 128));
    expect(vp.translation).toEqual({ x: 0, y: 0 });
  });
});

describe("the window of each frame", () => {
  // Three images with different default windows; `perFrame` marks the frames
  // of an enhanced file whose frames carry windows of their own.
  const windows = [
    { windowWidth: 200, windowCenter: 100 },
    { windowWidth: 600, windowCenter: 300 },
    { windowWidth: 1000, windowCenter: 500 },
  ];
  const shownWindow = () => {
    const { windowWidth, windowCenter } = controller.getState().view!;
    return { windowWidth, windowCenter };
  };
  const down = () => controller.handleKey({ key: "ArrowDown", altKey: false, ctrlKey: false, metaKey: false, target: document.body });
  const userWindow = { windowWidth: 77, windowCenter: 33 };

  it.each([
    ["a classic stack keeps the view's window", false, undefined, [windows[0], windows[0], windows[0]]],
    ["frames with windows per frame each open with their own", true, undefined, windows],
    ["after the user changed the window, theirs stays on every frame", true, 0, [userWindow, userWindow, userWindow]],
    ["a user window set on a later frame stays too", true, 1, [windows[0], userWindow, userWindow]],
  ] as const)("%s", async (_what, perFrame, userChangesAt, expected) => {
    open(ids(3, "f"));
    const shown = [];
    for (let k = 0; k < 3; k++) {
      if (k > 0) down();
      await arrive(`f${k}`, { ...windows[k], windowsPerFrame: perFrame || undefined });
      if (k === userChangesAt) fake.core.setViewport(element, { voi: { ...userWindow } });
      shown.push(shownWindow());
    }
    expect(shown).toEqual(expected);
  });
});
