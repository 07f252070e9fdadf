// Shared steps of the end-to-end tests and the benches that drive the real
// app (an app from harness.mjs startApp).
//
// Exports
//   clickButton(app, text)            waits for a <button> whose trimmed text is `text`, then clicks it
//   folderDialog(app, { timeout })    → X window id of the folder dialog (a GTK file chooser of the
//                                     app's own process: its visible window that is not the main one)
//   chooseFolder(app, folder, { typingDelay })  types `folder` into the open dialog's location
//                                     field and confirms it with Return; resolves with Date.now()
//                                     taken just before Return
//   loadStudyManually(app, folder, { typingDelay })  home → manual modal → folder dialog → `folder`
//   MANUAL_UPLOAD, FROM_COMPUTER      texts of the two buttons of that flow (Spanish, as the viewer starts)
//   dropOnWindow(app, paths, { cancelFirst })  drags `paths` from a helper window (as a file
//                                     manager would, host/out/tools/drag_source) and releases
//                                     them over the app's window; with cancelFirst it first drags
//                                     them over the window and back out, released over the helper
//   webProcessesOf(app)               process ids of the page (web) processes of an app from startApp:
//                                     the WebKitWebProcess descendants of the executable that runs
//                                     on the app's X display
//   installStandInBrowser({ dataHome, configHome, opened })  makes a default browser for http(s)
//                                     that only appends each URL it is given to the file `opened`
//                                     (its script is written beside that file)
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { APP_AUTOMATION, REPO, WINDOW_CLASS, waitUntil } from "./harness.mjs";

const DRAG_SOURCE = process.env.ZEL_DRAG_SOURCE ?? path.join(REPO, "host/out/tools/drag_source");

export const MANUAL_UPLOAD = "O carga tu estudio manualmente";
export const FROM_COMPUTER = "Carga los archivos desde tu computadora";

export async function clickButton(app, text) {
  await app.waitFor(`return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === args[0]);`, {
    args: [text],
  });
  const el = await app.execute(`return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]);`, [text]);
  await app.click(el);
}

export function folderDialog(app, { timeout = 10000 } = {}) {
  return waitUntil(
    () => {
      let ids = [];
      try {
        ids = app.xdotool("search", "--onlyvisible", "--class", WINDOW_CLASS).split("\n").filter(Boolean);
      } catch {
        return undefined;
      }
      return ids.find((w) => w !== app.windowId());
    },
    { timeout, what: "the folder dialog" },
  );
}

export async function chooseFolder(app, folder, { typingDelay = 10 } = {}) {
  const dialog = await folderDialog(app);
  app.xdotool("windowfocus", "--sync", dialog);
  app.xdotool("key", "--clearmodifiers", "ctrl+l");
  await sleep(300);
  app.xdotool("type", "--delay", String(typingDelay), folder + "/");
  await sleep(300);
  const confirmedAt = Date.now();
  app.xdotool("key", "Return");
  return confirmedAt;
}

export async function loadStudyManually(app, folder, options) {
  await clickButton(app, MANUAL_UPLOAD);
  await clickButton(app, FROM_COMPUTER);
  return chooseFolder(app, folder, options);
}

export async function dropOnWindow(app, paths, { cancelFirst = false } = {}) {
  const g = Object.fromEntries(
    app
      .xdotool("getwindowgeometry", "--shell", app.windowId())
      .split("\n")
      .map((l) => l.split("=")),
  );
  const target = [Number(g.X) + Math.floor(Number(g.WIDTH) / 2), Number(g.Y) + Math.floor(Number(g.HEIGHT) / 2)];
  const source = [Number(g.X) + Number(g.WIDTH) + 40, Number(g.Y) + 40];
  const helper = spawn(DRAG_SOURCE, [String(source[0]), String(source[1]), ...paths], {
    env: { ...process.env, DISPLAY: app.display },
    stdio: ["ignore", "pipe", "inherit"],
  });
  try {
    await new Promise((resolve, reject) => {
      helper.stdout.once("data", resolve);
      helper.once("exit", (code) => reject(new Error(`drag_source exited with ${code}`)));
    });
    await sleep(300);
    const drag = async (points) => {
      app.xdotool("mousemove", String(source[0] + 80), String(source[1] + 80));
      app.xdotool("mousedown", "1");
      for (const [x, y] of points) {
        app.xdotool("mousemove", String(x), String(y));
        await sleep(80);
      }
      await sleep(300);
      app.xdotool("mouseup", "1");
      await sleep(700);
    };
    const towardWindow = Array.from({ length: 6 }, (_, i) => [
      Math.round(source[0] + 70 + ((target[0] - source[0] - 70) * (i + 1)) / 6),
      Math.round(source[1] + 70 + ((target[1] - source[1] - 70) * (i + 1)) / 6),
    ]);
    if (cancelFirst) await drag([...towardWindow, [source[0] + 80, source[1] + 80]]);
    await drag(towardWindow);
  } finally {
    helper.kill();
  }
}

export function installStandInBrowser({ dataHome, configHome, opened }) {
  const recorder = path.join(path.dirname(opened), "record-url.sh");
  fs.mkdirSync(path.join(dataHome, "applications"), { recursive: true });
  fs.mkdirSync(configHome, { recursive: true });
  fs.writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
  fs.writeFileSync(
    path.join(dataHome, "applications/zel-stand-in-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=${recorder} %u\n` +
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n",
  );
  fs.writeFileSync(
    path.join(configHome, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=zel-stand-in-browser.desktop\n" + "x-scheme-handler/http=zel-stand-in-browser.desktop\n",
  );
}

function procText(pid, file) {
  try {
    return fs.readFileSync(`/proc/${pid}/${file}`, "latin1");
  } catch {
    return ""; // gone, or not ours to read
  }
}

export function webProcessesOf(app) {
  const pids = fs
    .readdirSync("/proc")
    .filter((d) => /^\d+$/.test(d))
    .map(Number);
  const parentOf = new Map();
  for (const pid of pids) {
    const stat = procText(pid, "stat");
    // "pid (comm) state ppid ...": the command name may hold spaces or parentheses.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    if (fields.length > 1) parentOf.set(pid, Number(fields[1]));
  }
  const apps = pids.filter(
    (pid) =>
      procText(pid, "cmdline").split("\0")[0] === APP_AUTOMATION && procText(pid, "environ").split("\0").includes(`DISPLAY=${app.display}`),
  );
  const descendsFromApp = (pid) => {
    for (let p = parentOf.get(pid); p && p > 1; p = parentOf.get(p)) if (apps.includes(p)) return true;
    return false;
  };
  return pids.filter((pid) => procText(pid, "comm").trim() === "WebKitWebProces" && descendsFromApp(pid));
}
