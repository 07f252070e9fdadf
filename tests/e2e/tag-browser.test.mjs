// The tag browser in the real executable, on the corpus's CT slice whose
// patient's name is written in ISO 8859-1 (tests/data/builder/measure_study.py):
// T lists the file's attributes with the name decoded, the filter field has
// the focus and typing a tag filters to its one row, a value is copied, and
// Escape closes the panel.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { REPO, startApp } from "./harness.mjs";
import { loadStudyManually, namesFile, waitFor } from "./helpers.mjs";

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const MANIFEST = JSON.parse(fs.readFileSync(path.join(CORPUS, "measure/manifest.json"), "utf8"));
const STUDY = path.join(CORPUS, "measure", MANIFEST.study);
const ESCAPE = "\uE00C";

describe("tag browser", () => {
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
      const panel = document.querySelector("[data-testid='tag-browser']");
      return {
        imageId: ee?.image?.imageId ?? null,
        open: !!panel,
        focused: document.activeElement?.className ?? null,
        rows: [...document.querySelectorAll("[data-testid='tag-row']")].map((tr) => [...tr.children].slice(0, 4).map((td) => td.textContent)),
        copyLabels: [...document.querySelectorAll(".stack-viewport__tags-copy")].map((b) => b.textContent),
        note: document.querySelector(".stack-viewport__tags-note")?.textContent ?? null,
      };
    `);
  const until = (predicate, what, timeoutMs = 15000) => waitFor(predicate, what, timeoutMs, { state });
  const type = (...keys) =>
    app.actions([
      {
        type: "key",
        id: "keyboard",
        actions: keys.flatMap((value) => [
          { type: "keyDown", value },
          { type: "keyUp", value },
        ]),
      },
    ]);

  it("T lists the file's attributes, the patient's name decoded from ISO 8859-1, and the filter has the focus", async () => {
    await until((s) => namesFile(s.imageId, MANIFEST.file), "the CT slice shown");
    await type("t");
    const s = await until((s) => s.open && s.rows.length > 20, "the attributes listed");
    assert.equal(s.note, null);
    assert.deepEqual(
      s.rows.find((row) => row[0] === "(0010,0010)"),
      ["(0010,0010)", "Patient's Name", "PN", MANIFEST.patient_name],
    );
    assert.deepEqual(
      s.rows.find((row) => row[0] === "(0008,0005)"),
      ["(0008,0005)", "Specific Character Set", "CS", MANIFEST.specific_character_set],
    );
    assert.match(s.focused ?? "", /stack-viewport__tags-filter/);
  });

  it("typing a tag filters to its one row; its value is copied", async () => {
    await type(..."0010,0010");
    const s = await until((s) => s.rows.length === 1, "one row left");
    assert.deepEqual(s.rows[0], ["(0010,0010)", "Patient's Name", "PN", MANIFEST.patient_name]);
    await app.click(await app.find(".stack-viewport__tags-copy"));
    await until((s) => s.copyLabels[0] === "Copiado", "the value copied");
  });

  it("Escape closes the panel and the viewport has its keys again", async () => {
    await type(ESCAPE);
    await until((s) => !s.open, "the panel closed");
    await type("t");
    await until((s) => s.open && s.rows.length > 20, "the panel open again, unfiltered");
    await type(ESCAPE);
    await until((s) => !s.open, "the panel closed again");
  });
});
