import { useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { useTexts } from "@zel/i18n";
import { useImagingKit } from "./imagingKit";
import { KeyGuide, MeasureLayer, StatusLine } from "./KeyLayers";
import { TagBrowser } from "./TagBrowser";
import { orientedMarkers } from "./orientation";
import { overlayLines, readImageTexts, type MetaDataGet } from "./overlayData";
import { StackController } from "./stackController";
import { INITIAL_STACK_VIEW_STATE, type StackControllerSettings, type StackViewState, type ViewportEventListener } from "./stackViewState";
import type { ToolEntry } from "./stackSupport";
import type { ViewExportHandler } from "./viewExport";
import "./StackViewport.css";

export type { ViewportEventListener } from "./stackViewState";
export type { ToolEntry } from "./stackSupport";
export type { ViewExport, ViewExportHandler } from "./viewExport";

export interface StackViewportProps {
  imageIds: string[];
  tools?: Array<ToolEntry | string>;
  eventListeners?: ViewportEventListener[];
  style?: CSSProperties;
  className?: string;
  imageIdIndex?: number;
  isOverlayVisible?: boolean;
  loadIndicatorDelay?: number;
  enableResizeDetector?: boolean;
  resizeRefreshRateMs?: number;
  orientationMarkers?: string[];
  /**
   * The viewport's keys: Up/Down and Home/End scroll, and the reading keys
   * (loop, window presets, invert, rotate, flip, measuring tools, key guide; viewKeys.ts).
   */
  keyboardNavigation?: boolean;
  /** Takes the view saved (Ctrl+S) or copied (Ctrl+C); with Shift, the image alone. */
  onExport?: ViewExportHandler;
  children?: ReactNode;
}

/** An interactive view of one stack of images with its overlay, markers and scrollbar. */
export function StackViewport({
  imageIds,
  tools: toolEntries = [],
  eventListeners = [],
  style,
  className,
  imageIdIndex: startIndex = 0,
  isOverlayVisible = true,
  loadIndicatorDelay = 45,
  enableResizeDetector = true,
  resizeRefreshRateMs = 200,
  orientationMarkers = ["top", "left"],
  keyboardNavigation = true,
  onExport,
  children,
}: StackViewportProps) {
  const elementRef = useRef<HTMLDivElement>(null);
  const outerRef = useRef<HTMLDivElement>(null);
  const controllerRef = useRef<StackController>();
  const kit = useImagingKit();
  const t = useTexts();
  const [state, setState] = useState<StackViewState>(INITIAL_STACK_VIEW_STATE);

  // Values the controller reads when it needs them.
  const settings = useRef<StackControllerSettings & { imageIds: string[]; startIndex: number }>({
    toolEntries,
    eventListeners,
    loadIndicatorDelay,
    imageIds,
    startIndex,
    onExport,
  });
  settings.current = { toolEntries, eventListeners, loadIndicatorDelay, imageIds, startIndex, onExport };

  // Opening and closing.
  useEffect(() => {
    const controller = new StackController(elementRef.current!, kit, () => settings.current);
    controllerRef.current = controller;
    const unsubscribe = controller.subscribe(setState);
    controller.open(settings.current.imageIds, settings.current.startIndex);
    return () => {
      unsubscribe();
      controller.close();
      controllerRef.current = undefined;
    };
  }, [kit]);

  // Stack change: a different length or any different id starts the new stack afresh.
  useEffect(() => {
    controllerRef.current?.setStack(imageIds, settings.current.startIndex);
  }, [imageIds]);

  // Size watcher on the outer box (not on the first report), debounced.
  useEffect(() => {
    const outer = outerRef.current;
    const controller = controllerRef.current;
    if (!outer || !controller) return;
    return controller.watchSize(outer, enableResizeDetector, resizeRefreshRateMs);
  }, [enableResizeDetector, resizeRefreshRateMs]);

  // Keyboard: the page has one viewport, which takes the keys (the controller says which).
  useEffect(() => {
    if (!keyboardNavigation) return;
    const onKeyDown = (evt: KeyboardEvent) => {
      if (controllerRef.current?.handleKey(evt)) evt.preventDefault();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [keyboardNavigation]);

  const { imageIdIndex, displayedImageId, imageProgress, isLoading, error, view, elementHeight, cine, guideOpen, tagsOpen } = state;
  const { measureMode, probing, measurements, probePointer } = state;
  const texts = useMemo(
    () => (displayedImageId ? readImageTexts(kit.core.metaData.get as MetaDataGet, displayedImageId) : undefined),
    [displayedImageId, kit],
  );

  const count = imageIds.length;
  // While the error form is up, the image element's canvas and texts belong to another image: they are hidden.
  const showOverlay =
    !error &&
    isOverlayVisible &&
    displayedImageId !== undefined &&
    imageIdIndex < count &&
    view !== undefined &&
    Number.isFinite(view.windowWidth) &&
    view.windowWidth !== 0 &&
    texts !== undefined;
  const lines = showOverlay ? overlayLines(texts!, view!, imageIdIndex, count) : undefined;
  const markers =
    !error && view && texts?.markers
      ? orientedMarkers(texts.markers, { rotation: view.rotationDegrees, hflip: view.isFlippedHorizontally, vflip: view.isFlippedVertically })
      : undefined;
  const sliderLength = (elementHeight ?? 120) - 20;

  return (
    <div ref={outerRef} className={["stack-viewport", className].filter(Boolean).join(" ")} style={style}>
      <div
        ref={elementRef}
        className={"stack-viewport__element" + (error ? " stack-viewport__element--failed" : "")}
        data-testid="viewport-element"
        onContextMenu={(evt) => evt.preventDefault()}
        onMouseDown={(evt) => evt.preventDefault()}
      >
        {(isLoading || error) && <LoadingPanel error={error} progress={imageProgress} />}
        {lines && (
          <div className="stack-viewport__overlay" data-testid="viewport-overlay">
            <Corner place="top-left" lines={lines.topLeft} />
            <Corner place="top-right" lines={lines.topRight} />
            <Corner place="bottom-right" lines={lines.bottomRight} />
            <Corner place="bottom-left" lines={lines.bottomLeft} />
          </div>
        )}
        {!error && view && displayedImageId && controllerRef.current && (measurements.length > 0 || probePointer) && (
          <MeasureLayer element={elementRef.current} tool={controllerRef.current.measureTool} />
        )}
        {(cine || measureMode || probing) && !error && <StatusLine cine={cine} measureMode={measureMode} probing={probing} />}
        {guideOpen && <KeyGuide />}
        {tagsOpen && displayedImageId && <TagBrowser imageId={displayedImageId} onClose={() => controllerRef.current?.closeTags()} />}
        {markers && orientationMarkers.includes("top") && (
          <div className="stack-viewport__marker stack-viewport__marker--top" data-testid="marker-top">
            {markers.top}
          </div>
        )}
        {markers && orientationMarkers.includes("left") && (
          <div className="stack-viewport__marker stack-viewport__marker--left" data-testid="marker-left">
            {markers.left}
          </div>
        )}
      </div>
      {count > 1 && (
        <div className="stack-viewport__scrollbar">
          <div className="stack-viewport__scroll-area">
            <input
              type="range"
              className="stack-viewport__slider"
              aria-label={t("viewer.viewport.image")}
              min={0}
              max={count - 1}
              step={1}
              value={Math.min(imageIdIndex, count - 1)}
              style={{ width: `${Math.max(0, sliderLength)}px` }}
              onChange={(evt) => controllerRef.current?.scrollToIndex(Number(evt.target.value))}
              onKeyDown={(evt) => {
                if (evt.key === "ArrowUp" || evt.key === "ArrowDown") evt.preventDefault();
              }}
            />
          </div>
        </div>
      )}
      {children}
    </div>
  );
}

function LoadingPanel({ error, progress }: { error?: { message: string }; progress: number }) {
  const t = useTexts();
  if (error) {
    return (
      <div className="stack-viewport__panel stack-viewport__panel--error" data-testid="viewport-panel">
        <div>{t("viewer.viewport.loadError")}</div>
        <div className="stack-viewport__panel-detail">{t("viewer.viewport.errorOccurred")}</div>
        <div className="stack-viewport__panel-detail">{error.message}</div>
      </div>
    );
  }
  return (
    <div className="stack-viewport__panel stack-viewport__panel--loading" data-testid="viewport-panel">
      <div>{progress < 100 ? t("viewer.viewport.loading") : t("viewer.viewport.loaded")}</div>
      {progress === 100 && <div>{t("viewer.viewport.processing")}</div>}
    </div>
  );
}

function Corner({ place, lines }: { place: string; lines: string[] }) {
  return (
    <div className={`stack-viewport__corner stack-viewport__corner--${place}`}>
      {lines.map((line, i) => (
        <div key={i}>{line}</div>
      ))}
    </div>
  );
}

export default StackViewport;
