import { globalConfiguration, type GlobalConfiguration } from "./config";
import { getCore } from "./external";
import { removeElement } from "./state";

export const RESIZE_THROTTLE_MS = 66;

let detachGlobal: (() => void) | undefined;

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

function resizeEnabledElements(): void {
  const core = getCore();
  for (const enabled of core.getEnabledElements()) {
    try {
      core.resize(enabled.element);
    } catch (error) {
      console.warn("Unable to resize an element", error);
    }
  }
}

/**
 * Starts the tool library: global configuration, the window resize pass and
 * the release of an element's tool state when the core disables it. Calling
 * it again replaces the previous set-up.
 */
export function init(config: Partial<GlobalConfiguration> = {}): void {
  detachGlobal?.();
  Object.assign(globalConfiguration, config);
  const core = getCore();
  const view = typeof window === "undefined" ? undefined : window;

  const onResize = throttle(resizeEnabledElements, RESIZE_THROTTLE_MS);
  if (globalConfiguration.autoResizeViewports && view) view.addEventListener("resize", onResize);

  const disabledEvent = core.EVENTS.ELEMENT_DISABLED ?? "elementdisabled";
  const onDisabled = (evt: Event) => {
    const element = (evt as CustomEvent<{ element?: HTMLElement }>).detail?.element;
    if (element) removeElement(element);
  };
  core.events.addEventListener(disabledEvent, onDisabled);

  detachGlobal = () => {
    view?.removeEventListener("resize", onResize);
    core.events.removeEventListener(disabledEvent, onDisabled);
  };
}
