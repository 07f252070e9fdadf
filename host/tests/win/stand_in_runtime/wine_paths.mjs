// Where the program under Wine sees a Linux path: Wine maps the Linux root to
// drive Z:.
import path from "node:path";

/** @param {string} linuxPath */
export function winePath(linuxPath) {
  return "Z:" + path.resolve(linuxPath).replace(/\//g, "\\");
}
