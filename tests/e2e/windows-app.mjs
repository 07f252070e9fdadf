// The Windows back end of the end-to-end harness (ZEL_BACKEND=windows): the
// Windows executable under Wine and Xvfb, with the stand-in WebView2 runtime
// (host/tests/win/stand_in_runtime) beside a scratch copy of it, and Debian's
// chromedriver attached to the bridge's Chromium (debuggerAddress), so the
// tests keep their WebDriver client.
//
// Exports
//   WINDOWS_APP, STAND_IN_DLL         the program and the stand-in loader (ZEL_WINDOWS_APP /
//                                     ZEL_STAND_IN_DLL override them)
//   winePrefix()                      the Wine prefix of this run (WINEPREFIX, else one under
//                                     the temporary folder), created on first use
//   winePath(linuxPath)               the path as the program sees it (Z:\...)
//   mapDrive(letter, folder)          makes drive letter: a view of folder; returns the undo
//   startWindowsApp({ env, xvfb, timeout })  as harness.mjs startApp, plus:
//       bridge                        the stand-in's bridge (faults, notes, requests, view() ...)
//       dropFiles(paths, { cancelFirst })  drags the files from outside onto the page
//   On stop() a stand-in fault (a call it does not model, a broken rule) fails the test.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, collectOutput, driveSession, freePort, startGroup, startXvfb, stopGroup } from "./harness.mjs";
import { startBridge, winePath } from "../../host/tests/win/stand_in_runtime/bridge.mjs";

export { winePath };
export const WINDOWS_APP = process.env.ZEL_WINDOWS_APP ?? path.join(REPO, "host/out/windows/zel-pacs-offline.exe");
export const STAND_IN_DLL = process.env.ZEL_STAND_IN_DLL ?? path.join(REPO, "host/build-windows/tests/win/stand_in_runtime/WebView2Loader.dll");
const CHROMEDRIVER = process.env.ZEL_CHROMEDRIVER ?? "/usr/bin/chromedriver";
// No Mono or Gecko install prompts; Wine's own messages off.
const WINE_ENV = { WINEDEBUG: "-all", WINEDLLOVERRIDES: "mscoree,mshtml=" };
// Wine's X windows are of the program's class.
const WINE_WINDOW_CLASS = "zel-pacs-offline.exe";

let prefix;
/** Wine's first start builds its prefix (tens of seconds): once per run, shared by the tests. */
export function winePrefix() {
  if (prefix) return prefix;
  prefix = process.env.WINEPREFIX ?? path.join(os.tmpdir(), `zel-e2e-wineprefix-${process.getuid?.() ?? "user"}`);
  if (!fs.existsSync(path.join(prefix, "system.reg"))) {
    execFileSync("wineboot", ["-i"], { env: { ...process.env, ...WINE_ENV, WINEPREFIX: prefix, DISPLAY: "" }, stdio: "ignore" });
    execFileSync("wineserver", ["-w"], { env: { ...process.env, WINEPREFIX: prefix }, stdio: "ignore" });
  }
  return prefix;
}

function profileDir() {
  const users = path.join(winePrefix(), "drive_c/users");
  const name = fs.readdirSync(users).find((u) => u !== "Public");
  if (!name) throw new Error(`no user profile in ${users}`);
  return path.join(users, name);
}

function replaceWithLink(link, target) {
  fs.rmSync(link, { recursive: true, force: true });
  fs.symlinkSync(target, link);
}

// The user's known folders (Downloads, Documents, Desktop) of the shared
// prefix become views of the test's own home, as Wine links them to the XDG
// folders when it makes a prefix; without a home they are empty.
function linkKnownFolders(home, scratch) {
  for (const name of ["Downloads", "Documents", "Desktop"]) {
    const target = home ? path.join(home, name) : path.join(scratch, "empty", name);
    fs.mkdirSync(target, { recursive: true });
    replaceWithLink(path.join(profileDir(), name), target);
  }
}

/** Drive `letter`: as a view of `folder` (a link in the prefix's dosdevices); returns the undo. */
export function mapDrive(letter, folder) {
  const link = path.join(winePrefix(), "dosdevices", `${letter.toLowerCase()}:`);
  if (fs.existsSync(link)) throw new Error(`drive ${letter}: is already mapped`);
  fs.symlinkSync(path.resolve(folder), link);
  return () => fs.rmSync(link, { force: true });
}

/** @param {{ env?: Record<string, string>, xvfb?: import("./harness.mjs").Xvfb, timeout?: number }} [options] */
export async function startWindowsApp({ env = {}, xvfb, timeout = 90000 } = {}) {
  for (const [file, what] of [
    [WINDOWS_APP, "the Windows program (make windows)"],
    [STAND_IN_DLL, "the stand-in WebView2 runtime (make windows)"],
  ]) {
    if (!fs.existsSync(file)) throw new Error(`${what} is missing: ${file}`);
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zel-e2e-windows-"));
  const exe = path.join(scratch, "program", path.basename(WINDOWS_APP));
  fs.mkdirSync(path.dirname(exe));
  fs.copyFileSync(WINDOWS_APP, exe);
  fs.copyFileSync(STAND_IN_DLL, path.join(path.dirname(exe), "WebView2Loader.dll"));
  linkKnownFolders(env.HOME, scratch);

  const x = xvfb ?? (await startXvfb());
  const bridgeLog = [];
  const bridge = await startBridge({
    log: (line) => {
      bridgeLog.push(line);
      if (bridgeLog.length > 20000) bridgeLog.splice(0, 10000);
    },
  });
  const program = startGroup("wine", [exe], {
    env: { ...process.env, ...env, ...WINE_ENV, WINEPREFIX: winePrefix(), DISPLAY: x.display, ZEL_STANDIN_BRIDGE: bridge.address },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let driver;
  const output = collectOutput(program);
  const cleanUp = async () => {
    await stopGroup(driver);
    await stopGroup(program);
    await bridge.stop();
    if (!xvfb) await x.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  };
  let debuggerAddress;
  try {
    const exited = new Promise((_, reject) =>
      program.once("exit", (code) => reject(new Error(`the program exited (${code}) before its web view came: ${output()}`))),
    );
    await Promise.race([bridge.waitForView(timeout), exited]);
    exited.catch(() => {});
    debuggerAddress = bridge.debuggerAddress();
  } catch (error) {
    await cleanUp();
    throw error;
  }
  const port = await freePort();
  driver = startGroup(CHROMEDRIVER, [`--port=${port}`], { stdio: ["ignore", "pipe", "pipe"] });
  const app = await driveSession({
    port,
    capabilities: { "goog:chromeOptions": { debuggerAddress } },
    timeout,
    display: x.display,
    output: () => output() + "\n" + bridgeLog.join("\n"),
    async stopProcesses() {
      await cleanUp();
      if (bridge.faults.length) {
        throw new Error(
          "the stand-in WebView2 runtime saw calls it does not model or rules broken:\n" +
            bridge.faults.map((f) => `  ${f.kind}: ${f.detail}`).join("\n"),
        );
      }
    },
  });
  return Object.assign(app, {
    backend: "windows",
    windowClass: WINE_WINDOW_CLASS,
    bridge,
    winePath,
    /** @param {string[]} paths @param {{ cancelFirst?: boolean }} [options] */
    dropFiles: (paths, options) => bridge.drop(paths, options),
  });
}
