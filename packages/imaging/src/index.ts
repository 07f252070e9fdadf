export { core, type Core } from "./core";
export { config, type ToolStyle } from "./config";
export { EVENTS, events, triggerEvent } from "./events";
export { FRAME_SUFFIX, WADO_URI_PREFIX, imageIdFromUrl, parseImageId, withFrame, type ParsedImageId } from "./imageId";
export { attachFileLoader } from "./loader";
export { TAG, type TagName } from "./tags";
export { webWorkerManager } from "./decode";
export { fitScale, resizedScale } from "./render/transform";
export type { Image, LUT, Viewport, PartialViewport, EnabledElement, DisplayedArea, Point } from "./types";
