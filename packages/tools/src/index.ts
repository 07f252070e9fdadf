import { addToolForElement, findTool, isToolMode, type ModeOptions, setToolMode } from "./activation";
import { defaultConfiguration, type GlobalConfiguration } from "./config";
import type { CoreApi, ToolContext } from "./external";
import { startGlobalHandlers } from "./init";
import { createStackScroll } from "./stack";
import { ElementRegistry } from "./state";
import type { BaseTool, ToolClass, ToolMode } from "./tools/BaseTool";
import { PanMultiTouchTool } from "./tools/PanMultiTouchTool";
import { PanTool } from "./tools/PanTool";
import { StackScrollMouseWheelTool } from "./tools/StackScrollMouseWheelTool";
import { StackScrollMultiTouchTool } from "./tools/StackScrollMultiTouchTool";
import { WwwcTool } from "./tools/WwwcTool";
import { ZoomTool } from "./tools/ZoomTool";
import { ZoomTouchPinchTool } from "./tools/ZoomTouchPinchTool";

export type { CoreApi, ToolContext, ToolImage, ToolViewport } from "./external";
export type { GlobalConfiguration } from "./config";
export type { ModeOptions } from "./activation";
export type { StackData, LoadHandler, ErrorLoadHandler, LoadHandlerManager } from "./state";
export type { ToolClass, ToolMode, InteractionType, DragEventData, WheelEventData, PinchEventData } from "./tools/BaseTool";
export { BaseTool } from "./tools/BaseTool";
export { isToolMode };
export { ReadAhead, type ReadAheadLoader, type ReadAheadSource } from "./readAhead";

/** The tool classes by class name ("Wwwc" + "Tool", ...). */
const toolClasses = {
  WwwcTool,
  ZoomTool,
  PanTool,
  StackScrollMouseWheelTool,
  PanMultiTouchTool,
  ZoomTouchPinchTool,
  StackScrollMultiTouchTool,
} as const;

/** Looks up the class of a tool name ("Wwwc" → WwwcTool); undefined when there is none. */
export function getToolClass(name: string): ToolClass | undefined {
  const key = name + "Tool";
  return Object.prototype.hasOwnProperty.call(toolClasses, key) ? toolClasses[key as keyof typeof toolClasses] : undefined;
}

/**
 * A tool library around a rendering core: its tools change the view through
 * that core only, and it keeps its own configuration and per-element state.
 */
export function createToolLibrary(core: CoreApi) {
  const globalConfiguration: GlobalConfiguration = defaultConfiguration();
  const registry = new ElementRegistry();
  const { scroll, scrollToIndex, prefetchAhead, readAhead } = createStackScroll(core, registry);
  const context: ToolContext = { core, scroll, getStack: (element) => registry.getStack(element) };
  const input = { core, config: globalConfiguration, registry };
  let stopGlobal: (() => void) | undefined;

  return {
    ...toolClasses,
    globalConfiguration,
    /**
     * Starts the library: global configuration, the window resize pass and
     * the release of an element's tool state when the core disables it.
     * Calling it again replaces the previous set-up.
     */
    init(config: Partial<GlobalConfiguration> = {}): void {
      stopGlobal?.();
      Object.assign(globalConfiguration, config);
      stopGlobal = startGlobalHandlers(core, globalConfiguration, registry);
    },
    getToolClass,
    addToolForElement: (element: HTMLElement, ToolCtor: ToolClass): BaseTool => addToolForElement(input, context, element, ToolCtor),
    getToolForElement: (element: HTMLElement, name: string): BaseTool | undefined => findTool(registry.get(element), name),
    setToolModeForElement: (mode: ToolMode, element: HTMLElement, name: string, options?: ModeOptions): void =>
      setToolMode(registry.get(element), mode, name, options),
    setToolActiveForElement: (element: HTMLElement, name: string, options?: ModeOptions): void =>
      setToolMode(registry.get(element), "active", name, options),
    /**
     * Keeps mouse drags with exactly the pressed buttons `buttons` from every
     * tool of the element (the page handles them itself), until called again
     * with `undefined`.
     */
    holdMouseButtons(element: HTMLElement, buttons: number | undefined): void {
      registry.get(element).heldMouseButtons = buttons;
    },
    scroll,
    scrollToIndex,
    prefetchAhead,
    /** The read-ahead owner of the element's stack (undefined while it has none): the loop tells it what it needs. */
    readAhead,
    addToolState: registry.addToolState.bind(registry),
    clearToolState: registry.clearToolState.bind(registry),
    getToolState: registry.getToolState.bind(registry),
    getStack: registry.getStack.bind(registry),
    loadHandlerManager: registry.loadHandlerManager,
    removeElement: registry.remove.bind(registry),
  };
}

export type ToolLibrary = ReturnType<typeof createToolLibrary>;
export * from "./measure";
