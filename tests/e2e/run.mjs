// Runs the end-to-end suite on one back end (ZEL_BACKEND, "linux" by
// default) and prints how many tests passed, failed and were left out, and
// why. For the Windows back end it makes one Wine prefix for the whole run
// first (Wine's first start takes tens of seconds) and removes it after.
//   node tests/e2e/run.mjs [file ...]
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { BACKEND, REPO } from "./harness.mjs";
import { LEFT_OUT, filesLeftOut } from "./backends.mjs";

const DIR = path.join(REPO, "tests/e2e");
const OUTPUT = process.env.ZEL_E2E_OUTPUT ?? path.join(REPO, ".testdata/e2e", BACKEND);
fs.rmSync(OUTPUT, { recursive: true, force: true });
fs.mkdirSync(OUTPUT, { recursive: true });

const skippedFiles = new Map(filesLeftOut().map((e) => [e.file, e.reason]));
const requested = process.argv.slice(2).map((f) => path.basename(f));
const files = fs
  .readdirSync(DIR)
  .filter((f) => f.endsWith(".test.mjs") && (!requested.length || requested.includes(f)) && !skippedFiles.has(f))
  .sort();

/** @type {Record<string, string>} */
const env = { ...process.env, ZEL_BACKEND: BACKEND, ZEL_E2E_OUTPUT: OUTPUT };
let prefix;
if (BACKEND === "windows" && !process.env.WINEPREFIX) {
  prefix = fs.mkdtempSync(path.join(os.tmpdir(), "zel-e2e-wineprefix-"));
  const wine = { ...env, WINEPREFIX: prefix, WINEDEBUG: "-all", WINEDLLOVERRIDES: "mscoree,mshtml=", DISPLAY: "" };
  const started = performance.now();
  execFileSync("wineboot", ["-i"], { env: wine, stdio: "ignore" });
  execFileSync("wineserver", ["-w"], { env: wine, stdio: "ignore" });
  console.log(`Wine prefix made in ${((performance.now() - started) / 1000).toFixed(1)} s: ${prefix}`);
  env.WINEPREFIX = prefix;
}

const tap = path.join(OUTPUT, "results.tap");
const child = spawn(
  process.execPath,
  [
    "--test",
    "--test-concurrency=1",
    "--test-reporter=spec",
    "--test-reporter-destination=stdout",
    "--test-reporter=tap",
    `--test-reporter-destination=${tap}`,
    ...files.map((f) => path.join(DIR, f)),
  ],
  { env, stdio: "inherit" },
);
const code = await new Promise((resolve) => child.once("exit", (c, signal) => resolve(c ?? (signal ? 1 : 0))));
if (prefix) {
  try {
    execFileSync("wineserver", ["-k"], { env: { ...env, WINEPREFIX: prefix }, stdio: "ignore" });
  } catch {
    // no server left
  }
  fs.rmSync(prefix, { recursive: true, force: true });
}

const text = fs.existsSync(tap) ? fs.readFileSync(tap, "utf8") : "";
const count = (key) => Number(new RegExp(`^# ${key} (\\d+)$`, "m").exec(text)?.[1] ?? 0);
const cancelled = count("cancelled");
console.log(
  `\n${BACKEND} back end: ${count("pass")} passed, ${count("fail")} failed, ` +
    (cancelled ? `${cancelled} cancelled (a hook before them failed), ` : "") +
    `${count("skipped")} skipped (output in ${OUTPUT})`,
);
const left = LEFT_OUT[BACKEND] ?? [];
if (left.length) {
  console.log(`Left out on ${BACKEND}:`);
  for (const e of left) console.log(`  ${e.file}${e.test ? ` › ${e.test}` : ""}: ${e.reason}`);
}
const stale = staleEntries(left, text);
if (stale.length) {
  console.log(`The list of tests left out on ${BACKEND} (tests/e2e/backends.mjs) names what does not exist:`);
  for (const e of stale) console.log(`  ${e.file}${e.test ? ` › ${e.test}` : ""}`);
}
process.exit(code || (stale.length ? 1 : 0));

/**
 * Entries of the left-out list that no longer name anything: a file that is
 * not there, or a test that its file, run now, did not skip for this back end.
 */
function staleEntries(entries, tapText) {
  const allFiles = new Set(fs.readdirSync(DIR));
  const ran = new Set(files);
  const skippedNames = [...tapText.matchAll(/^\s*ok \d+ - (.*) # SKIP not on /gm)].map((m) => m[1].replace(/\\(.)/g, "$1"));
  return entries.filter((e) => {
    if (!allFiles.has(e.file)) return true;
    if (!e.test || !ran.has(e.file)) return false;
    return !skippedNames.some((name) => name === e.test || name.startsWith(e.test + " ("));
  });
}
