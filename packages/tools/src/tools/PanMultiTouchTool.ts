import { BaseTool, type DragEventData } from "./BaseTool";
import { panBy } from "./PanTool";

/** Pans while exactly two fingers drag. */
export class PanMultiTouchTool extends BaseTool {
  constructor() {
    super("PanMultiTouch", ["MultiTouch"], 2);
  }

  multiTouchDragCallback(evt: DragEventData): void {
    panBy(evt);
  }
}
