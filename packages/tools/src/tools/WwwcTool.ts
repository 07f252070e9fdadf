import type { ToolContext } from "../external";
import { wwwcStep } from "../math";
import { BaseTool, type DragEventData } from "./BaseTool";

/** Window/level by dragging: right widens the window, down raises the centre. */
export class WwwcTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "Wwwc", ["Mouse", "Touch"]);
  }

  mouseDragCallback(evt: DragEventData): void {
    const { element, image, viewport } = evt;
    const voi = wwwcStep(viewport.voi, image, evt.deltaPoints.page.x, evt.deltaPoints.page.y);
    viewport.voi = { ...viewport.voi, ...voi };
    viewport.voiLUT = undefined;
    // A VOI lookup table would override the window being dragged.
    this.context.core.setViewport(element, { voi: viewport.voi, voiLUT: undefined });
  }

  touchDragCallback(evt: DragEventData): void {
    this.mouseDragCallback(evt);
  }
}
