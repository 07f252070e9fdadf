// The stack viewport's behaviour without React: which image is shown, the
// loading and error forms, load generations and timers, the tools' set-up,
// keyboard scrolling and the size watcher. The component only binds it to
// its elements and draws `StackViewState`.
import { fitScale, type Image, type Viewport } from "@zel/imaging";
import { isToolMode, type ModeOptions, type ToolLibrary, type ToolMode } from "@zel/tools";
import { CinePlayer, cineRate, stepCineRate, type CineAttributes } from "./cine";
import type { ImagingKit } from "./imagingKit";
import { screenFlip } from "./orientation";
import type { Point, RulerLine } from "./ruler";
import { actionForKey, type KeyPress, type ViewAction } from "./viewKeys";
import { presetForKey, presetsApply } from "./windowPresets";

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

export interface ViewState {
  scale: number;
  windowWidth: number;
  windowCenter: number;
  rotationDegrees: number;
  isFlippedVertically: boolean;
  isFlippedHorizontally: boolean;
  invert: boolean;
}

export interface StackViewState {
  imageIdIndex: number;
  displayedImageId?: string;
  imageProgress: number;
  isLoading: boolean;
  error?: { message: string };
  view?: ViewState;
  elementHeight?: number;
  /** Set once the loop was started or its rate changed in this stack. */
  cine?: { playing: boolean; rate: number };
  /** Measuring mode: a primary-button drag draws a ruler line. */
  measuring: boolean;
  /** The ruler lines of the displayed image, the one being drawn last. */
  rulerLines: RulerLine[];
  guideOpen: boolean;
}

/** The state a controller starts from (and the component shows before it exists). */
export const INITIAL_STACK_VIEW_STATE: StackViewState = {
  imageIdIndex: 0,
  imageProgress: 0,
  isLoading: true,
  measuring: false,
  rulerLines: [],
  guideOpen: false,
};

/** Ruler lines kept in the page's memory, over all images; the oldest go first. */
export const MAX_RULER_LINES = 1000;

/** What the controller reads at the moment it needs it (the component's latest props). */
export interface StackControllerSettings {
  toolEntries: Array<ToolEntry | string>;
  eventListeners: ViewportEventListener[];
  loadIndicatorDelay: number;
}

export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (error && typeof error === "object") {
    const record = error as { message?: unknown; error?: unknown };
    if (typeof record.message === "string") return record.message;
    if (record.error !== undefined && record.error !== error) return errorMessage(record.error);
  }
  return "";
}

export function sameStack(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

function setUpTools(tools: ToolLibrary, element: HTMLElement, entries: Array<ToolEntry | string>): void {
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

/**
 * Fits a newly shown image whose size differs from the displayed area, or from
 * the image shown before it, by changing the live view before it is drawn (so
 * the image is drawn once, already fitted). Equally sized images keep the
 * user's zoom and pan. Returns whether it changed the view.
 */
export function fitNewImage(
  viewport: Viewport,
  image: Pick<Image, "width" | "height" | "rowPixelSpacing" | "columnPixelSpacing">,
  previous: { width: number; height: number } | undefined,
  canvas: { width: number; height: number },
): boolean {
  const { width, height } = image;
  const { brhc } = viewport.displayedArea;
  const sizeChanged = previous !== undefined && (previous.width !== width || previous.height !== height);
  if (brhc.x === width && brhc.y === height && !sizeChanged) return false;
  viewport.displayedArea.brhc = { x: width, y: height };
  if (canvas.width > 0 && canvas.height > 0) viewport.scale = fitScale(canvas.width, canvas.height, image);
  viewport.translation.x = 0;
  viewport.translation.y = 0;
  return true;
}

/** What the controller remembers of the image shown last. */
export interface ShownImage {
  width: number;
  height: number;
  /** The window the image opens with (its default). */
  windowWidth: number;
  windowCenter: number;
}

/**
 * The frames of an enhanced multi-frame file may each carry their own window.
 * Such a frame is shown with its own window while the user has not changed
 * the window, that is while the view's window is still the one the image
 * before it opened with; a window the user set is kept for every frame. Any
 * other image keeps the view's window, as a stack always does. Changes the
 * live view before it is drawn and returns whether it did.
 */
export function followFrameWindow(
  viewport: Pick<Viewport, "voi">,
  image: Pick<Image, "windowWidth" | "windowCenter" | "windowsPerFrame">,
  previous: ShownImage | undefined,
): boolean {
  if (!image.windowsPerFrame || !previous) return false;
  const { voi } = viewport;
  if (voi.windowWidth !== previous.windowWidth || voi.windowCenter !== previous.windowCenter) return false;
  if (voi.windowWidth === image.windowWidth && voi.windowCenter === image.windowCenter) return false;
  voi.windowWidth = image.windowWidth;
  voi.windowCenter = image.windowCenter;
  return true;
}

/** Keys are the page's, not the viewport's, while a modal is open or a text field has the focus. */
function keysBelongElsewhere(element: HTMLElement, target: EventTarget | null): boolean {
  if (element.ownerDocument.querySelector('[aria-modal="true"]')) return true;
  const el = target as HTMLElement | null;
  if (el?.classList?.contains("stack-viewport__slider")) return false;
  return !!el && (el.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(el.tagName ?? ""));
}

/** The primary mouse button alone. */
const PRIMARY = 1;

export class StackController {
  private state: StackViewState = INITIAL_STACK_VIEW_STATE;
  private readonly listeners = new Set<(state: StackViewState) => void>();
  private readonly subscriptions: Array<() => void> = [];
  private opened = false;
  private toolsReady = false;
  private stack: string[] = [];
  private generation = 0;
  private loadTimer: ReturnType<typeof setTimeout> | undefined;
  // A new stack whose first image failed: the first of its images to be shown gets the default view.
  private freshViewPending = false;
  private lastImage: ShownImage | undefined;
  private cine: CinePlayer | undefined;
  /** Ruler lines by image id, in the order they were drawn. */
  private readonly lines = new Map<string, RulerLine[]>();
  private lineCount = 0;
  private drawing: { imageId: string; line: RulerLine; stop: () => void } | undefined;

  private readonly core: ImagingKit["core"];
  private readonly tools: ToolLibrary;

  constructor(
    private readonly element: HTMLElement,
    kit: ImagingKit,
    private readonly settings: () => StackControllerSettings,
  ) {
    this.core = kit.core;
    this.tools = kit.tools;
  }

  getState(): StackViewState {
    return this.state;
  }

  subscribe(listener: (state: StackViewState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private update(change: Partial<StackViewState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener(this.state);
  }

  private listen(target: EventTarget, type: string, handler: (evt: Event) => void): void {
    target.addEventListener(type, handler);
    this.subscriptions.push(() => target.removeEventListener(type, handler));
  }

  /** Enables the element, installs the listeners and shows the stack's image at `startIndex`. */
  open(imageIds: readonly string[], startIndex: number): void {
    const element = this.element;
    // Only the progress of the image the stack waits for (not of the images
    // loaded ahead of it), and only when it changes: each update redraws the overlay.
    this.listen(this.core.events, this.core.EVENTS.IMAGE_LOAD_PROGRESS, (evt) => {
      const detail = (evt as CustomEvent<{ percentComplete?: number; imageId?: string }>).detail;
      const percent = detail?.percentComplete;
      if (typeof percent !== "number" || percent === this.state.imageProgress) return;
      if (detail.imageId !== undefined && detail.imageId !== this.awaitedImageId()) return;
      this.update({ imageProgress: percent });
    });

    this.core.enable(element);

    this.listen(element, this.core.EVENTS.NEW_IMAGE, (evt) => {
      const detail = (evt as CustomEvent<{ image: Image; viewport?: Viewport; enabledElement?: { canvas?: HTMLCanvasElement } }>).detail;
      const { image, viewport, enabledElement } = detail;
      if (viewport) {
        if (enabledElement?.canvas) fitNewImage(viewport, image, this.lastImage, enabledElement.canvas);
        followFrameWindow(viewport, image, this.lastImage);
      }
      const { width, height, windowWidth, windowCenter } = image;
      this.lastImage = { width, height, windowWidth, windowCenter };
      const stack = this.tools.getStack(element);
      this.update({
        displayedImageId: image.imageId,
        imageIdIndex: Math.max(0, stack ? stack.imageIds.indexOf(image.imageId) : 0),
        rulerLines: this.linesOf(image.imageId),
      });
    });
    this.listen(element, this.core.EVENTS.IMAGE_RENDERED, (evt) => {
      const viewport = (evt as CustomEvent).detail.viewport;
      this.update({
        view: {
          scale: viewport.scale,
          windowWidth: viewport.voi.windowWidth,
          windowCenter: viewport.voi.windowCenter,
          rotationDegrees: viewport.rotation,
          isFlippedVertically: viewport.vflip,
          isFlippedHorizontally: viewport.hflip,
          invert: viewport.invert,
        },
      });
    });
    this.listen(element, "pointerdown", (evt) => this.startRulerLine(evt as PointerEvent));
    for (const entry of this.settings().eventListeners) {
      this.listen(entry.target === "global" ? this.core.events : element, entry.eventName, entry.handler as (evt: Event) => void);
    }

    this.tools.loadHandlerManager.setStartLoadHandler(() => {
      clearTimeout(this.loadTimer);
      this.loadTimer = setTimeout(() => this.update({ isLoading: true }), this.settings().loadIndicatorDelay);
    }, element);
    this.tools.loadHandlerManager.setEndLoadHandler(() => {
      clearTimeout(this.loadTimer);
      this.update({ isLoading: false, error: undefined });
      if (this.freshViewPending) {
        this.freshViewPending = false;
        this.core.reset(element);
      }
    }, element);
    // A scroll whose image fails shows the failure, not the image before it.
    this.tools.loadHandlerManager.setErrorLoadHandler((_element, _imageId, failure) => {
      clearTimeout(this.loadTimer);
      this.update({ isLoading: false, error: { message: errorMessage(failure) } });
    }, element);

    this.opened = true;
    this.showFirstImage([...imageIds], clampIndex(startIndex, imageIds.length), false, (failure) => {
      this.update({ error: { message: errorMessage(failure) }, isLoading: false });
    });
  }

  /** A different stack (another length or any other id) starts afresh at `startIndex`. */
  setStack(imageIds: readonly string[], startIndex: number): void {
    if (!this.opened || sameStack(this.stack, imageIds)) return;
    this.clearKeyState();
    this.update({ error: undefined });
    // A failure shows the error form in place of the previous stack's image,
    // which must not pass for an image of this one.
    this.showFirstImage([...imageIds], clampIndex(startIndex, imageIds.length), true, (failure) => {
      console.warn("Unable to load the first image of the stack", failure);
      clearTimeout(this.loadTimer);
      this.freshViewPending = true;
      this.update({ error: { message: errorMessage(failure) }, isLoading: false });
    });
  }

  close(): void {
    this.clearKeyState();
    this.opened = false;
    this.generation += 1;
    clearTimeout(this.loadTimer);
    for (const unsubscribe of this.subscriptions.splice(0)) unsubscribe();
    this.tools.loadHandlerManager.removeHandlers(this.element);
    this.core.disable(this.element);
    this.tools.removeElement(this.element);
    this.toolsReady = false;
    this.listeners.clear();
  }

  scrollToIndex(index: number): void {
    this.tools.scrollToIndex(this.element, index);
  }

  /**
   * The viewport's keys (viewKeys.ts): scrolling, the loop, window presets,
   * invert, rotations and flips, the ruler and the key guide. True when the
   * key was used; a key that does not apply to the stack is left alone.
   */
  handleKey(evt: KeyPress & { target: EventTarget | null }): boolean {
    const action = actionForKey(evt);
    if (!action || keysBelongElsewhere(this.element, evt.target)) return false;
    if (action.kind === "guide") {
      this.update({ guideOpen: !this.state.guideOpen });
      return true;
    }
    // Escape closes what is open, in this order: the guide, the measuring mode, then the view's changes.
    if (action.kind === "escape" && this.state.guideOpen) {
      this.update({ guideOpen: false });
      return true;
    }
    const shown = this.shownImage();
    const stack = this.tools.getStack(this.element);
    if (!shown || !stack || stack.imageIds.length === 0) return false;
    return this.act(action, shown, stack.imageIds.length);
  }

  private act(action: ViewAction, image: Image, count: number): boolean {
    const element = this.element;
    const viewport = this.core.getViewport(element);
    if (!viewport) return false;
    switch (action.kind) {
      case "scroll":
        if (action.to === "prev") this.tools.scroll(element, -1);
        else if (action.to === "next") this.tools.scroll(element, 1);
        else this.tools.scrollToIndex(element, action.to === "first" ? 0 : count - 1);
        return true;
      case "cine": {
        if (count < 2) return false;
        const player = this.cinePlayer(image);
        if (player.isPlaying()) player.stop();
        else player.start();
        this.update({ cine: { playing: player.isPlaying(), rate: player.getRate() } });
        return true;
      }
      case "cineRate": {
        if (count < 2) return false;
        const player = this.cinePlayer(image);
        player.setRate(stepCineRate(player.getRate(), action.step));
        this.update({ cine: { playing: player.isPlaying(), rate: player.getRate() } });
        return true;
      }
      case "preset": {
        const preset = presetForKey(action.key);
        const modality = this.core.metaData.get("generalSeriesModule", image.imageId)?.modality as string | undefined;
        if (!preset || !presetsApply(modality, image.color)) return false;
        this.core.setViewport(element, { voi: { windowWidth: preset.windowWidth, windowCenter: preset.windowCenter }, voiLUT: undefined });
        return true;
      }
      case "ownWindow":
        this.core.setViewport(element, { voi: { windowWidth: image.windowWidth, windowCenter: image.windowCenter }, voiLUT: image.voiLUT });
        return true;
      case "invert":
        this.core.setViewport(element, { invert: !viewport.invert });
        return true;
      case "rotate": {
        const rotation = (((viewport.rotation + action.degrees) % 360) + 360) % 360;
        this.core.setViewport(element, { rotation, ...this.refitForRotation(viewport, image, rotation) });
        return true;
      }
      case "flip":
        this.core.setViewport(element, screenFlip(viewport, action.axis));
        return true;
      case "ruler":
        this.setMeasuring(!this.state.measuring);
        return true;
      case "escape":
        if (this.state.measuring) {
          this.setMeasuring(false);
          return true;
        }
        this.resetView();
        return true;
      default:
        return false;
    }
  }

  /**
   * A view that fits the image keeps fitting it when turned a quarter: the
   * image's width then lies along the canvas's height. A zoomed or panned
   * view keeps its scale.
   */
  private refitForRotation(viewport: Viewport, image: Image, rotation: number): { scale?: number } {
    const canvas = this.core.getEnabledElement(this.element).canvas;
    if (!canvas || canvas.width <= 0 || canvas.height <= 0) return {};
    const fitFor = (degrees: number) =>
      Math.round(degrees / 90) % 2 === 0 ? fitScale(canvas.width, canvas.height, image) : fitScale(canvas.height, canvas.width, image);
    const fitted = Math.abs(viewport.scale - fitFor(viewport.rotation)) <= 1e-9 * viewport.scale;
    if (!fitted || viewport.translation.x !== 0 || viewport.translation.y !== 0) return {};
    return { scale: fitFor(rotation) };
  }

  /** The reset key: the image's own view, and nothing left of what the keys set. */
  private resetView(): void {
    this.clearKeyState();
    this.core.reset(this.element);
  }

  /** Stops the loop and forgets its rate, leaves measuring mode and drops the ruler lines. */
  private clearKeyState(): void {
    this.cine?.stop();
    this.cine = undefined;
    this.setMeasuring(false);
    this.lines.clear();
    this.lineCount = 0;
    this.update({ cine: undefined, rulerLines: [] });
  }

  private shownImage(): Image | undefined {
    try {
      return this.core.getEnabledElement(this.element).image;
    } catch {
      return undefined;
    }
  }

  private cinePlayer(image: Image): CinePlayer {
    if (this.cine) return this.cine;
    const element = this.element;
    const stackNow = () => this.tools.getStack(element);
    const idAt = (index: number) => stackNow()?.imageIds[index];
    const rate = cineRate(this.core.metaData.get("cineModule", image.imageId) as CineAttributes | undefined);
    const player = new CinePlayer(
      {
        length: () => stackNow()?.imageIds.length ?? 0,
        current: () => stackNow()?.currentImageIdIndex ?? 0,
        // Loaded and still kept: the scroll to it then draws it at once.
        isReady: (index) => {
          const id = idAt(index);
          return id !== undefined && this.core.imageCache.isLoaded(id);
        },
        load: (index, onDone) => {
          const id = idAt(index);
          if (id === undefined) return onDone(false);
          this.core.loadAndCacheImage(id).then(
            () => onDone(true),
            () => onDone(false),
          );
        },
        imageBytes: () => this.shownImage()?.sizeInBytes,
        show: (index) => this.tools.scrollToIndex(element, index),
      },
      { now: () => performance.now(), setTimeout: (cb, ms) => setTimeout(cb, ms), clearTimeout: (h) => clearTimeout(h as number) },
      rate,
      () => this.update({ cine: { playing: false, rate: player.getRate() } }),
    );
    this.cine = player;
    return player;
  }

  private setMeasuring(measuring: boolean): void {
    if (!measuring) this.drawing?.stop();
    if (this.state.measuring === measuring) return;
    this.tools.holdMouseButtons(this.element, measuring ? PRIMARY : undefined);
    this.update({ measuring });
  }

  private linesOf(imageId: string): RulerLine[] {
    return this.lines.get(imageId) ?? [];
  }

  /** In measuring mode a primary-button drag on the image draws a line, followed over the whole page. */
  private startRulerLine(evt: PointerEvent): void {
    if (!this.state.measuring || this.drawing || evt.pointerType === "touch" || evt.buttons !== PRIMARY) return;
    const image = this.shownImage();
    if (!image) return;
    const element = this.element;
    const doc = element.ownerDocument;
    const at = (e: MouseEvent): Point => this.core.pageToPixel(element, e.pageX, e.pageY);
    const start = at(evt);
    const drawing: { imageId: string; line: RulerLine; stop: () => void } = {
      imageId: image.imageId,
      line: { start, end: start },
      stop: () => undefined,
    };
    const show = () => this.update({ rulerLines: [...this.linesOf(drawing.imageId), drawing.line] });
    const onMove = (e: PointerEvent) => {
      if (e.pointerId !== evt.pointerId) return;
      if (e.buttons !== PRIMARY) return finish();
      drawing.line = { start, end: at(e) };
      show();
    };
    const onUp = (e: PointerEvent) => {
      if (e.pointerId === evt.pointerId) finish();
    };
    const detach = () => {
      doc.removeEventListener("pointermove", onMove);
      doc.removeEventListener("pointerup", onUp);
      doc.removeEventListener("pointercancel", onUp);
      this.drawing = undefined;
    };
    // Leaving measuring mode, or a reset, drops the line being drawn.
    drawing.stop = () => {
      detach();
      this.update({ rulerLines: this.linesOf(this.state.displayedImageId ?? "") });
    };
    const finish = () => {
      detach();
      const { line } = drawing;
      if (Math.hypot(line.end.x - line.start.x, line.end.y - line.start.y) > 0.5) this.keepLine(drawing.imageId, line);
      if (this.state.displayedImageId === drawing.imageId) this.update({ rulerLines: this.linesOf(drawing.imageId) });
    };
    this.drawing = drawing;
    doc.addEventListener("pointermove", onMove);
    doc.addEventListener("pointerup", onUp);
    doc.addEventListener("pointercancel", onUp);
    evt.preventDefault();
  }

  private keepLine(imageId: string, line: RulerLine): void {
    this.lines.set(imageId, [...this.linesOf(imageId), line]);
    this.lineCount += 1;
    while (this.lineCount > MAX_RULER_LINES) {
      const [oldestId, oldest] = this.lines.entries().next().value as [string, RulerLine[]];
      if (oldest.length <= 1) this.lines.delete(oldestId);
      else this.lines.set(oldestId, oldest.slice(1));
      this.lineCount -= 1;
    }
  }

  /**
   * Watches `outer`'s size (not its first report) and, `rateMs` after the last
   * change, resizes the canvas. Returns the function that stops watching.
   */
  watchSize(outer: HTMLElement, enabled: boolean, rateMs: number): () => void {
    const element = this.element;
    this.update({ elementHeight: element.clientHeight });
    if (!enabled || typeof ResizeObserver === "undefined") return () => undefined;
    let first = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const observer = new ResizeObserver(() => {
      if (first) {
        first = false;
        return;
      }
      clearTimeout(timer);
      timer = setTimeout(() => {
        this.update({ elementHeight: element.clientHeight });
        if (this.core.isEnabled(element)) this.core.resize(element);
      }, rateMs);
    });
    observer.observe(outer);
    return () => {
      clearTimeout(timer);
      observer.disconnect();
    };
  }

  private showFirstImage(ids: string[], index: number, freshView: boolean, onFailure: (error: unknown) => void): void {
    const element = this.element;
    const myGeneration = ++this.generation;
    this.stack = ids;
    this.tools.clearToolState(element, "stack");
    this.tools.addToolState(element, "stack", { imageIds: [...ids], currentImageIdIndex: index });
    if (ids.length === 0) {
      this.update({ isLoading: false });
      return;
    }
    this.core.loadAndCacheImage(ids[index]).then(
      (image) => {
        if (myGeneration !== this.generation || !this.core.isEnabled(element)) return;
        const stack = this.tools.getStack(element);
        if (stack && stack.currentImageIdIndex !== index) {
          // The user has already moved on (the slider works before the first
          // image arrives): that scroll shows its own image and ends the
          // loading form, but the tools must still be there for it.
          this.setUpToolsOnce();
          return;
        }
        this.core.displayImage(element, image, freshView ? this.core.getDefaultViewportForImage(element, image) : undefined);
        // A new stack may start with the image already on screen, which
        // raises no new-image event: its position is set here.
        this.setUpToolsOnce();
        // A scroll of the previous stack may still have its loading timer running.
        clearTimeout(this.loadTimer);
        this.freshViewPending = false;
        this.update({ displayedImageId: image.imageId, imageIdIndex: index, error: undefined, isLoading: false });
        // Scrolling most often starts forwards from the first image shown.
        this.tools.prefetchAhead(element, 1);
      },
      (failure: unknown) => {
        if (myGeneration !== this.generation) return;
        onFailure(failure);
      },
    );
  }

  private awaitedImageId(): string | undefined {
    const stack = this.tools.getStack(this.element);
    return stack?.imageIds[stack.currentImageIdIndex];
  }

  private setUpToolsOnce(): void {
    if (this.toolsReady) return;
    this.toolsReady = true;
    setUpTools(this.tools, this.element, this.settings().toolEntries);
  }
}

function clampIndex(index: number, count: number): number {
  return Math.min(Math.max(0, index), Math.max(0, count - 1));
}
