// Reports on a disc, in the real executable: a study folder with images and
// five documents (an encapsulated PDF, a PDF file, a Basic Text SR, a
// deflated Enhanced SR with an image reference, a CT dose SR) lists its
// series exactly as the same folder without documents does, then the
// documents; a PDF's words are on its page as selectable text; a report
// shows its texts and concept names, its dose events as a table, and its
// image reference opens that image in the stack. A PDF with a script and a
// web link runs nothing and opens nothing.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { suite } from "./backends.mjs";
import { REPO, startApp } from "./harness.mjs";
import { clickButton, installStandInBrowser, loadStudyManually, namesFile, pressKey, walkStudy } from "./helpers.mjs";

const { describe, it } = suite(import.meta.url);

const CORPUS = process.env.ZEL_CORPUS ?? path.join(REPO, ".testdata/corpus");
const REPORTS = path.join(CORPUS, "reports");
const manifest = JSON.parse(fs.readFileSync(path.join(REPORTS, "manifest.json"), "utf8"));
const T = fs.mkdtempSync(path.join(os.tmpdir(), "zel-reports-"));
const OPENED = path.join(T, "opened-urls");
const KIND_LABEL = { pdf: "PDF", report: "Informe", "dose-report": "Informe de dosis" };

// Each study folder holds one folder (IMAGENES): GTK's location field completes it after the typed "/".
const ONE_SUBFOLDER = { inlineCompletion: true };

const openedUrls = () => (fs.existsSync(OPENED) ? fs.readFileSync(OPENED, "utf8").split("\n").filter(Boolean) : []);

// A desktop whose default browser only records the URLs it is given.
function desktopEnv() {
  installStandInBrowser({ dataHome: path.join(T, "data"), configHome: path.join(T, "config"), opened: OPENED });
  return { XDG_DATA_HOME: path.join(T, "data"), XDG_CONFIG_HOME: path.join(T, "config") };
}

/** The study's images alone, in a folder of the same shape. */
function imagesOnly() {
  const folder = path.join(T, "only-images", manifest.study.folder);
  fs.mkdirSync(path.join(folder, "IMAGENES"), { recursive: true });
  for (const name of fs.readdirSync(path.join(REPORTS, manifest.study.folder, "IMAGENES")).filter((n) => n.startsWith("IM"))) {
    fs.copyFileSync(path.join(REPORTS, manifest.study.folder, "IMAGENES", name), path.join(folder, "IMAGENES", name));
  }
  return folder;
}

const documentCards = (app) =>
  app.execute(
    `return [...document.querySelectorAll(".document-card")].map((c) => [c.dataset.documentKind,
       c.querySelector(".document-card__kind").textContent, c.querySelector(".document-card__title").textContent]);`,
  );
const openDocument = (app, title) =>
  app.execute(
    `[...document.querySelectorAll(".document-card")].find((c) => c.querySelector(".document-card__title").textContent === arguments[0]).click();`,
    [title],
  );
/** The text the user gets by selecting everything in the PDF's page (its text layer). */
const selectPageText = (app, words) =>
  waitOrShow(
    app,
    `const layer = document.querySelector(".pdf-view .textLayer");
     if (!layer || !layer.textContent.includes(args[0])) return false;
     const range = document.createRange();
     range.selectNodeContents(layer);
     const selection = getSelection();
     selection.removeAllRanges();
     selection.addRange(range);
     return selection.toString().replace(/\\s+/g, " ");`,
    { args: [words], timeout: 30000 },
  );
/** Waits as app.waitFor does; a timeout says what the document's place showed instead. */
async function waitOrShow(app, body, options) {
  try {
    return await app.waitFor(body, options);
  } catch (error) {
    const shown = await app.execute(`return document.querySelector(".document-view")?.innerText ?? "(no document)";`);
    throw new Error(`${error instanceof Error ? error.message : error}\nThe document's place showed: ${shown}`);
  }
}
const goHome = async (app) => {
  await clickButton(app, "Atrás");
  await app.waitFor(`return location.pathname === "/";`);
};

let app;
before(async () => {
  app = await startApp({ env: desktopEnv() });
});
after(async () => {
  await app?.close();
  fs.rmSync(T, { recursive: true, force: true });
});

describe("a study with reports", () => {
  const folder = path.join(REPORTS, manifest.study.folder);
  let before;

  it("lists the image series exactly as the folder without documents does, then the five documents", async () => {
    before = await walkStudy(app, imagesOnly(), ONE_SUBFOLDER);
    assert.equal(before.cards.length, 1);
    assert.equal(await app.execute(`return document.querySelectorAll(".document-card").length;`), 0);
    await goHome(app);
    const withDocuments = await walkStudy(app, folder, ONE_SUBFOLDER);
    assert.deepEqual(withDocuments.cards, before.cards);
    assert.deepEqual(
      withDocuments.images.map((i) => [path.basename(i.imageId.replaceAll("\\", "/")), i.digest, i.corners]),
      before.images.map((i) => [path.basename(i.imageId.replaceAll("\\", "/")), i.digest, i.corners]),
    );
    // The sidebar holds the series first, then the documents, in the folder's path order.
    const order = await app.execute(
      `return [...document.querySelector(".viewer__sidebar").children].map((c) => c.classList.contains("text-card") ? "serie" : c.dataset.documentKind);`,
    );
    assert.deepEqual(order, ["serie", ...manifest.study.documents.map((d) => d.kind)]);
    assert.deepEqual(
      await documentCards(app),
      manifest.study.documents.map((d) => [d.kind, KIND_LABEL[d.kind], d.title]),
    );
  });

  for (const pdf of manifest.study.documents.filter((d) => d.kind === "pdf")) {
    it(`shows ${path.basename(pdf.path)}'s words as selectable text on its page`, async () => {
      await openDocument(app, pdf.title);
      const selected = await selectPageText(app, pdf.words.split(" ")[0]);
      assert.ok(selected.includes(pdf.words), `selected: ${selected}`);
      const pages = pdf.pages ?? [pdf.words];
      assert.equal(await app.execute(`return document.querySelector(".pdf-view__page").textContent;`), `Página 1 de ${pages.length}`);
      // The page is drawn: the canvas holds dark text on white.
      const inked = await app.execute(
        `const c = document.querySelector(".pdf-view__canvas");
         const d = c.getContext("2d").getImageData(0, 0, c.width, c.height / 4).data;
         let dark = 0, light = 0;
         for (let i = 0; i < d.length; i += 4) (d[i] < 100 ? dark++ : d[i] > 200 && light++);
         return { dark, light };`,
      );
      assert.ok(inked.dark > 50 && inked.light > inked.dark, JSON.stringify(inked));
      assert.equal(await app.execute(`return document.querySelector(".stack-viewport__element");`), null);
      // Nothing the PDF brings (PDF.js's measuring canvases among it) makes the window scroll.
      assert.deepEqual(
        await app.execute(`const r = document.documentElement; return [r.scrollWidth - r.clientWidth, r.scrollHeight - r.clientHeight];`),
        [0, 0],
      );
      if (pages.length > 1) {
        // The page keys (here the right arrow) and the wheel turn pages; the buttons fit the width or the page.
        await app.execute(`document.querySelector(".pdf-view__box").focus();`);
        await pressKey(app, "ArrowRight");
        assert.ok((await selectPageText(app, pages[1].split(" ")[0])).includes(pages[1]));
        assert.equal(await app.execute(`return document.querySelector(".pdf-view__page").textContent;`), `Página 2 de ${pages.length}`);
        await app.execute(`document.querySelector(".pdf-view__box").dispatchEvent(new WheelEvent("wheel", { deltaY: -120, bubbles: true }));`);
        assert.ok((await selectPageText(app, pdf.words.split(" ")[0])).includes(pdf.words));
        const widthOf = () => app.execute(`return document.querySelector(".pdf-view__canvas").getBoundingClientRect().width;`);
        const box = await app.execute(`const b = document.querySelector(".pdf-view__box"); return [b.clientWidth, b.clientHeight];`);
        await clickButton(app, "Ajustar a la página");
        await app.waitFor(
          `const c = document.querySelector(".pdf-view__canvas").getBoundingClientRect(); return c.height <= args[0] && c.width < args[1] - 40;`,
          { args: [box[1], box[0]] },
        );
        await clickButton(app, "Ajustar al ancho");
        await app.waitFor(`return document.querySelector(".pdf-view__canvas").getBoundingClientRect().width >= args[0] - 40;`, {
          args: [box[0]],
        });
        assert.ok((await widthOf()) <= box[0]);
      }
    });
  }

  for (const report of manifest.study.documents.filter((d) => d.kind === "report")) {
    it(`shows ${path.basename(report.path)}'s header, text items and concept names`, async () => {
      await openDocument(app, report.title);
      const text = await app.waitFor(
        `const r = document.querySelector(".report");
         return r && r.textContent.includes(args[0]) ? r.innerText : false;`,
        { args: [report.words], timeout: 30000 },
      );
      for (const concept of report.concepts) assert.ok(text.includes(concept), `${concept} in ${text}`);
      for (const header of ["José Muñoz", "Completo", "Verificado", "Ana Pérez"]) assert.ok(text.includes(header), `${header} in ${text}`);
      assert.ok(text.includes(report.title));
    });
  }

  it("reads the dose report's irradiation events as a table", async () => {
    const dose = manifest.study.documents.find((d) => d.kind === "dose-report");
    await openDocument(app, dose.title);
    const rows = await app.waitFor(
      `const rows = [...document.querySelectorAll(".report__table tbody tr")];
       return rows.length ? rows.map((r) => [...r.children].map((c) => c.textContent)) : false;`,
      { timeout: 30000 },
    );
    assert.deepEqual(rows, dose.events);
    assert.deepEqual(await app.execute(`return [...document.querySelectorAll(".report__table th")].map((c) => c.textContent);`), [
      "Acquisition Protocol",
      "Mean CTDIvol",
      "DLP",
    ]);
  });

  it("opens the image a report refers to in its stack", async () => {
    const report = manifest.study.documents.find((d) => d.path.endsWith("SR000002"));
    await openDocument(app, report.title);
    await clickButton(app, "Abrir imagen");
    const shown = await app.waitFor(
      `const element = document.querySelector(".stack-viewport__element");
       const image = element && window.cornerstone.getEnabledElement(element)?.image;
       const line = [...(document.querySelector(".stack-viewport__corner--bottom-left")?.children ?? [])].map((l) => l.textContent).find((l) => l.startsWith("Img: "));
       return image && line ? { imageId: image.imageId, line } : false;`,
      { timeout: 30000 },
    );
    assert.ok(namesFile(shown.imageId, path.basename(manifest.study.referenced_image.path)), shown.imageId);
    assert.match(shown.line, new RegExp(` ${manifest.study.referenced_image.index + 1}/3$`));
    assert.equal(await app.execute(`return document.querySelector(".text-card").getAttribute("aria-pressed");`), "true");
    // The stack goes on from there as usual.
    await pressKey(app, "ArrowDown");
    await app.waitFor(
      `return [...document.querySelector(".stack-viewport__corner--bottom-left").children].some((l) => l.textContent.endsWith(" 3/3"));`,
    );
  });
});

describe("a PDF with a script and a web link", () => {
  it("runs no script and opens nothing, not even when its link is clicked", async () => {
    await goHome(app);
    await app.execute(
      `window.__zelOpened = [];
       const open = window.open;
       window.open = (...a) => { window.__zelOpened.push(String(a[0])); return null; };
       window.alert = (m) => window.__zelOpened.push("alert:" + m);`,
    );
    await loadStudyManually(app, path.join(REPORTS, manifest.scripted.folder), ONE_SUBFOLDER);
    await app.waitFor(`return location.pathname === "/viewer" && document.querySelectorAll(".document-card").length === 1;`, {
      timeout: 60000,
    });
    await openDocument(app, path.basename(manifest.scripted.pdf));
    const selected = await selectPageText(app, manifest.scripted.words.split(" ")[0]);
    assert.ok(selected.includes(manifest.scripted.words));
    // The link lies over the words: a click there, then time for anything to act.
    const link = await app.execute(`return document.querySelector(".pdf-view .textLayer span");`);
    await app.click(link);
    await sleep(3000);
    assert.deepEqual(openedUrls(), []);
    assert.deepEqual(await app.execute(`return window.__zelOpened;`), []);
    assert.equal(await app.execute(`return location.pathname;`), "/viewer");
    assert.equal(await app.execute(`return !!document.querySelector(".pdf-view a[href], .annotationLayer");`), false);
  });
});
