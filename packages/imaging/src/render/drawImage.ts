import { colorToRgba, storedToRgba, storedToRgbaDirect } from "../pixels/toRgba";
import type { EnabledElement, Image, Viewport } from "../types";
import { getDrawTable, lutKey } from "./lutCache";
import { imageToCanvasMatrix } from "./transform";

/** The image at full resolution after the LUT, kept per element until image or LUT change. */
interface Rendered {
  image?: Image;
  key?: string;
  canvas: HTMLCanvasElement;
  imageData?: ImageData;
}

const rendered = new WeakMap<EnabledElement, Rendered>();

/**
 * The 2D context of a canvas kept in main memory rather than on the GPU. Each
 * new image is written with putImageData and scaled once; a GPU-backed canvas
 * uploads and composites it through GL, which without a GPU (software GL:
 * virtual machines, remote desktops) costs several times the whole draw.
 * Measured while scrolling a 512² stack under software GL: about 60 ms of CPU
 * per image with the GPU-backed canvas, 35 ms with this one.
 */
function context2d(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  return canvas.getContext("2d", { willReadFrequently: true });
}

function renderToImageCanvas(ee: EnabledElement, image: Image, viewport: Viewport): HTMLCanvasElement {
  let r = rendered.get(ee);
  if (!r) {
    r = { canvas: document.createElement("canvas") };
    rendered.set(ee, r);
  }
  const key = lutKey(image, viewport);
  if (r.image === image && r.key === key) return r.canvas;
  const { canvas } = r;
  if (canvas.width !== image.columns || canvas.height !== image.rows) {
    canvas.width = image.columns;
    canvas.height = image.rows;
    r.imageData = undefined;
  }
  const ctx = context2d(canvas)!;
  if (!r.imageData) r.imageData = ctx.createImageData(image.columns, image.rows);
  const data = r.imageData.data;
  const table = getDrawTable(image, viewport);
  const pixels = image.getPixelData();
  if (table.kind === "color") {
    colorToRgba(pixels, table.table, data);
  } else {
    // RGBA packed as little-endian words, as every supported platform is.
    const out32 = new Uint32Array(data.buffer, data.byteOffset, data.byteLength >> 2);
    if (table.kind === "grey") storedToRgba(pixels, table.table, table.min, out32);
    else storedToRgbaDirect(pixels, table.grey, out32);
  }
  ctx.putImageData(r.imageData, 0, 0);
  r.image = image;
  r.key = key;
  return canvas;
}

/** Draws the element's image with its viewport into the element's canvas. */
export function drawImage(ee: EnabledElement): CanvasRenderingContext2D | null {
  const { canvas, image, viewport } = ee;
  const ctx = context2d(canvas);
  if (!ctx) return null;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = "black";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  if (!image || !viewport) return ctx;
  const source = renderToImageCanvas(ee, image, viewport);
  const area = viewport.displayedArea;
  const sx = Math.max(0, area.tlhc.x - 1);
  const sy = Math.max(0, area.tlhc.y - 1);
  const sw = Math.min(image.columns, area.brhc.x) - sx;
  const sh = Math.min(image.rows, area.brhc.y) - sy;
  ctx.imageSmoothingEnabled = !viewport.pixelReplication;
  ctx.setTransform(...imageToCanvasMatrix(canvas.width, canvas.height, viewport));
  if (sw > 0 && sh > 0) ctx.drawImage(source, sx, sy, sw, sh, sx, sy, sw, sh);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  return ctx;
}

/** Forgets the element's rendered image (when it is disabled). */
export function releaseRendered(ee: EnabledElement): void {
  rendered.delete(ee);
}
