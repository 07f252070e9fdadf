import { getCore } from "../external";
import { translationKeepingPoint, zoomDragScale } from "../math";
import { BaseTool, type DragEventData } from "./BaseTool";

/** Zoom by dragging vertically; the image point under the drag start stays put. */
export class ZoomTool extends BaseTool {
  constructor() {
    super("Zoom", ["Mouse", "Touch"]);
  }

  mouseDragCallback(evt: DragEventData): void {
    const dy = evt.deltaPoints.page.y;
    if (dy === 0) return;
    const core = getCore();
    const { element, viewport } = evt;
    viewport.scale = zoomDragScale(viewport.scale, dy);
    core.setViewport(element, viewport);
    const landed = core.pageToPixel(element, evt.startPoints.page.x, evt.startPoints.page.y);
    viewport.translation = translationKeepingPoint(viewport.translation, evt.startPoints.image, landed);
    core.setViewport(element, viewport);
  }

  touchDragCallback(evt: DragEventData): void {
    this.mouseDragCallback(evt);
  }
}
