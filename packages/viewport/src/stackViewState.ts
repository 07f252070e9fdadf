// What the stack viewport shows, as its controller publishes it.
import type { MeasureKind, MeasureTool, Measurement } from "@zel/tools";
import type { RulerLine } from "./ruler";
import type { ToolEntry } from "./stackSupport";
import type { ViewExportHandler } from "./viewExport";

export interface ViewportEventListener {
  /** "element": the viewport element; "global": the engine's global event bus. */
  target: "element" | "global";
  eventName: string;
  handler: (evt: CustomEvent) => void;
}

export interface ViewState {
  scale: number;
  windowWidth: number;
  windowCenter: number;
  rotationDegrees: number;
  isFlippedVertically: boolean;
  isFlippedHorizontally: boolean;
  invert: boolean;
}

export interface StackViewState {
  imageIdIndex: number;
  displayedImageId?: string;
  imageProgress: number;
  isLoading: boolean;
  error?: { message: string };
  view?: ViewState;
  elementHeight?: number;
  /** Set once the loop was started or its rate changed in this stack. */
  cine?: { playing: boolean; rate: number };
  /** A measuring tool is on: a primary-button drag draws with it. */
  measuring: boolean;
  measureMode?: MeasureKind;
  /** The value probe follows the pointer. */
  probing: boolean;
  /** The measurements of the displayed image, the one being drawn last. */
  measurements: Measurement[];
  /** Its ruler lines. */
  rulerLines: RulerLine[];
  /** Where the pointer is over the element, while the probe is on. */
  probePointer?: { pageX: number; pageY: number };
  guideOpen: boolean;
  /** The tag browser: every attribute of the shown image's file. */
  tagsOpen: boolean;
}

/** The state a controller starts from (and the component shows before it exists). */
export const INITIAL_STACK_VIEW_STATE: StackViewState = {
  imageIdIndex: 0,
  imageProgress: 0,
  isLoading: true,
  measuring: false,
  probing: false,
  measurements: [],
  rulerLines: [],
  guideOpen: false,
  tagsOpen: false,
};

/** What the controller reads at the moment it needs it (the component's latest props). */
export interface StackControllerSettings {
  toolEntries: Array<ToolEntry | string>;
  eventListeners: ViewportEventListener[];
  loadIndicatorDelay: number;
  /** Takes the view saved or copied with Ctrl+S and Ctrl+C; without it those keys stay the web view's. */
  onExport?: ViewExportHandler;
}

/** The view as the rendering core drew it last. */
export function viewStateOf(viewport: {
  scale: number;
  voi: { windowWidth: number; windowCenter: number };
  rotation: number;
  vflip: boolean;
  hflip: boolean;
  invert: boolean;
}): ViewState {
  return {
    scale: viewport.scale,
    windowWidth: viewport.voi.windowWidth,
    windowCenter: viewport.voi.windowCenter,
    rotationDegrees: viewport.rotation,
    isFlippedVertically: viewport.vflip,
    isFlippedHorizontally: viewport.hflip,
    invert: viewport.invert,
  };
}

/** What the measuring tools show on the image shown: its measurements (the ruler's lines among them), the tool on, the probe. */
export function measureState(tool: MeasureTool, imageId: string | undefined): Partial<StackViewState> {
  const measurements = imageId ? tool.measurementsOf(imageId) : [];
  const rulerLines = measurements
    .filter((m) => m.kind === "length" && m.points.length === 2)
    .map(({ points: [start, end] }) => ({ start, end }));
  const [measureMode, probing] = [tool.getMode(), tool.isProbing()];
  return {
    measurements,
    rulerLines,
    measuring: !!measureMode,
    measureMode,
    probing,
    probePointer: probing ? tool.pointerPosition() : undefined,
  };
}
