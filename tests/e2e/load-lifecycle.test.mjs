// The last thing the user did wins, in the real executable: closing the
// manual loading modal during a load leaves the home screen for good, and a
// folder dropped during a load ends on the dropped study, even though the
// earlier, larger load would have finished after it.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startApp } from "./harness.mjs";
import { clickButton, dropOnWindow, FROM_COMPUTER, MANUAL_UPLOAD, chooseFolder, steadyFor, waitFor } from "./helpers.mjs";

// OUT N DESCRIPTION: N small native images of one series, written directly
// (a fixed header and 32 × 32 pixels) so that thousands take little time.
const MAKE = String.raw`
import sys, os, struct
out, n, description = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode()
os.makedirs(out, exist_ok=True)
def element(group, elem, vr, value):
    if len(value) % 2: value += b"\0" if vr in (b"UI", b"OB") else b" "
    if vr in (b"OB", b"OW"):
        return struct.pack("<HH2sHI", group, elem, vr, 0, len(value)) + value
    return struct.pack("<HH2sH", group, elem, vr, len(value)) + value
us = lambda v: struct.pack("<H", v)
series = b"2.25.66" + str(sum(description)).encode()
for k in range(n):
    sop = b"2.25.66%d" % k
    meta = element(0x0002, 0x0001, b"OB", b"\0\1") + element(0x0002, 0x0002, b"UI", b"1.2.840.10008.5.1.4.1.1.7") \
        + element(0x0002, 0x0003, b"UI", sop) + element(0x0002, 0x0010, b"UI", b"1.2.840.10008.1.2.1")
    body = element(0x0008, 0x0016, b"UI", b"1.2.840.10008.5.1.4.1.1.7") + element(0x0008, 0x0018, b"UI", sop) \
        + element(0x0008, 0x103E, b"LO", description) + element(0x0010, 0x0010, b"PN", b"Load^Lifecycle") \
        + element(0x0020, 0x000E, b"UI", series) + element(0x0020, 0x0011, b"IS", b"1") \
        + element(0x0020, 0x0013, b"IS", str(k + 1).encode()) \
        + element(0x0028, 0x0002, b"US", us(1)) + element(0x0028, 0x0004, b"CS", b"MONOCHROME2") \
        + element(0x0028, 0x0010, b"US", us(32)) + element(0x0028, 0x0011, b"US", us(32)) \
        + element(0x0028, 0x0100, b"US", us(16)) + element(0x0028, 0x0101, b"US", us(16)) \
        + element(0x0028, 0x0102, b"US", us(15)) + element(0x0028, 0x0103, b"US", us(0)) \
        + element(0x7FE0, 0x0010, b"OW", bytes(range(256)) * 8)
    with open(os.path.join(out, "IM%06d" % (k + 1)), "wb") as f:
        f.write(b"\0" * 128 + b"DICM" + element(0x0002, 0x0000, b"UL", struct.pack("<I", len(meta))) + meta + body)
`;

const LARGE = 2000;

describe("the last load the user started wins", () => {
  let app;
  let root;
  let large;
  let small;
  let fullLoadMs;

  before(async () => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), "zel-load-lifecycle-"));
    large = path.join(root, "large");
    small = path.join(root, "small");
    execFileSync("/usr/bin/python3", ["-c", MAKE, large, String(LARGE), "Large study"]);
    execFileSync("/usr/bin/python3", ["-c", MAKE, small, "1", "Dropped study"]);
    app = await startApp({ env: { HOME: path.join(root, "home") } });
  });

  after(async () => {
    await app?.stop();
    if (root) fs.rmSync(root, { recursive: true, force: true });
  });

  const state = () =>
    app.run(`return {
      path: location.pathname,
      modal: !!document.querySelector('[role="dialog"]'),
      spinner: !!document.querySelector('[role="dialog"] [role="status"]'),
      cards: [...document.querySelectorAll(".text-card__box")].map((c) => c.textContent),
    };`);

  const until = (predicate, what, timeoutMs = 60000) => waitFor(predicate, what, timeoutMs, { state, interval: 50 });

  async function home() {
    if ((await state()).path === "/viewer") {
      await app.click(await app.find(".viewer__header button"));
      await until((s) => s.path === "/", "the home screen");
    }
  }

  async function startLargeLoad(folder = large) {
    await clickButton(app, MANUAL_UPLOAD);
    await clickButton(app, FROM_COMPUTER);
    await chooseFolder(app, folder, { typingDelay: 5 });
    await until((s) => s.spinner, "the spinner");
  }

  it("the large folder loads on its own (and how long that takes)", async () => {
    const started = performance.now();
    await startLargeLoad();
    await until((s) => s.path === "/viewer" && s.cards.length === 1, "the large study");
    fullLoadMs = Math.round(performance.now() - started);
    console.log(`# the large folder loaded in ${fullLoadMs} ms`);
    assert.deepEqual((await state()).cards, ["Large study"]);
  });

  it("closing the modal during a load leaves the home screen, and the study never opens", async () => {
    await home();
    await startLargeLoad();
    await app.click(await app.find('[role="dialog"] button[aria-label="Cerrar"]'));
    await until((s) => !s.modal, "the modal to close");
    // Past the time the whole load took on its own, the cancelled load must not open the viewer.
    const screen = async () => {
      const s = await state();
      return { path: s.path, modal: s.modal };
    };
    assert.deepEqual(await steadyFor(screen, fullLoadMs + 2000, "the home screen"), { path: "/", modal: false });
  });

  it("a folder dropped during a load ends on the dropped study", async (t) => {
    // A synthetic drag takes about two seconds and can miss on a busy display,
    // so the load it interrupts must outlast several drags wherever the test
    // runs: on a fast machine the folder grows until its load takes ~20 s.
    const scale = Math.min(12, Math.max(1, Math.ceil(20000 / fullLoadMs)));
    let slowFolder = large;
    if (scale > 1) {
      slowFolder = path.join(root, "slow");
      execFileSync("/usr/bin/python3", ["-c", MAKE, slowFolder, String(LARGE * scale), "Large study"]);
    }
    const slowLoadMs = fullLoadMs * scale;
    // Drop while the large load still runs, again if a drag missed the
    // window; if the load finished before any drop reached the page, start it
    // again. A drop that arrived must end on the dropped study.
    let shown;
    for (let round = 0; round < 3 && shown?.cards[0] !== "Dropped study"; round++) {
      await home();
      await startLargeLoad(slowFolder);
      for (let attempt = 0; attempt < 5; attempt++) {
        try {
          await dropOnWindow(app, [small], { timeout: 5000 });
          break;
        } catch (/** @type {any} */ error) {
          t.diagnostic(`drag ${attempt + 1} of round ${round + 1}: ${error.message}`);
          if (!(await state()).spinner) break;
        }
      }
      shown = await until((s) => s.path === "/viewer" && s.cards.length === 1, "a study", 2 * slowLoadMs + 60000);
    }
    assert.deepEqual(shown.cards, ["Dropped study"], "no drop reached the window while the large folder loaded");
    // The earlier load, had it gone on, would replace the study within this time.
    const view = async () => {
      const s = await state();
      return [s.path, s.cards];
    };
    assert.deepEqual(await steadyFor(view, slowLoadMs + 2000, "the dropped study on screen"), ["/viewer", ["Dropped study"]]);
  });
});
