// Helpers of bench/first-image.mjs that need no running viewer: the test
// studies, the native baseline and the memory of a process.
import { execFileSync, spawnSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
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
 * wall time in ms and peak resident memory in KB (GNU time).
 */
export function gdcmscanner(folder) {
  const tags = ["0020,000e", "0020,0011", "0020,0013", "0008,103e", "0028,0008", "7fe0,0010"].flatMap((t) => ["-t", t]);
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
