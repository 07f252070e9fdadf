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
      file: "windows-parity.test.mjs",
      reason: "compares the Windows build with the Linux one; the Windows back end's run starts both",
    },
    {
      file: "windows-runtime.test.mjs",
      reason: "the WebView2 runtime's own objects (request filters, the parent window, its browser process) through the stand-in",
    },
  ],
  windows: [
    {
      file: "export.test.mjs",
      test: "Ctrl+C puts the view as drawn on the clipboard as PNG",
      reason: "the stand-in runtime's Chromium runs headless and keeps its clipboard in its own process, which X's clipboard never sees",
    },
    {
      file: "export.test.mjs",
      test: "a folder that cannot be written gives the viewer's error and leaves nothing there",
      reason:
        "takes /proc as the folder even root cannot write to; Wine's save dialog gave no answer for a path there in our runs. The Windows write's failures are ctest's cases under Wine (save_file_test)",
    },
    { file: "package.test.mjs", reason: "checks the Debian package and its installed desktop entry" },
    ...[
      "opens one 800×600 window titled Zel Viewer showing the start page",
      "exits with status 0 when its window is closed",
      "reports a start-up failure on standard error and exits with a failure status",
      "has WebKit paint on the CPU where the display's OpenGL is a software one, unless the environment chose",
    ].map((test) => ({
      file: "window.test.mjs",
      test,
      reason: `the shipped Linux executable run on its own (${NATIVE_X_AND_GTK}); the Windows program's start without a runtime is a test of ctest under Wine`,
    })),
    {
      file: "window.test.mjs",
      test: "links the dark favicon and manifest",
      reason: "takes the dark scheme from GTK's theme; the stand-in runtime does not model Windows' colour settings",
    },
    {
      file: "read-bytes.test.mjs",
      reason: "the fast byte path hands the Linux web process file descriptors; Windows has no such path",
    },
    ...[
      "reads a file for two ids that differ only in the frame with no request of the protocol",
      "fails with the host's error for a missing file and loads it when asked again once it exists",
    ].map((test) => ({
      file: "imaging-render.test.mjs",
      test,
      reason: "the Linux build's fast byte path; Windows reads through the local file protocol",
    })),
    {
      file: "hostile-folders.test.mjs",
      test: "leaves out a name that is not valid UTF-8 with one console line naming its folder",
      reason: "a name of bytes that are not UTF-8 exists only on a Linux file system; Wine gives it another name",
    },
    {
      file: "hostile-folders.test.mjs",
      test: "reads a file whose name holds a newline as itself",
      reason: "a Windows file name cannot hold a newline; Wine gives such a Linux name another name",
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
  const listed = entriesFor(file).filter((e) => e.test);
  /** @type {typeof nodeIt} */
  const it = /** @type {any} */ (
    (name, ...rest) => {
      // A listed name covers the tests it begins (one test run with several arguments).
      const reason = listed.find((e) => name === e.test || name.startsWith(e.test + " ("))?.reason;
      if (!reason) return nodeIt(name, ...rest);
      return nodeIt(name, { skip: `not on ${BACKEND}: ${reason}` }, () => {});
    }
  );
  return { describe: nodeDescribe, it };
}
