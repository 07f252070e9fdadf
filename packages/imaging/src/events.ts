export const EVENTS = {
  IMAGE_RENDERED: "imagerendered",
  NEW_IMAGE: "newimage",
  ELEMENT_ENABLED: "elementenabled",
  ELEMENT_DISABLED: "elementdisabled",
  IMAGE_LOAD_PROGRESS: "imageloadprogress",
  IMAGE_LOADED: "imageloaded",
  IMAGE_LOAD_FAILED: "imageloadfailed",
} as const;

/** Bus of the kit's global events; element events are dispatched on the element itself. */
export const events: EventTarget = new EventTarget();

export function triggerEvent(target: EventTarget, type: string, detail: unknown): boolean {
  return target.dispatchEvent(new CustomEvent(type, { detail, cancelable: true }));
}
