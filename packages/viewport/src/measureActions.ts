// The measuring keys: each drawing tool's key turns it on, or off when it is
// on already; P turns the probe on or off; Delete removes one measurement of
// the image, Shift+Delete all of them.
import type { MeasureTool } from "@zel/tools";
import type { ViewAction } from "./viewKeys";

type MeasureAction = Extract<ViewAction, { kind: "ruler" | "measure" | "probe" | "delete" }>;

export function applyMeasureAction(tool: MeasureTool, action: MeasureAction, imageId: string): void {
  switch (action.kind) {
    case "ruler":
    case "measure": {
      const kind = action.kind === "ruler" ? "length" : action.tool;
      tool.setMode(tool.getMode() === kind ? undefined : kind);
      return;
    }
    case "probe":
      tool.setProbing(!tool.isProbing());
      return;
    case "delete":
      if (action.all) tool.removeAll(imageId);
      else tool.removeOne(imageId);
  }
}
