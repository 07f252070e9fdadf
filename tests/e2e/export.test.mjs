// Saving the view in the real executable, through the system's save dialog
// (GTK's; Wine's common item dialog for the Windows build), on the corpus's
// CT slice of known values (tests/data/builder/measure_study.py): Ctrl+S
// writes a PNG of the viewport's size whose pixels are the canvas's, with the
// measurements drawn over it; Ctrl+Shift+S the image alone at its own pixel
// size; a cancelled dialog writes nothing and says nothing; a folder that
// cannot be written gives the viewer's error and leaves no file behind.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { suite } from "./backends.mjs";
import { REPO, startApp } from "./harness.mjs";
import { afterHostAndFrames, cancelDialog, chooseSaveFile, folderDialog, loadStudyManually, namesFile, waitFor } from "./helpers.mjs";
import { decodePng } from "./png.mjs";

const { describe, it } = suite(import.meta.url);

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const MANIFEST = JSON.parse(fs.readFileSync(path.join(CORPUS, "measure/manifest.json"), "utf8"));
const STUDY = path.join(CORPUS, "measure", MANIFEST.study);
const square = (name) => MANIFEST.squares.find((s) => s.name === name);

const CONTROL = "\uE009";
const SHIFT = "\uE008";

describe("saving the view", () => {
  let app;
  let folder;

  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), "zel-e2e-export-"));
    app = await startApp();
    await loadStudyManually(app, STUDY);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === 1;`, { timeout: 30000 });
  });

  after(async () => {
    await app?.stop();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });

  const state = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      return {
        imageId: ee?.image?.imageId ?? null,
        canvas: ee ? [ee.canvas.width, ee.canvas.height] : null,
        element: element ? [element.clientWidth, element.clientHeight] : null,
        labels: document.querySelectorAll(".stack-viewport__ruler-label").length,
        status: document.querySelector(".stack-viewport__status")?.textContent ?? null,
        toasts: [...document.querySelectorAll("[role=alert]")].map((t) => t.textContent),
      };
    `);
  const until = (predicate, what, timeoutMs = 15000) => waitFor(predicate, what, timeoutMs, { state });

  const keys = (...steps) => app.actions([{ type: "key", id: "keyboard", actions: steps.map(([type, value]) => ({ type, value })) }]);
  const press = (key) => keys(["keyDown", key], ["keyUp", key]);
  const save = ({ imageAlone = false } = {}) =>
    keys(
      ["keyDown", CONTROL],
      ...(imageAlone ? [["keyDown", SHIFT]] : []),
      ["keyDown", "s"],
      ["keyUp", "s"],
      ...(imageAlone ? [["keyUp", SHIFT]] : []),
      ["keyUp", CONTROL],
    );

  const pagePoint = (x, y) =>
    app.execute(
      `const element = document.querySelector(".stack-viewport__element");
       const p = window.cornerstone.pixelToCanvas(element, arguments[0], arguments[1]);
       const box = element.getBoundingClientRect();
       return [Math.round(box.left + p.x), Math.round(box.top + p.y)];`,
      [x, y],
    );
  const canvasPoint = (x, y) =>
    app.execute(
      `const p = window.cornerstone.pixelToCanvas(document.querySelector(".stack-viewport__element"), arguments[0], arguments[1]);
       return [Math.floor(p.x), Math.floor(p.y)];`,
      [x, y],
    );
  // R, G, B of the viewport's canvas at canvas points, as the page drew them.
  const canvasPixels = (points) =>
    app.execute(
      `const canvas = document.querySelector(".stack-viewport__element canvas");
       const ctx = canvas.getContext("2d", { willReadFrequently: true });
       return arguments[0].map(([x, y]) => [...ctx.getImageData(x, y, 1, 1).data.slice(0, 3)]);`,
      [points],
    );
  const drag = async ([fromX, fromY], [toX, toY]) => {
    const [a, b] = [await pagePoint(fromX, fromY), await pagePoint(toX, toY)];
    const move = (x, y, duration = 0) => ({ type: "pointerMove", x, y, origin: "viewport", duration });
    await app.actions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [move(...a), { type: "pointerDown", button: 0 }, move(...b, 100), { type: "pointerUp", button: 0 }],
      },
    ]);
  };

  const written = (file) => waitFor(() => fs.existsSync(file) && fs.statSync(file).size > 0 && fs.readFileSync(file), `${file} written`, 15000);

  it("opens the slice", async () => {
    await until((s) => namesFile(s.imageId, MANIFEST.file) && s.canvas !== null, "the CT slice shown");
  });

  it("Ctrl+S writes a PNG of the viewport's size with the canvas's pixels and the measurement drawn over them", async () => {
    const fluid = square("fluid");
    const bone = square("bone");
    await press("e");
    await until((s) => s.status !== null, "the ellipse tool");
    await drag([fluid.x0 + 10, fluid.y0 + 10], [fluid.x0 + 50, fluid.y0 + 50]);
    await until((s) => s.labels === 1, "one region drawn");
    await press("e");
    await until((s) => s.status === null, "the ellipse tool left");

    const file = path.join(folder, "view.png");
    await save();
    await chooseSaveFile(app, file);
    const png = decodePng(await written(file));
    const s = await until((s) => s.toasts.some((t) => t.includes(path.basename(file))), "the toast naming the file");
    assert.deepEqual([png.width, png.height], s.canvas);
    assert.deepEqual(s.canvas, s.element, "the canvas fills the viewport");

    // Inside the squares and the background between them, away from the region, its label and the overlay's texts.
    const points = [];
    for (const [x, y] of [
      [fluid.x0 + 5, fluid.y1 - 4],
      [bone.x0 + 3, bone.y0 + 3],
      [84, 84],
    ]) {
      points.push(await canvasPoint(x + 0.5, y + 0.5));
    }
    const expected = await canvasPixels(points);
    const got = points.map(([x, y]) => png.rgba(x, y).slice(0, 3));
    assert.deepEqual(got, expected);
    assert.ok(new Set(expected.map((p) => p.join())).size === 3, `three different grey levels: ${JSON.stringify(expected)}`);

    // The region's outline is in the file where the page draws it, in the measuring tools' colour over
    // the grey square; the canvas itself holds only the grey there.
    const outlineAt = await canvasPoint(fluid.x0 + 30, fluid.y0 + 10);
    const tint = (/** @type {number[]} */ [r, g, b]) => g - Math.max(r, b);
    const near = [-2, -1, 0, 1, 2].map((d) => [outlineAt[0], outlineAt[1] + d]);
    const inFile = near.map(([x, y]) => tint(png.rgba(x, y)));
    assert.ok(Math.max(...inFile) > 60, `the ellipse's top drawn near ${outlineAt}: ${inFile}`);
    assert.ok(Math.max(...(await canvasPixels(near)).map(tint)) < 10, "the canvas holds no outline there");
  });

  it("Ctrl+Shift+S writes the image alone at its own pixel size", async () => {
    const file = path.join(folder, "image.png");
    await save({ imageAlone: true });
    await chooseSaveFile(app, file);
    const png = decodePng(await written(file));
    assert.deepEqual([png.width, png.height], [MANIFEST.size, MANIFEST.size]);
    const fluid = square("fluid");
    const bone = square("bone");
    const inFluid = png.grey(fluid.x0 + 30, fluid.y0 + 30);
    // No outline: the ellipse's top row inside the fluid square is the square's grey.
    assert.equal(png.grey(fluid.x0 + 30, fluid.y0 + 10), inFluid);
    assert.ok(png.grey(bone.x0 + 2, bone.y0 + 2) > inFluid, "bone brighter than fluid");
  });

  it("Ctrl+C puts the view as drawn on the clipboard as PNG", async () => {
    await keys(["keyDown", CONTROL], ["keyDown", "c"], ["keyUp", "c"], ["keyUp", CONTROL]);
    const s = await until((s) => s.toasts.some((t) => t.includes("portapapeles")), "the toast of the copy");
    assert.ok(!s.toasts.some((t) => t.includes("No se pudo copiar")), JSON.stringify(s.toasts));
    const png = decodePng(
      await waitFor(() => {
        try {
          return execFileSync("xclip", ["-o", "-selection", "clipboard", "-t", "image/png"], {
            env: { ...process.env, DISPLAY: app.display },
            timeout: 5000,
          });
        } catch {
          return undefined;
        }
      }, "a PNG on the clipboard"),
    );
    assert.deepEqual([png.width, png.height], s.canvas);
  });

  it("a cancelled dialog writes nothing and shows nothing", async () => {
    const before = (await state()).toasts;
    const files = fs.readdirSync(folder).sort();
    await save();
    await cancelDialog(app);
    // The page heard back from the host and drew since; no new toast came (the earlier saves' may have gone).
    await afterHostAndFrames(app);
    const after = await state();
    assert.ok(
      after.toasts.every((t) => before.includes(t)),
      `toasts before ${JSON.stringify(before)}, after ${JSON.stringify(after.toasts)}`,
    );
    assert.deepEqual(fs.readdirSync(folder).sort(), files);
  });

  it("a folder that cannot be written gives the viewer's error and leaves nothing there", async () => {
    // Even root cannot make a file in /proc.
    const file = "/proc/zel-export.png";
    await save();
    await chooseSaveFile(app, file);
    const s = await until((s) => s.toasts.some((t) => t.includes("No se pudo guardar la imagen")), "the error toast");
    assert.ok(!fs.existsSync(file));
    assert.ok(
      s.toasts.some((t) => /No se pudo guardar la imagen: \S/.test(t)),
      JSON.stringify(s.toasts),
    );
    await assert.rejects(folderDialog(app, { timeout: 500 }), "no dialog left open");
  });
});
