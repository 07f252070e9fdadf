// Collaborators handed to the tool library at start-up. The library reaches
// the rendering core only through here, so it can run against any core that
// offers these operations.

import type { ToolStyle } from "@zel/imaging";

export type { ToolStyle };

export interface ToolViewport {
  scale: number;
  translation: { x: number; y: number };
  voi: { windowWidth: number; windowCenter: number };
  voiLUT?: unknown;
}

/** The view fields the tools change; `voiLUT: undefined` drops a VOI lookup table. */
export interface ToolViewportChange {
  scale?: number;
  translation?: { x: number; y: number };
  voi?: { windowWidth: number; windowCenter: number };
  voiLUT?: undefined;
}

export interface ToolImage {
  imageId: string;
  rows: number;
  columns: number;
  width: number;
  height: number;
  minPixelValue: number;
  maxPixelValue: number;
  slope: number;
  intercept: number;
  rowPixelSpacing?: number;
  columnPixelSpacing?: number;
  /** Memory the decoded image holds. */
  sizeInBytes?: number;
}

export interface CoreApi {
  getEnabledElement(element: HTMLElement): { element: HTMLElement; image?: ToolImage; viewport?: ToolViewport };
  getEnabledElements(): Array<{ element: HTMLElement }>;
  getViewport(element: HTMLElement): ToolViewport | undefined;
  setViewport(element: HTMLElement, viewport: ToolViewportChange): void;
  displayImage(element: HTMLElement, image: ToolImage): void;
  loadAndCacheImage(imageId: string): Promise<ToolImage>;
  resize(element: HTMLElement, forceFit?: boolean): void;
  pageToPixel(element: HTMLElement, pageX: number, pageY: number): { x: number; y: number };
  events: EventTarget;
  EVENTS: Record<string, string>;
  config?: { toolStyle?: ToolStyle; [key: string]: unknown };
}

export const external: { cornerstone?: CoreApi } = {};

export function getCore(): CoreApi {
  if (!external.cornerstone) {
    throw new Error("The tool library has no rendering core: set external.cornerstone first.");
  }
  return external.cornerstone;
}
