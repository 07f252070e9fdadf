import type { CoreApi, ToolViewport } from "../external";
import { translationKeepingPoint, type Point } from "../math";

/**
 * Sets the scale and moves the image so that `imagePoint` stays under the
 * page point `page`, with a single redraw: the new scale is tried on the
 * element's live view to find where the point lands, then the whole change is
 * applied at once.
 */
export function zoomAbout(core: CoreApi, element: HTMLElement, viewport: ToolViewport, scale: number, page: Point, imagePoint: Point): void {
  const live = core.getEnabledElement(element).viewport;
  if (!live) return;
  const previousScale = live.scale;
  live.scale = scale;
  let landed: Point;
  try {
    landed = core.pageToPixel(element, page.x, page.y);
  } finally {
    live.scale = previousScale;
  }
  viewport.scale = scale;
  viewport.translation = translationKeepingPoint(live.translation, imagePoint, landed);
  core.setViewport(element, { scale: viewport.scale, translation: viewport.translation });
}
