import { getCore, type ToolStyle } from "./external";

// The style of drawn annotations and the touch distance for grabbing a
// handle. The values live in the rendering core's configuration so that every
// drawing part reads the same ones.

export const DEFAULT_TOOL_STYLE: ToolStyle = {
  font: "15px Arial",
  lineWidth: 1,
  color: "white",
  activeColor: "greenyellow",
  touchProximity: 10,
};

export function getToolStyle(): ToolStyle {
  const config = getCore().config;
  return { ...DEFAULT_TOOL_STYLE, ...(config?.toolStyle ?? {}) };
}

export function setToolStyle(change: Partial<ToolStyle>): void {
  const core = getCore();
  if (!core.config) core.config = {};
  core.config.toolStyle = { ...getToolStyle(), ...change };
}

export const textStyle = {
  setFont: (font: string) => setToolStyle({ font }),
  getFont: () => getToolStyle().font,
};

export const toolStyle = {
  setToolWidth: (lineWidth: number) => setToolStyle({ lineWidth }),
  getToolWidth: () => getToolStyle().lineWidth,
};

export const toolColors = {
  setToolColor: (color: string) => setToolStyle({ color }),
  getToolColor: () => getToolStyle().color,
  setActiveColor: (activeColor: string) => setToolStyle({ activeColor }),
  getActiveColor: () => getToolStyle().activeColor,
};

export const touchProximity = {
  set: (touchProximity: number) => setToolStyle({ touchProximity }),
  get: () => getToolStyle().touchProximity,
};
