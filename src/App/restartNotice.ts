/**
 * When the page's process dies, the host loads the interface again at its
 * start address with "?restarted=<reason>" ("crashed", "memory" or "ended").
 * These read and remove that flag.
 */
export const RESTARTED_PARAM = "restarted";

/** The reason in a location's query, or undefined when the page was not restarted. */
export function restartReason(search: string): string | undefined {
  const value = new URLSearchParams(search).get(RESTARTED_PARAM);
  return value === null ? undefined : value;
}

/** The query without the flag ("" when nothing else is left), so a later reload shows no notice. */
export function searchWithoutRestartFlag(search: string): string {
  const params = new URLSearchParams(search);
  params.delete(RESTARTED_PARAM);
  const rest = params.toString();
  return rest ? `?${rest}` : "";
}
