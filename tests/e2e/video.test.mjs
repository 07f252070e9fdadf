// DICOM video files in the real executable: each keeps its card with its
// frames counted, the frames step one by one as native ffmpeg decodes them,
// Space plays them at the file's frame time, and a stream that is not video
// keeps its card and says why in the viewport.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { suite } from "./backends.mjs";
import { REPO, startApp } from "./harness.mjs";
import { loadStudyManually, namesFile, steadyFor, waitFor } from "./helpers.mjs";

const { describe, it } = suite(import.meta.url);

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const VIDEO = path.join(CORPUS, "video");
const MANIFEST = JSON.parse(fs.readFileSync(path.join(VIDEO, "manifest.json"), "utf8"));
const entry = (name) => MANIFEST.files.find((f) => f.name === name);

// The files copied into the study, in their series-number order (the cards' order).
const FILES = ["h264_es", "h264_mp4", "mpeg2_ps", "corrupt"];
const card = (name) => FILES.indexOf(name) + 1;

// Native ffmpeg's frames against the viewer's: ffmpeg's x86 scaler and the
// viewer's C one may round a sample differently by a step or two.
const TOLERANCE = { max: 3, mean: 0.5 };

function makeStudy() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-video-e2e-"));
  const study = path.join(root, "Estudio_Video", "IMAGENES");
  fs.mkdirSync(study, { recursive: true });
  for (const name of FILES) fs.copyFileSync(path.join(VIDEO, entry(name).file), path.join(study, name.toUpperCase()));
  return { root, study };
}

describe("video files", () => {
  let app;
  let made;

  before(async () => {
    made = makeStudy();
    const home = path.join(made.root, "home");
    fs.mkdirSync(home);
    app = await startApp({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
    await loadStudyManually(app, made.study);
    await app.waitFor(`return document.querySelectorAll(".text-card").length === ${FILES.length};`, { timeout: 60000 });
  });

  after(async () => {
    await app?.stop();
    if (made) fs.rmSync(made.root, { recursive: true, force: true });
  });

  const state = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const corner = (p) => [...(document.querySelector(".stack-viewport__corner--" + p)?.children ?? [])].map((l) => l.textContent);
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      return {
        imageId: ee?.image?.imageId ?? null,
        description: document.querySelector(".text-card[aria-pressed='true']")?.textContent ?? null,
        img: corner("bottom-left").find((l) => l.startsWith("Img: ")) ?? null,
        panel: document.querySelector("[data-testid='viewport-panel']")?.innerText ?? null,
        status: document.querySelector(".stack-viewport__status")?.textContent ?? null,
      };
    `);
  const until = (predicate, what, timeoutMs = 30000) => waitFor(predicate, what, timeoutMs, { state });

  const press = (key) =>
    app.actions([
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: key },
          { type: "keyUp", value: key },
        ],
      },
    ]);
  const ARROW_DOWN = "\uE015";

  async function openSeries(name) {
    await app.click(await app.find(`.text-card:nth-of-type(${card(name)})`));
    return until(
      (s) => s.description?.startsWith(name) && namesFile(s.imageId, name.toUpperCase()) && s.img !== null,
      `the video "${name}" on its first frame`,
    );
  }

  /** The shown image's pixels as R, G, B bytes. */
  const shownRgb = async () => {
    const { data } = await app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      const image = window.cornerstone.getEnabledElement(element).image;
      const rgba = image.getPixelData();
      const rgb = new Uint8Array((rgba.length / 4) * 3);
      for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
      }
      let s = "";
      for (let i = 0; i < rgb.length; i += 4096) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 4096));
      return { data: btoa(s) };
    `);
    return Buffer.from(data, "base64");
  };

  const referenceFrame = (name, frame) => {
    const e = entry(name);
    const size = e.rows * e.columns * 3;
    return fs.readFileSync(path.join(VIDEO, e.reference)).subarray(frame * size, (frame + 1) * size);
  };

  const difference = (a, b) => {
    assert.equal(a.length, b.length, "the frame's size");
    let max = 0;
    let sum = 0;
    for (let i = 0; i < a.length; i++) {
      const d = Math.abs(a[i] - b[i]);
      sum += d;
      if (d > max) max = d;
    }
    return { max, mean: sum / a.length };
  };

  it("every video keeps its card, its frames counted", async () => {
    for (const name of FILES.filter((n) => n !== "corrupt")) {
      const s = await openSeries(name);
      // "Img: <instance number> <position>/<images>"
      assert.ok(s.img.endsWith(` 1/${entry(name).frames}`), s.img);
    }
  });

  for (const name of ["h264_es", "mpeg2_ps"]) {
    it(`${name}: frame by frame, as native ffmpeg decodes them`, async () => {
      await openSeries(name);
      const later = 7;
      assert.ok(difference(referenceFrame(name, 0), referenceFrame(name, later)).mean > 5, "the reference's frames 0 and 7 differ");
      const first = await shownRgb();
      const d0 = difference(first, referenceFrame(name, 0));
      assert.ok(d0.max <= TOLERANCE.max && d0.mean <= TOLERANCE.mean, `frame 0 against ffmpeg: ${JSON.stringify(d0)}`);
      for (let i = 1; i <= later; i++) {
        await press(ARROW_DOWN);
        await until((s) => s.img?.endsWith(` ${i + 1}/${entry(name).frames}`) && s.imageId?.endsWith(`&frame=${i}`), `frame ${i}`);
      }
      const d7 = difference(await shownRgb(), referenceFrame(name, later));
      assert.ok(d7.max <= TOLERANCE.max && d7.mean <= TOLERANCE.mean, `frame ${later} against ffmpeg: ${JSON.stringify(d7)}`);
    });
  }

  // Installs a recorder of the images drawn on the viewport, with the page's
  // time of each draw, keeping one entry per new image.
  const recordDraws = () =>
    app.execute(`
      const element = document.querySelector(".stack-viewport__element");
      window.__zelDraws?.stop();
      const draws = [];
      const onRendered = (evt) => {
        const id = evt.detail.image.imageId;
        if (draws.length === 0 || draws[draws.length - 1][0] !== id) draws.push([id, performance.now()]);
      };
      element.addEventListener("imagerendered", onRendered);
      window.__zelDraws = { draws, stop: () => element.removeEventListener("imagerendered", onRendered) };
    `);
  const draws = () => app.execute(`return window.__zelDraws.draws;`);

  for (const name of ["h264_mp4", "mpeg2_ps"]) {
    it(`${name}: Space plays every frame in order at the file's frame time, and pauses`, async () => {
      await openSeries(name);
      const { frames, frameTimeMs } = entry(name);
      const frameOf = (id) => Number(/&frame=(\d+)$/.exec(id)?.[1] ?? 0);
      // One loop to warm up (the first pass decodes), then at least three measured.
      const loops = 1 + Math.max(3, Math.ceil(2400 / (frames * frameTimeMs)));
      await recordDraws();
      await press(" ");
      const recorded = await waitFor((d) => d.length >= loops * frames + 1, `${loops} loops of ${frames} frames`, 90000, {
        state: draws,
        interval: 100,
      });
      await press(" ");
      await until((s) => s.status?.includes("En pausa"), "the loop paused");
      await steadyFor(async () => (await draws()).length, 600, "the number of images drawn after the pause");
      const order = recorded.slice(0, loops * frames + 1).map(([id]) => frameOf(id));
      assert.deepEqual(
        order,
        Array.from({ length: loops * frames + 1 }, (_, i) => (i + 1) % frames),
        "every frame in order, looping",
      );
      const t = recorded.map(([, time]) => time);
      const measured = (t[frames * loops] - t[frames]) / (frames * (loops - 1));
      assert.ok(
        Math.abs(measured - frameTimeMs) <= 0.15 * frameTimeMs,
        `measured ${measured.toFixed(2)} ms per frame against ${frameTimeMs} ms`,
      );
    });
  }

  it("a stream that is not video keeps its card and says why in the viewport", async () => {
    await app.click(await app.find(`.text-card:nth-of-type(${card("corrupt")})`));
    const s = await until((s) => s.description?.startsWith("corrupt") && s.panel?.includes("Error"), "the error panel");
    assert.match(s.panel, /Error Loading Image\s+An error has occurred\.\s+The video stream's format is not recognised/);
  });
});
