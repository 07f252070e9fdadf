import type { GlobalConfiguration } from "./config";
import type { CoreApi, ToolImage, ToolViewport } from "./external";
import type { Point } from "./math";
import type { ElementRegistry } from "./state";
import type { BaseTool, DragEventData } from "./tools/BaseTool";

// Input of an element, from pointer and wheel events: mouse drags go to the
// active tool whose button sets contain exactly the pressed buttons; touch
// drags to the holder of the one-finger drag or to the tool of the finger
// count; the wheel and the pinch to their holders. A mouse drag starts on the
// element and is followed over the whole page until the buttons are released.

interface Shown {
  image: ToolImage;
  viewport: ToolViewport;
}

/** What input dispatch reads: the core, the library's configuration and its elements. */
export interface InputContext {
  core: CoreApi;
  config: GlobalConfiguration;
  registry: ElementRegistry;
}

function shownImage(core: CoreApi, element: HTMLElement): Shown | undefined {
  try {
    const enabled = core.getEnabledElement(element);
    if (!enabled.image) return undefined;
    const viewport = core.getViewport(element);
    if (!viewport) return undefined;
    return { image: enabled.image, viewport };
  } catch {
    return undefined;
  }
}

function activeTools(registry: ElementRegistry, element: HTMLElement): BaseTool[] {
  return (registry.peek(element)?.tools ?? []).filter((t) => t.mode === "active");
}

function pagePoint(evt: MouseEvent): Point {
  return { x: evt.pageX, y: evt.pageY };
}

function centroid(points: Iterable<Point>): Point {
  let x = 0;
  let y = 0;
  let n = 0;
  for (const p of points) {
    x += p.x;
    y += p.y;
    n += 1;
  }
  return n === 0 ? { x: 0, y: 0 } : { x: x / n, y: y / n };
}

function distance(points: Point[]): number {
  if (points.length < 2) return 0;
  return Math.hypot(points[0].x - points[1].x, points[0].y - points[1].y);
}

function imagePoint(core: CoreApi, element: HTMLElement, page: Point): Point {
  try {
    return core.pageToPixel(element, page.x, page.y);
  } catch {
    return { x: 0, y: 0 };
  }
}

export function attachInput({ core, config, registry }: InputContext, element: HTMLElement): void {
  const state = registry.get(element);
  if (state.detachInput) return;

  const doc = element.ownerDocument;
  element.style.touchAction = "none";

  // Mouse drag.
  let mouseDrag: { pointerId: number; start: Point; startImage: Point; last: Point } | undefined;

  const onMouseMove = (evt: PointerEvent) => {
    if (!mouseDrag || evt.pointerId !== mouseDrag.pointerId) return;
    if (evt.buttons === 0) {
      endMouseDrag();
      return;
    }
    const page = pagePoint(evt);
    const delta = { x: page.x - mouseDrag.last.x, y: page.y - mouseDrag.last.y };
    mouseDrag.last = page;
    if (!config.mouseEnabled || registry.peek(element)?.heldMouseButtons === evt.buttons) return;
    const tool = activeTools(registry, element).find((t) => t.supports("Mouse") && t.mouseButtonMask.includes(evt.buttons));
    if (!tool?.mouseDragCallback) return;
    const shown = shownImage(core, element);
    if (!shown) return;
    evt.preventDefault();
    tool.mouseDragCallback({
      element,
      ...shown,
      buttons: evt.buttons,
      deltaPoints: { page: delta },
      startPoints: { page: mouseDrag.start, image: mouseDrag.startImage },
      currentPoints: { page },
    });
  };
  const onMouseUp = (evt: PointerEvent) => {
    if (!mouseDrag || evt.pointerId !== mouseDrag.pointerId) return;
    if (evt.type === "pointercancel" || evt.buttons === 0) endMouseDrag();
  };
  function endMouseDrag() {
    mouseDrag = undefined;
    doc.removeEventListener("pointermove", onMouseMove);
    doc.removeEventListener("pointerup", onMouseUp);
    doc.removeEventListener("pointercancel", onMouseUp);
  }

  // Touch.
  const fingers = new Map<number, Point>();
  let gesture: { last: Point; lastDistance: number; start: Point; startImage: Point } | undefined;

  const restartGesture = () => {
    for (const tool of registry.peek(element)?.tools ?? []) tool.resetGesture();
    if (fingers.size === 0) {
      gesture = undefined;
      return;
    }
    const points = [...fingers.values()];
    const center = centroid(points);
    gesture = { last: center, lastDistance: distance(points), start: center, startImage: imagePoint(core, element, center) };
  };

  const onTouchMove = (evt: PointerEvent) => {
    if (!fingers.has(evt.pointerId) || !gesture) return;
    fingers.set(evt.pointerId, pagePoint(evt));
    const points = [...fingers.values()];
    const center = centroid(points);
    const delta = { x: center.x - gesture.last.x, y: center.y - gesture.last.y };
    gesture.last = center;
    if (!config.touchEnabled) return;
    const shown = shownImage(core, element);
    if (!shown) return;
    evt.preventDefault();
    const count = points.length;
    const data: DragEventData = {
      element,
      ...shown,
      numPointers: count,
      deltaPoints: { page: delta },
      startPoints: { page: gesture.start, image: gesture.startImage },
      currentPoints: { page: center },
    };
    const tools = activeTools(registry, element);
    if (count === 1) {
      tools.find((t) => t.holdsTouchDrag)?.touchDragCallback?.(data);
      return;
    }
    if (delta.x !== 0 || delta.y !== 0) {
      tools.find((t) => t.holdsMultiTouch && t.fingers === count)?.multiTouchDragCallback?.(data);
    }
    if (count === 2) {
      const dist = distance(points);
      const scaleChange = gesture.lastDistance > 0 ? dist / gesture.lastDistance - 1 : 0;
      gesture.lastDistance = dist;
      if (scaleChange !== 0) {
        const pinchTool = tools.find((t) => t.holdsPinch);
        const again = shownImage(core, element);
        if (pinchTool?.touchPinchCallback && again) {
          // Anchor at the fingers' centre as it is now (after any two-finger
          // pan): while the fingers only pinch, that is the pinch start.
          pinchTool.touchPinchCallback({
            element,
            ...again,
            scaleChange,
            startPoints: { page: center, image: imagePoint(core, element, center) },
          });
        }
      }
    }
  };
  const onTouchUp = (evt: PointerEvent) => {
    if (!fingers.delete(evt.pointerId)) return;
    restartGesture();
    if (fingers.size === 0) {
      doc.removeEventListener("pointermove", onTouchMove);
      doc.removeEventListener("pointerup", onTouchUp);
      doc.removeEventListener("pointercancel", onTouchUp);
    }
  };

  const onPointerDown = (evt: PointerEvent) => {
    if (evt.pointerType === "touch") {
      if (!config.touchEnabled || (!shownImage(core, element) && fingers.size === 0)) return;
      if (fingers.size === 0) {
        doc.addEventListener("pointermove", onTouchMove);
        doc.addEventListener("pointerup", onTouchUp);
        doc.addEventListener("pointercancel", onTouchUp);
      }
      fingers.set(evt.pointerId, pagePoint(evt));
      restartGesture();
      return;
    }
    if (!config.mouseEnabled || mouseDrag || !shownImage(core, element)) return;
    const start = pagePoint(evt);
    mouseDrag = { pointerId: evt.pointerId, start, startImage: imagePoint(core, element, start), last: start };
    doc.addEventListener("pointermove", onMouseMove);
    doc.addEventListener("pointerup", onMouseUp);
    doc.addEventListener("pointercancel", onMouseUp);
  };

  const onWheel = (evt: WheelEvent) => {
    // The page never scrolls under the viewport.
    evt.preventDefault();
    if (!config.mouseEnabled) return;
    const shown = shownImage(core, element);
    if (!shown) return;
    const tool = activeTools(registry, element).find((t) => t.holdsWheel);
    tool?.mouseWheelCallback?.({ element, ...shown, deltaY: evt.deltaY });
  };

  element.addEventListener("pointerdown", onPointerDown);
  element.addEventListener("wheel", onWheel, { passive: false });

  state.detachInput = () => {
    element.removeEventListener("pointerdown", onPointerDown);
    element.removeEventListener("wheel", onWheel);
    endMouseDrag();
    fingers.clear();
    gesture = undefined;
    doc.removeEventListener("pointermove", onTouchMove);
    doc.removeEventListener("pointerup", onTouchUp);
    doc.removeEventListener("pointercancel", onTouchUp);
  };
}
