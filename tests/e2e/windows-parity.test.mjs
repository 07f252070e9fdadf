// The Windows build against the Linux build on the same study: the Windows
// program under Wine with the stand-in runtime, and the Linux automation
// build, each load the demo study through their own folder dialog and step
// through every image; the cards, the drawn pixels and the overlay match.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, startApp, startLinuxApp } from "./harness.mjs";
import { walkStudy } from "./helpers.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-parity-"));

let study;
before(() => {
  study = path.join(T, "Estudio_Demo");
  fs.cpSync(path.join(CORPUS, "study/Estudio_Demo"), study, { recursive: true });
});
after(() => fs.rmSync(T, { recursive: true, force: true }));

async function walkIn(start) {
  const home = fs.mkdtempSync(path.join(T, "home-"));
  const app = await start({ env: { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
  try {
    const seen = await walkStudy(app, study);
    if (app.backend === "windows") await app.screenshot(path.join(T, "windows-viewer.png"));
    return seen;
  } finally {
    await app.stop();
  }
}

describe("the Windows build beside the Linux build", () => {
  it("shows the same cards, pixels and overlay for every image of the demo study", async () => {
    const windows = await walkIn(startApp);
    const linux = await walkIn(startLinuxApp);
    assert.ok(linux.images.length > 3, `only ${linux.images.length} images`);
    assert.deepEqual(windows.cards, linux.cards);
    // The image ids name the files as each system does; the rest is the same.
    const shown = (images) => images.map(({ size, digest, corners }) => ({ size, digest, corners }));
    assert.deepEqual(shown(windows.images), shown(linux.images));
  });
});
