import type { ToolImage } from "./external";
import type { ReadAhead } from "./readAhead";
import type { BaseTool } from "./tools/BaseTool";

// Everything one tool library keeps for its elements. An element's entry is
// dropped when the element is disabled.

export interface StackData {
  imageIds: string[];
  currentImageIdIndex: number;
}

export type LoadHandler = (element: HTMLElement, image?: unknown) => void;
/** Told when the image the stack points at could not be loaded. */
export type ErrorLoadHandler = (element: HTMLElement, imageId: string, error: unknown) => void;

export interface ElementState {
  tools: BaseTool[];
  toolState: Map<string, { data: unknown[] }>;
  startLoadHandler?: LoadHandler;
  endLoadHandler?: LoadHandler;
  errorLoadHandler?: ErrorLoadHandler;
  detachInput?: () => void;
  /** A set of pressed mouse buttons the page handles itself on this element: no tool takes it. */
  heldMouseButtons?: number;
  /** The loads ahead for the stack shown; cancelled and dropped with the stack. */
  readAhead?: ReadAhead<string, ToolImage>;
}

export interface LoadHandlerManager {
  setStartLoadHandler(handler: LoadHandler | undefined, element: HTMLElement): void;
  setEndLoadHandler(handler: LoadHandler | undefined, element: HTMLElement): void;
  setErrorLoadHandler(handler: ErrorLoadHandler | undefined, element: HTMLElement): void;
  getErrorLoadHandler(element: HTMLElement): ErrorLoadHandler | undefined;
  getStartLoadHandler(element: HTMLElement): LoadHandler | undefined;
  getEndLoadHandler(element: HTMLElement): LoadHandler | undefined;
  removeHandlers(element: HTMLElement): void;
}

export class ElementRegistry {
  private readonly elements = new Map<HTMLElement, ElementState>();

  get(element: HTMLElement): ElementState {
    let state = this.elements.get(element);
    if (!state) {
      state = { tools: [], toolState: new Map() };
      this.elements.set(element, state);
    }
    return state;
  }

  peek(element: HTMLElement): ElementState | undefined {
    return this.elements.get(element);
  }

  /** Drops the tools, tool state, load handlers and input listeners of an element. */
  remove(element: HTMLElement): void {
    const state = this.elements.get(element);
    if (!state) return;
    state.detachInput?.();
    state.readAhead?.cancel();
    this.elements.delete(element);
  }

  addToolState(element: HTMLElement, toolName: string, data: unknown): void {
    const state = this.get(element);
    let entry = state.toolState.get(toolName);
    if (!entry) {
      entry = { data: [] };
      state.toolState.set(toolName, entry);
    }
    entry.data.push(data);
  }

  getToolState(element: HTMLElement, toolName: string): { data: unknown[] } | undefined {
    return this.elements.get(element)?.toolState.get(toolName);
  }

  clearToolState(element: HTMLElement, toolName: string): void {
    const state = this.elements.get(element);
    if (!state) return;
    state.toolState.delete(toolName);
    if (toolName === "stack") {
      // Another stack follows, or none: what was loading ahead for this one is not wanted.
      state.readAhead?.cancel();
      state.readAhead = undefined;
    }
  }

  getStack(element: HTMLElement): StackData | undefined {
    return this.getToolState(element, "stack")?.data[0] as StackData | undefined;
  }

  readonly loadHandlerManager: LoadHandlerManager = {
    setStartLoadHandler: (handler, element) => void (this.get(element).startLoadHandler = handler),
    setEndLoadHandler: (handler, element) => void (this.get(element).endLoadHandler = handler),
    setErrorLoadHandler: (handler, element) => void (this.get(element).errorLoadHandler = handler),
    getErrorLoadHandler: (element) => this.elements.get(element)?.errorLoadHandler,
    getStartLoadHandler: (element) => this.elements.get(element)?.startLoadHandler,
    getEndLoadHandler: (element) => this.elements.get(element)?.endLoadHandler,
    removeHandlers: (element) => {
      const state = this.elements.get(element);
      if (!state) return;
      state.startLoadHandler = undefined;
      state.endLoadHandler = undefined;
      state.errorLoadHandler = undefined;
    },
  };
}
