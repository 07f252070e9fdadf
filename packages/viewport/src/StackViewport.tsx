import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { core } from "@zel/imaging";
import tools, { isToolMode, type ModeOptions, type ToolMode } from "@zel/tools";
import { overlayLines, readImageTexts, type MetaDataGet } from "./overlayData";
import "./StackViewport.css";

export interface ToolEntry {
  name: string;
  mode?: ToolMode | string;
  modeOptions?: ModeOptions;
}

export interface ViewportEventListener {
  /** "element": the viewport element; "global": the engine's global event bus. */
  target: "element" | "global";
  eventName: string;
  handler: (evt: CustomEvent) => void;
}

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
  /** Up/Down move one image, Home/End go to the first/last image. */
  keyboardNavigation?: boolean;
  children?: ReactNode;
}

interface ViewState {
  scale: number;
  windowWidth: number;
  windowCenter: number;
  rotationDegrees: number;
  isFlippedVertically: boolean;
  isFlippedHorizontally: boolean;
}

function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (error && typeof error === "object") {
    const record = error as { message?: unknown; error?: unknown };
    if (typeof record.message === "string") return record.message;
    if (record.error !== undefined && record.error !== error) return errorMessage(record.error);
  }
  return "";
}

function sameStack(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

function setUpTools(element: HTMLElement, entries: Array<ToolEntry | string>): void {
  for (const raw of entries) {
    const entry: ToolEntry = typeof raw === "string" ? { name: raw } : raw;
    const ToolClass = tools.getToolClass(entry.name);
    if (!ToolClass) {
      console.warn("Unable to add tool with name '" + entry.name + "'.");
      continue;
    }
    tools.addToolForElement(element, ToolClass);
    if (isToolMode(entry.mode)) {
      tools.setToolModeForElement(entry.mode, element, entry.name, entry.modeOptions);
    }
  }
}

const KEY_SCROLL: Record<string, "prev" | "next" | "first" | "last"> = {
  ArrowUp: "prev",
  ArrowDown: "next",
  Home: "first",
  End: "last",
};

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
  children,
}: StackViewportProps) {
  const elementRef = useRef<HTMLDivElement>(null);
  const outerRef = useRef<HTMLDivElement>(null);
  const [imageIdIndex, setImageIdIndex] = useState(0);
  const [displayedImageId, setDisplayedImageId] = useState<string>();
  const [imageProgress, setImageProgress] = useState(0);
  const [isLoading, setIsLoading] = useState(true);
  const [error, setError] = useState<{ message: string }>();
  const [view, setView] = useState<ViewState>();
  const [elementHeight, setElementHeight] = useState<number>();

  // Values read by the listeners installed once at opening.
  const latest = useRef({ imageIds, startIndex, toolEntries, eventListeners, loadIndicatorDelay });
  latest.current = { imageIds, startIndex, toolEntries, eventListeners, loadIndicatorDelay };
  const opened = useRef(false);
  const toolsReady = useRef(false);
  const stackRef = useRef<string[]>([]);
  const generation = useRef(0);
  const loadTimer = useRef<ReturnType<typeof setTimeout>>();
  // A new stack whose first image failed: the first of its images to be shown gets the default view.
  const freshViewPending = useRef(false);

  const showFirstImage = useCallback(
    (ids: string[], index: number, freshView: boolean, onFailure: (error: unknown) => void) => {
      const element = elementRef.current;
      if (!element) return;
      const myGeneration = ++generation.current;
      stackRef.current = ids;
      tools.clearToolState(element, "stack");
      tools.addToolState(element, "stack", { imageIds: [...ids], currentImageIdIndex: index });
      if (ids.length === 0) {
        setIsLoading(false);
        return;
      }
      core.loadAndCacheImage(ids[index]).then(
        (image) => {
          if (myGeneration !== generation.current || !core.isEnabled(element)) return;
          const setUpToolsOnce = () => {
            if (toolsReady.current) return;
            toolsReady.current = true;
            setUpTools(element, latest.current.toolEntries);
          };
          const stack = tools.getStack(element);
          if (stack && stack.currentImageIdIndex !== index) {
            // The user has already moved on (the slider works before the first
            // image arrives): that scroll shows its own image and ends the
            // loading form, but the tools must still be there for it.
            setUpToolsOnce();
            return;
          }
          core.displayImage(element, image, freshView ? core.getDefaultViewportForImage(element, image) : undefined);
          // A new stack may start with the image already on screen, which
          // raises no new-image event: its position is set here.
          setDisplayedImageId(image.imageId);
          setImageIdIndex(index);
          setUpToolsOnce();
          // A scroll of the previous stack may still have its loading timer running.
          clearTimeout(loadTimer.current);
          freshViewPending.current = false;
          setError(undefined);
          setIsLoading(false);
        },
        (failure: unknown) => {
          if (myGeneration !== generation.current) return;
          onFailure(failure);
        },
      );
    },
    [],
  );

  // Opening and closing.
  useEffect(() => {
    const element = elementRef.current!;
    const subscriptions: Array<() => void> = [];
    const listen = (target: EventTarget, type: string, handler: (evt: Event) => void) => {
      target.addEventListener(type, handler);
      subscriptions.push(() => target.removeEventListener(type, handler));
    };

    listen(core.events, core.EVENTS.IMAGE_LOAD_PROGRESS, (evt) => {
      const percent = (evt as CustomEvent<{ percentComplete?: number }>).detail?.percentComplete;
      if (typeof percent === "number") setImageProgress(percent);
    });

    core.enable(element);

    listen(element, core.EVENTS.NEW_IMAGE, (evt) => {
      const imageId = (evt as CustomEvent<{ image: { imageId: string } }>).detail.image.imageId;
      const stack = tools.getStack(element);
      setDisplayedImageId(imageId);
      setImageIdIndex(Math.max(0, stack ? stack.imageIds.indexOf(imageId) : 0));
    });
    listen(element, core.EVENTS.IMAGE_RENDERED, (evt) => {
      const viewport = (evt as CustomEvent).detail.viewport;
      setView({
        scale: viewport.scale,
        windowWidth: viewport.voi.windowWidth,
        windowCenter: viewport.voi.windowCenter,
        rotationDegrees: viewport.rotation,
        isFlippedVertically: viewport.vflip,
        isFlippedHorizontally: viewport.hflip,
      });
    });
    for (const entry of latest.current.eventListeners) {
      listen(entry.target === "global" ? core.events : element, entry.eventName, entry.handler as (evt: Event) => void);
    }

    tools.loadHandlerManager.setStartLoadHandler(() => {
      clearTimeout(loadTimer.current);
      loadTimer.current = setTimeout(() => setIsLoading(true), latest.current.loadIndicatorDelay);
    }, element);
    tools.loadHandlerManager.setEndLoadHandler(() => {
      clearTimeout(loadTimer.current);
      setIsLoading(false);
      setError(undefined);
      if (freshViewPending.current) {
        freshViewPending.current = false;
        core.reset(element);
      }
    }, element);
    // A scroll whose image fails shows the failure, not the image before it.
    tools.loadHandlerManager.setErrorLoadHandler((_element, _imageId, failure) => {
      clearTimeout(loadTimer.current);
      setIsLoading(false);
      setError({ message: errorMessage(failure) });
    }, element);

    opened.current = true;
    const { imageIds: ids, startIndex: index } = latest.current;
    const first = Math.min(Math.max(0, index), Math.max(0, ids.length - 1));
    showFirstImage(ids, first, false, (failure) => {
      setError({ message: errorMessage(failure) });
      setIsLoading(false);
    });

    return () => {
      opened.current = false;
      generation.current += 1;
      clearTimeout(loadTimer.current);
      for (const unsubscribe of subscriptions) unsubscribe();
      tools.loadHandlerManager.removeHandlers(element);
      core.disable(element);
      tools.removeElement(element);
      toolsReady.current = false;
    };
  }, [showFirstImage]);

  // Stack change: a different length or any different id starts the new stack afresh.
  useEffect(() => {
    if (!opened.current || sameStack(stackRef.current, imageIds)) return;
    setError(undefined);
    const ids = [...imageIds];
    const first = Math.min(Math.max(0, latest.current.startIndex), Math.max(0, ids.length - 1));
    // A failure shows the error form in place of the previous stack's image,
    // which must not pass for an image of this one.
    showFirstImage(ids, first, true, (failure) => {
      console.warn("Unable to load the first image of the stack", failure);
      clearTimeout(loadTimer.current);
      freshViewPending.current = true;
      setError({ message: errorMessage(failure) });
      setIsLoading(false);
    });
  }, [imageIds, showFirstImage]);

  // Size watcher on the outer box (not on the first report), debounced.
  useEffect(() => {
    const outer = outerRef.current;
    const element = elementRef.current;
    if (!outer || !element) return;
    setElementHeight(element.clientHeight);
    if (!enableResizeDetector || typeof ResizeObserver === "undefined") return;
    let first = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const observer = new ResizeObserver(() => {
      if (first) {
        first = false;
        return;
      }
      clearTimeout(timer);
      timer = setTimeout(() => {
        setElementHeight(element.clientHeight);
        if (core.isEnabled(element)) core.resize(element);
      }, resizeRefreshRateMs);
    });
    observer.observe(outer);
    return () => {
      clearTimeout(timer);
      observer.disconnect();
    };
  }, [enableResizeDetector, resizeRefreshRateMs]);

  // Keyboard: Up/Down one image, Home/End to the ends.
  useEffect(() => {
    if (!keyboardNavigation) return;
    const onKeyDown = (evt: KeyboardEvent) => {
      const action = KEY_SCROLL[evt.key];
      const element = elementRef.current;
      if (!action || !element || evt.altKey || evt.ctrlKey || evt.metaKey) return;
      const target = evt.target as HTMLElement | null;
      const isSlider = target?.classList?.contains("stack-viewport__slider");
      if (!isSlider && target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName))) return;
      const stack = tools.getStack(element);
      if (!stack || stack.imageIds.length === 0) return;
      let enabledImage = false;
      try {
        enabledImage = !!core.getEnabledElement(element).image;
      } catch {
        return;
      }
      if (!enabledImage) return;
      evt.preventDefault();
      if (action === "prev") tools.scroll(element, -1);
      else if (action === "next") tools.scroll(element, 1);
      else tools.scrollToIndex(element, action === "first" ? 0 : stack.imageIds.length - 1);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [keyboardNavigation]);

  const texts = useMemo(
    () => (displayedImageId ? readImageTexts(core.metaData.get as MetaDataGet, displayedImageId) : undefined),
    [displayedImageId],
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
  const markers = !error && view && texts?.markers;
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
              aria-label="Image"
              min={0}
              max={count - 1}
              step={1}
              value={Math.min(imageIdIndex, count - 1)}
              style={{ width: `${Math.max(0, sliderLength)}px` }}
              onChange={(evt) => {
                const element = elementRef.current;
                if (element) tools.scrollToIndex(element, Number(evt.target.value));
              }}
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
  if (error) {
    return (
      <div className="stack-viewport__panel stack-viewport__panel--error" data-testid="viewport-panel">
        <div>Error Loading Image</div>
        <div className="stack-viewport__panel-detail">An error has occurred.</div>
        <div className="stack-viewport__panel-detail">{error.message}</div>
      </div>
    );
  }
  return (
    <div className="stack-viewport__panel stack-viewport__panel--loading" data-testid="viewport-panel">
      <div>{progress < 100 ? "Loading..." : "Loaded -"}</div>
      {progress === 100 && <div>Processing...</div>}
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
