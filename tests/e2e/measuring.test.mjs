// The measuring tools in the real executable, on the corpus's CT slice of
// known values (tests/data/builder/measure_study.py): the value probe reads
// the HU of a square of known value, an ellipse over that uniform square
// gives its mean, SD 0 and its area in mm², an angle of known degrees reads
// within 0.5°, and leaving a mode, the reset key and a rotation keep the
// measurements; Delete removes the last drawn. Keys and pointer moves are
// WebDriver actions.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { REPO, startApp } from "./harness.mjs";
import { loadStudyManually, namesFile, waitFor } from "./helpers.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const MANIFEST = JSON.parse(fs.readFileSync(path.join(CORPUS, "measure/manifest.json"), "utf8"));
const STUDY = path.join(CORPUS, "measure", MANIFEST.study);
const square = (name) => MANIFEST.squares.find((s) => s.name === name);

const SHIFT = "\uE008";
const ESCAPE = "\uE00C";
const DELETE = "\uE017";

describe("measuring tools", () => {
  let app;

  before(async () => {
    app = await startApp();
    await loadStudyManually(app, STUDY);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === 1;`, { timeout: 30000 });
  });

  after(async () => {
    await app?.stop();
  });

  const state = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      const lines = (el) => [...el.querySelectorAll("tspan")].map((t) => t.textContent).join(" | ");
      return {
        imageId: ee?.image?.imageId ?? null,
        rotation: ee?.viewport?.rotation ?? null,
        labels: [...document.querySelectorAll(".stack-viewport__ruler-label")].map(lines),
        probe: [...document.querySelectorAll(".stack-viewport__probe")].map(lines),
        status: document.querySelector(".stack-viewport__status")?.textContent ?? null,
      };
    `);
  const until = (predicate, what, timeoutMs = 15000) => waitFor(predicate, what, timeoutMs, { state });

  const press = (...keys) =>
    app.actions([
      {
        type: "key",
        id: "keyboard",
        actions: keys.flatMap((key) => {
          const [modifier, k] = key.startsWith("Shift+") ? [SHIFT, key.slice(6)] : [undefined, key];
          const tap = [
            { type: "keyDown", value: k },
            { type: "keyUp", value: k },
          ];
          return modifier ? [{ type: "keyDown", value: modifier }, ...tap, { type: "keyUp", value: modifier }] : tap;
        }),
      },
    ]);

  // Page point of an image point; the image is drawn at a whole scale, so it is a whole page pixel.
  const pagePoint = async (x, y) => {
    const point = await app.execute(
      `const element = document.querySelector(".stack-viewport__element");
       const p = window.cornerstone.pixelToCanvas(element, arguments[0], arguments[1]);
       const box = element.getBoundingClientRect();
       return [box.left + p.x, box.top + p.y];`,
      [x, y],
    );
    assert.ok(point.every(Number.isInteger), `image point (${x}, ${y}) falls on page point ${point}`);
    return point;
  };
  const move = (x, y, duration = 0) => ({ type: "pointerMove", x, y, origin: "viewport", duration });
  const mouse = (actions) => app.actions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
  const hover = async (x, y) => mouse([move(...(await pagePoint(x, y)), 20)]);
  const drag = async ([fromX, fromY], [toX, toY]) => {
    const [a, b] = [await pagePoint(fromX, fromY), await pagePoint(toX, toY)];
    await mouse([
      move(...a),
      { type: "pointerDown", button: 0 },
      move(Math.round((a[0] + b[0]) / 2), Math.round((a[1] + b[1]) / 2), 50),
      move(...b, 50),
      { type: "pointerUp", button: 0 },
    ]);
  };
  const click = async (x, y) => mouse([move(...(await pagePoint(x, y))), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);

  it("opens the slice", async () => {
    await until((s) => namesFile(s.imageId, MANIFEST.file), "the CT slice shown");
  });

  it("P shows the pixel's stored value and HU beside the pointer, and follows it", async () => {
    const fluid = square("fluid");
    const bone = square("bone");
    const stored = (hu) => hu - MANIFEST.rescale_intercept;
    await press("p");
    await until((s) => s.status?.includes("Sonda"), "the probe on");
    const cases = [
      [fluid.x0 + 10.5, fluid.y0 + 5.5, fluid.hu],
      [bone.x1 - 0.5, bone.y1 - 0.5, bone.hu],
      [5.5, 130.5, MANIFEST.background_hu],
    ];
    for (const [x, y, hu] of cases) {
      await hover(x, y);
      const expected = `Columna ${Math.floor(x)}, fila ${Math.floor(y)} | Valor ${hu} HU (almacenado ${stored(hu)})`;
      await until((s) => s.probe.length === 1 && s.probe[0] === expected, `the probe at (${x}, ${y}): ${expected}`);
    }
    await press("p");
    await until((s) => s.status === null && s.probe.length === 0, "the probe off");
  });

  it("E: an ellipse over the uniform square reads its HU with SD 0, and its pixels' area in mm²", async () => {
    const fluid = square("fluid");
    // A circle of radius 20 pixels about a pixel corner inside the 40 HU square: 1264 pixel centres, 0.25 mm² each.
    const [cx, cy] = [fluid.x0 + 30, fluid.y0 + 30];
    await press("e");
    await until((s) => s.status?.includes("Elipse"), "the ellipse tool");
    await drag([cx - 20, cy - 20], [cx + 20, cy + 20]);
    const s = await until((s) => s.labels.length === 1, "one region");
    const spacing = MANIFEST.pixel_spacing_mm;
    assert.equal(
      s.labels[0],
      `Media ${fluid.hu}.0 HU, DE 0.0 | Mín ${fluid.hu}, máx ${fluid.hu} HU | 1264 píxeles, ${(1264 * spacing * spacing).toFixed(1)} mm²`,
    );
  });

  it("A: three points give the angle in degrees within 0.5°", async () => {
    // Arms from the vertex (60, 100): 40 pixels along x, and (30, 40) pixels: atan2(40, 30) = 53.13°.
    await press("a");
    await until((s) => s.status?.includes("Ángulo"), "the angle tool");
    await drag([100, 100], [60, 100]);
    await click(90, 60);
    const s = await until((s) => s.labels.length === 2, "the angle measured");
    const degrees = Number(/^([\d.]+)°$/.exec(s.labels[1])?.[1]);
    const expected = (Math.atan2(40, 30) * 180) / Math.PI;
    assert.ok(Math.abs(degrees - expected) <= 0.5, `${s.labels[1]} against ${expected.toFixed(2)}°`);
  });

  it("leaving the tool, turning the view and the reset key keep the measurements; Delete removes the last drawn", async () => {
    const before = (await state()).labels;
    await press(ESCAPE);
    await until((s) => s.status === null, "the angle tool left");
    await press("r");
    await until((s) => s.rotation === 90 && s.labels.join() === before.join(), "the measurements after a rotation");
    await press(ESCAPE);
    await until((s) => s.rotation === 0 && s.labels.join() === before.join(), "the measurements after the reset key");
    await press(DELETE);
    await until((s) => s.labels.length === 1 && s.labels[0] === before[0], "the angle removed, the ellipse kept");
    await press(`Shift+${DELETE}`);
    await until((s) => s.labels.length === 0, "every measurement of the image removed");
  });
});
