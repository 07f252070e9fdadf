import { getCore } from "../external";
import { pinchScale, translationKeepingPoint } from "../math";
import { BaseTool, type PinchEventData } from "./BaseTool";

/** Zooms with a two-finger pinch; the image point under the pinch start stays in place. */
export class ZoomTouchPinchTool extends BaseTool {
  constructor() {
    super("ZoomTouchPinch", ["TouchPinch"]);
  }

  touchPinchCallback(evt: PinchEventData): void {
    if (!Number.isFinite(evt.scaleChange) || evt.scaleChange === 0) return;
    const core = getCore();
    const { element, viewport } = evt;
    viewport.scale = pinchScale(viewport.scale, evt.scaleChange);
    core.setViewport(element, viewport);
    const landed = core.pageToPixel(element, evt.startPoints.page.x, evt.startPoints.page.y);
    viewport.translation = translationKeepingPoint(viewport.translation, evt.startPoints.image, landed);
    core.setViewport(element, viewport);
  }
}
