import { multiTouchScrollStep, pixelsPerImage } from "../math";
import type { ToolContext } from "../external";
import { BaseTool, type DragEventData } from "./BaseTool";

/** Scrolls the stack while exactly three fingers drag vertically. */
export class StackScrollMultiTouchTool extends BaseTool {
  private accumulated = 0;

  constructor(context: ToolContext) {
    super(context, "StackScrollMultiTouch", ["MultiTouch"], 3);
  }

  resetGesture(): void {
    this.accumulated = 0;
  }

  multiTouchDragCallback(evt: DragEventData): void {
    const stack = this.context.getStack(evt.element);
    if (!stack || stack.imageIds.length === 0) return;
    const perImage = pixelsPerImage(evt.element.clientHeight, stack.imageIds.length);
    const step = multiTouchScrollStep(this.accumulated, evt.deltaPoints.page.y, perImage);
    this.accumulated = step.accumulated;
    if (step.offset !== 0) this.context.scroll(evt.element, step.offset);
  }
}
