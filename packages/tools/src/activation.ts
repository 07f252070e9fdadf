import type { ToolContext } from "./external";
import { attachInput, type InputContext } from "./input";
import type { BaseTool, ToolClass, ToolMode } from "./tools/BaseTool";

export interface ModeOptions {
  mouseButtonMask?: number | number[];
}

const MODES: ToolMode[] = ["active", "passive", "enabled", "disabled"];

export function isToolMode(value: unknown): value is ToolMode {
  return typeof value === "string" && (MODES as string[]).includes(value);
}

function normalizeMask(mask: number | number[] | undefined): number[] | undefined {
  if (mask === undefined) return undefined;
  const list = Array.isArray(mask) ? mask : [mask];
  return list.filter((m) => Number.isInteger(m) && m > 0);
}

/** Adds a tool to an element in the "disabled" mode; a tool of the same name is added once. */
export function addToolForElement(input: InputContext, context: ToolContext, element: HTMLElement, ToolCtor: ToolClass): BaseTool {
  const state = input.registry.get(element);
  attachInput(input, element);
  const tool = new ToolCtor(context);
  const existing = state.tools.find((t) => t.name === tool.name);
  if (existing) return existing;
  state.tools.push(tool);
  return tool;
}

export function findTool(state: { tools: BaseTool[] }, name: string): BaseTool | undefined {
  return state.tools.find((t) => t.name === name);
}

/**
 * Activating a tool takes its inputs from the other active tools: its mouse
 * button sets, the one-finger drag, a multi-finger drag with its finger count,
 * the wheel and the pinch. A tool left without any input becomes passive.
 */
function activate(tools: BaseTool[], tool: BaseTool, options: ModeOptions | undefined): void {
  tool.mode = "active";
  const others = tools.filter((t) => t !== tool && t.mode === "active");

  if (tool.supports("Mouse")) {
    const masks = normalizeMask(options?.mouseButtonMask) ?? tool.mouseButtonMask;
    tool.mouseButtonMask = [...new Set(masks)];
    for (const other of others) {
      other.mouseButtonMask = other.mouseButtonMask.filter((m) => !tool.mouseButtonMask.includes(m));
    }
  }
  if (tool.supports("Touch")) {
    for (const other of others) other.holdsTouchDrag = false;
    tool.holdsTouchDrag = true;
  }
  if (tool.supports("MultiTouch")) {
    for (const other of others) if (other.fingers === tool.fingers) other.holdsMultiTouch = false;
    tool.holdsMultiTouch = true;
  }
  if (tool.supports("MouseWheel")) {
    for (const other of others) other.holdsWheel = false;
    tool.holdsWheel = true;
  }
  if (tool.supports("TouchPinch")) {
    for (const other of others) other.holdsPinch = false;
    tool.holdsPinch = true;
  }
  for (const other of others) {
    if (other.hasNoInput()) other.mode = "passive";
  }
}

export function setToolMode(state: { tools: BaseTool[] }, mode: ToolMode, name: string, options?: ModeOptions): void {
  const tool = state.tools.find((t) => t.name === name);
  if (!tool) {
    console.warn("Unable to find tool '" + name + "' for the element.");
    return;
  }
  if (mode === "active") {
    activate(state.tools, tool, options);
    return;
  }
  tool.mode = mode;
  const masks = normalizeMask(options?.mouseButtonMask);
  if (masks && tool.supports("Mouse")) tool.mouseButtonMask = masks;
}
