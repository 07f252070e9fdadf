export { core, type Core } from "./core";
export { config, type ToolStyle } from "./config";
export { EVENTS, events, triggerEvent } from "./events";
export { FRAME_SUFFIX, WADO_URI_PREFIX, imageIdFromUrl, parseImageId, withFrame, type ParsedImageId } from "./imageId";
export { attachFileLoader, rememberFileHeader, rememberWholeFile } from "./loader";
export { TAG, type TagName } from "./tags";
export { webWorkerManager } from "./decode";
export { fitScale, resizedScale } from "./render/transform";
export type { MarkLine, MarkText, ViewMarks } from "./render/exportPng";
export type { Image, LUT, Viewport, PartialViewport, EnabledElement, DisplayedArea, Point } from "./types";
export type { UltrasoundRegion } from "./loader/metaDataProvider";
export * from "./measure";
/**
 * The tag browser's reader of a file's attributes and its data dictionary.
 * The page's bundle is one script (dynamic imports inlined), so this only
 * defers evaluating the dictionary's table until the panel first opens.
 */
export const loadAttributeReader = () => import("./attributes");
export type { AttributeRow, AttributesResult, RowWords } from "./attributes";
