import { addToolForElement, getToolForElement, isToolMode, setToolActiveForElement, setToolModeForElement } from "./activation";
import { globalConfiguration } from "./config";
import { external } from "./external";
import { init } from "./init";
import { scroll, scrollToIndex } from "./stack";
import { prefetchAhead } from "./stackPrefetch";
import { addToolState, clearToolState, getStack, getToolState, loadHandlerManager, removeElement } from "./state";
import { getToolStyle, setToolStyle, textStyle, toolColors, toolStyle, touchProximity } from "./toolStyle";
import { BaseTool } from "./tools/BaseTool";
import { PanMultiTouchTool } from "./tools/PanMultiTouchTool";
import { PanTool } from "./tools/PanTool";
import { StackScrollMouseWheelTool } from "./tools/StackScrollMouseWheelTool";
import { StackScrollMultiTouchTool } from "./tools/StackScrollMultiTouchTool";
import { WwwcTool } from "./tools/WwwcTool";
import { ZoomTool } from "./tools/ZoomTool";
import { ZoomTouchPinchTool } from "./tools/ZoomTouchPinchTool";

export type { CoreApi, ToolImage, ToolStyle, ToolViewport } from "./external";
export type { GlobalConfiguration } from "./config";
export type { ModeOptions } from "./activation";
export type { StackData, LoadHandler, ErrorLoadHandler } from "./state";
export type { ToolClass, ToolMode, InteractionType, DragEventData, WheelEventData, PinchEventData } from "./tools/BaseTool";
export * as toolMath from "./math";

export {
  addToolForElement,
  getToolForElement,
  isToolMode,
  setToolActiveForElement,
  setToolModeForElement,
  globalConfiguration,
  external,
  init,
  scroll,
  scrollToIndex,
  prefetchAhead,
  addToolState,
  clearToolState,
  getStack,
  getToolState,
  loadHandlerManager,
  removeElement,
  getToolStyle,
  setToolStyle,
  textStyle,
  toolColors,
  toolStyle,
  touchProximity,
  BaseTool,
  WwwcTool,
  ZoomTool,
  PanTool,
  StackScrollMouseWheelTool,
  PanMultiTouchTool,
  ZoomTouchPinchTool,
  StackScrollMultiTouchTool,
};

/** The tool classes by class name ("Wwwc" + "Tool", ...). */
export const toolClasses = {
  WwwcTool,
  ZoomTool,
  PanTool,
  StackScrollMouseWheelTool,
  PanMultiTouchTool,
  ZoomTouchPinchTool,
  StackScrollMultiTouchTool,
} as const;

/** Looks up the class of a tool name ("Wwwc" → WwwcTool); undefined when there is none. */
export function getToolClass(name: string) {
  const key = name + "Tool";
  return Object.prototype.hasOwnProperty.call(toolClasses, key) ? toolClasses[key as keyof typeof toolClasses] : undefined;
}

/** The library as one object, as published on the page's global object. */
export const tools = {
  ...toolClasses,
  external,
  init,
  globalConfiguration,
  addToolForElement,
  getToolForElement,
  setToolActiveForElement,
  setToolModeForElement,
  setToolActive: setToolActiveForElement,
  scroll,
  scrollToIndex,
  prefetchAhead,
  addToolState,
  clearToolState,
  getToolState,
  getStack,
  loadHandlerManager,
  removeElement,
  getToolStyle,
  setToolStyle,
  textStyle,
  toolColors,
  toolStyle,
  touchProximity,
  getToolClass,
};

export default tools;
