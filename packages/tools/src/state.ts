import type { BaseTool } from "./tools/BaseTool";

// Everything the tool library keeps for one element. It is dropped when the
// element is disabled.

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
}

const elements = new Map<HTMLElement, ElementState>();

export function getElementState(element: HTMLElement): ElementState {
  let state = elements.get(element);
  if (!state) {
    state = { tools: [], toolState: new Map() };
    elements.set(element, state);
  }
  return state;
}

export function peekElementState(element: HTMLElement): ElementState | undefined {
  return elements.get(element);
}

/** Drops the tools, tool state, load handlers and input listeners of an element. */
export function removeElement(element: HTMLElement): void {
  const state = elements.get(element);
  if (!state) return;
  state.detachInput?.();
  elements.delete(element);
}

export function addToolState(element: HTMLElement, toolName: string, data: unknown): void {
  const state = getElementState(element);
  let entry = state.toolState.get(toolName);
  if (!entry) {
    entry = { data: [] };
    state.toolState.set(toolName, entry);
  }
  entry.data.push(data);
}

export function getToolState(element: HTMLElement, toolName: string): { data: unknown[] } | undefined {
  return elements.get(element)?.toolState.get(toolName);
}

export function clearToolState(element: HTMLElement, toolName: string): void {
  elements.get(element)?.toolState.delete(toolName);
}

export function getStack(element: HTMLElement): StackData | undefined {
  const entry = getToolState(element, "stack");
  return entry?.data[0] as StackData | undefined;
}

export const loadHandlerManager = {
  setStartLoadHandler(handler: LoadHandler | undefined, element: HTMLElement): void {
    getElementState(element).startLoadHandler = handler;
  },
  setEndLoadHandler(handler: LoadHandler | undefined, element: HTMLElement): void {
    getElementState(element).endLoadHandler = handler;
  },
  setErrorLoadHandler(handler: ErrorLoadHandler | undefined, element: HTMLElement): void {
    getElementState(element).errorLoadHandler = handler;
  },
  getErrorLoadHandler(element: HTMLElement): ErrorLoadHandler | undefined {
    return elements.get(element)?.errorLoadHandler;
  },
  getStartLoadHandler(element: HTMLElement): LoadHandler | undefined {
    return elements.get(element)?.startLoadHandler;
  },
  getEndLoadHandler(element: HTMLElement): LoadHandler | undefined {
    return elements.get(element)?.endLoadHandler;
  },
  removeHandlers(element: HTMLElement): void {
    const state = elements.get(element);
    if (!state) return;
    state.startLoadHandler = undefined;
    state.endLoadHandler = undefined;
    state.errorLoadHandler = undefined;
  },
};
