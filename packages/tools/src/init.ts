import type { GlobalConfiguration } from "./config";
import type { CoreApi } from "./external";
import type { ElementRegistry } from "./state";

export const RESIZE_THROTTLE_MS = 66;

/** Calls `fn` at once, then at most once per `wait` ms; a call inside the wait runs at its end. */
export function throttle(fn: () => void, wait: number): () => void {
  let last = -Infinity;
  let timer: ReturnType<typeof setTimeout> | undefined;
  return () => {
    const now = Date.now();
    const remaining = last + wait - now;
    if (remaining <= 0) {
      if (timer) {
        clearTimeout(timer);
        timer = undefined;
      }
      last = now;
      fn();
    } else if (!timer) {
      timer = setTimeout(() => {
        timer = undefined;
        last = Date.now();
        fn();
      }, remaining);
    }
  };
}

function resizeEnabledElements(core: CoreApi): void {
  for (const enabled of core.getEnabledElements()) {
    try {
      core.resize(enabled.element);
    } catch (error) {
      console.warn("Unable to resize an element", error);
    }
  }
}

/**
 * Starts a tool library's global behaviour: the window resize pass and the
 * release of an element's tool state when the core disables it. Returns the
 * function that stops both.
 */
export function startGlobalHandlers(core: CoreApi, config: GlobalConfiguration, registry: ElementRegistry): () => void {
  const view = typeof window === "undefined" ? undefined : window;
  const onResize = throttle(() => resizeEnabledElements(core), RESIZE_THROTTLE_MS);
  if (config.autoResizeViewports && view) view.addEventListener("resize", onResize);

  const disabledEvent = core.EVENTS.ELEMENT_DISABLED ?? "elementdisabled";
  const onDisabled = (evt: Event) => {
    const element = (evt as CustomEvent<{ element?: HTMLElement }>).detail?.element;
    if (element) registry.remove(element);
  };
  core.events.addEventListener(disabledEvent, onDisabled);

  return () => {
    view?.removeEventListener("resize", onResize);
    core.events.removeEventListener(disabledEvent, onDisabled);
  };
}
