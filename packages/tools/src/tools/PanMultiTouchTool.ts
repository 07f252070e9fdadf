import type { ToolContext } from "../external";
import { BaseTool, type DragEventData } from "./BaseTool";
import { panBy } from "./PanTool";

/** Pans while exactly two fingers drag. */
export class PanMultiTouchTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "PanMultiTouch", ["MultiTouch"], 2);
  }

  multiTouchDragCallback(evt: DragEventData): void {
    panBy(this.context.core, evt);
  }
}
