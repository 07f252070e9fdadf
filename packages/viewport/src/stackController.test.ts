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

describe("reading keys", () => {
  const press = (key: string, extra: { shiftKey?: boolean; target?: EventTarget | null } = {}) =>
    controller.handleKey({ key, altKey: false, ctrlKey: false, metaKey: false, target: document.body, ...extra });
  const viewport = () => fake.core.getViewport(element);
  const pointer = (target: EventTarget, type: string, x: number, y: number, buttons: number) => {
    const evt = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, buttons });
    Object.assign(evt, { pointerId: 1, pointerType: "mouse" });
    target.dispatchEvent(evt);
  };
  const drag = (from: [number, number], to: [number, number], buttons = 1) => {
    pointer(element, "pointerdown", from[0], from[1], buttons);
    pointer(document, "pointermove", to[0], to[1], buttons);
    pointer(document, "pointerup", to[0], to[1], 0);
  };

  async function openCt(n = 3, modality = "CT") {
    for (let i = 0; i < n; i++) fake.meta.set(`c${i}`, { generalSeriesModule: { modality }, cineModule: { frameTime: 100 } });
    open(ids(n, "c"), 0, [{ name: "Wwwc", mode: "active", modeOptions: { mouseButtonMask: 1 } } as never]);
    await arrive("c0", { windowWidth: 350, windowCenter: 50 });
  }

  it("1 to 6 set the CT presets and 0 the image's own window; not on another modality", async () => {
    await openCt();
    const windows = ["1", "2", "3", "4", "5", "6", "0"].map((key) => {
      expect(press(key)).toBe(true);
      return [controller.getState().view!.windowWidth, controller.getState().view!.windowCenter];
    });
    expect(windows).toEqual([
      [80, 40],
      [400, 40],
      [1500, -600],
      [1800, 400],
      [150, 30],
      [200, 75],
      [350, 50],
    ]);
    controller.close();
    await openCt(3, "MR");
    expect(press("3")).toBe(false);
    expect(viewport().voi).toEqual({ windowWidth: 350, windowCenter: 50 });
  });

  it("I, R, Shift+R, H and V change the view; Escape resets it and whatever the keys set", async () => {
    await openCt();
    press("i");
    press("r");
    press("r");
    press("R", { shiftKey: true });
    expect(viewport()).toMatchObject({ invert: true, rotation: 90, hflip: false, vflip: false });
    // Turned a quarter, the screen's horizontal flip is the image's vertical one.
    press("h");
    expect(viewport()).toMatchObject({ hflip: false, vflip: true });
    press("v");
    expect(viewport()).toMatchObject({ hflip: true, vflip: true });
    expect(controller.getState().view).toMatchObject({
      invert: true,
      rotationDegrees: 90,
      isFlippedHorizontally: true,
      isFlippedVertically: true,
    });
    press(" ");
    press("Escape");
    expect(fake.core.reset).toHaveBeenCalled();
    expect(viewport()).toMatchObject({ invert: false, rotation: 0, hflip: false, vflip: false });
    expect(controller.getState().cine).toBeUndefined();
  });

  it("a fitted view stays fitted when turned a quarter; a zoomed one keeps its zoom", async () => {
    await openCt();
    // A 32 × 64 image on a 400 × 200 canvas: fitted at 200 / 64, and turned at 400 / 64.
    fake.core.setViewport(element, { scale: 200 / 64 });
    press("r");
    expect(viewport().scale).toBeCloseTo(400 / 64, 9);
    press("r");
    expect(viewport().scale).toBeCloseTo(200 / 64, 9);
    fake.core.setViewport(element, { scale: 5 });
    press("r");
    expect(viewport()).toMatchObject({ scale: 5, rotation: 270 });
  });

  it("Escape closes the guide first, then leaves measuring mode, and only then resets the view", async () => {
    await openCt();
    press("r");
    press("m");
    press("?");
    expect(controller.getState()).toMatchObject({ guideOpen: true, measuring: true });
    press("Escape");
    expect(controller.getState()).toMatchObject({ guideOpen: false, measuring: true });
    press("Escape");
    expect(controller.getState()).toMatchObject({ guideOpen: false, measuring: false });
    expect(viewport().rotation).toBe(90);
    press("Escape");
    expect(viewport().rotation).toBe(0);
    // F1 opens the guide as ? does, and ? closes it.
    press("F1");
    expect(controller.getState().guideOpen).toBe(true);
    press("?");
    expect(controller.getState().guideOpen).toBe(false);
  });

  it("leaves the keys to a modal or a text field, and to the page before an image is shown", async () => {
    open(ids(2, "c"));
    expect(press("r")).toBe(false);
    await arrive("c0");
    expect(press("r", { target: document.createElement("textarea") })).toBe(false);
    const modal = document.createElement("div");
    modal.setAttribute("aria-modal", "true");
    document.body.append(modal);
    expect(press("?")).toBe(false);
    modal.remove();
    expect(press("r")).toBe(true);
  });

  it("measuring: a left drag draws a line kept with its image across scrolling, and the window is left alone", async () => {
    await openCt();
    drag([10, 10], [60, 10]);
    expect(controller.getState().rulerLines).toEqual([]);
    expect(viewport().voi.windowWidth).not.toBe(350); // the left drag is the window outside measuring mode
    press("0");
    press("m");
    drag([10, 10], [110, 10]);
    expect(viewport().voi).toEqual({ windowWidth: 350, windowCenter: 50 });
    expect(controller.getState().rulerLines).toEqual([{ start: { x: 10, y: 10 }, end: { x: 110, y: 10 } }]);
    // A click draws nothing; another mouse button is not the ruler's.
    drag([30, 30], [30, 30]);
    drag([30, 30], [80, 80], 4);
    expect(controller.getState().rulerLines).toHaveLength(1);
    press("ArrowDown");
    await arrive("c1");
    expect(controller.getState().rulerLines).toEqual([]);
    press("ArrowUp");
    await Promise.resolve();
    await Promise.resolve();
    expect(controller.getState()).toMatchObject({ displayedImageId: "c0", rulerLines: [{ start: { x: 10, y: 10 }, end: { x: 110, y: 10 } }] });
    // A second M leaves measuring mode and the left drag is the window again.
    press("m");
    drag([10, 10], [60, 10]);
    expect(viewport().voi.windowWidth).not.toBe(350);
    expect(controller.getState().rulerLines).toHaveLength(1);
  });

  it("a different stack stops the loop and leaves measuring mode; the lines stay with their images", async () => {
    await openCt();
    press("m");
    drag([10, 10], [110, 10]);
    press(" ");
    expect(controller.getState().cine).toEqual({ playing: true, rate: 10 });
    press("+");
    expect(controller.getState().cine).toEqual({ playing: true, rate: 12 });
    controller.setStack(ids(2, "d"), 0);
    expect(controller.getState()).toMatchObject({ cine: undefined, measuring: false, rulerLines: [] });
    await arrive("d0");
    expect(controller.getState().rulerLines).toEqual([]);
    // Back on the first stack its image has its line again; the loop is gone.
    controller.setStack(ids(3, "c"), 0);
    await Promise.resolve();
    await Promise.resolve();
    expect(controller.getState()).toMatchObject({ cine: undefined, rulerLines: [{ start: { x: 10, y: 10 }, end: { x: 110, y: 10 } }] });
  });

  it("E, Shift+E, A and Shift+A choose the drawing tool and the same key leaves it; Delete and Shift+Delete remove; Escape keeps", async () => {
    await openCt();
    const mode = () => controller.getState().measureMode;
    const modes = [press("e"), mode(), press("E", { shiftKey: true }), mode(), press("a"), mode(), press("A", { shiftKey: true }), mode()];
    expect(modes).toEqual([true, "ellipse", true, "rectangle", true, "angle", true, "cobb"]);
    press("A", { shiftKey: true });
    expect(controller.getState()).toMatchObject({ measuring: false, measureMode: undefined });
    press("e");
    drag([10, 10], [30, 20]);
    press("m");
    drag([10, 40], [30, 40]);
    drag([10, 50], [30, 50]);
    expect(controller.getState().measurements.map((m) => m.kind)).toEqual(["ellipse", "length", "length"]);
    press("Delete");
    expect(controller.getState().rulerLines).toEqual([{ start: { x: 10, y: 40 }, end: { x: 30, y: 40 } }]);
    press("p");
    expect(controller.getState()).toMatchObject({ probing: true, measuring: true });
    press("Escape");
    expect(controller.getState()).toMatchObject({ probing: false, measuring: false });
    press("r");
    press("Escape");
    expect(viewport().rotation).toBe(0);
    expect(controller.getState().measurements).toHaveLength(2);
    press("Delete", { shiftKey: true });
    expect(controller.getState().measurements).toEqual([]);
  });

  it("Space loops through the stack at the file's rate, one image per frame time, and stops on Space", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "performance"] });
    try {
      await openCt(3);
      // The images after the first are loaded ahead as soon as it is shown.
      await arrive("c1");
      await arrive("c2");
      press(" ");
      const shown: string[] = [];
      for (let i = 0; i < 4; i++) {
        await vi.advanceTimersByTimeAsync(100);
        shown.push(controller.getState().displayedImageId!);
      }
      expect(shown).toEqual(["c1", "c2", "c0", "c1"]);
      press(" ");
      await vi.advanceTimersByTimeAsync(500);
      expect(controller.getState()).toMatchObject({ displayedImageId: "c1", cine: { playing: false, rate: 10 } });
    } finally {
      vi.useRealTimers();
    }
  });

  it("Space does nothing on a single image", async () => {
    open(ids(1, "c"));
    await arrive("c0");
    expect(press(" ")).toBe(false);
    expect(press("+")).toBe(false);
    expect(controller.getState().cine).toBeUndefined();
  });
});
