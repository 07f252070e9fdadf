import { usesWindowsFileUrls } from "./hostSystem";

const ASSET_ORIGIN = "asset://localhost";
/** On Windows the web view reaches the asset scheme through a request filter on https. */
const WINDOWS_ASSET_ORIGIN = "https://asset.localhost/";

/**
 * Characters of a path that the URL parser would drop, change or read as URL
 * syntax: C0 controls and space (tab, newline and carriage return are removed
 * anywhere, other controls and spaces cut from the ends), DEL, "%" (would
 * decode to another name), "#" and "?" (would start a fragment or a query),
 * and "&" and "=" (an image id's frame suffix "&frame=N" must be the only one
 * in the URL). A backslash needs nothing: the asset form keeps it, and in the
 * Windows form it becomes "/", a separator there as well.
 */
// eslint-disable-next-line no-control-regex -- control characters are exactly what is escaped
const ESCAPED = /[\x00-\x20\x7f%#?&=]/g;

const escape = (c: string): string => "%" + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0");

/**
 * The local file URL of an absolute path: "asset://localhost" followed by the
 * path, or on Windows "https://asset.localhost/" followed by it. Every
 * character in ESCAPED is percent-encoded, so the URL parser keeps the path as
 * it is and the host, which percent-decodes the path, opens exactly this
 * file. Other non-ASCII text is left to the web engine, which sends it as
 * UTF-8 escapes.
 */
export function convertFileSrc(path: string, windows: boolean = usesWindowsFileUrls()): string {
  return (windows ? WINDOWS_ASSET_ORIGIN : ASSET_ORIGIN) + path.replace(ESCAPED, escape);
}

const lenientUtf8 = new TextDecoder("utf-8", { fatal: false, ignoreBOM: true });
const isHex = (b: number) => (b >= 48 && b <= 57) || (b >= 65 && b <= 70) || (b >= 97 && b <= 102);

/**
 * The path a local file URL names, as the host decodes it: the origin
 * removed ("asset://localhost" or, in the Windows form,
 * "https://asset.localhost/"), "%XX" escapes decoded to bytes (a "%" without
 * two hex digits kept), and bytes that are not UTF-8 read as U+FFFD. The
 * inverse of convertFileSrc; of a Windows URL as the URL parser sent it, the
 * path comes back with "/" for each "\", which names the same file there.
 */
export function assetUrlToPath(url: string): string {
  let rest = url;
  if (url.startsWith(WINDOWS_ASSET_ORIGIN)) rest = url.slice(WINDOWS_ASSET_ORIGIN.length);
  else if (url.startsWith(ASSET_ORIGIN)) rest = url.slice(ASSET_ORIGIN.length);
  return percentDecode(rest);
}

/** "%XX" escapes decoded to bytes, a "%" without two hex digits kept, the bytes read as UTF-8 (U+FFFD where invalid). */
export function percentDecode(text: string): string {
  const raw = new TextEncoder().encode(text);
  const out = new Uint8Array(raw.length);
  let n = 0;
  for (let i = 0; i < raw.length; i++) {
    if (raw[i] === 0x25 && i + 2 < raw.length && isHex(raw[i + 1]) && isHex(raw[i + 2])) {
      out[n++] = parseInt(String.fromCharCode(raw[i + 1], raw[i + 2]), 16);
      i += 2;
    } else {
      out[n++] = raw[i];
    }
  }
  return lenientUtf8.decode(out.subarray(0, n));
}

/** Whether a URL is a local file URL of this host, in either form. */
export function isAssetUrl(url: string): boolean {
  return url.startsWith(ASSET_ORIGIN + "/") || url.startsWith(WINDOWS_ASSET_ORIGIN);
}
