import type { ToolContext, ToolImage, ToolViewport } from "../external";
import type { Point } from "../math";

export type ToolMode = "active" | "passive" | "enabled" | "disabled";

/** Input kinds a tool can take: mouse drags, the one-finger touch drag, multi-finger drags, the wheel and the pinch. */
export type InteractionType = "Mouse" | "Touch" | "MultiTouch" | "MouseWheel" | "TouchPinch";

export interface DragEventData {
  element: HTMLElement;
  image: ToolImage;
  viewport: ToolViewport;
  /** Pressed mouse buttons (mouse drags only). */
  buttons?: number;
  /** Number of fingers down (touch drags only). */
  numPointers?: number;
  deltaPoints: { page: Point };
  startPoints: { page: Point; image: Point };
  currentPoints: { page: Point };
}

export interface WheelEventData {
  element: HTMLElement;
  image: ToolImage;
  viewport: ToolViewport;
  deltaY: number;
}

export interface PinchEventData {
  element: HTMLElement;
  image: ToolImage;
  viewport: ToolViewport;
  /** Relative change of the distance between the two fingers since the last step. */
  scaleChange: number;
  startPoints: { page: Point; image: Point };
}

export abstract class BaseTool {
  /** The name under which the tool is added and activated. */
  readonly name: string;
  mode: ToolMode = "disabled";
  readonly supportedInteractionTypes: InteractionType[];
  /** Finger count of a multi-finger tool. */
  readonly fingers?: number;
  /** Pressed-button sets (bit fields) this tool answers to with the mouse. */
  mouseButtonMask: number[] = [];
  holdsTouchDrag = false;
  holdsMultiTouch = false;
  holdsWheel = false;
  holdsPinch = false;

  constructor(
    /** The core and stack of the library that added the tool. */
    protected readonly context: ToolContext,
    name: string,
    supportedInteractionTypes: InteractionType[],
    fingers?: number,
  ) {
    this.name = name;
    this.supportedInteractionTypes = supportedInteractionTypes;
    this.fingers = fingers;
  }

  supports(type: InteractionType): boolean {
    return this.supportedInteractionTypes.includes(type);
  }

  /** True when the tool takes no input at all. */
  hasNoInput(): boolean {
    return this.mouseButtonMask.length === 0 && !this.holdsTouchDrag && !this.holdsMultiTouch && !this.holdsWheel && !this.holdsPinch;
  }

  /** Called whenever a touch gesture starts or its finger count changes. */
  resetGesture(): void {}

  mouseDragCallback?(evt: DragEventData): void;
  touchDragCallback?(evt: DragEventData): void;
  multiTouchDragCallback?(evt: DragEventData): void;
  mouseWheelCallback?(evt: WheelEventData): void;
  touchPinchCallback?(evt: PinchEventData): void;
}

export type ToolClass = new (context: ToolContext) => BaseTool;
