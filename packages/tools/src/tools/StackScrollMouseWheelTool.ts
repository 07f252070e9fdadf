import type { ToolContext } from "../external";
import { BaseTool, type WheelEventData } from "./BaseTool";

/** One image per wheel event: down towards the end, up towards the start. */
export class StackScrollMouseWheelTool extends BaseTool {
  constructor(context: ToolContext) {
    super(context, "StackScrollMouseWheel", ["MouseWheel"]);
  }

  mouseWheelCallback(evt: WheelEventData): void {
    if (Math.abs(evt.deltaY) < 1) return;
    this.context.scroll(evt.element, evt.deltaY > 0 ? 1 : -1);
  }
}
