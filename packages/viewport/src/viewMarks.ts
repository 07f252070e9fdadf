// What the page draws over the viewport's canvas, read back from the page as
// laid out (the overlay's corner texts, the orientation markers, the
// measurements and the probe), in canvas pixels, for the export to draw the
// same over the image. The status line and the panels are not part of the view.
import type { MarkLine, MarkText, ViewMarks } from "@zel/imaging";

const HTML_TEXTS = ".stack-viewport__corner > div, .stack-viewport__marker";
const MEASURE_LAYER = ".stack-viewport__ruler";

function fontOf(style: CSSStyleDeclaration): string {
  return [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].filter(Boolean).join(" ");
}

/** "rgb(0, 0, 0) 1px 1px 0px" or "1px 1px #000" → its colour and offsets; none for "none". */
export function parseTextShadow(shadow: string): MarkText["shadow"] {
  if (!shadow || shadow === "none") return undefined;
  const first = shadow.split(/,(?![^(]*\))/)[0];
  const color = first.match(/rgba?\([^)]*\)|#[0-9a-fA-F]{3,8}\b|\b[a-zA-Z]+\b(?!\()/)?.[0];
  const lengths = [...first.replace(/rgba?\([^)]*\)/, "").matchAll(/(-?[\d.]+)px/g)].map((m) => Number(m[1]));
  if (!color || lengths.length < 2) return undefined;
  return { color, dx: lengths[0], dy: lengths[1] };
}

/** The points of an SVG polyline's `points` attribute. */
export function parsePoints(points: string): { x: number; y: number }[] {
  const numbers = points
    .trim()
    .split(/[\s,]+/)
    .filter(Boolean)
    .map(Number);
  const out: { x: number; y: number }[] = [];
  for (let i = 0; i + 1 < numbers.length; i += 2) out.push({ x: numbers[i], y: numbers[i + 1] });
  return out;
}

function htmlTexts(element: HTMLElement, origin: DOMRect): MarkText[] {
  const view = element.ownerDocument.defaultView;
  if (!view) return [];
  return [...element.querySelectorAll<HTMLElement>(HTML_TEXTS)].flatMap((el) => {
    const text = el.textContent ?? "";
    if (text.trim() === "") return [];
    const style = view.getComputedStyle(el);
    const box = el.getBoundingClientRect();
    const right = style.textAlign === "right" || style.textAlign === "end";
    return [
      {
        text,
        x: (right ? box.right : box.left) - origin.left,
        y: box.top + box.height / 2 - origin.top,
        font: fontOf(style),
        color: style.color,
        align: right ? "right" : "left",
        shadow: parseTextShadow(style.textShadow),
      } satisfies MarkText,
    ];
  });
}

// The measurements' layer is drawn in canvas coordinates already (its box is the canvas's).
function measureMarks(element: HTMLElement): ViewMarks {
  const layer = element.querySelector<SVGSVGElement>(MEASURE_LAYER);
  const view = element.ownerDocument.defaultView;
  if (!layer || !view) return { lines: [], texts: [] };
  const lines: MarkLine[] = [...layer.querySelectorAll("polyline")].map((line) => ({
    points: parsePoints(line.getAttribute("points") ?? ""),
    color: line.getAttribute("stroke") ?? "white",
    width: Number(line.getAttribute("stroke-width") ?? 1),
  }));
  const texts: MarkText[] = [...layer.querySelectorAll("text")].flatMap((label) => {
    const style = view.getComputedStyle(label);
    const size = parseFloat(style.fontSize) || 15;
    const x = Number(label.getAttribute("x") ?? 0);
    const baseline = Number(label.getAttribute("y") ?? 0);
    // Each line is 1.2 em below the one before; its alphabetic baseline sits about 0.3 em below its middle.
    return [...label.querySelectorAll("tspan")].map((line, i) => ({
      text: line.textContent ?? "",
      x,
      y: baseline + i * 1.2 * size - 0.3 * size,
      font: fontOf(style),
      color: label.getAttribute("fill") ?? style.color,
      align: "left" as const,
    }));
  });
  return { lines, texts };
}

/** The marks over the viewport element's canvas, as the page shows them now. */
export function collectViewMarks(element: HTMLElement): ViewMarks {
  const canvas = element.querySelector("canvas");
  const origin = (canvas ?? element).getBoundingClientRect();
  const measured = measureMarks(element);
  return { lines: measured.lines, texts: [...htmlTexts(element, origin), ...measured.texts] };
}
