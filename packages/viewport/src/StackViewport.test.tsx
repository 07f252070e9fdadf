// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { fake } from "./fakeCore.testkit";

vi.mock("@zel/imaging", async () => ({
  core: (await import("./fakeCore.testkit")).fake.core,
  fitScale: (await vi.importActual<typeof import("@zel/imaging/src/render/transform")>("@zel/imaging/src/render/transform")).fitScale,
}));

import type { ReactNode } from "react";
import { createToolLibrary, type ToolLibrary } from "@zel/tools";
import { type ImagingKit, ImagingKitProvider } from "./imagingKit";
import { StackViewport } from "./StackViewport";

const VIEWER_TOOLS = [
  { name: "Wwwc", mode: "active", modeOptions: { mouseButtonMask: 1 } },
  { name: "Zoom", mode: "active", modeOptions: { mouseButtonMask: 2 } },
  "StackScrollMouseWheel",
  { name: "Nonexistent", mode: "active" },
];

const ids = (n: number, prefix = "s") => Array.from({ length: n }, (_, i) => `${prefix}${i}`);

async function arrive(imageId: string) {
  await act(async () => {
    fake.loads.get(imageId)!.resolve(fake.image(imageId));
    await fake.loads.get(imageId)!.promise;
  });
}

let tools: ToolLibrary;
let kit: ImagingKit;
const Kit = ({ children }: { children: ReactNode }) => <ImagingKitProvider kit={kit}>{children}</ImagingKitProvider>;

const element = () => screen.getByTestId("viewport-element");
const bottomLeft = () => element().querySelector(".stack-viewport__corner--bottom-left")?.textContent ?? null;

beforeEach(() => {
  fake.loads.clear();
  fake.meta.clear();
  fake.core.displayImage.mockClear();
  tools = createToolLibrary(fake.core as never);
  tools.init();
  kit = { core: fake.core as never, tools };
});

afterEach(() => cleanup());

describe("opening", () => {
  it("shows the loading form, then the first image with its overlay; unknown tools are warned about", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    fake.meta.set("s0", {
      patientModule: { patientName: "Doe^Jane", patientId: "P1" },
      generalStudyModule: { studyDescription: "CT HEAD", studyDate: "19990405", studyTime: "101500.5" },
      generalSeriesModule: { seriesNumber: 3, seriesDescription: "Axial 5mm" },
      generalImageModule: { instanceNumber: 7 },
      imagePlaneModule: { imageOrientationPatient: [1, 0, 0, 0, 1, 0], sliceLocation: 12.5, sliceThickness: 5 },
      imagePixelModule: { rows: 64, columns: 32 },
    });
    render(<StackViewport imageIds={ids(10)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    expect(screen.getByTestId("viewport-panel").textContent).toBe("Loading...");
    await act(async () => fake.fire(fake.core.events, fake.EVENTS.IMAGE_LOAD_PROGRESS, { percentComplete: 100 }));
    expect(screen.getByTestId("viewport-panel").textContent).toBe("Loaded -Processing...");
    await arrive("s0");

    expect(screen.queryByTestId("viewport-panel")).toBeNull();
    const overlay = screen.getByTestId("viewport-overlay");
    expect([...overlay.children].map((c) => [...c.children].map((l) => l.textContent))).toEqual([
      ["Doe, Jane", "P1"],
      ["CT HEAD", "Apr 5, 1999 10:15:00"],
      ["Zoom: 100%", "W: 400 L: 40", "Lossless / Uncompressed"],
      ["Ser: 3", "Img: 7 1/10", "32 x 64", "Loc: 12.50 mm Thick: 5.00 mm", "Axial 5mm"],
    ]);
    expect(screen.getByTestId("marker-top").textContent).toBe("A");
    expect(screen.getByTestId("marker-left").textContent).toBe("R");
    expect(warn).toHaveBeenCalledWith("Unable to add tool with name 'Nonexistent'.");
    expect(tools.getToolForElement(element(), "Wwwc")?.mode).toBe("active");
    expect(tools.getToolForElement(element(), "StackScrollMouseWheel")?.mode).toBe("disabled");
    warn.mockRestore();
  });

  it("shows the error form with the failure's message and sets up no tools", async () => {
    render(<StackViewport imageIds={ids(3)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    await act(async () => {
      fake.loads.get("s0")!.reject(new Error("No decoder for transfer syntax 1.2.840.10008.1.2.4.100"));
      await fake.loads.get("s0")!.promise.catch(() => {});
    });
    const panel = screen.getByTestId("viewport-panel");
    expect(panel.className).toContain("--error");
    expect([...panel.children].map((c) => c.textContent)).toEqual([
      "Error Loading Image",
      "An error has occurred.",
      "No decoder for transfer syntax 1.2.840.10008.1.2.4.100",
    ]);
    expect(tools.getToolForElement(element(), "Wwwc")).toBeUndefined();
  });

  it("has no scrollbar, no Img line and no markers for one image without orientation", async () => {
    fake.meta.set("one0", { generalImageModule: { instanceNumber: 1 }, imagePixelModule: { rows: 64, columns: 32 } });
    render(<StackViewport imageIds={ids(1, "one")} />, { wrapper: Kit });
    await arrive("one0");
    expect(screen.queryByRole("slider")).toBeNull();
    expect(bottomLeft()).toBe("32 x 64");
    expect(screen.queryByTestId("marker-top")).toBeNull();
  });
});

describe("stack", () => {
  it("scrolls with the slider and the keyboard, then a new stack starts afresh at its first image", async () => {
    fake.meta.set("s0", { generalImageModule: { instanceNumber: 1 } });
    fake.meta.set("s9", { generalImageModule: { instanceNumber: 10 } });
    const { rerender } = render(<StackViewport imageIds={ids(10)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    await arrive("s0");
    const slider = screen.getByRole("slider") as HTMLInputElement;
    expect([slider.min, slider.max, slider.value]).toEqual(["0", "9", "0"]);

    await act(async () => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "End" }));
    });
    await arrive("s9");
    expect(bottomLeft()).toBe("Img: 10 10/10");
    expect(slider.value).toBe("9");

    // Zoomed in, then the same ids again: nothing changes.
    await act(async () => fake.core.setViewport(element(), { scale: 3 }));
    rerender(<StackViewport imageIds={ids(10)} tools={VIEWER_TOOLS} />);
    expect(fake.core.getViewport(element()).scale).toBe(3);

    rerender(<StackViewport imageIds={ids(4, "t")} tools={VIEWER_TOOLS} />);
    expect(screen.queryByTestId("viewport-panel")).toBeNull(); // no loading panel on a stack change
    await arrive("t0");
    expect(fake.core.getViewport(element()).scale).toBe(1);
    expect(tools.getStack(element())).toEqual({ imageIds: ids(4, "t"), currentImageIdIndex: 0 });
    expect(bottomLeft()).toBe("Img:  1/4");
  });

  it("shows the new position when a new stack starts with the image already on screen", async () => {
    const { rerender } = render(<StackViewport imageIds={["a", "b", "c"]} />, { wrapper: Kit });
    await arrive("a");
    act(() => tools.scrollToIndex(element(), 2));
    await arrive("c");
    expect(bottomLeft()).toBe("Img:  3/3");
    rerender(<StackViewport imageIds={["c", "d"]} />);
    await act(async () => {
      await fake.loads.get("c")!.promise;
    });
    expect(bottomLeft()).toBe("Img:  1/2");
    expect((screen.getByRole("slider") as HTMLInputElement).value).toBe("0");
  });

  it("shows the error form when a new stack fails before any image was shown", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { rerender } = render(<StackViewport imageIds={ids(2)} />, { wrapper: Kit });
    rerender(<StackViewport imageIds={ids(2, "bad")} />);
    await act(async () => {
      fake.loads.get("bad0")!.reject(new Error("broken"));
      await fake.loads.get("bad0")!.promise.catch(() => {});
    });
    await arrive("s0"); // the superseded first load is not drawn
    const panel = screen.getByTestId("viewport-panel");
    expect(panel.className).toContain("--error");
    expect(panel.textContent).toContain("broken");
    expect(fake.enabled.get(element())!.image).toBeUndefined();
    warn.mockRestore();
  });

  const fail = async (imageId: string, message: string) =>
    act(async () => {
      fake.loads.get(imageId)!.reject(new Error(message));
      await fake.loads.get(imageId)!.promise.catch(() => {});
    });
  const failedForm = () => {
    const panel = screen.queryByTestId("viewport-panel");
    return panel?.className.includes("--error") && element().className.includes("--failed") ? panel.textContent : null;
  };

  it("shows the error form, not the previous stack's image, when the first image of a new stack fails", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { rerender } = render(<StackViewport imageIds={ids(2)} tools={["StackScrollMouseWheel"]} />, { wrapper: Kit });
    await arrive("s0");
    act(() => fake.core.setViewport(element(), { scale: 3 }));
    rerender(<StackViewport imageIds={ids(2, "bad")} tools={["StackScrollMouseWheel"]} />);
    await fail("bad0", "broken");
    expect(failedForm()).toContain("broken");
    // The previous image's texts go with it.
    expect(screen.queryByTestId("viewport-overlay")).toBeNull();
    // The wheel still moves on; the next image shows with its own default view.
    act(() => tools.scroll(element(), 1));
    await arrive("bad1");
    expect(failedForm()).toBeNull();
    expect(screen.queryByTestId("viewport-panel")).toBeNull();
    expect(fake.enabled.get(element())!.image!.imageId).toBe("bad1");
    expect(fake.enabled.get(element())!.viewport.scale).toBe(1);
    warn.mockRestore();
  });

  it("shows the error form when the image scrolled to fails, until another image is shown", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    render(<StackViewport imageIds={ids(4)} />, { wrapper: Kit });
    await arrive("s0");
    act(() => fake.core.setViewport(element(), { scale: 2 }));
    act(() => tools.scrollToIndex(element(), 1));
    act(() => tools.scrollToIndex(element(), 2));
    await fail("s1", "moved past"); // no longer the current image: nothing shown
    expect(screen.queryByTestId("viewport-panel")).toBeNull();
    await fail("s2", "frame exceeds size of pixelData");
    expect(failedForm()).toContain("frame exceeds size of pixelData");
    act(() => tools.scrollToIndex(element(), 3));
    await arrive("s3");
    expect(screen.queryByTestId("viewport-panel")).toBeNull();
    // A scroll keeps the view.
    expect(fake.enabled.get(element())!.viewport.scale).toBe(2);
    warn.mockRestore();
  });

  it("brings up the loading form only when a scroll load takes longer than the delay", async () => {
    vi.useFakeTimers();
    try {
      render(<StackViewport imageIds={ids(5)} loadIndicatorDelay={45} />, { wrapper: Kit });
      await arrive("s0");
      act(() => tools.scrollToIndex(element(), 1));
      act(() => vi.advanceTimersByTime(44));
      expect(screen.queryByTestId("viewport-panel")).toBeNull();
      act(() => vi.advanceTimersByTime(1));
      expect(screen.getByTestId("viewport-panel").textContent).toBe("Loading...");
      await arrive("s1");
      expect(screen.queryByTestId("viewport-panel")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("scrolling across loads", () => {
  it("sets up the tools when the slider moves on before the first image arrives", async () => {
    render(<StackViewport imageIds={ids(5)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    const slider = screen.getByRole("slider") as HTMLInputElement;
    fireEvent.change(slider, { target: { value: "3" } });
    await arrive("s0"); // late: not drawn
    await arrive("s3");
    expect(fake.enabled.get(element())!.image!.imageId).toBe("s3");
    expect(screen.queryByTestId("viewport-panel")).toBeNull();
    expect(tools.getToolForElement(element(), "Wwwc")?.mode).toBe("active");
  });

  it("brings up no loading form after a stack change overtakes a pending scroll", async () => {
    vi.useFakeTimers();
    try {
      const { rerender } = render(<StackViewport imageIds={ids(5)} loadIndicatorDelay={45} />, { wrapper: Kit });
      await arrive("s0");
      act(() => tools.scrollToIndex(element(), 2));
      rerender(<StackViewport imageIds={ids(3, "t")} loadIndicatorDelay={45} />);
      await arrive("t0");
      act(() => vi.advanceTimersByTime(100));
      await arrive("s2");
      expect(fake.enabled.get(element())!.image!.imageId).toBe("t0");
      expect(screen.queryByTestId("viewport-panel")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("closing", () => {
  it("disables the element and drops its stack and tools", async () => {
    const { unmount } = render(<StackViewport imageIds={ids(2)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    await arrive("s0");
    const el = element();
    unmount();
    expect(fake.enabled.has(el)).toBe(false);
    expect(tools.getStack(el)).toBeUndefined();
    expect(tools.loadHandlerManager.getStartLoadHandler(el)).toBeUndefined();
  });
});

describe("reading keys on the page", () => {
  const key = (k: string, extra: KeyboardEventInit = {}) => act(() => void fireEvent.keyDown(window, { key: k, ...extra }));

  it("turns the markers with the view, shows the loop's and measuring mode's status, the ruler's length and the key guide in Spanish", async () => {
    const { initI18n } = await import("@zel/i18n");
    initI18n();
    fake.meta.set("s0", {
      imagePlaneModule: { imageOrientationPatient: [1, 0, 0, 0, 1, 0], pixelSpacing: [0.5, 0.5] },
      cineModule: { frameTime: 100 },
    });
    render(<StackViewport imageIds={ids(3)} tools={VIEWER_TOOLS} />, { wrapper: Kit });
    await arrive("s0");
    key("r");
    expect([screen.getByTestId("marker-top").textContent, screen.getByTestId("marker-left").textContent]).toEqual(["R", "P"]);
    key(" ");
    expect(screen.getByTestId("viewport-status").textContent).toBe("Reproduciendo 10 img/s");
    key(" ");
    key("m");
    expect(screen.getByTestId("viewport-status").textContent).toBe("En pausa 10 img/sMedición: arrastre para medir");
    const pointer = (target: EventTarget, type: string, x: number, buttons: number) =>
      act(() => {
        const evt = new MouseEvent(type, { bubbles: true, clientX: x, clientY: 5, buttons });
        Object.assign(evt, { pointerId: 1, pointerType: "mouse" });
        target.dispatchEvent(evt);
      });
    pointer(element(), "pointerdown", 10, 1);
    pointer(document, "pointermove", 110, 1);
    pointer(document, "pointerup", 110, 0);
    expect(screen.getByTestId("viewport-ruler").textContent).toBe("50.0 mm");
    key("?");
    const guide = screen.getByTestId("key-guide");
    expect(guide.querySelector("tr")?.textContent).toBe("↑ ↓imagen anterior o siguiente");
    expect(guide.querySelectorAll("tr")).toHaveLength(19);
    // Escape: the guide first, then measuring mode, then the view.
    key("Escape");
    expect(screen.queryByTestId("key-guide")).toBeNull();
    key("Escape");
    key("Escape");
    expect(screen.queryByTestId("viewport-status")).toBeNull();
    // Leaving measuring mode and resetting the view keep the measurement.
    expect(screen.getByTestId("viewport-ruler").textContent).toBe("50.0 mm");
    expect(screen.getByTestId("marker-top").textContent).toBe("A");
  });
});
