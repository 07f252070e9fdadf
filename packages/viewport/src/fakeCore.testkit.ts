// A stand-in for the rendering core shared by the viewport's tests: images are
// records, "drawing" raises the same events as the real core does.
import { vi } from "vitest";

function makeFake() {
  type Img = {
    imageId: string;
    rows: number;
    columns: number;
    width: number;
    height: number;
    minPixelValue: number;
    maxPixelValue: number;
    slope: number;
    intercept: number;
    windowWidth: number;
    windowCenter: number;
    windowsPerFrame?: boolean;
    color?: boolean;
    sizeInBytes?: number;
  };
  const EVENTS = {
    IMAGE_RENDERED: "imagerendered",
    NEW_IMAGE: "newimage",
    ELEMENT_ENABLED: "elementenabled",
    ELEMENT_DISABLED: "elementdisabled",
    IMAGE_LOAD_PROGRESS: "imageloadprogress",
  };
  const events = new EventTarget();
  const enabled = new Map<HTMLElement, { image?: Img; viewport?: any; canvas?: { width: number; height: number } }>();
  const loads = new Map<string, { resolve: (i: Img) => void; reject: (e: unknown) => void; promise: Promise<Img>; loaded: boolean }>();
  const meta = new Map<string, Record<string, Record<string, unknown>>>();
  const dropped = new Set<string>();
  const fire = (target: EventTarget, type: string, detail: unknown) => target.dispatchEvent(new CustomEvent(type, { detail }));
  const defaultViewport = (image: Img) => ({
    scale: 1,
    translation: { x: 0, y: 0 },
    voi: { windowWidth: image.windowWidth, windowCenter: image.windowCenter },
    invert: false,
    rotation: 0,
    hflip: false,
    vflip: false,
    displayedArea: { brhc: { x: image.columns, y: image.rows } },
  });
  const render = (element: HTMLElement) => {
    const ee = enabled.get(element)!;
    fire(element, EVENTS.IMAGE_RENDERED, { element, image: ee.image, viewport: ee.viewport });
  };
  const core = {
    EVENTS,
    events,
    config: { toolStyle: { font: "16px Inter", lineWidth: 2, color: "#2CD150", activeColor: "#2CD150", touchProximity: 40 } },
    enable: (element: HTMLElement) => void enabled.set(element, { canvas: { width: 400, height: 200 } }),
    disable: (element: HTMLElement) => {
      enabled.delete(element);
      fire(events, EVENTS.ELEMENT_DISABLED, { element });
    },
    isEnabled: (element: HTMLElement) => enabled.has(element),
    getEnabledElement: (element: HTMLElement) => {
      const ee = enabled.get(element);
      if (!ee) throw new Error("not enabled");
      return { element, ...ee };
    },
    getEnabledElements: () => [...enabled.keys()].map((element) => ({ element })),
    loadAndCacheImage: (imageId: string) => {
      let entry = loads.get(imageId);
      if (!entry) {
        let resolve!: (i: Img) => void;
        let reject!: (e: unknown) => void;
        const promise = new Promise<Img>((res, rej) => {
          resolve = res;
          reject = rej;
        });
        const made = { resolve, reject, promise, loaded: false };
        promise.then(
          () => (made.loaded = true),
          () => undefined,
        );
        entry = made;
        loads.set(imageId, made);
      }
      return entry.promise;
    },
    getDefaultViewportForImage: (_element: HTMLElement, image: Img) => defaultViewport(image),
    displayImage: vi.fn((element: HTMLElement, image: Img, viewport?: any) => {
      const ee = enabled.get(element)!;
      const previous = ee.image;
      ee.image = image;
      ee.viewport = ee.viewport ?? defaultViewport(image);
      if (viewport) ee.viewport = { ...ee.viewport, ...viewport };
      if (previous?.imageId !== image.imageId) fire(element, EVENTS.NEW_IMAGE, { element, image, viewport: ee.viewport });
      render(element);
    }),
    getViewport: (element: HTMLElement) => enabled.get(element)?.viewport,
    setViewport: (element: HTMLElement, viewport: any) => {
      Object.assign(enabled.get(element)!.viewport, viewport);
      render(element);
    },
    reset: vi.fn((element: HTMLElement) => {
      const ee = enabled.get(element)!;
      ee.viewport = defaultViewport(ee.image!);
      render(element);
    }),
    resize: vi.fn(),
    pageToPixel: (_e: HTMLElement, x: number, y: number) => ({ x, y }),
    pixelToCanvas: (_e: HTMLElement, x: number, y: number) => ({ x, y }),
    /** Loaded images stay "cached" until a test drops them. */
    imageCache: { isLoaded: (imageId: string) => !!loads.get(imageId)?.loaded && !dropped.has(imageId) },
    metaData: { get: (module: string, imageId: string) => meta.get(imageId)?.[module] },
  };
  const image = (imageId: string, own: Partial<Img> = {}): Img => ({
    imageId,
    rows: 64,
    columns: 32,
    width: 32,
    height: 64,
    minPixelValue: 0,
    maxPixelValue: 1024,
    slope: 1,
    intercept: 0,
    windowWidth: 400,
    windowCenter: 40,
    ...own,
  });
  return { core, loads, meta, dropped, image, enabled, fire, EVENTS };
}

export const fake = makeFake();
