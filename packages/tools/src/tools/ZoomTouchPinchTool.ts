import { pinchScale } from "../math";
import type { ToolContext } from "../external";
import { BaseTool, type PinchEventData } from "./BaseTool";
import { zoomAbout } from "./zoomAbout";

/** Zooms with a two-finger pinch; the image point under the pinch start stays in place. */
export class ZoomTouchPinchTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "ZoomTouchPinch", ["TouchPinch"]);
  }

  touchPinchCallback(evt: PinchEventData): void {
    if (!Number.isFinite(evt.scaleChange) || evt.scaleChange === 0) return;
    const scale = pinchScale(evt.viewport.scale, evt.scaleChange);
    zoomAbout(this.context.core, evt.element, evt.viewport, scale, evt.startPoints.page, evt.startPoints.image);
  }
}
