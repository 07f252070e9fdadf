// The stack viewport's behaviour without React: which image is shown, the
// loading and error forms, load generations and timers, the tools' set-up
// and the size watcher. Keys and pointer input are routed to what owns them:
// the view, the loop player, the measuring tools. The component only binds it
// to its elements and draws `StackViewState`.
import type { Image, Viewport } from "@zel/imaging";
import { MeasureTool } from "@zel/tools";
import { measureHostFor } from "./measureHost";
import type { CinePlayer } from "./cine";
import { stepCineRate } from "./cine";
import { bindCinePlayer } from "./cineBinding";
import type { ImagingKit } from "./imagingKit";
import { clampIndex, errorMessage, keysBelongElsewhere, sameStack, setUpTools } from "./stackSupport";
import { INITIAL_STACK_VIEW_STATE, measureState, viewStateOf, type StackControllerSettings, type StackViewState } from "./stackViewState";
import { fitNewImage, followFrameWindow, type ShownImage } from "./viewFit";
import { applyViewAction } from "./viewActions";
import { watchElementSize } from "./sizeWatcher";
import { actionForKey, type KeyPress, type ViewAction } from "./viewKeys";
import { applyMeasureAction } from "./measureActions";
import { exportView } from "./viewExport";

export { fitNewImage } from "./viewFit";
export type { StackViewState, ViewState } from "./stackViewState";

const OPEN_MARK = "stack-viewport:open";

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
  /** The measuring tools and the measurements, kept with their images while the viewport is open. */
  readonly measureTool: MeasureTool;

  private readonly core: ImagingKit["core"];
  private readonly tools: ImagingKit["tools"];

  constructor(
    private readonly element: HTMLElement,
    private readonly kit: ImagingKit,
    private readonly settings: () => StackControllerSettings,
  ) {
    this.core = kit.core;
    this.tools = kit.tools;
    this.measureTool = new MeasureTool(
      measureHostFor(kit, element, () => this.shownImage()),
      () => this.showMeasurements(),
    );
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
    // For the benches' timeline; the last opening's mark replaces the one before.
    performance.clearMarks(OPEN_MARK);
    performance.mark(OPEN_MARK);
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
        ...measureState(this.measureTool, image.imageId),
      });
    });
    this.listen(element, this.core.EVENTS.IMAGE_RENDERED, (evt) => {
      this.update({ view: viewStateOf((evt as CustomEvent).detail.viewport) });
    });
    this.listen(element, "pointerdown", (evt) => this.measureTool.pointerDown(evt as PointerEvent));
    this.listen(element, "pointermove", (evt) => this.measureTool.pointerMoved(evt as PointerEvent));
    this.listen(element, "pointerleave", () => this.measureTool.pointerLeft());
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

  /**
   * A different stack (another length or any other id) starts afresh at
   * `startIndex`: the loop and the measuring tools stop; the measurements
   * stay with their images.
   */
  setStack(imageIds: readonly string[], startIndex: number): void {
    if (!this.opened || sameStack(this.stack, imageIds)) return;
    this.stopLoopAndTools();
    this.update({ error: undefined, measurements: [], rulerLines: [] });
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
    this.stopLoopAndTools();
    this.measureTool.clear();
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

  /** The tag browser's own close button and Escape key. */
  closeTags(): void {
    this.update({ tagsOpen: false });
  }

  scrollToIndex(index: number): void {
    this.tools.scrollToIndex(this.element, index);
  }

  /**
   * The viewport's keys (viewKeys.ts). True when the key was used; a key that
   * does not apply to the stack is left alone.
   */
  handleKey(evt: KeyPress & { target: EventTarget | null }): boolean {
    const action = actionForKey(evt);
    if (!action || keysBelongElsewhere(this.element, evt.target)) return false;
    if (action.kind === "guide" || action.kind === "tags") {
      const panel = action.kind === "guide" ? "guideOpen" : "tagsOpen";
      this.update({ [panel]: !this.state[panel] });
      return true;
    }
    // Escape closes what is open, in this order: the guide, the measuring tools, then the view's changes.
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
      case "cine":
      case "cineRate":
        return count >= 2 && this.playOrRate(action, image);
      case "preset":
      case "ownWindow":
      case "invert":
      case "rotate":
      case "flip":
        return applyViewAction(this.core, element, action, image, viewport);
      case "ruler":
      case "measure":
      case "probe":
      case "delete":
        applyMeasureAction(this.measureTool, action, image.imageId);
        return true;
      case "export":
        return exportView(this.core, element, action, image.imageId, this.state.imageIdIndex, this.settings().onExport);
      case "escape":
        if (this.state.measuring || this.state.probing) {
          this.measureTool.stop();
          return true;
        }
        // The reset key: the image's own view; the loop stops; the measurements stay.
        this.stopLoopAndTools();
        this.core.reset(element);
        return true;
      default:
        return false;
    }
  }

  private playOrRate(action: { kind: "cine" } | { kind: "cineRate"; step: 1 | -1 }, image: Image): boolean {
    this.cine ??= bindCinePlayer(this.kit, this.element, image, (rate) => this.update({ cine: { playing: false, rate } }));
    const player = this.cine;
    if (action.kind === "cineRate") player.setRate(stepCineRate(player.getRate(), action.step));
    else if (player.isPlaying()) player.stop();
    else player.start();
    this.update({ cine: { playing: player.isPlaying(), rate: player.getRate() } });
    return true;
  }

  /** Stops the loop and forgets its rate, and turns the measuring tools off. */
  private stopLoopAndTools(): void {
    this.cine?.stop();
    this.cine = undefined;
    this.measureTool.stop();
    this.update({ cine: undefined });
  }

  /** The measuring tools changed: the displayed image's measurements and the probe are shown anew. */
  private showMeasurements(): void {
    this.update(measureState(this.measureTool, this.state.displayedImageId));
  }

  private shownImage(): Image | undefined {
    try {
      return this.core.getEnabledElement(this.element).image;
    } catch {
      return undefined;
    }
  }

  /**
   * Watches `outer`'s size (not its first report) and, `rateMs` after the last
   * change, resizes the canvas. Returns the function that stops watching.
   */
  watchSize(outer: HTMLElement, enabled: boolean, rateMs: number): () => void {
    const element = this.element;
    const resized = () => {
      this.update({ elementHeight: element.clientHeight });
      if (this.core.isEnabled(element)) this.core.resize(element);
    };
    this.update({ elementHeight: element.clientHeight });
    return enabled ? watchElementSize(outer, rateMs, resized) : () => undefined;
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
        this.update({
          displayedImageId: image.imageId,
          imageIdIndex: index,
          error: undefined,
          isLoading: false,
          ...measureState(this.measureTool, image.imageId),
        });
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
