import type { HostServices, OsType } from "./types";

let hostOsType: OsType | undefined;

/** Remembers the host's operating-system type once it has told it (undefined forgets it again). */
export function rememberOsType(type: OsType | undefined): void {
  hostOsType = type;
}

/** The WebView2 runtime, which exists only on Windows, gives the page `chrome.webview`. */
function inWebView2(): boolean {
  const chrome = (globalThis as { chrome?: { webview?: unknown } }).chrome;
  return typeof chrome === "object" && chrome !== null && typeof chrome.webview === "object" && chrome.webview !== null;
}

/**
 * Whether local file URLs take their Windows form: the host said so; before
 * it has, the page runs in WebView2 or its user agent says Windows.
 */
export function usesWindowsFileUrls(): boolean {
  if (hostOsType !== undefined) return hostOsType === "Windows_NT";
  if (inWebView2()) return true;
  return typeof navigator !== "undefined" && typeof navigator.userAgent === "string" && navigator.userAgent.includes("Windows");
}

/**
 * Asks the host for its system and remembers the answer, so that every local
 * file URL is built in the form the web view can reach. The page does this
 * before it draws anything; a host that cannot answer leaves the guess of
 * usesWindowsFileUrls in place.
 */
export async function learnHostSystem(host: Pick<HostServices, "type">): Promise<void> {
  try {
    const type = await host.type();
    if (type === "Windows_NT" || type === "Linux" || type === "Darwin") rememberOsType(type);
  } catch {
    // No answer: the web view's own signs decide.
  }
}
