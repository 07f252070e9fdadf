// @vitest-environment jsdom
// Ctrl+S and Ctrl+C in the viewport: what the export hands the application,
// when Ctrl+C is left to the page, and how the overlay's marks are read back.
import { afterEach, describe, expect, it, vi } from "vitest";
import type { ViewMarks } from "@zel/imaging";
import type { ImagingKit } from "./imagingKit";
import { exportView, type ViewExport } from "./viewExport";
import { collectViewMarks, parsePoints, parseTextShadow } from "./viewMarks";

const PNG = new Uint8Array([137, 80, 78, 71]);

function setUp() {
  const element = document.createElement("div");
  element.innerHTML = `
    <canvas></canvas>
    <div class="stack-viewport__overlay">
      <div class="stack-viewport__corner stack-viewport__corner--top-left"><div>Muñoz, José</div><div></div></div>
    </div>
    <div class="stack-viewport__marker stack-viewport__marker--top">A</div>
    <svg class="stack-viewport__ruler">
      <g><polyline points="1,2 3,4 5,6" stroke="#2CD150" stroke-width="2"></polyline>
      <text x="10" y="20" fill="#2CD150" style="font: 15px Arial"><tspan>Media 40.0 HU</tspan><tspan dy="1.2em">10 píxeles</tspan></text></g>
    </svg>
    <div class="stack-viewport__status">Elipse</div>`;
  document.body.appendChild(element);
  const marks: ViewMarks[] = [];
  const meta: Record<string, Record<string, unknown>> = {
    patientModule: { patientName: "Muñoz^José" },
    generalSeriesModule: { seriesNumber: 3, seriesDescription: "Medidas" },
  };
  const core = {
    viewToPng: vi.fn((_element: HTMLElement, m: ViewMarks) => {
      marks.push(m);
      return Promise.resolve(PNG);
    }),
    imageToPng: vi.fn(() => Promise.resolve(PNG)),
    metaData: { get: (module: string) => meta[module] },
  } as unknown as ImagingKit["core"];
  return { element, core, marks };
}

afterEach(() => {
  document.body.innerHTML = "";
  document.getSelection()?.removeAllRanges();
});

describe("exporting the view", () => {
  it("hands the application the view as drawn, with its marks, or the image alone, and a name for the file", async () => {
    const { element, core, marks } = setUp();
    const handled: ViewExport[] = [];
    expect(exportView(core, element, { kind: "export", content: "view", target: "file" }, "wadouri:x", 2, (r) => handled.push(r))).toBe(true);
    expect(exportView(core, element, { kind: "export", content: "image", target: "clipboard" }, "wadouri:x", 2, (r) => handled.push(r))).toBe(
      true,
    );
    expect(handled.map(({ content, target, name }) => [content, target, name])).toEqual([
      ["view", "file", "Muñoz, José - Medidas - imagen 3"],
      ["image", "clipboard", "Muñoz, José - Medidas - imagen 3"],
    ]);
    expect(await handled[0].png).toBe(PNG);
    expect(core.imageToPng).toHaveBeenCalledTimes(1);
    // The corner's line, the marker and the measurement's two lines; no empty line, no status line.
    expect(marks[0].texts.map((t) => t.text)).toEqual(["Muñoz, José", "A", "Media 40.0 HU", "10 píxeles"]);
    expect(marks[0].lines).toEqual([{ points: parsePoints("1,2 3,4 5,6"), color: "#2CD150", width: 2 }]);
  });

  it("leaves Ctrl+C to the page over selected text, and both keys to the web view without an application to take them", () => {
    const { element, core } = setUp();
    const handler = vi.fn();
    expect(exportView(core, element, { kind: "export", content: "view", target: "file" }, "x", 0, undefined)).toBe(false);
    const range = document.createRange();
    range.selectNodeContents(element.querySelector(".stack-viewport__corner div")!);
    document.getSelection()!.addRange(range);
    expect(exportView(core, element, { kind: "export", content: "view", target: "clipboard" }, "x", 0, handler)).toBe(false);
    expect(handler).not.toHaveBeenCalled();
    // Saving is not copying: Ctrl+S still saves the view.
    expect(exportView(core, element, { kind: "export", content: "view", target: "file" }, "x", 0, handler)).toBe(true);
  });

  it("reads the marks' measurements in canvas pixels", () => {
    const { element } = setUp();
    const texts = collectViewMarks(element).texts.slice(2);
    // 15 px text: the second line 18 px below the first; the middle 4.5 px above the baseline.
    expect(texts.map((t) => [t.x, t.y, t.color])).toEqual([
      [10, 20 - 4.5, "#2CD150"],
      [10, 20 + 18 - 4.5, "#2CD150"],
    ]);
  });

  it.each([
    ["rgb(0, 0, 0) 1px 1px 0px", { color: "rgb(0, 0, 0)", dx: 1, dy: 1 }],
    ["1px 2px #000", { color: "#000", dx: 1, dy: 2 }],
    ["black -1px 1px", { color: "black", dx: -1, dy: 1 }],
    ["none", undefined],
    ["", undefined],
  ])("text shadow %j", (shadow, parsed) => {
    expect(parseTextShadow(shadow)).toEqual(parsed);
  });
});
