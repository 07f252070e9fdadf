export interface GlobalConfiguration {
  mouseEnabled: boolean;
  touchEnabled: boolean;
  /** The library draws no tool cursors of its own; the page keeps its default cursor either way. */
  showSVGCursors: boolean;
  /** Resize every enabled element when the window is resized (at most once per 66 ms). */
  autoResizeViewports: boolean;
}

export function defaultConfiguration(): GlobalConfiguration {
  return { mouseEnabled: true, touchEnabled: true, showSVGCursors: false, autoResizeViewports: true };
}
