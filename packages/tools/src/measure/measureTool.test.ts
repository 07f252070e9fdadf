// @vitest-environment jsdom
// The measuring tool driven by pointer events on an element, with a stand-in
// for the rendering core whose view the test changes.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { Image } from "@zel/imaging";
import { MeasureTool, type MeasureHost } from "./measureTool";
import { MAX_MEASUREMENTS, MeasurementStore } from "./store";

const texts: Record<string, string> = {
  "viewer.units.mm": "mm",
  "viewer.units.mm2": "mm²",
  "viewer.measure.mean": "Mean {{mean}}{{unit}}, SD {{sd}}",
  "viewer.measure.range": "Min {{min}}, max {{max}}{{unit}}",
  "viewer.measure.channel": "{{channel}}: mean {{mean}}, SD {{sd}}, min {{min}}, max {{max}}",
  "viewer.measure.size": "{{count}} pixels, {{area}}",
  "viewer.measure.cobb": "Cobb {{degrees}}°",
  "viewer.measure.pixel": "Column {{column}}, row {{row}}",
  "viewer.measure.value": "Value {{value}}{{unit}} (stored {{stored}})",
};
const t = (key: string, values: Record<string, unknown> = {}) => (texts[key] ?? key).replace(/\{\{(\w+)\}\}/g, (_, k) => String(values[k]));

// A 20 × 20 CT image of stored 1064 (40 HU) with a 10 × 10 square of 1124 (100 HU) at its top left, 0.5 mm pixels.
function ctImage(imageId: string): Image {
  const pixels = new Int16Array(400).fill(1064);
  for (let row = 0; row < 10; row++) for (let column = 0; column < 10; column++) pixels[row * 20 + column] = 1124;
  return { imageId, width: 20, height: 20, color: false, slope: 1, intercept: -1024, getPixelData: () => pixels } as unknown as Image;
}
const meta: Record<string, unknown> = { generalSeriesModule: { modality: "CT" }, imagePlaneModule: { pixelSpacing: [0.5, 0.5] } };

let element: HTMLElement;
let shown: Image | undefined;
let view: { scale: number; dx: number };
let held: boolean[];
let changes: number;
let tool: MeasureTool;

beforeEach(() => {
  element = document.createElement("div");
  document.body.append(element);
  shown = ctImage("a");
  view = { scale: 1, dx: 0 };
  held = [];
  changes = 0;
  const host: MeasureHost = {
    element,
    shownImage: () => shown,
    metaData: (module) => meta[module],
    // Page positions are image positions; the canvas shows the image at `view`.
    pageToPixel: (x, y) => ({ x, y }),
    pixelToCanvas: (x, y) => ({ x: x * view.scale + view.dx, y: y * view.scale }),
    holdPrimaryButton: (h) => held.push(h),
  };
  tool = new MeasureTool(host, () => (changes += 1));
});

afterEach(() => element.remove());

const pointer = (target: EventTarget, type: string, x: number, y: number, buttons: number) => {
  const evt = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, buttons });
  Object.assign(evt, { pointerId: 1, pointerType: "mouse" });
  target.dispatchEvent(evt);
  return evt;
};
const stroke = (from: [number, number], to: [number, number]) => {
  tool.pointerDown(pointer(element, "pointerdown", from[0], from[1], 1) as PointerEvent);
  pointer(document, "pointermove", to[0], to[1], 1);
  pointer(document, "pointerup", to[0], to[1], 0);
};
const labels = () => tool.drawings(shown!, t).map((d) => d.label.join(" | "));

describe("measuring tool", () => {
  it("draws each kind from its strokes and labels it from the image's values and calibration", () => {
    tool.setMode("length");
    stroke([0, 0], [20, 0]);
    tool.setMode("ellipse");
    // Inside the 100 HU square, a circle of radius 2.5 pixels about a pixel centre: the 5 × 5 centres around it but the 4 corners.
    stroke([2, 2], [7, 7]);
    tool.setMode("rectangle");
    stroke([10, 10], [20, 20]);
    tool.setMode("angle");
    stroke([10, 5], [5, 5]);
    expect(labels()).toHaveLength(4); // the angle being drawn shows its first arm
    stroke([5, 0], [5, 0]); // a click places the other arm's end
    tool.setMode("cobb");
    stroke([0, 0], [10, 0]);
    stroke([0, 0], [10, 10]);
    expect(labels()).toEqual([
      "10.0 mm",
      "Mean 100.0 HU, SD 0.0 | Min 100, max 100 HU | 21 pixels, 5.3 mm²",
      "Mean 40.0 HU, SD 0.0 | Min 40, max 40 HU | 100 pixels, 25.0 mm²",
      "90.0°",
      "Cobb 45.0°",
    ]);
  });

  it("keeps measurements with their image and draws them where the view puts the image", () => {
    tool.setMode("length");
    stroke([0, 0], [20, 0]);
    shown = ctImage("b");
    expect(tool.drawings(shown, t)).toEqual([]);
    shown = ctImage("a");
    view = { scale: 2, dx: 30 };
    expect(tool.drawings(shown, t)[0].paths).toEqual([
      [
        { x: 30, y: 0 },
        { x: 70, y: 0 },
      ],
    ]);
    tool.stop();
    expect(tool.measurementsOf("a")).toHaveLength(1);
  });

  it("a click draws nothing, and a second stroke of a Cobb angle that is a click is undone", () => {
    tool.setMode("cobb");
    stroke([3, 3], [3, 3]);
    expect(tool.measurementsOf("a")).toEqual([]);
    stroke([0, 0], [10, 0]);
    stroke([4, 4], [4, 4]);
    expect(tool.measurementsOf("a")).toMatchObject([
      {
        id: 0,
        points: [
          { x: 0, y: 0 },
          { x: 10, y: 0 },
        ],
      },
    ]);
    stroke([0, 0], [0, 10]);
    expect(labels()).toEqual(["Cobb 90.0°"]);
  });

  it("Delete removes the measurement under the pointer, else the last drawn; Shift+Delete all of the image", () => {
    tool.setMode("length");
    stroke([0, 0], [10, 0]);
    stroke([0, 10], [10, 10]);
    stroke([0, 15], [10, 15]);
    stroke([0, 18], [10, 18]);
    // The pointer 2 px from the first line.
    tool.pointerMoved({ pageX: 5, pageY: 2 });
    tool.removeOne("a");
    expect(tool.measurementsOf("a").map((m) => m.points[0].y)).toEqual([10, 15, 18]);
    tool.pointerLeft();
    tool.removeOne("a");
    expect(tool.measurementsOf("a").map((m) => m.points[0].y)).toEqual([10, 15]);
    shown = ctImage("b");
    stroke([0, 0], [10, 0]);
    tool.removeAll("a");
    expect([tool.measurementsOf("a"), tool.measurementsOf("b")].map((list) => list.length)).toEqual([0, 1]);
  });

  it("a drawing tool holds the primary button from the other tools until it is left", () => {
    tool.setMode("length");
    tool.setMode("angle");
    tool.setMode(undefined);
    expect(held).toEqual([true, false]);
    // Without a drawing tool a drag measures nothing.
    stroke([0, 0], [10, 0]);
    expect(tool.measurementsOf("a")).toEqual([]);
  });

  it("the probe reads the pixel under the pointer with its modality value and unit", () => {
    tool.setProbing(true);
    expect(tool.probeDrawing(shown!, t)).toBeUndefined();
    tool.pointerMoved({ pageX: 3.7, pageY: 12.2 });
    expect(tool.probeDrawing(shown!, t)?.label).toEqual(["Column 3, row 12", "Value 40 HU (stored 1064)"]);
    tool.pointerMoved({ pageX: 9.9, pageY: 0 });
    expect(tool.probeDrawing(shown!, t)?.label).toEqual(["Column 9, row 0", "Value 100 HU (stored 1124)"]);
    tool.pointerMoved({ pageX: 25, pageY: 0 });
    expect(tool.probeDrawing(shown!, t)).toBeUndefined();
    expect(changes).toBeGreaterThan(0);
  });
});

describe("colour images", () => {
  // A 4 × 4 RGBA image (as the loader gives colour): pixel (column, row) is (10 × column, 20 × row, 7).
  const rgba = Uint8Array.from({ length: 64 }, (_, i) => [10 * ((i >> 2) % 4), 20 * (i >> 4), 7, 255][i % 4]);
  const colour = { imageId: "c", width: 4, height: 4, color: true, slope: 1, intercept: 0, getPixelData: () => rgba } as unknown as Image;

  it("the probe reads R, G and B; a region gives the statistics of each and its size", () => {
    shown = colour;
    tool.setProbing(true);
    tool.pointerMoved({ pageX: 2.5, pageY: 1.5 });
    expect(tool.probeDrawing(colour, t)?.label).toEqual(["Column 2, row 1", "R 20 G 20 B 7"]);
    tool.setMode("rectangle");
    stroke([0, 0], [2, 2]);
    // Columns 0 and 1 of rows 0 and 1: R 0, 10, 0, 10; G 0, 0, 20, 20; B 7.
    expect(tool.drawings(colour, t).map((d) => d.label)).toEqual([
      ["R: mean 5.0, SD 5.0, min 0, max 10", "G: mean 10.0, SD 10.0, min 0, max 20", "B: mean 7.0, SD 0.0, min 7, max 7", "4 pixels, 1.0 mm²"],
    ]);
  });
});

describe("measurement store", () => {
  it("keeps at most its budget, dropping the oldest of any image", () => {
    const store = new MeasurementStore(3);
    const m = (id: number) => ({ id, kind: "length" as const, points: [] });
    store.add("a", m(1));
    store.add("b", m(2));
    store.add("a", m(3));
    store.add("b", m(4));
    expect([store.of("a"), store.of("b")]).toEqual([[m(3)], [m(2), m(4)]]);
    expect(store.size()).toBe(3);
    expect(MAX_MEASUREMENTS).toBe(1000);
  });
});
