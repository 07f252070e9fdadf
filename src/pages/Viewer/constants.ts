/** Width taken by the series sidebar (13 rem). */
export const SIDEBAR_WIDTH = 208;
/** Height of the header row: a 36 px button with 8 px above and below. */
export const HEADER_HEIGHT = 52;

/** The viewer's tools, in this order: the last of Wwwc, Zoom and Pan owns the one-finger drag. */
export const VIEWER_TOOLS = [
  { name: "Wwwc", mode: "active", modeOptions: { mouseButtonMask: 1 } },
  { name: "Zoom", mode: "active", modeOptions: { mouseButtonMask: 2 } },
  { name: "Pan", mode: "active", modeOptions: { mouseButtonMask: 4 } },
  { name: "StackScrollMouseWheel", mode: "active" },
  { name: "PanMultiTouch", mode: "active" },
  { name: "ZoomTouchPinch", mode: "active" },
  { name: "StackScrollMultiTouch", mode: "active" },
];
