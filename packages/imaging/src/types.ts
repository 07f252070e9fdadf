/** A lookup table read from a Modality or VOI LUT Sequence item (PS3.3 C.11.1, C.11.2). */
export interface LUT {
  /** Stored value (or modality value for a VOI LUT) mapped to the first entry. */
  firstValueMapped: number;
  numBitsPerEntry: number;
  lut: ArrayLike<number>;
  explanation?: string;
}

export interface Image {
  imageId: string;
  rows: number;
  columns: number;
  height: number;
  width: number;
  rowPixelSpacing?: number;
  columnPixelSpacing?: number;
  slope: number;
  intercept: number;
  windowCenter: number;
  windowWidth: number;
  /**
   * A frame of an enhanced multi-frame file whose frames carry windows of
   * their own (per-frame Frame VOI LUT): its neighbours may open with another.
   */
  windowsPerFrame?: boolean;
  color: boolean;
  invert: boolean;
  minPixelValue: number;
  maxPixelValue: number;
  modalityLUT?: LUT;
  voiLUT?: LUT;
  sizeInBytes: number;
  photometricInterpretation: string;
  /** Stored values after sign extension; RGBA for colour images. */
  getPixelData(): ArrayLike<number> & { length: number };
  /**
   * Images of one group (the frames of one video) held to a bound of their
   * own within the image cache's: a video's frames then come and go within a
   * few seconds of it rather than fill the whole cache.
   */
  cacheGroup?: { key: string; maxBytes: number };
}

export interface Point {
  x: number;
  y: number;
}

export interface DisplayedArea {
  /** Top left hand corner, 1-based image pixel. */
  tlhc: Point;
  /** Bottom right hand corner, 1-based image pixel, inclusive. */
  brhc: Point;
  rowPixelSpacing: number;
  columnPixelSpacing: number;
  presentationSizeMode: "NONE";
}

export interface Viewport {
  scale: number;
  translation: Point;
  voi: { windowWidth: number; windowCenter: number };
  invert: boolean;
  pixelReplication: boolean;
  rotation: number;
  hflip: boolean;
  vflip: boolean;
  modalityLUT?: LUT;
  voiLUT?: LUT;
  displayedArea: DisplayedArea;
}

export type PartialViewport = Partial<Omit<Viewport, "voi" | "translation" | "displayedArea">> & {
  voi?: Partial<Viewport["voi"]>;
  translation?: Partial<Point>;
  displayedArea?: Partial<DisplayedArea>;
};

export interface EnabledElement {
  element: HTMLElement;
  canvas: HTMLCanvasElement;
  image?: Image;
  viewport?: Viewport;
  /** True when the last drawn view was at the fit scale with no pan. */
  fitted: boolean;
}

export type ImageLoader = (imageId: string) => Promise<Image>;
