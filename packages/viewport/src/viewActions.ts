// The keys that change the view of the shown image: window presets, the
// image's own window, invert, rotations and flips.
import type { Image, Viewport } from "@zel/imaging";
import type { ImagingKit } from "./imagingKit";
import { screenFlip } from "./orientation";
import { refitForRotation } from "./viewFit";
import type { ViewAction } from "./viewKeys";
import { presetForKey, presetsApply } from "./windowPresets";

type ViewChange = Extract<ViewAction, { kind: "preset" | "ownWindow" | "invert" | "rotate" | "flip" }>;

/** Applies the view change; false when it does not apply to the image (a CT preset on another image). */
export function applyViewAction(core: ImagingKit["core"], element: HTMLElement, action: ViewChange, image: Image, viewport: Viewport): boolean {
  switch (action.kind) {
    case "preset": {
      const preset = presetForKey(action.key);
      const modality = core.metaData.get("generalSeriesModule", image.imageId)?.modality as string | undefined;
      if (!preset || !presetsApply(modality, image.color)) return false;
      core.setViewport(element, { voi: { windowWidth: preset.windowWidth, windowCenter: preset.windowCenter }, voiLUT: undefined });
      return true;
    }
    case "ownWindow":
      core.setViewport(element, { voi: { windowWidth: image.windowWidth, windowCenter: image.windowCenter }, voiLUT: image.voiLUT });
      return true;
    case "invert":
      core.setViewport(element, { invert: !viewport.invert });
      return true;
    case "rotate": {
      const rotation = (((viewport.rotation + action.degrees) % 360) + 360) % 360;
      const canvas = core.getEnabledElement(element).canvas;
      core.setViewport(element, { rotation, ...refitForRotation(viewport, image, rotation, canvas) });
      return true;
    }
    case "flip":
      core.setViewport(element, screenFlip(viewport, action.axis));
      return true;
  }
}
