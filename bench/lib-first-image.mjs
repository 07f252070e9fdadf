// Helpers of bench/first-image.mjs and bench/disc.mjs: the test studies, the
// native baseline, the memory of a process, a desktop for the app, and what
// the page marks while a study loads.
import { execFileSync, spawnSync } from "node:child_process";
import fs, { readFileSync, readdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const MAKE_BIG_STUDY = path.join(REPO, "tests/data/make-big-study");

/**
 * The synthetic CT study of `slices` native 512² slices (tests/data/make-big-study),
 * written once into .testdata and rewritten only when its builder changes.
 * Shared with bench/study-read.mjs.
 */
export function bigStudy(slices) {
  const out = path.join(REPO, ".testdata", `bench-study-${slices}`);
  execFileSync(MAKE_BIG_STUDY, [out, String(slices)], { stdio: "inherit" });
  return path.join(out, "Estudio_Big");
}

/** Reads every file of the folder once, so the viewer and the baseline both start from a warm cache. */
export function warm(folder) {
  spawnSync("sh", ["-c", 'find "$1" -type f -exec cat {} + > /dev/null', "sh", folder]);
}

/**
 * gdcmscanner on the same folder, asking for the attributes the viewer reads:
 * wall time in ms and peak resident memory in KB (GNU time). With
 * `headersOnly` it is not asked for the pixel data, so it reads each file
 * only up to it (what the viewer's header read needs).
 */
export function gdcmscanner(folder, { headersOnly = false } = {}) {
  const attributes = ["0020,000e", "0020,0011", "0020,0013", "0008,103e", "0028,0008", ...(headersOnly ? [] : ["7fe0,0010"])];
  const tags = attributes.flatMap((t) => ["-t", t]);
  const run = spawnSync("/usr/bin/time", ["-f", "%e %M", "gdcmscanner", "-r", "-d", folder, ...tags], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`gdcmscanner failed: ${run.stderr}`);
  const [seconds, kb] = run.stderr.trim().split("\n").pop().split(" ").map(Number);
  return { ms: seconds * 1000, peakKb: kb };
}

/** VmHWM (peak resident set) and VmRSS of a process, in KB. */
export function memoryOf(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const field = (name) => Number(status.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))?.[1] ?? NaN);
  return { hwmKb: field("VmHWM"), rssKb: field("VmRSS") };
}

export const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : "n/a");

/** The web content process of the app on `display` (found by its environment). */
export function webProcess(display) {
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      // The process itself, not the sandbox launcher (bwrap) that carries its name in its arguments.
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0].endsWith("/WebKitWebProcess")) continue;
      const env = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      if (env.includes(`DISPLAY=${display}`)) return Number(pid);
    } catch {
      // gone meanwhile
    }
  }
  return undefined;
}

/** A fresh home and XDG folders for one app, so that no run sees another's. */
export function desktop() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-bench-first-"));
  const home = path.join(root, "home");
  for (const d of ["Downloads", "Documents", "Desktop"]) fs.mkdirSync(path.join(home, d), { recursive: true });
  fs.mkdirSync(path.join(root, "config"));
  fs.writeFileSync(
    path.join(root, "config/user-dirs.dirs"),
    'XDG_DOWNLOAD_DIR="$HOME/Downloads"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Desktop"\n',
  );
  return {
    root,
    env: {
      HOME: home,
      XDG_CONFIG_HOME: path.join(root, "config"),
      XDG_DATA_HOME: path.join(root, "data"),
      XDG_CACHE_HOME: path.join(root, "cache"),
    },
  };
}

/**
 * Run in the page (app.run, args [series, scroll]) before the folder is
 * chosen: window.__marks gets the Date.now() of each step of the load as it
 * happens. spinner: the modal's spinner shows; viewer: the route is
 * /viewer; firstImage: the first "imagerendered"; cards: `series` series
 * cards are shown, each with its description; with `scroll`, from the first
 * image on the page steps through the first series with the Down key, one
 * image at a time (each drawn before the next key), and scrolled is when
 * its last image has been drawn: the first series can be scrolled end to
 * end. scrollError says why stepping stopped, if it did.
 */
export const LOAD_MARKS_IN_PAGE = `
  const [series, scroll] = args;
  const marks = (window.__marks = {});
  const stepThrough = () => {
    const element = document.querySelector(".stack-viewport__element");
    const stack = element && window.cornerstoneTools.getStack(element);
    if (!stack) return (marks.scrollError = "no stack in the viewport");
    const ids = stack.imageIds;
    let position = ids.indexOf(window.cornerstone.getEnabledElement(element).image.imageId);
    const start = position;
    // Down to the last image, then (if the stack opened elsewhere) up to the first.
    let direction = position < ids.length - 1 ? 1 : -1;
    const step = () => {
      if (direction === 1 && position === ids.length - 1) direction = start > 0 ? -1 : 0;
      if (direction === -1 && position === 0) direction = 0;
      if (direction === 0) return (marks.scrolled = Date.now());
      const wanted = ids[position + direction];
      const onRendered = (evt) => {
        if (evt.detail.image.imageId !== wanted) return;
        element.removeEventListener("imagerendered", onRendered);
        position += direction;
        requestAnimationFrame(step);
      };
      element.addEventListener("imagerendered", onRendered);
      window.dispatchEvent(new KeyboardEvent("keydown", { key: direction > 0 ? "ArrowDown" : "ArrowUp", bubbles: true, cancelable: true }));
    };
    marks.scrollSteps = ids.length - 1 + start;
    requestAnimationFrame(step);
  };
  document.addEventListener("imagerendered", () => {
    if (marks.firstImage) return;
    marks.firstImage = Date.now();
    if (scroll) setTimeout(stepThrough, 0);
  }, true);
  const check = () => {
    if (!marks.spinner && document.querySelector('[role="dialog"] .ui-spinner')) marks.spinner = Date.now();
    if (!marks.viewer && location.pathname === "/viewer") marks.viewer = Date.now();
    if (!marks.cards) {
      const boxes = [...document.querySelectorAll(".viewer__sidebar .text-card .text-card__box")];
      if (boxes.length >= series && boxes.every((b) => b.textContent.trim() !== "")) marks.cards = Date.now();
    }
  };
  new MutationObserver(check).observe(document.body, { childList: true, subtree: true, characterData: true });
`;
