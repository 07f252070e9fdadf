// The two journeys of a person using the viewer, in the real executable under
// Xvfb: loading a study folder by hand (folder dialog or drop), and the main
// button that finds delivered studies and opens their web page. Every journey
// ends with a screenshot whose pixels are checked.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { BACKEND, REPO, startApp } from "./harness.mjs";
import { afterHostAndFrames, cancelDialog, chooseFolder, dropOnWindow, installStandInBrowser, steadyFor, waitFor } from "./helpers.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-journeys-"));
const SHOTS = path.join(T, "shots");
const OPENED = path.join(T, "opened-urls");

// The interface's texts (Spanish, as the viewer always starts).
const TEXT = {
  upload: "O carga tu estudio manualmente",
  open: "Abre tu estudio en el visor web",
  fromComputer: "Carga los archivos desde tu computadora",
  drag: "o arrastralos aqui",
  error: "Algo salió mal al subir los estudios",
  tryAgain: "Subir estudios nuevamente",
  noMetadata: "Este estudio no tiene metadatos",
  several: "Encontramos varios estudios",
  openStudy: "Abrir estudio",
};

// A private desktop: home and XDG folders under T, and a default browser for
// http(s) that only records the URL it was given.
function makeDesktop(name) {
  const root = path.join(T, name);
  const home = path.join(root, "home", `zeluser${process.pid}${name}`);
  for (const d of ["Downloads", "Documents", "Desktop"]) fs.mkdirSync(path.join(home, d), { recursive: true });
  for (const d of ["data/applications", "config", "cache"]) fs.mkdirSync(path.join(root, d), { recursive: true });
  installStandInBrowser({ dataHome: path.join(root, "data"), configHome: path.join(root, "config"), opened: OPENED });
  fs.writeFileSync(
    path.join(root, "config/user-dirs.dirs"),
    'XDG_DOWNLOAD_DIR="$HOME/Downloads"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Desktop"\n',
  );
  return {
    home,
    env: {
      HOME: home,
      XDG_DATA_HOME: path.join(root, "data"),
      XDG_CONFIG_HOME: path.join(root, "config"),
      XDG_CACHE_HOME: path.join(root, "cache"),
    },
  };
}

function study(dir, link) {
  fs.mkdirSync(path.join(dir, ".meta"), { recursive: true });
  if (link !== undefined) {
    fs.writeFileSync(path.join(dir, ".meta/study_metadata.json"), JSON.stringify({ link_web: link, measurements: {}, series_hierarchy: {} }));
  }
  return dir;
}

function openedUrls() {
  return fs.existsSync(OPENED) ? fs.readFileSync(OPENED, "utf8").split("\n").filter(Boolean) : [];
}

// ---- screenshots --------------------------------------------------------------

/** Mean and spread of the red, green and blue values in a rectangle of a PNG (ImageMagick). */
function region(file, { x, y, width, height }) {
  const crop = `${Math.round(width)}x${Math.round(height)}+${Math.round(x)}+${Math.round(y)}`;
  const out = execFileSync("convert", [
    file,
    "-crop",
    crop,
    "+repage",
    "-format",
    "%[fx:255*mean.r] %[fx:255*mean.g] %[fx:255*mean.b] %[fx:255*standard_deviation]",
    "info:",
  ]).toString();
  const [r, g, b, spread] = out.trim().split(" ").map(Number);
  return { r, g, b, spread };
}

/** Whether a rectangle of a PNG holds a pixel close to the given colour. */
function hasColour(file, rect, [r, g, b], tolerance = 30) {
  const crop = `${Math.round(rect.width)}x${Math.round(rect.height)}+${Math.round(rect.x)}+${Math.round(rect.y)}`;
  const rgb = execFileSync("convert", [file, "-crop", crop, "+repage", "-depth", "8", "rgb:-"], { maxBuffer: 1 << 26 });
  for (let i = 0; i + 2 < rgb.length; i += 3) {
    if (Math.abs(rgb[i] - r) <= tolerance && Math.abs(rgb[i + 1] - g) <= tolerance && Math.abs(rgb[i + 2] - b) <= tolerance) {
      return true;
    }
  }
  return false;
}

// ---- driving the app ----------------------------------------------------------

async function launch(desktop) {
  const app = await startApp({ env: desktop.env });
  // Console lines of the page, kept for the checks below.
  app.recordConsole = () =>
    app.run(`if (!window.__lines) {
               window.__lines = [];
               const error = console.error.bind(console);
               console.error = (...a) => { window.__lines.push(a.map(String).join(" ")); error(...a); };
             }`);
  // A screenshot that shows what `check` looks for: fades (toasts, pictures)
  // and the compositor may still be on their way to the screen.
  app.shotShowing = (name, check, message) =>
    waitFor(check, `a screenshot in which ${message}`, 10000, {
      state: () => app.screenshot(path.join(SHOTS, `${name}.png`)),
      interval: 300,
    });
  // The light logo: drawn in #F2F2F2 unless a modal's backdrop dims it.
  app.logoRect = () =>
    app.run(`const r = document.querySelector(".home__logo").getBoundingClientRect();
             return { x: r.x, y: r.y, width: r.width, height: r.height };`);
  app.route = () => app.run(`return window.location.pathname;`);
  app.clickText = async (text, selector = "button") => {
    const id = await app
      .waitFor(`for (const el of document.querySelectorAll(args[0])) if (el.textContent.trim() === args[1]) return true; return false;`, {
        args: [selector, text],
      })
      .then(() =>
        app.execute(`for (const el of document.querySelectorAll(arguments[0])) if (el.textContent.trim() === arguments[1]) return el;`, [
          selector,
          text,
        ]),
      );
    await app.click(id);
  };
  app.modalState = () =>
    app.run(`const dialog = document.querySelector('[role="dialog"]');
             if (!dialog) return "closed";
             const panel = dialog.querySelector(".study-uploader");
             if (panel) return panel.dataset.status;
             return dialog.querySelector(".ui-spinner") ? "loading" : "other";`);
  app.home = async () => {
    await app.run(`window.location.assign("/");`);
    await app.waitFor(`return document.readyState === "complete" && !!document.querySelector(".home");`);
  };
  return app;
}

/** What the viewer shows once the study is loaded: the cards, the overlay and drawn pixels. */
async function viewerState(app) {
  await app.waitFor(`return window.location.pathname === "/viewer" && document.querySelectorAll(".text-card").length > 0;`, {
    timeout: 30000,
  });
  await app.waitFor(
    `const canvas = document.querySelector(".stack-viewport__element canvas");
     const overlay = document.querySelector(".stack-viewport__overlay");
     if (!canvas || !overlay || !overlay.textContent.trim() || !canvas.width) return false;
     const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
     const seen = new Set();
     for (let i = 0; i < data.length; i += 4 * 97) seen.add(data[i]);
     return seen.size > 8;`,
    { timeout: 30000 },
  );
  return app.run(`return {
    cards: [...document.querySelectorAll(".text-card")].map((c) => ({
      box: c.querySelector(".text-card__box").textContent,
      footer: c.querySelector(".text-card__footer").textContent,
      active: c.getAttribute("aria-pressed") === "true",
    })),
    overlay: document.querySelector(".stack-viewport__overlay").textContent,
    viewport: (() => { const r = document.querySelector(".stack-viewport__element").getBoundingClientRect();
                       return { x: r.x, y: r.y, width: r.width, height: r.height }; })(),
  };`);
}

async function checkDemoViewer(app, state, name) {
  assert.deepEqual(
    state.cards.map((c) => c.box),
    ["Torax 5mm", "Abdomen 5mm", "Multiframe 3 frames"],
  );
  assert.match(state.cards[0].footer, /S:\s*1/);
  assert.equal(state.cards[0].active, true);
  assert.match(state.overlay, /DEMO/);
  // The drawn image in the screenshot: greys, not a flat panel.
  const inner = {
    x: state.viewport.x + state.viewport.width / 4,
    y: state.viewport.y + state.viewport.height / 4,
    width: state.viewport.width / 2,
    height: state.viewport.height / 2,
  };
  await app.shotShowing(name, (shot) => region(shot, inner).spread > 10, "the screenshot shows an image in the viewport");
}

async function panelRect(app) {
  return app.run(`const r = document.querySelector(".study-uploader").getBoundingClientRect();
                  return { x: r.x, y: r.y, width: r.width, height: r.height };`);
}

// ---- the journeys -------------------------------------------------------------

let demo;
let noDicom;
let singleFile;

before(() => {
  fs.mkdirSync(SHOTS, { recursive: true });
  const picked = path.join(T, "picked");
  demo = path.join(picked, "Estudio_Demo");
  fs.cpSync(path.join(CORPUS, "study/Estudio_Demo"), demo, { recursive: true });
  noDicom = path.join(picked, "Sin imagenes");
  fs.mkdirSync(noDicom, { recursive: true });
  fs.writeFileSync(path.join(noDicom, "notas.txt"), "no images here");
  singleFile = path.join(demo, "IMAGENES/IM000004");
});

after(() => {
  if (process.env.ZEL_KEEP_SHOTS) console.log(`screenshots in ${SHOTS}`);
  else fs.rmSync(T, { recursive: true, force: true });
});

describe("manual loading", () => {
  let app;
  before(async () => {
    app = await launch(makeDesktop("manual"));
  });
  after(() => app?.stop());

  it("cancelling the folder dialog leaves the modal idle", async () => {
    await app.clickText(TEXT.upload);
    await app.clickText(TEXT.fromComputer);
    await cancelDialog(app);
    await afterHostAndFrames(app); // the page has the dialog's answer
    assert.equal(await app.modalState(), "default");
    // Chromium's pointer stays where WebDriver clicked while Wine's dialog was
    // up, so the button shows its hover colour: move it off first.
    if (app.backend === "windows") await app.bridge.input.mouse({ type: "mouseMoved", x: 1, y: 1 });
    const panel = await panelRect(app);
    await app.shotShowing("dialog-cancelled", (shot) => hasColour(shot, panel, [7, 98, 255], 40), "the upload button is on screen");
  });

  it("loads the folder chosen in the dialog and opens the viewer on the first series", async () => {
    await app.clickText(TEXT.fromComputer);
    await chooseFolder(app, demo);
    const state = await viewerState(app);
    await checkDemoViewer(app, state, "dialog-viewer");
  });

  it("loads a dropped folder, and only the first of two", async () => {
    await app.home();
    await app.clickText(TEXT.upload);
    await app.waitFor(`return !!document.querySelector(".study-uploader");`);
    await dropOnWindow(app, [demo, noDicom]);
    const state = await viewerState(app);
    await checkDemoViewer(app, state, "drop-viewer");
  });

  for (const [name, target] of /** @type {[string, () => string][]} */ ([
    ["a single file", () => singleFile],
    ["a folder without DICOM files", () => noDicom],
  ])) {
    it(`shows the error panel and stays home after dropping ${name}`, async () => {
      await app.home();
      await app.clickText(TEXT.upload);
      await app.waitFor(`return !!document.querySelector(".study-uploader");`);
      await dropOnWindow(app, [target()]);
      await app.waitFor(`return document.querySelector(".study-uploader")?.dataset.status === "error";`, { timeout: 15000 });
      assert.equal(await app.route(), "/");
      const texts = await app.run(`return document.querySelector(".study-uploader").textContent;`);
      assert.ok(texts.includes(TEXT.error) && texts.includes(TEXT.tryAgain));
      const panel = await panelRect(app);
      await app.shotShowing(
        `drop-error-${name.replace(/\W+/g, "-")}`,
        (shot) => hasColour(shot, panel, [255, 92, 97]),
        "the red border and icon are on screen",
      );
    });
  }

  it("does nothing with a drop while the modal is closed", async () => {
    await app.home();
    await app.recordConsole();
    await dropOnWindow(app, [demo]);
    // The page has the drop. Nothing must follow: a load the drop started would
    // log the folder's text file and open the viewer within this time.
    const screen = async () => ({ route: await app.route(), modal: await app.modalState(), lines: await app.run(`return window.__lines;`) });
    assert.deepEqual(await steadyFor(screen, 1000, "the home screen after the drop"), { route: "/", modal: "closed", lines: [] });
    const logo = await app.logoRect();
    await app.shotShowing("drop-closed", (shot) => hasColour(shot, logo, [242, 242, 242], 8), "the home screen, not dimmed by a modal");
  });

  it("starts exactly one load for a drop after opening, closing and reopening the modal", async () => {
    await app.home();
    await app.recordConsole();
    await app.clickText(TEXT.upload);
    await app.click(await app.find('button[aria-label="Cerrar"]'));
    await app.waitFor(`return !document.querySelector('[role="dialog"]');`);
    await app.clickText(TEXT.upload);
    await app.waitFor(`return !!document.querySelector(".study-uploader");`);
    await dropOnWindow(app, [demo]);
    const dropped = performance.now();
    const state = await viewerState(app);
    // Every load logs its one non-DICOM file (IMAGENES/LEEME.txt) once; a second
    // load, started by the same drop, would have read the folder within as long
    // again as the first one took.
    const lines = () => app.run(`return window.__lines.filter((l) => l.includes("LEEME.txt"));`);
    const seen = await steadyFor(lines, performance.now() - dropped + 500, "the lines about LEEME.txt");
    assert.equal(seen.length, 1, seen.join("\n"));
    await checkDemoViewer(app, state, "reopen-drop-viewer");
  });
});

describe("the main button", () => {
  async function pressMain(desktop) {
    const app = await launch(desktop);
    await app.clickText(TEXT.open);
    return app;
  }

  it("opens the manual modal when no study is delivered", async () => {
    const app = await pressMain(makeDesktop("none"));
    try {
      await app.waitFor(`return !!document.querySelector(".study-uploader");`);
      const panel = await panelRect(app);
      await app.shotShowing("main-no-study", (shot) => hasColour(shot, panel, [7, 98, 255], 40), "the upload panel is on screen");
    } finally {
      await app.stop();
    }
  });

  it("opens the one study's web link with the offline suffix", async () => {
    const desktop = makeDesktop("one");
    study(path.join(desktop.home, "Downloads/Estudio_1234"), "https://viewer.example/study?id=1234");
    fs.rmSync(OPENED, { force: true });
    const app = await pressMain(desktop);
    try {
      await waitFor(() => openedUrls().length > 0, "the browser to be given a URL", 10000);
      assert.deepEqual(openedUrls(), ["https://viewer.example/study?id=1234&utm_source=offline"]);
      assert.equal(await app.modalState(), "closed");
      const logo = await app.logoRect();
      await app.shotShowing("main-one-study", (shot) => hasColour(shot, logo, [242, 242, 242], 8), "the home screen, not dimmed by a modal");
    } finally {
      await app.stop();
    }
  });

  it("shows the no-metadata toast for a study without a metadata file", async () => {
    const desktop = makeDesktop("bare");
    study(path.join(desktop.home, "Documents/Estudio_5678"));
    fs.rmSync(OPENED, { force: true });
    const app = await pressMain(desktop);
    try {
      await app.waitFor(`return [...document.querySelectorAll('[role="alert"]')].some((a) => a.textContent.includes(args[0]));`, {
        args: [TEXT.noMetadata],
      });
      const rect = await app.run(`const r = document.querySelector('[role="alert"]').getBoundingClientRect();
                                  return { x: r.x - 2, y: r.y - 2, width: r.width + 4, height: r.height + 4 };`);
      await app.shotShowing("main-no-metadata", (shot) => hasColour(shot, rect, [7, 98, 255]), "the toast's blue border is on screen");
      assert.deepEqual(openedUrls(), []);
    } finally {
      await app.stop();
    }
  });

  it("lists two studies, a mounted volume (a drive letter on Windows) among them; each row opens its own link and the list stays", async (t) => {
    const desktop = makeDesktop("two");
    study(path.join(desktop.home, "Desktop/Estudio_1"), "https://viewer.example/s?id=1");
    let volume;
    let volumeName = "Vol - USB DEMO";
    let unmount = () => {};
    if (BACKEND === "windows") {
      // A removable volume on Windows: a drive letter whose root is the study.
      const { mapDrive } = await import("./windows-app.mjs");
      volume = study(path.join(T, "two-usb", "USB DEMO"), "https://viewer.example/s?id=usb");
      unmount = mapDrive("M", volume);
      volumeName = "Vol M - Untitled";
    } else {
      // A removable volume as the desktop mounts it: /media/<user>/<label>.
      const mediaUser = path.join("/media", path.basename(desktop.home));
      try {
        fs.mkdirSync(mediaUser, { recursive: true });
        volume = study(path.join(mediaUser, "USB DEMO"), "https://viewer.example/s?id=usb");
        unmount = () => fs.rmSync(mediaUser, { recursive: true, force: true });
      } catch (/** @type {any} */ error) {
        // Without a volume this is not the journey it names: say so rather than pass on another path.
        t.skip(`no volume can be made under /media (${error.code})`);
        return;
      }
    }
    fs.rmSync(OPENED, { force: true });
    const app = await pressMain(desktop);
    try {
      await app.waitFor(`return [...document.querySelectorAll("h2")].some((h) => h.textContent === args[0]);`, {
        args: [TEXT.several],
      });
      const names = await app.run(`return [...document.querySelectorAll('[role="dialog"] tbody tr')]
                                      .map((r) => r.querySelector("td").textContent);`);
      assert.deepEqual(names, ["Estudio_1", volumeName]);
      const buttons = await app.findAll('[role="dialog"] tbody tr button');
      await app.click(buttons[1]);
      await waitFor(() => openedUrls().length === 1, "the browser to be given the first URL", 10000);
      await app.click(buttons[0]);
      await waitFor(() => openedUrls().length === 2, "the browser to be given the second URL", 10000);
      assert.deepEqual(openedUrls(), [
        "https://viewer.example/s?id=usb&utm_source=offline",
        "https://viewer.example/s?id=1&utm_source=offline",
      ]);
      const rect = await app.run(`const r = document.querySelector('[role="dialog"] table').getBoundingClientRect();
                                  return { x: r.x, y: r.y, width: r.width, height: r.height };`);
      await app.shotShowing("main-two-studies", (shot) => hasColour(shot, rect, [238, 239, 239], 20), "the list's light text is on screen");
      assert.equal(await app.modalState(), "other", "the list stays open");
    } finally {
      await app.stop();
      unmount();
    }
  });
});
