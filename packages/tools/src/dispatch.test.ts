// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  BaseTool,
  createToolLibrary,
  getToolClass,
  type CoreApi,
  type ToolContext,
  type ToolImage,
  type ToolLibrary,
  type ToolViewport,
} from "./index";

// jsdom has no PointerEvent.
class FakePointerEvent extends MouseEvent {
  pointerId: number;
  pointerType: string;
  constructor(type: string, init: MouseEventInit & { pointerId?: number; pointerType?: string } = {}) {
    super(type, { bubbles: true, cancelable: true, ...init });
    this.pointerId = init.pointerId ?? 1;
    this.pointerType = init.pointerType ?? "mouse";
  }
}

// pageX/pageY equal clientX/clientY in jsdom (no scrolling).
function pointer(target: EventTarget, type: string, x: number, y: number, extra: Record<string, unknown> = {}) {
  target.dispatchEvent(new FakePointerEvent(type, { clientX: x, clientY: y, ...extra }));
}

function makeImage(imageId: string): ToolImage {
  return {
    imageId,
    rows: 100,
    columns: 100,
    width: 100,
    height: 100,
    minPixelValue: 0,
    maxPixelValue: 1024,
    slope: 1,
    intercept: 0,
  };
}

interface FakeCore extends CoreApi {
  shown: Map<HTMLElement, { image?: ToolImage; viewport: ToolViewport }>;
  pending: Map<string, { resolve: (img: ToolImage) => void; reject: (e: unknown) => void }>;
}

function makeCore(): FakeCore {
  const shown = new Map<HTMLElement, { image?: ToolImage; viewport: ToolViewport }>();
  const pending = new Map();
  const core: FakeCore = {
    shown,
    pending,
    events: new EventTarget(),
    EVENTS: { ELEMENT_DISABLED: "elementdisabled" },
    getEnabledElement(element) {
      const entry = shown.get(element);
      if (!entry) throw new Error("not enabled");
      return { element, image: entry.image, viewport: entry.viewport };
    },
    getEnabledElements: () => [...shown.keys()].map((element) => ({ element })),
    getViewport: (element) => shown.get(element)?.viewport,
    setViewport: vi.fn((element: HTMLElement, viewport: Partial<ToolViewport>) => {
      Object.assign(shown.get(element)!.viewport, viewport);
    }),
    displayImage: vi.fn((element: HTMLElement, image: ToolImage) => {
      shown.get(element)!.image = image;
    }),
    loadAndCacheImage: vi.fn((imageId: string) => new Promise<ToolImage>((resolve, reject) => pending.set(imageId, { resolve, reject }))),
    resize: vi.fn(),
    // A 200 × 200 canvas at the page origin, image centred, no rotation.
    pageToPixel(element, x, y) {
      const vp = shown.get(element)!.viewport;
      return { x: (x - 100) / vp.scale - vp.translation.x + 50, y: (y - 100) / vp.scale - vp.translation.y + 50 };
    },
  };
  return core;
}

const VIEWER_TOOLS: Array<[string, number | undefined]> = [
  ["Wwwc", 1],
  ["Zoom", 2],
  ["Pan", 4],
  ["StackScrollMouseWheel", undefined],
  ["PanMultiTouch", undefined],
  ["ZoomTouchPinch", undefined],
  ["StackScrollMultiTouch", undefined],
];

let core: FakeCore;
let tools: ToolLibrary;
let element: HTMLElement;

function setUpViewer(withImage = true) {
  element = document.createElement("div");
  document.body.appendChild(element);
  core.shown.set(element, {
    image: withImage ? makeImage("id0") : undefined,
    viewport: { scale: 1, translation: { x: 0, y: 0 }, voi: { windowWidth: 400, windowCenter: 40 } },
  });
  for (const [name, mask] of VIEWER_TOOLS) {
    tools.addToolForElement(element, getToolClass(name)!);
    tools.setToolModeForElement("active", element, name, mask ? { mouseButtonMask: mask } : undefined);
  }
  const ids = Array.from({ length: 10 }, (_, i) => "id" + i);
  tools.addToolState(element, "stack", { imageIds: ids, currentImageIdIndex: 0 });
}

const viewport = () => core.shown.get(element)!.viewport;

beforeEach(() => {
  core = makeCore();
  tools = createToolLibrary(core);
  tools.init();
  setUpViewer();
});

afterEach(() => {
  tools.removeElement(element);
  element.remove();
});

describe("activation", () => {
  it("gives the one-finger drag to the last of Wwwc, Zoom, Pan and keeps every tool active", () => {
    const holders = VIEWER_TOOLS.map(([name]) => tools.getToolForElement(element, name)!);
    expect(holders.map((t) => t.mode)).toEqual(Array(7).fill("active"));
    expect(holders.filter((t) => t.holdsTouchDrag).map((t) => t.name)).toEqual(["Pan"]);
  });

  it("takes a button mask from the tool that held it; a tool left with no input becomes passive", () => {
    tools.setToolModeForElement("active", element, "Zoom", { mouseButtonMask: [1, 2] });
    const wwwc = tools.getToolForElement(element, "Wwwc")!;
    expect(wwwc.mouseButtonMask).toEqual([]);
    // Wwwc had lost the touch drag to Zoom and Pan already: nothing left.
    expect(wwwc.mode).toBe("passive");
    expect(tools.getToolForElement(element, "Zoom")!.mouseButtonMask).toEqual([1, 2]);
  });

  it("lets a new multi-finger tool with the same finger count take the binding", () => {
    class TwoFingerTool extends BaseTool {
      constructor(context: ToolContext) {
        super(context, "TwoFinger", ["MultiTouch"], 2);
      }
    }
    const other = tools.addToolForElement(element, TwoFingerTool);
    tools.setToolModeForElement("active", element, other.name);
    expect(tools.getToolForElement(element, "PanMultiTouch")!.mode).toBe("passive");
    expect(tools.getToolForElement(element, "StackScrollMultiTouch")!.mode).toBe("active");
  });
});

describe("mouse dispatch", () => {
  it.each([
    // buttons, what changes, button pressed, buttons held while moving
    ["left", "window", 0, 1],
    ["right", "zoom", 2, 2],
    ["middle", "pan", 1, 4],
    ["left and right", "nothing", 0, 3],
  ])("a %s drag changes %s", (_label, effect, button, buttons) => {
    pointer(element, "pointerdown", 100, 100, { button, buttons: buttons === 3 ? 1 : buttons });
    pointer(document, "pointermove", 120, 130, { buttons });
    pointer(document, "pointerup", 120, 130, { buttons: 0 });
    const vp = viewport();
    const changed = {
      window: vp.voi.windowWidth !== 400 || vp.voi.windowCenter !== 40,
      zoom: vp.scale !== 1,
      pan: vp.translation.x !== 0 || vp.translation.y !== 0,
    };
    expect(
      Object.entries(changed)
        .filter(([, v]) => v)
        .map(([k]) => k),
    ).toEqual(effect === "nothing" ? [] : [effect]);
  });

  it("window: right widens by dx × range/1024, down raises the centre; the VOI LUT is dropped", () => {
    viewport().voiLUT = { lut: [] };
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    pointer(document, "pointermove", 110, 95, { buttons: 1 });
    pointer(document, "pointermove", 130, 105, { buttons: 1 });
    expect(viewport().voi).toEqual({ windowWidth: 430, windowCenter: 45 });
    expect(viewport().voiLUT).toBeUndefined();
  });

  it("zoom: a drag down enlarges and keeps the image point under the drag start", () => {
    pointer(element, "pointerdown", 150, 60, { buttons: 2 });
    const before = core.pageToPixel(element, 150, 60);
    pointer(document, "pointermove", 150, 160, { buttons: 2 });
    expect(viewport().scale).toBeCloseTo(1.7, 10);
    expect(core.setViewport).toHaveBeenCalledTimes(1); // one redraw per step
    const after = core.pageToPixel(element, 150, 60);
    expect(after.x).toBeCloseTo(before.x, 10);
    expect(after.y).toBeCloseTo(before.y, 10);
  });

  it("leaves held buttons to the page: a held left drag changes nothing, the others still act, and released it is the window again", () => {
    tools.holdMouseButtons(element, 1);
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    pointer(document, "pointermove", 130, 130, { buttons: 1 });
    pointer(document, "pointerup", 130, 130, { buttons: 0 });
    expect(viewport().voi).toEqual({ windowWidth: 400, windowCenter: 40 });
    pointer(element, "pointerdown", 100, 100, { buttons: 4 });
    pointer(document, "pointermove", 110, 100, { buttons: 4 });
    pointer(document, "pointerup", 110, 100, { buttons: 0 });
    expect(viewport().translation.x).toBe(10);
    tools.holdMouseButtons(element, undefined);
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    pointer(document, "pointermove", 130, 100, { buttons: 1 });
    expect(viewport().voi.windowWidth).not.toBe(400);
  });

  it("follows the drag outside the element until the buttons are released", () => {
    pointer(element, "pointerdown", 100, 100, { buttons: 4 });
    pointer(document.body, "pointermove", 400, 100, { buttons: 4 });
    expect(viewport().translation.x).toBe(300);
    pointer(document, "pointerup", 400, 100, { buttons: 0 });
    pointer(document.body, "pointermove", 500, 100, { buttons: 4 });
    expect(viewport().translation.x).toBe(300);
  });

  it("ignores presses while no image is shown", () => {
    core.shown.get(element)!.image = undefined;
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    core.shown.get(element)!.image = makeImage("id0");
    pointer(document, "pointermove", 150, 150, { buttons: 1 });
    expect(viewport().voi).toEqual({ windowWidth: 400, windowCenter: 40 });
  });
});

describe("wheel", () => {
  function wheel(deltaY: number) {
    const evt = new WheelEvent("wheel", { deltaY, bubbles: true, cancelable: true });
    element.dispatchEvent(evt);
    return evt;
  }

  it("moves one image per event, ignores |delta| < 1, stops at the ends and never scrolls the page", async () => {
    expect(wheel(-120).defaultPrevented).toBe(true);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(0);
    wheel(0.5);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(0);
    for (let i = 0; i < 15; i++) wheel(3);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(9);
    wheel(-1);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(8);
  });

  it("draws only the image the stack still points at, then runs the end handler", async () => {
    const start = vi.fn();
    const end = vi.fn();
    tools.loadHandlerManager.setStartLoadHandler(start, element);
    tools.loadHandlerManager.setEndLoadHandler(end, element);
    wheel(5);
    wheel(5);
    expect(start).toHaveBeenCalledTimes(2);
    core.pending.get("id1")!.resolve(makeImage("id1"));
    core.pending.get("id2")!.resolve(makeImage("id2"));
    await Promise.resolve();
    await Promise.resolve();
    expect((core.displayImage as ReturnType<typeof vi.fn>).mock.calls.map((c) => c[1].imageId)).toEqual(["id2"]);
    expect(end).toHaveBeenCalledTimes(1);
  });

  it("calls the error handler, not the end handler, when the image the stack points at fails", async () => {
    const end = vi.fn();
    const failed = vi.fn();
    tools.loadHandlerManager.setEndLoadHandler(end, element);
    tools.loadHandlerManager.setErrorLoadHandler(failed, element);
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    tools.scrollToIndex(element, 3);
    tools.scrollToIndex(element, 4);
    const error = new Error("bad");
    core.pending.get("id3")!.reject(new Error("passed by"));
    core.pending.get("id4")!.reject(error);
    await new Promise((r) => setTimeout(r, 0));
    expect(end).not.toHaveBeenCalled();
    expect(failed.mock.calls).toEqual([[element, "id4", error]]);
    expect(core.displayImage).not.toHaveBeenCalled();
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(4);
    warn.mockRestore();
  });
});

describe("touch dispatch", () => {
  const touch = (type: string, id: number, x: number, y: number, target: EventTarget = document) =>
    pointer(target, type, x, y, { pointerId: id, pointerType: "touch", buttons: type === "pointerup" ? 0 : 1 });

  it("one finger pans (Pan owns the one-finger drag)", () => {
    touch("pointerdown", 11, 100, 100, element);
    touch("pointermove", 11, 110, 120);
    expect(viewport().translation).toEqual({ x: 10, y: 20 });
    expect(viewport().voi).toEqual({ windowWidth: 400, windowCenter: 40 });
  });

  it("two fingers pan by their centre and pinch around it", () => {
    touch("pointerdown", 1, 80, 100, element);
    touch("pointerdown", 2, 120, 100, element);
    const anchor = core.pageToPixel(element, 100, 100);
    // Spread the fingers symmetrically: the centre stays, the distance doubles.
    touch("pointermove", 1, 60, 100);
    touch("pointermove", 2, 140, 100);
    expect(viewport().scale).toBeCloseTo(2, 10);
    const after = core.pageToPixel(element, 100, 100);
    expect(after.x).toBeCloseTo(anchor.x, 10);
    // Move both down by 20: a pan of 20 page pixels at scale 2.
    const ty = viewport().translation.y;
    touch("pointermove", 1, 60, 120);
    touch("pointermove", 2, 140, 120);
    expect(viewport().translation.y - ty).toBeCloseTo(10, 10);
  });

  it("three fingers scroll by pixels per image with the remainder kept", () => {
    Object.defineProperty(element, "clientHeight", { value: 400, configurable: true });
    // 10 images in 400 px → 40 px per image.
    touch("pointerdown", 1, 100, 100, element);
    touch("pointerdown", 2, 110, 100, element);
    touch("pointerdown", 3, 120, 100, element);
    // Each finger moving 90 px moves the centre by 30 px.
    touch("pointermove", 1, 100, 190);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(0);
    touch("pointermove", 2, 110, 190);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(2); // 60 px → round(1.5) = 2, keeps 20
    touch("pointermove", 3, 120, 190);
    expect(tools.getStack(element)!.currentImageIdIndex).toBe(3); // 20 + 30 = 50 → 1, keeps 10
    expect(viewport().translation).toEqual({ x: 0, y: 0 });
  });
});

describe("clean-up", () => {
  it("drops tools and stack of an element when the core disables it", () => {
    core.events.dispatchEvent(new CustomEvent("elementdisabled", { detail: { element } }));
    expect(tools.getStack(element)).toBeUndefined();
    expect(tools.getToolForElement(element, "Wwwc")).toBeUndefined();
    core.shown.get(element)!.image = makeImage("id0");
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    pointer(document, "pointermove", 150, 150, { buttons: 1 });
    expect(viewport().voi).toEqual({ windowWidth: 400, windowCenter: 40 });
  });

  it("resizes every enabled element on window resize at most once per 66 ms", () => {
    vi.useFakeTimers();
    try {
      tools.init();
      for (let i = 0; i < 5; i++) window.dispatchEvent(new Event("resize"));
      expect(core.resize).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(65);
      expect(core.resize).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(1);
      expect(core.resize).toHaveBeenCalledTimes(2);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("a library made around a core", () => {
  it("changes the view through its own core only and keeps its elements to itself", () => {
    const otherCore = makeCore();
    const other = createToolLibrary(otherCore);
    expect(other.getStack(element)).toBeUndefined();
    expect(other.getToolForElement(element, "Wwwc")).toBeUndefined();
    pointer(element, "pointerdown", 100, 100, { buttons: 1 });
    pointer(document, "pointermove", 110, 100, { buttons: 1 });
    expect(core.setViewport).toHaveBeenCalled();
    expect(otherCore.setViewport).not.toHaveBeenCalled();
  });
});
