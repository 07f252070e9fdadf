import type { CoreApi, ToolContext } from "../external";
import { panDelta } from "../math";
import { BaseTool, type DragEventData } from "./BaseTool";

export function panBy(core: CoreApi, evt: DragEventData): void {
  const { element, image, viewport } = evt;
  const delta = panDelta(viewport.scale, evt.deltaPoints.page.x, evt.deltaPoints.page.y, image.rowPixelSpacing, image.columnPixelSpacing);
  if (delta.x === 0 && delta.y === 0) return;
  viewport.translation = { x: viewport.translation.x + delta.x, y: viewport.translation.y + delta.y };
  core.setViewport(element, { translation: viewport.translation });
}

/** Moves the image with the pointer. */
export class PanTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "Pan", ["Mouse", "Touch"]);
  }

  mouseDragCallback(evt: DragEventData): void {
    panBy(this.context.core, evt);
  }

  touchDragCallback(evt: DragEventData): void {
    panBy(this.context.core, evt);
  }
}
