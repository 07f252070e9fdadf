// The view as PNG bytes: the element's canvas as drawn with the marks drawn
// over it (the overlay's texts, the measurements), or the image alone at its
// own pixel size through the window and LUT in use. The one place, with
// drawImage.ts, that draws into a canvas.
import type { EnabledElement, Point } from "../types";
import { renderedImageCanvas } from "./drawImage";

/** A line of text as the page shows it, in canvas pixels: `y` is its middle. */
export interface MarkText {
  text: string;
  x: number;
  y: number;
  font: string;
  color: string;
  align: "left" | "right" | "center";
  /** A shadow drawn under the text (the overlay's text-shadow). */
  shadow?: { color: string; dx: number; dy: number };
}

export interface MarkLine {
  points: Point[];
  color: string;
  width: number;
}

/** What the page draws over the image, in canvas pixels. */
export interface ViewMarks {
  lines: MarkLine[];
  texts: MarkText[];
}

function newCanvas(width: number, height: number): [HTMLCanvasElement, CanvasRenderingContext2D] {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2D canvas to draw the export into");
  return [canvas, ctx];
}

function drawMarks(ctx: CanvasRenderingContext2D, marks: ViewMarks): void {
  for (const line of marks.lines) {
    if (line.points.length < 2) continue;
    ctx.beginPath();
    ctx.moveTo(line.points[0].x, line.points[0].y);
    for (const p of line.points.slice(1)) ctx.lineTo(p.x, p.y);
    ctx.strokeStyle = line.color;
    ctx.lineWidth = line.width;
    ctx.stroke();
  }
  ctx.textBaseline = "middle";
  for (const mark of marks.texts) {
    ctx.font = mark.font;
    ctx.textAlign = mark.align;
    if (mark.shadow) {
      ctx.fillStyle = mark.shadow.color;
      ctx.fillText(mark.text, mark.x + mark.shadow.dx, mark.y + mark.shadow.dy);
    }
    ctx.fillStyle = mark.color;
    ctx.fillText(mark.text, mark.x, mark.y);
  }
}

function pngBytes(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (!blob) {
        reject(new Error("the view could not be encoded as PNG"));
        return;
      }
      blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer)), reject);
    }, "image/png");
  });
}

/** The element's canvas as drawn (the viewport's size), with `marks` over it, as PNG. */
export function viewToPng(ee: EnabledElement, marks: ViewMarks): Promise<Uint8Array> {
  const [canvas, ctx] = newCanvas(ee.canvas.width, ee.canvas.height);
  ctx.drawImage(ee.canvas, 0, 0);
  drawMarks(ctx, marks);
  return pngBytes(canvas);
}

/**
 * The element's image alone, one PNG pixel per image pixel, through the
 * window, inversion and LUTs in use; as the file orients it (no zoom, pan,
 * rotation or flip).
 */
export function imageToPng(ee: EnabledElement): Promise<Uint8Array> {
  const source = renderedImageCanvas(ee);
  if (!source) return Promise.reject(new Error("no image is shown"));
  const [canvas, ctx] = newCanvas(source.width, source.height);
  ctx.drawImage(source, 0, 0);
  return pngBytes(canvas);
}
