// Watches an element's size and calls back `rateMs` after the last change
// (not on the observer's first report, which only says the size it has).
export function watchElementSize(outer: HTMLElement, rateMs: number, resized: () => void): () => void {
  if (typeof ResizeObserver === "undefined") return () => undefined;
  let first = true;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const observer = new ResizeObserver(() => {
    if (first) {
      first = false;
      return;
    }
    clearTimeout(timer);
    timer = setTimeout(resized, rateMs);
  });
  observer.observe(outer);
  return () => {
    clearTimeout(timer);
    observer.disconnect();
  };
}
