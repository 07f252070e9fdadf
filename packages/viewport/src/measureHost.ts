// The measuring tools' view of a viewport element: its image, metadata and
// coordinates through the rendering core, and the primary button held from
// the other tools while a drawing tool is on.
import type { Image } from "@zel/imaging";
import type { MeasureHost } from "@zel/tools";
import type { ImagingKit } from "./imagingKit";

/** The primary mouse button alone. */
const PRIMARY = 1;

export function measureHostFor({ core, tools }: ImagingKit, element: HTMLElement, shownImage: () => Image | undefined): MeasureHost {
  return {
    element,
    shownImage,
    metaData: (module, imageId) => core.metaData.get(module, imageId),
    pageToPixel: (x, y) => core.pageToPixel(element, x, y),
    pixelToCanvas: (x, y) => core.pixelToCanvas(element, x, y),
    holdPrimaryButton: (held) => tools.holdMouseButtons(element, held ? PRIMARY : undefined),
  };
}
