// The one list of end-to-end tests that do not apply to a back end, each with
// its reason. A whole file is left out by the runner (run.mjs); a single test
// by the `it` of `suite(import.meta.url)`, which marks it skipped with the
// reason. Everything not listed runs on both back ends.
import { describe as nodeDescribe, it as nodeIt } from "node:test";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { BACKEND } from "./harness.mjs";

const NATIVE_X_AND_GTK = "drives the GTK window, its dialogs or WebKit's processes through X; the Windows build has none of them";

/** @type {Record<string, { file: string, test?: string, reason: string }[]>} */
export const LEFT_OUT = {
  linux: [
    {
      file: "windows-runtime.test.mjs",
      reason: "the WebView2 runtime's own objects (request filters, the parent window, its browser process) through the stand-in",
    },
  ],
  windows: [
    { file: "package.test.mjs", reason: "checks the Debian package and its installed desktop entry" },
    { file: "window.test.mjs", reason: `the shipped Linux executable's window and start-up (${NATIVE_X_AND_GTK})` },
    {
      file: "read-bytes.test.mjs",
      reason: "the fast byte path hands the Linux web process file descriptors; Windows has no such path",
    },
    {
      file: "frame.test.mjs",
      test: "draws the interface's texts in Inter loaded from the bundle",
      reason: "runs the program in a network namespace of its own; under Wine the program there does not reach the stand-in's loopback bridge",
    },
  ],
};

function entriesFor(file) {
  return LEFT_OUT[BACKEND]?.filter((e) => e.file === path.basename(file)) ?? [];
}

/** Files the runner leaves out on this back end: { file, reason }. */
export function filesLeftOut() {
  return (LEFT_OUT[BACKEND] ?? []).filter((e) => !e.test);
}

/** describe and it for one test file: its listed tests are skipped with their reason. */
export function suite(fileUrl) {
  const file = fileURLToPath(fileUrl);
  const skipped = new Map(
    entriesFor(file)
      .filter((e) => e.test)
      .map((e) => [e.test, e.reason]),
  );
  /** @type {typeof nodeIt} */
  const it = /** @type {any} */ (
    (name, ...rest) => {
      const reason = skipped.get(name);
      if (!reason) return nodeIt(name, ...rest);
      return nodeIt(name, { skip: `not on ${BACKEND}: ${reason}` }, () => {});
    }
  );
  return { describe: nodeDescribe, it };
}
