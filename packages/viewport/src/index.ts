export { StackViewport, default, type StackViewportProps, type ToolEntry, type ViewportEventListener } from "./StackViewport";
export type { ViewExport, ViewExportHandler } from "./viewExport";
export * from "./overlayFormat";
export { getOrientationMarkers, getOrientationString, invertOrientationString } from "./orientation";
export { ImagingKitProvider, useImagingKit, type ImagingKit } from "./imagingKit";
