// The simulated disc of the benches: the study laid out as a disc is, and
// mounts of it through bench/disc-sim (a FUSE pass-through with an optical
// drive's timing). Each mount is a cold disc: the simulator keeps nothing in
// the kernel's caches, so a fresh mount reads everything from the "drive".
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { REPO, bigStudy } from "./lib-first-image.mjs";

const SIM_OUT = path.join(REPO, ".testdata/disc-sim");
const SIM = path.join(SIM_OUT, "disc-sim");

/**
 * Builds the simulator (and its model's table test) when its sources
 * changed; resolves with its drive profiles by name: { label, seekMs, bytesPerMs }.
 * @returns {Record<string, { label: string, seekMs: number, bytesPerMs: number }>}
 */
export function buildDiscSimulator() {
  execFileSync("make", ["-s", "-C", path.join(REPO, "bench/disc-sim"), `OUT=${SIM_OUT}`, "all"], { stdio: "inherit" });
  return JSON.parse(execFileSync(SIM, ["--profiles"], { encoding: "utf8" }));
}

/**
 * The `slices` study of make-big-study laid out as burning software writes a
 * study disc: its files under DICOM/ with 8-character upper-case names, and a
 * DICOMDIR at the root made by DCMTK's dcmmkdir; beside it the same disc
 * without the DICOMDIR. The files are hard links to the study's.
 */
export function discStudy(slices) {
  const study = bigStudy(slices);
  const images = path.join(study, "IMAGENES");
  const out = path.join(REPO, ".testdata", `bench-disc-${slices}`);
  const stamp = fs.readFileSync(path.join(study, "../.stamp"), "utf8");
  const stampFile = path.join(out, ".stamp");
  const withDicomdir = path.join(out, "with-dicomdir");
  const withoutDicomdir = path.join(out, "without-dicomdir");
  if (!fs.existsSync(stampFile) || fs.readFileSync(stampFile, "utf8") !== stamp) {
    fs.rmSync(out, { recursive: true, force: true });
    const names = fs.readdirSync(images).sort();
    for (const root of [withDicomdir, withoutDicomdir]) {
      fs.mkdirSync(path.join(root, "DICOM"), { recursive: true });
      for (const name of names) fs.linkSync(path.join(images, name), path.join(root, "DICOM", name));
    }
    execFileSync("dcmmkdir", ["--recurse", "--output-file", "DICOMDIR", "DICOM"], { cwd: withDicomdir, stdio: "inherit" });
    fs.writeFileSync(stampFile, stamp);
  }
  const files = fs.readdirSync(path.join(withoutDicomdir, "DICOM")).sort();
  const sizes = files.map((f) => fs.statSync(path.join(withoutDicomdir, "DICOM", f)).size);
  return { withDicomdir, withoutDicomdir, files, sizes };
}

const mounted = new Set();
process.on("exit", () => {
  for (const root of mounted) spawnSync("fusermount3", ["-u", "-z", root]);
});

function isMounted(root) {
  return fs
    .readFileSync("/proc/self/mountinfo", "utf8")
    .split("\n")
    .some((line) => line.split(" ")[4] === root);
}

/**
 * Mounts `source` as a disc of `profile` ("cd", "dvd", "usb") on a fresh
 * folder. `stop()` unmounts it and resolves with the drive's counters
 * (reads, seeks, listings, bytes, busyMs). With `trace`, the simulator
 * writes a line per request of the drive to that file.
 * @param {string} source
 * @param {string} profile
 * @param {{ trace?: string }} [options]
 */
export async function mountDisc(source, profile, { trace } = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), `zel-disc-${profile}-`));
  const statsFile = `${root}.stats.json`;
  const args = ["--profile", profile, "--stats", statsFile, ...(trace ? ["--trace", trace] : []), source, root];
  const sim = spawn(SIM, args, { stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  sim.stderr.setEncoding("utf8").on("data", (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => sim.on("exit", resolve));
  const deadline = performance.now() + 10000;
  while (!isMounted(root)) {
    if (sim.exitCode !== null || performance.now() > deadline) throw new Error(`disc-sim did not mount ${source}: ${stderr}`);
    await sleep(20);
  }
  mounted.add(root);
  return {
    root,
    async stop() {
      const unmount = spawnSync("fusermount3", ["-u", root], { encoding: "utf8" });
      if (unmount.status !== 0) spawnSync("fusermount3", ["-u", "-z", root]);
      mounted.delete(root);
      await exited;
      fs.rmdirSync(root);
      const stats = JSON.parse(fs.readFileSync(statsFile, "utf8"));
      fs.rmSync(statsFile);
      return stats;
    },
  };
}
