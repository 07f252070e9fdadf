// Shared steps of the end-to-end tests and the benches that drive the real
// app (an app from harness.mjs startApp).
//
// Exports
//   waitFor(predicate, what, timeoutMs, { interval, state })  (harness.mjs) polls until a
//                                     condition holds; fails naming it and the last state seen
//   steadyFor(read, ms, what)         reads `read()` over `ms` and fails as soon as it differs from
//                                     the first reading: "nothing happens", for as long as it takes
//   afterHostAndFrames(app)           resolves once everything the host sent the page before has
//                                     been handled and the page has drawn twice since
//   clickButton(app, text)            waits for a <button> whose trimmed text is `text`, then clicks it
//   folderDialog(app, { timeout })    → X window id of the folder dialog (a visible window of the
//                                     app's class that is not the main one: GTK's chooser, or Wine's)
//   chooseFolder(app, folder, { typingDelay })  types `folder` into the open dialog's location
//                                     field, waits until the field holds it (read back through
//                                     the primary selection, xclip) and confirms it with Return;
//                                     resolves with Date.now() taken just before Return; with
//                                     inlineCompletion (a folder whose one subfolder the dialog
//                                     completes inline once the slash is typed) it takes the
//                                     completion, or the slash, back before Return. On Windows:
//                                     Wine's folder dialog, the path in its Z:\ form
//   loadStudyManually(app, folder, { typingDelay })  home → manual modal → folder dialog → `folder`
//   chooseSaveFile(app, file, { typingDelay })  types the absolute path `file` over the name the
//                                     open save dialog offers (GTK's or Wine's), waits until the
//                                     field holds it (GTK: read back as chooseFolder does) and
//                                     confirms it with Return
//   cancelDialog(app)                 closes the open dialog with Escape
//   MANUAL_UPLOAD, FROM_COMPUTER      texts of the two buttons of that flow (Spanish, as the viewer starts)
//   pressKey(app, key)                a key (DOM name) pressed in the program's window
//   namesFile(imageId, file)          whether an image id names the file (either system's paths)
//   walkStudy(app, folder)            loads `folder` by hand and steps through every image of every
//                                     series: { cards, images: [{ imageId, size, digest, corners }] }
//   dropOnWindow(app, paths, { cancelFirst, timeout })  drags `paths` from a helper window (as a
//                                     file manager would, host/out/tools/drag_source) and releases
//                                     them over the app's window; with cancelFirst it first drags
//                                     them over the window and back out, released over the helper.
//                                     Each step waits for its effect (the drag begun, the page's
//                                     "file-drop-hover", "file-drop-cancelled"); resolves once the
//                                     page has received "file-drop", fails if it never does. On
//                                     Windows the stand-in runtime's bridge drops them instead
//   webProcessesOf(app)               process ids of the page (web) processes of an app from startApp:
//                                     the WebKitWebProcess descendants of the executable that runs
//                                     on the app's X display
//   installStandInBrowser({ dataHome, configHome, opened })  makes a default browser for http(s)
//                                     that only appends each URL it is given to the file `opened`
//                                     (its script is written beside that file)
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { APP_AUTOMATION, REPO, WINDOW_CLASS, waitFor } from "./harness.mjs";

export { waitFor };

const DRAG_SOURCE = process.env.ZEL_DRAG_SOURCE ?? path.join(REPO, "host/out/tools/drag_source");

export const MANUAL_UPLOAD = "O carga tu estudio manualmente";
export const FROM_COMPUTER = "Carga los archivos desde tu computadora";

export async function steadyFor(read, ms, what) {
  const first = await read();
  for (const end = performance.now() + ms; performance.now() < end;) {
    await sleep(100);
    assert.deepStrictEqual(await read(), first, `${what} changed`);
  }
  return first;
}

// A request answered by the host comes back after every script the host sent
// the page before it (the dialog's answer, an event); React and the viewport
// commit what those caused within the next frames.
export function afterHostAndFrames(app) {
  return app.run(`await window.__ZEL_INVOKE__("Event", "emit", { event: "zel-e2e-fence", payload: null });
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
}

export async function clickButton(app, text) {
  await app.waitFor(`return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === args[0]);`, {
    args: [text],
  });
  const el = await app.execute(`return [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]);`, [text]);
  await app.click(el);
}

export function folderDialog(app, { timeout = 10000 } = {}) {
  return waitFor(
    () => {
      let ids = [];
      try {
        ids = app
          .xdotool("search", "--onlyvisible", "--class", app.windowClass ?? WINDOW_CLASS)
          .split("\n")
          .filter(Boolean);
      } catch {
        return undefined;
      }
      return ids.find((w) => w !== app.windowId());
    },
    "the folder dialog",
    timeout,
  );
}

// The dialog's location field is read back through the X primary selection
// (select all claims it with the field's text): the dialog answers only once
// it has handled every key sent before, so the text it gives is what it took.
function selectedText(app) {
  return execFileSync("xclip", ["-o", "-selection", "primary"], {
    env: { ...process.env, DISPLAY: app.display },
    timeout: 5000,
  }).toString();
}

export async function chooseFolder(app, folder, { typingDelay = 10, inlineCompletion = false } = {}) {
  if (app.backend === "windows") return chooseInWineDialog(app, folder, typingDelay);
  const dialog = await folderDialog(app);
  app.xdotool("windowfocus", "--sync", dialog);
  app.xdotool("key", "--clearmodifiers", "ctrl+l");
  const typed = folder + "/";
  app.xdotool("type", "--delay", String(typingDelay), typed);
  // The completion is selected text: BackSpace removes it, or the slash when
  // it has not come yet; either way the field names the folder.
  if (inlineCompletion) app.xdotool("key", "--clearmodifiers", "BackSpace");
  app.xdotool("key", "--clearmodifiers", "ctrl+a");
  const names = inlineCompletion ? [typed, folder] : [typed];
  await waitFor(() => names.includes(selectedText(app)), `the folder dialog's location field to hold ${typed}`, 10000, {
    interval: 50,
  });
  const confirmedAt = Date.now();
  app.xdotool("key", "Return");
  return confirmedAt;
}

// Wine's folder dialog (the common item dialog in pick-folders mode) starts
// with its file name field focused; the folder typed there as the program
// sees it (Z:\...) and Return choose it. Its keys arrive in order, so no read
// back is needed.
async function chooseInWineDialog(app, folder, typingDelay) {
  const dialog = await folderDialog(app);
  app.xdotool("windowfocus", "--sync", dialog);
  app.xdotool("type", "--delay", String(typingDelay), app.winePath(folder));
  const confirmedAt = Date.now();
  app.xdotool("key", "Return");
  return confirmedAt;
}

export async function chooseSaveFile(app, file, { typingDelay = 10 } = {}) {
  const dialog = await folderDialog(app);
  app.xdotool("windowfocus", "--sync", dialog);
  app.xdotool("key", "--clearmodifiers", "ctrl+a");
  const typed = app.backend === "windows" ? app.winePath(file) : file;
  app.xdotool("type", "--delay", String(typingDelay), typed);
  if (app.backend !== "windows") {
    app.xdotool("key", "--clearmodifiers", "ctrl+a");
    await waitFor(() => selectedText(app) === typed, `the save dialog's name field to hold ${typed}`, 10000, { interval: 50 });
  }
  app.xdotool("key", "Return");
}

export async function cancelDialog(app) {
  const dialog = await folderDialog(app);
  app.xdotool("windowfocus", "--sync", dialog);
  app.xdotool("key", "Escape");
  await waitFor(
    () => {
      try {
        return !app
          .xdotool("search", "--onlyvisible", "--class", app.windowClass ?? WINDOW_CLASS)
          .split("\n")
          .includes(dialog);
      } catch {
        return true;
      }
    },
    "the dialog closed",
    10000,
  );
}

export async function loadStudyManually(app, folder, options) {
  await clickButton(app, MANUAL_UPLOAD);
  await clickButton(app, FROM_COMPUTER);
  return chooseFolder(app, folder, options);
}

/** Whether an image id names `file` whole: after "/" (Linux paths) or "\\" (Windows paths). */
export function namesFile(imageId, file) {
  return !!imageId && (imageId.includes(`/${file}`) || imageId.includes(`\\${file}`));
}

// A key pressed in the program's window (DOM key names: "ArrowDown", "Home" ...).
// The Windows build's page is not in an X window: there the key goes to the page.
export async function pressKey(app, key) {
  if (app.backend === "windows") return app.bridge.input.key(key);
  app.xdotool("windowfocus", "--sync", app.windowId());
  app.xdotool("key", { ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right" }[key] ?? key);
}

// Everything the viewer shows of a study: the cards, and for every image of
// every series (stepped through with the Down key) its id, a digest of the
// drawn pixels and the overlay's corners.
export async function walkStudy(app, folder, options) {
  await loadStudyManually(app, folder, options);
  await app.waitFor(`return location.pathname === "/viewer" && !!document.querySelector(".stack-viewport__corner--bottom-left");`, {
    timeout: 120000,
  });
  const cards = await app.execute(`return [...document.querySelectorAll(".text-card")].map((c) => c.textContent);`);
  const images = [];
  for (let card = 0; card < cards.length; card++) {
    await app.execute(`document.querySelectorAll(".text-card")[arguments[0]].click();`, [card]);
    const total = Number(
      await app.waitFor(
        `const card = document.querySelectorAll(".text-card")[args[0]];
         const line = [...(document.querySelector(".stack-viewport__corner--bottom-left")?.children ?? [])].map((l) => l.textContent).find((l) => l.startsWith("Img: ") && / 1\\/\\d+$/.test(l));
         return card.getAttribute("aria-pressed") === "true" && line ? line.split("/").pop() : false;`,
        { args: [card], timeout: 30000 },
      ),
    );
    for (let i = 1; i <= total; i++) {
      if (i > 1) await pressKey(app, "ArrowDown");
      images.push(
        await app.waitFor(
          `const element = document.querySelector(".stack-viewport__element");
           const corner = (p) => [...(document.querySelector(".stack-viewport__corner--" + p)?.children ?? [])].map((l) => l.textContent);
           if (!corner("bottom-left").some((l) => l.startsWith("Img: ") && l.endsWith(" " + args[0] + "/" + args[1]))) return false;
           await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
           const canvas = element.querySelector("canvas");
           const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
           let digest = 0;
           for (let k = 0; k < data.length; k++) digest = (Math.imul(digest, 31) + data[k]) | 0;
           const image = window.cornerstone.getEnabledElement(element).image;
           return { imageId: image?.imageId ?? null, size: [canvas.width, canvas.height], digest,
                    corners: ["top-left", "top-right", "bottom-left", "bottom-right"].map(corner) };`,
          { args: [i, total], timeout: 30000 },
        ),
      );
    }
  }
  return { cards, images };
}

// The page's record of the window's drop events, kept from the first call on
// (until the page reloads); resolves with how many it holds.
const DROP_EVENTS = ["file-drop-hover", "file-drop", "file-drop-cancelled"];
function dropEventLog(app, from) {
  return app.run(
    `const [names, from] = args;
     if (!window.__zelDropLog) {
       const log = (window.__zelDropLog = []);
       for (const name of names) window.__ZEL_EVENTS__.listen(name, (e) => log.push(e.event));
     }
     return from === null ? window.__zelDropLog.length : window.__zelDropLog.slice(from);`,
    [DROP_EVENTS, from ?? null],
  );
}

// GTK's drag and drop needs its motion events spaced: the source starts a drag
// only past a threshold and talks to the target (XDND) in steps.
const MOTION_PACING_MS = 80;

export async function dropOnWindow(app, paths, { cancelFirst = false, timeout = 15000 } = {}) {
  if (app.backend === "windows") return dropThroughRuntime(app, paths, { cancelFirst, timeout });
  const g = Object.fromEntries(
    app
      .xdotool("getwindowgeometry", "--shell", app.windowId())
      .split("\n")
      .map((l) => l.split("=")),
  );
  const target = [Number(g.X) + Math.floor(Number(g.WIDTH) / 2), Number(g.Y) + Math.floor(Number(g.HEIGHT) / 2)];
  const source = [Number(g.X) + Number(g.WIDTH) + 40, Number(g.Y) + 40];
  const grab = [source[0] + 80, source[1] + 80];
  let seen = await dropEventLog(app);
  const helper = spawn(DRAG_SOURCE, [String(source[0]), String(source[1]), ...paths], {
    env: { ...process.env, DISPLAY: app.display },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = [];
  let exited = null;
  helper.stdout.setEncoding("utf8").on("data", (chunk) => lines.push(...chunk.split("\n").filter(Boolean)));
  helper.once("exit", (code) => (exited = code));
  // While a wait goes on, `nudge` moves the pointer by a pixel at each round:
  // one more motion for the source to start its drag or report to the window.
  let wiggle = 0;
  const nudging = (point) => point && app.xdotool("mousemove", String(point[0] + (wiggle++ % 2)), String(point[1]));
  const helperSaid = (line, from = 0, nudge) =>
    waitFor(
      (said) => {
        if (exited !== null) throw new Error(`drag_source exited with ${exited}`);
        if (said.includes(line)) return true;
        nudging(nudge);
        return false;
      },
      `drag_source to print "${line}"`,
      timeout,
      { interval: 100, state: () => lines.slice(from) },
    );
  // Waits for the page to receive `event` after those already seen.
  const pageGot = async (event, nudge) => {
    await waitFor(
      async () => {
        if ((await dropEventLog(app, seen)).includes(event)) return true;
        nudging(nudge);
        return false;
      },
      `the page to receive "${event}" from the drag of ${paths.join(", ")}`,
      timeout,
      { interval: 200 },
    );
    seen = await dropEventLog(app);
  };
  const moveAlong = async (points) => {
    for (const [x, y] of points) {
      app.xdotool("mousemove", String(x), String(y));
      await sleep(MOTION_PACING_MS);
    }
  };
  // From the helper to the window's centre: the drag has started after the first steps.
  const towardWindow = Array.from({ length: 6 }, (_, i) => [
    Math.round(grab[0] - 10 + ((target[0] - grab[0] + 10) * (i + 1)) / 6),
    Math.round(grab[1] - 10 + ((target[1] - grab[1] + 10) * (i + 1)) / 6),
  ]);
  let pressed = false;
  const release = () => {
    app.xdotool("mouseup", "1");
    pressed = false;
  };
  const dragOver = async () => {
    const begun = lines.length;
    app.xdotool("mousemove", String(grab[0]), String(grab[1]));
    app.xdotool("mousedown", "1");
    pressed = true;
    await moveAlong([[grab[0] - 10, grab[1] - 10]]);
    await helperSaid("drag-begin", begun, [grab[0] - 10, grab[1] - 10]);
    await moveAlong(towardWindow);
    await pageGot("file-drop-hover", target);
  };
  try {
    await helperSaid("ready");
    if (cancelFirst) {
      await dragOver();
      const ended = lines.length;
      await moveAlong([grab]);
      await pageGot("file-drop-cancelled");
      release();
      await helperSaid("drag-end", ended);
    }
    await dragOver();
    release();
    await pageGot("file-drop");
  } finally {
    // A drag given up is released over the helper, where it drops nothing.
    if (pressed) {
      app.xdotool("mousemove", String(grab[0]), String(grab[1]));
      release();
    }
    helper.kill();
  }
}

// Under the stand-in WebView2 runtime the drag comes from Chromium's own drag
// events (as from the desktop); the host's page script turns it into the
// same events.
async function dropThroughRuntime(app, paths, { cancelFirst, timeout }) {
  const seen = await dropEventLog(app);
  if (!(await app.dropFiles(paths, { cancelFirst }))) throw new Error("the web view refused the drop: external drops are not allowed");
  await waitFor(
    async () => (await dropEventLog(app, seen)).includes("file-drop"),
    `the page to receive "file-drop" from the drop of ${paths.join(", ")}`,
    timeout,
    { interval: 200 },
  );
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
