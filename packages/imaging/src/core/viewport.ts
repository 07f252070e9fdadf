import { fitScale } from "../render/transform";
import type { Image, PartialViewport, Viewport } from "../types";

/** The view an image gets when first shown or reset: fitted, unpanned, its own window and LUTs. */
export function defaultViewport(canvasWidth: number, canvasHeight: number, image: Image): Viewport {
  return {
    scale: fitScale(canvasWidth, canvasHeight, image),
    translation: { x: 0, y: 0 },
    voi: { windowWidth: image.windowWidth, windowCenter: image.windowCenter },
    invert: image.invert,
    pixelReplication: false,
    rotation: 0,
    hflip: false,
    vflip: false,
    modalityLUT: image.modalityLUT,
    voiLUT: image.voiLUT,
    displayedArea: {
      tlhc: { x: 1, y: 1 },
      brhc: { x: image.columns, y: image.rows },
      rowPixelSpacing: image.rowPixelSpacing ?? 1,
      columnPixelSpacing: image.columnPixelSpacing ?? 1,
      presentationSizeMode: "NONE",
    },
  };
}

/**
 * Merges the given fields into the live viewport object (kept, so references
 * handed out with the image-rendered event stay valid). Nested objects are
 * merged field by field.
 */
export function mergeViewport(target: Viewport, partial: PartialViewport): Viewport {
  for (const [key, value] of Object.entries(partial)) {
    if (value === undefined && !(key === "modalityLUT" || key === "voiLUT")) continue;
    if (key === "voi" || key === "translation") {
      Object.assign(target[key], value);
    } else if (key === "displayedArea") {
      const area = value as PartialViewport["displayedArea"] & object;
      const own = target.displayedArea;
      if (area.tlhc) own.tlhc = { ...own.tlhc, ...area.tlhc };
      if (area.brhc) own.brhc = { ...own.brhc, ...area.brhc };
      for (const k of ["rowPixelSpacing", "columnPixelSpacing", "presentationSizeMode"] as const) {
        if (area[k] !== undefined) (own as any)[k] = area[k];
      }
    } else {
      (target as any)[key] = value;
    }
  }
  if (!(target.scale > 0.0001)) target.scale = 0.0001;
  return target;
}

export function copyViewport(v: Viewport): Viewport {
  return {
    ...v,
    translation: { ...v.translation },
    voi: { ...v.voi },
    displayedArea: { ...v.displayedArea, tlhc: { ...v.displayedArea.tlhc }, brhc: { ...v.displayedArea.brhc } },
  };
}

/** Whether the view shows the image at its fit scale for this canvas, unpanned. */
export function isFitted(viewport: Viewport, image: Image, canvasWidth: number, canvasHeight: number): boolean {
  const fit = fitScale(canvasWidth, canvasHeight, image);
  return Math.abs(viewport.scale - fit) <= 1e-9 * Math.max(1, fit) && viewport.translation.x === 0 && viewport.translation.y === 0;
}
