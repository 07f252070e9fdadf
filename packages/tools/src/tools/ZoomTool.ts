import { zoomDragScale } from "../math";
import type { ToolContext } from "../external";
import { BaseTool, type DragEventData } from "./BaseTool";
import { zoomAbout } from "./zoomAbout";

/** Zoom by dragging vertically; the image point under the drag start stays put. */
export class ZoomTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "Zoom", ["Mouse", "Touch"]);
  }

  mouseDragCallback(evt: DragEventData): void {
    const dy = evt.deltaPoints.page.y;
    if (dy === 0) return;
    const scale = zoomDragScale(evt.viewport.scale, dy);
    zoomAbout(this.context.core, evt.element, evt.viewport, scale, evt.startPoints.page, evt.startPoints.image);
  }

  touchDragCallback(evt: DragEventData): void {
    this.mouseDragCallback(evt);
  }
}
