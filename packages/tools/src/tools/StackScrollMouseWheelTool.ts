import { scroll } from "../stack";
import { BaseTool, type WheelEventData } from "./BaseTool";

/** One image per wheel event: down towards the end, up towards the start. */
export class StackScrollMouseWheelTool extends BaseTool {
  constructor() {
    super("StackScrollMouseWheel", ["MouseWheel"]);
  }

  mouseWheelCallback(evt: WheelEventData): void {
    if (Math.abs(evt.deltaY) < 1) return;
    scroll(evt.element, evt.deltaY > 0 ? 1 : -1);
  }
}
