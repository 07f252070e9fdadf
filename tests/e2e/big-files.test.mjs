// Folders holding a huge file beside one good image, loaded through the
// manual flow in the real executable: a 2 GiB file of zeros named like an
// image, and a 65535 × 65535 image with all its pixel data (4 GiB) or with
// far too little. The huge files are sparse, so they cost no disk. Every time
// the good image shows, nothing hangs, and the huge file ends in a clear
// error: a console line for the file that is not DICOM, the viewport's error
// panel for the image too large to show.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "./harness.mjs";
import { loadStudyManually, waitFor } from "./helpers.mjs";
import { PYDICOM_PRELUDE } from "./pydicom-prelude.mjs";

// good FOLDER: one 64 × 64 image of series 1.
// oversized FILE DECLARED WRITTEN: the header of a 65535 × 65535 8-bit image
// of series 2 whose Pixel Data declares DECLARED bytes, of which the file
// holds WRITTEN (zeros, left as a hole in the file).
const MAKE =
  PYDICOM_PRELUDE +
  String.raw`
import io, struct
def dataset(series_uid, series_number, rows, cols, bits):
    ds = new_dataset("1.2.840.10008.5.1.4.1.1.7", "2.25.88%d" % series_number)
    ds.StudyInstanceUID = "2.25.880"
    ds.SeriesInstanceUID = series_uid
    ds.SeriesNumber = series_number
    ds.InstanceNumber = 1
    ds.SeriesDescription = "Series %d" % series_number
    ds.PatientName = "Big^Files"
    ds.Modality = "OT"
    ds.Rows = rows
    ds.Columns = cols
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = bits
    ds.BitsStored = bits
    ds.HighBit = bits - 1
    ds.PixelRepresentation = 0
    return ds
if sys.argv[1] == "good":
    ds = dataset("2.25.8801", 1, 64, 64, 16)
    y, x = np.mgrid[0:64, 0:64]
    ds.PixelData = (x * 64 + y).astype(np.uint16).tobytes()
    ds.save_as(sys.argv[2], write_like_original=False)
else:
    path, declared, written = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    buffer = io.BytesIO()
    dataset("2.25.8802", 2, 65535, 65535, 8).save_as(buffer, write_like_original=False)
    with open(path, "wb") as f:
        f.write(buffer.getvalue())
        f.write(struct.pack("<HH2sHI", 0x7FE0, 0x0010, b"OB", 0, declared))
        f.truncate(f.tell() + written)
`;

const FULL = 65535 * 65535 + 1; // even, as DICOM values are

function makeFolders() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-big-files-"));
  const folder = (name) => {
    const dir = path.join(root, name);
    fs.mkdirSync(dir);
    execFileSync("/usr/bin/python3", ["-c", MAKE, "good", path.join(dir, "IM000001")]);
    return dir;
  };
  const zeros = folder("zeros");
  fs.writeFileSync(path.join(zeros, "IM000002"), "");
  fs.truncateSync(path.join(zeros, "IM000002"), 2 * 1024 ** 3);
  const full = folder("oversized-full");
  execFileSync("/usr/bin/python3", ["-c", MAKE, "oversized", path.join(full, "IM000002"), String(FULL), String(FULL)]);
  const short = folder("oversized-short");
  execFileSync("/usr/bin/python3", ["-c", MAKE, "oversized", path.join(short, "IM000002"), "1000", "1000"]);
  return { root, zeros, full, short };
}

describe("folders with a huge file beside one good image", () => {
  let app;
  let home;
  let folders;

  before(async () => {
    folders = makeFolders();
    home = fs.mkdtempSync(path.join(os.tmpdir(), "zel-big-files-home-"));
    app = await startApp({ env: { HOME: home } });
    await app.run(`window.__errors = [];
      const error = console.error.bind(console);
      console.error = (...a) => { window.__errors.push(a.map(String).join(" ")); error(...a); };`);
  });

  after(async () => {
    await app?.stop();
    if (home) fs.rmSync(home, { recursive: true, force: true });
    if (folders) fs.rmSync(folders.root, { recursive: true, force: true });
  });

  const state = () =>
    app.run(`
      const element = document.querySelector(".stack-viewport__element");
      const ee = element && window.cornerstone.isEnabled(element) ? window.cornerstone.getEnabledElement(element) : undefined;
      return {
        path: location.pathname,
        imageId: ee?.image?.imageId ?? null,
        drawnHidden: element?.classList.contains("stack-viewport__element--failed") ?? null,
        panel: document.querySelector(".stack-viewport__panel")?.innerText ?? null,
        cards: [...document.querySelectorAll(".text-card")].map((c) => c.getAttribute("aria-pressed")),
        errors: window.__errors,
      };`);

  const until = (predicate, what, timeoutMs = 20000) => waitFor(predicate, what, timeoutMs, { state });

  // Loads a folder from the home screen; resolves once its good image is drawn.
  async function loadShowingGoodImage(folder, cards) {
    const s = await state();
    if (s.path === "/viewer") {
      await app.click(await app.find(".viewer__header button"));
      await until((s) => s.path === "/", "the home screen");
    }
    await loadStudyManually(app, folder);
    return until(
      (s) => s.path === "/viewer" && s.cards.length === cards && /[\\/]IM000001$/.test(s.imageId ?? "") && s.panel === null,
      "the good image",
    );
  }

  it("a 2 GiB file of zeros is left out with its console line; the good image shows", async () => {
    const s = await loadShowingGoodImage(folders.zeros, 1);
    const lines = s.errors.filter((e) => e.endsWith(" File name: IM000002"));
    assert.equal(lines.length, 1);
    assert.match(lines[0], /^Error parsing byte stream: .*DICM prefix not found/);
  });

  for (const [variant, key] of [
    ["all its pixel data", "full"],
    ["too little pixel data", "short"],
  ]) {
    it(`a 65535 × 65535 image with ${variant} shows the error panel at once; the good image shows`, async () => {
      await loadShowingGoodImage(folders[key], 2);
      await app.click(await app.find(".text-card:nth-of-type(2)"));
      const failed = await until((s) => s.cards[1] === "true" && s.panel !== null && s.panel.includes("Error"), "the error panel", 10000);
      assert.match(failed.panel, /Error Loading Image\s+An error has occurred\.\s+Image too large to display: 65535 × 65535 pixels/);
      assert.equal(failed.drawnHidden, true, "the previous series' image must not show under the new card");
      await app.click(await app.find(".text-card:nth-of-type(1)"));
      await until((s) => s.cards[0] === "true" && s.panel === null && s.drawnHidden === false, "the good image again");
    });
  }
});
