// The rendering core the tool library is created around (createToolLibrary),
// as far as the library uses it: any core that offers these operations will do.

import type { StackData } from "./state";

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
  /** Whether an image is loaded and kept, when the core can tell (else a load answers from its cache). */
  imageCache?: {
    isLoaded(imageId: string): boolean;
    /** The image's load, marking it the most recently used. */
    get?(imageId: string): unknown;
  };
  resize(element: HTMLElement, forceFit?: boolean): void;
  pageToPixel(element: HTMLElement, pageX: number, pageY: number): { x: number; y: number };
  events: EventTarget;
  EVENTS: Record<string, string>;
}

/** What a tool may use: the core it changes the view through, and the element's stack. */
export interface ToolContext {
  core: CoreApi;
  getStack(element: HTMLElement): StackData | undefined;
  scroll(element: HTMLElement, offset: number): void;
}
