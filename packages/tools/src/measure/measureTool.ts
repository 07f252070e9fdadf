// The measuring tools of one viewport element: which tool is on, the
// measurements kept with their images, the one being drawn, the value probe,
// and their drawing in canvas coordinates (through the rendering core's
// pixel-to-canvas mapping, so they follow zoom, pan, rotation and flips). The
// page only routes keys and pointer events here and shows `drawings()`.
import type { Image } from "@zel/imaging";
import type { Point } from "../math";
import { DRAWING_ID, outlineOf, pointsOf, strokeCounts, STROKES, type MeasureKind, type Measurement, type Stroke } from "./kinds";
import { imageFacts, measurementLabel, probeLabel, type Translate } from "./readouts";
import { MeasurementStore } from "./store";

/** What the tool needs of the rendering core for its element. */
export interface MeasureHost {
  element: HTMLElement;
  /** The image on the element now, if any. */
  shownImage(): Image | undefined;
  metaData(module: string, imageId: string): any;
  pageToPixel(pageX: number, pageY: number): Point;
  pixelToCanvas(x: number, y: number): Point;
  /** Keeps primary-button drags from the element's other tools (a drawing tool is on) or gives them back. */
  holdPrimaryButton(held: boolean): void;
}

export interface MeasureDrawing {
  id: number;
  kind: MeasureKind;
  /** Polylines in canvas coordinates. */
  paths: Point[][];
  label: string[];
  /** Where the label starts, in canvas coordinates. */
  labelAt: Point;
}

export interface ProbeDrawing {
  at: Point;
  label: string[];
}

/** The primary mouse button alone. */
const PRIMARY = 1;
/** How near (canvas pixels) the pointer must be to a measurement's line to point at it. */
const POINTING_DISTANCE = 6;

interface Drawing {
  imageId: string;
  kind: MeasureKind;
  strokes: Stroke[];
  /** Stops following the pointer (the stroke under way, if any). */
  detach: () => void;
}

export class MeasureTool {
  private readonly store = new MeasurementStore();
  private nextId = 1;
  private mode: MeasureKind | undefined;
  private probing = false;
  private drawing: Drawing | undefined;
  /** The pointer's last page position over the element, for the probe and for Delete. */
  private pointer: { pageX: number; pageY: number } | undefined;

  constructor(
    private readonly host: MeasureHost,
    private readonly changed: () => void,
  ) {}

  getMode(): MeasureKind | undefined {
    return this.mode;
  }

  isProbing(): boolean {
    return this.probing;
  }

  /** The pointer's last page position over the element. */
  pointerPosition(): { pageX: number; pageY: number } | undefined {
    return this.pointer;
  }

  /** Turns a drawing tool on, or off (the same tool again, or undefined); drops a measurement half drawn. */
  setMode(kind: MeasureKind | undefined): void {
    this.abandonDrawing();
    if ((this.mode === undefined) !== (kind === undefined)) this.host.holdPrimaryButton(kind !== undefined);
    this.mode = kind;
    this.changed();
  }

  setProbing(probing: boolean): void {
    this.probing = probing;
    this.changed();
  }

  /** Leaves the drawing tool and the probe; the measurements stay. */
  stop(): void {
    this.setMode(undefined);
    this.setProbing(false);
  }

  /** The measurements of an image, the one being drawn on it last. */
  measurementsOf(imageId: string): Measurement[] {
    const kept = this.store.of(imageId);
    const d = this.drawing;
    if (!d || d.imageId !== imageId) return kept;
    return [...kept, { id: DRAWING_ID, kind: d.kind, points: pointsOf(d.kind, d.strokes) }];
  }

  /**
   * Delete: the measurement under the pointer, else the one drawn last on the
   * image (a measurement half drawn goes first). False when there was none.
   */
  removeOne(imageId: string): boolean {
    if (this.drawing) {
      this.abandonDrawing();
      this.changed();
      return true;
    }
    const kept = this.store.of(imageId);
    if (kept.length === 0) return false;
    const pointed = this.pointedAt(imageId);
    const removed = this.store.remove(imageId, pointed ?? kept[kept.length - 1].id);
    this.changed();
    return removed;
  }

  /** Shift+Delete: every measurement of the image. */
  removeAll(imageId: string): boolean {
    this.abandonDrawing();
    const removed = this.store.removeAll(imageId) > 0;
    this.changed();
    return removed;
  }

  /** Forgets everything: the study is closed. */
  clear(): void {
    this.abandonDrawing();
    this.store.clear();
    if (this.mode) this.host.holdPrimaryButton(false);
    this.mode = undefined;
    this.probing = false;
  }

  /** The pointer moved over the element (no button needed): the probe follows it. */
  pointerMoved(evt: { pageX: number; pageY: number }): void {
    this.pointer = { pageX: evt.pageX, pageY: evt.pageY };
    if (this.probing) this.changed();
  }

  pointerLeft(): void {
    this.pointer = undefined;
    if (this.probing) this.changed();
  }

  /** In a drawing mode a primary-button press on the image starts a stroke, followed over the whole page. */
  pointerDown(evt: PointerEvent): void {
    if (!this.mode || evt.pointerType === "touch" || evt.buttons !== PRIMARY) return;
    const image = this.host.shownImage();
    if (!image) return;
    if (this.drawing && (this.drawing.imageId !== image.imageId || this.drawing.kind !== this.mode)) this.abandonDrawing();
    const at = (e: MouseEvent): Point => this.host.pageToPixel(e.pageX, e.pageY);
    const start = at(evt);
    const drawing: Drawing = this.drawing ?? { imageId: image.imageId, kind: this.mode, strokes: [], detach: () => undefined };
    drawing.strokes.push([start, start]);
    const doc = this.host.element.ownerDocument;
    const onMove = (e: PointerEvent) => {
      if (e.pointerId !== evt.pointerId) return;
      if (e.buttons !== PRIMARY) return finish();
      drawing.strokes[drawing.strokes.length - 1] = [start, at(e)];
      this.changed();
    };
    const onUp = (e: PointerEvent) => {
      if (e.pointerId === evt.pointerId) finish();
    };
    const detach = () => {
      doc.removeEventListener("pointermove", onMove);
      doc.removeEventListener("pointerup", onUp);
      doc.removeEventListener("pointercancel", onUp);
      drawing.detach = () => undefined;
    };
    const finish = () => {
      detach();
      this.strokeEnded(drawing);
      this.changed();
    };
    drawing.detach = detach;
    this.drawing = drawing;
    doc.addEventListener("pointermove", onMove);
    doc.addEventListener("pointerup", onUp);
    doc.addEventListener("pointercancel", onUp);
    evt.preventDefault();
  }

  /** The measurements of the image as drawn on the canvas now, with their labels. */
  drawings(image: Image, t: Translate): MeasureDrawing[] {
    const facts = imageFacts(this.host.metaData, image);
    return this.measurementsOf(image.imageId).map((m) => {
      const paths = outlineOf(m).map((path) => path.map((p) => this.host.pixelToCanvas(p.x, p.y)));
      const corners = paths.flat();
      const last = corners[corners.length - 1] ?? { x: 0, y: 0 };
      // Lines are labelled at their end; closed shapes beside their right edge.
      const labelAt =
        m.kind === "ellipse" || m.kind === "rectangle"
          ? { x: Math.max(...corners.map((p) => p.x)), y: Math.min(...corners.map((p) => p.y)) }
          : last;
      return { id: m.id, kind: m.kind, paths, label: measurementLabel(m, image, facts, t), labelAt: { x: labelAt.x + 6, y: labelAt.y - 6 } };
    });
  }

  /** The probe's reading beside the pointer, while it is on and the pointer is over the image. */
  probeDrawing(image: Image, t: Translate): ProbeDrawing | undefined {
    if (!this.probing || !this.pointer) return undefined;
    const at = this.host.pageToPixel(this.pointer.pageX, this.pointer.pageY);
    const label = probeLabel(image, imageFacts(this.host.metaData, image), at, t);
    if (label.length === 0) return undefined;
    const canvas = this.host.pixelToCanvas(at.x, at.y);
    return { at: { x: canvas.x + 12, y: canvas.y + 16 }, label };
  }

  private strokeEnded(drawing: Drawing): void {
    if (this.drawing !== drawing) return;
    if (!strokeCounts(drawing.kind, drawing.strokes)) {
      // A click or a stroke too short: the first stroke draws nothing; a later one is undone.
      drawing.strokes.pop();
      if (drawing.strokes.length === 0) this.drawing = undefined;
      return;
    }
    if (drawing.strokes.length < STROKES[drawing.kind]) return;
    this.drawing = undefined;
    this.store.add(drawing.imageId, { id: this.nextId++, kind: drawing.kind, points: pointsOf(drawing.kind, drawing.strokes) });
  }

  private abandonDrawing(): void {
    this.drawing?.detach();
    this.drawing = undefined;
  }

  /** The measurement whose line passes nearest the pointer, within reach. */
  private pointedAt(imageId: string): number | undefined {
    if (!this.pointer) return undefined;
    const onImage = this.host.pageToPixel(this.pointer.pageX, this.pointer.pageY);
    const p = this.host.pixelToCanvas(onImage.x, onImage.y);
    let best: { id: number; distance: number } | undefined;
    for (const m of this.store.of(imageId)) {
      for (const path of outlineOf(m)) {
        const canvas = path.map((q) => this.host.pixelToCanvas(q.x, q.y));
        for (let i = 0; i < canvas.length; i++) {
          const distance = distanceToSegment(p, canvas[i], canvas[Math.min(i + 1, canvas.length - 1)]);
          if (distance <= POINTING_DISTANCE && (!best || distance < best.distance)) best = { id: m.id, distance };
        }
      }
    }
    return best?.id;
  }
}

export function distanceToSegment(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const lengthSquared = dx * dx + dy * dy;
  const t = lengthSquared === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
