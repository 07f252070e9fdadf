// The pure rules behind the reading keys: which key does what, the markers of
// a turned or mirrored view, the loop's rate and player, the presets and the
// ruler's lengths.
import { describe, expect, it } from "vitest";
import { CinePlayer, cineAheadCount, cineRate, stepCineRate, CINE_AHEAD_IMAGES, type CineStack } from "./cine";
import { orientedMarkers, screenFlip } from "./orientation";
import { measureLine, formatLength } from "./ruler";
import { actionForKey } from "./viewKeys";
import { presetsApply, presetForKey, CT_WINDOW_PRESETS } from "./windowPresets";

describe("keys", () => {
  it.each([
    [{ key: " " }, { kind: "cine" }],
    [{ key: "+" }, { kind: "cineRate", step: 1 }],
    [{ key: "-" }, { kind: "cineRate", step: -1 }],
    [{ key: "1" }, { kind: "preset", key: "1" }],
    [{ key: "6" }, { kind: "preset", key: "6" }],
    [{ key: "7" }, undefined],
    [{ key: "0" }, { kind: "ownWindow" }],
    [{ key: "i" }, { kind: "invert" }],
    [{ key: "I", shiftKey: true }, { kind: "invert" }],
    [{ key: "r" }, { kind: "rotate", degrees: 90 }],
    [
      { key: "R", shiftKey: true },
      { kind: "rotate", degrees: -90 },
    ],
    // Caps Lock gives a capital without Shift: still clockwise.
    [{ key: "R" }, { kind: "rotate", degrees: 90 }],
    [{ key: "h" }, { kind: "flip", axis: "horizontal" }],
    [{ key: "v" }, { kind: "flip", axis: "vertical" }],
    [{ key: "m" }, { kind: "ruler" }],
    [{ key: "?", shiftKey: true }, { kind: "guide" }],
    [{ key: "F1" }, { kind: "guide" }],
    [{ key: "Escape" }, { kind: "escape" }],
    [{ key: "Home" }, { kind: "scroll", to: "first" }],
    [{ key: "ArrowDown" }, { kind: "scroll", to: "next" }],
    [{ key: "r", ctrlKey: true }, undefined],
    [
      { key: "s", ctrlKey: true },
      { kind: "export", content: "view", target: "file" },
    ],
    [
      { key: "S", ctrlKey: true, shiftKey: true },
      { kind: "export", content: "image", target: "file" },
    ],
    [
      { key: "c", ctrlKey: true },
      { kind: "export", content: "view", target: "clipboard" },
    ],
    [
      { key: "C", ctrlKey: true, shiftKey: true },
      { kind: "export", content: "image", target: "clipboard" },
    ],
    // Without Ctrl, or with Alt or Meta as well, S and C are not the export's.
    [{ key: "s" }, undefined],
    [{ key: "c" }, undefined],
    [{ key: "s", ctrlKey: true, altKey: true }, undefined],
    [{ key: "c", metaKey: true }, undefined],
    [{ key: "1", altKey: true }, undefined],
    [{ key: "v", metaKey: true }, undefined],
    [{ key: "x" }, undefined],
  ])("%j → %j", (press, action) => {
    expect(actionForKey(press)).toEqual(action);
  });
});

describe("orientation markers of a turned or mirrored view", () => {
  // An axial image: A at the top, R on the left as it is stored.
  const axial = { top: "A", left: "R" };
  it.each([
    // rotation, hflip, vflip → top, left
    [0, false, false, "A", "R"],
    [90, false, false, "R", "P"],
    [180, false, false, "P", "L"],
    [270, false, false, "L", "A"],
    [-90, false, false, "L", "A"],
    [0, true, false, "A", "L"],
    [0, false, true, "P", "R"],
    [0, true, true, "P", "L"],
    // Flipped, then turned clockwise: the mirrored left (L) comes up.
    [90, true, false, "L", "P"],
    [90, false, true, "R", "A"],
  ])("rotation %d, hflip %s, vflip %s → top %s, left %s", (rotation, hflip, vflip, top, left) => {
    expect(orientedMarkers(axial, { rotation, hflip, vflip })).toEqual({ top, left });
  });

  it("keeps two-letter markers whole and inverts them letter by letter", () => {
    expect(orientedMarkers({ top: "HA", left: "RF" }, { rotation: 180, hflip: false, vflip: false })).toEqual({ top: "FP", left: "LH" });
  });

  it.each([
    // rotation, axis → the image flips that mirror the screen
    [0, "horizontal", { hflip: true, vflip: false }],
    [0, "vertical", { hflip: false, vflip: true }],
    [90, "horizontal", { hflip: false, vflip: true }],
    [270, "vertical", { hflip: true, vflip: false }],
    [180, "horizontal", { hflip: true, vflip: false }],
  ] as const)("rotation %d, %s flip on screen → %j", (rotation, axis, flips) => {
    expect(screenFlip({ rotation, hflip: false, vflip: false }, axis)).toEqual(flips);
  });

  it("a screen flip after a quarter turn swaps the screen's left and right markers", () => {
    const turned = { rotation: 90, hflip: false, vflip: false };
    const before = orientedMarkers(axial, turned);
    const after = orientedMarkers(axial, { ...turned, ...screenFlip(turned, "horizontal") });
    expect(after.top).toBe(before.top);
    expect(after.left).toBe({ R: "L", L: "R", A: "P", P: "A" }[before.left]);
  });
});

describe("cine rate", () => {
  it.each([
    [{ frameTime: 75.76 }, 13.2],
    [{ frameTime: 100, recommendedDisplayFrameRate: 25 }, 10],
    [{ frameTime: 5 }, 60], // faster than the loop can show
    [{ frameTime: 0, frameTimeVector: [0, 40, 60] }, 20],
    [{ frameTimeVector: [0, 0, 0], recommendedDisplayFrameRate: 25 }, 25],
    [{ frameTime: NaN, cineRate: 30 }, 30],
    [{ recommendedDisplayFrameRate: 0.2 }, 1],
    [{}, 10],
    [undefined, 10],
  ])("%j → %d images/s", (attributes, rate) => {
    expect(cineRate(attributes)).toBeCloseTo(rate, 1);
  });

  it.each([
    [13.2, 1, 15],
    [13.2, -1, 12],
    [10, 1, 12],
    [10, -1, 8],
    [60, 1, 60],
    [1, -1, 1],
    [0.5, 1, 1],
  ] as const)("%d stepped %d → %d", (rate, step, expected) => {
    expect(stepCineRate(rate, step)).toBe(expected);
  });

  it("reads ahead within its count and byte budget, never the whole loop again", () => {
    expect(cineAheadCount(10, 512 * 512 * 2)).toBe(9);
    expect(cineAheadCount(500, undefined)).toBe(CINE_AHEAD_IMAGES);
    expect(cineAheadCount(500, 64 * 1024 * 1024)).toBe(4);
    expect(cineAheadCount(500, 1024 * 1024 * 1024)).toBe(1);
    expect(cineAheadCount(1, 100)).toBe(0);
  });
});

/** A stack of `n` images and a clock the test moves by hand. */
function harness(n: number, readyAtStart: number[] = []) {
  let now = 0;
  const timers: Array<{ at: number; cb: () => void; id: number }> = [];
  let nextId = 1;
  const ready = new Set(readyAtStart);
  const pending = new Map<number, Array<(ok: boolean) => void>>();
  const shown: Array<[number, number]> = [];
  let current = 0;
  const stack: CineStack = {
    length: () => n,
    current: () => current,
    isReady: (i) => ready.has(i),
    load: (i, onDone) => {
      if (ready.has(i)) return onDone(true);
      pending.set(i, [...(pending.get(i) ?? []), onDone]);
    },
    imageBytes: () => 1000,
    show: (i) => {
      current = i;
      shown.push([i, now]);
    },
  };
  const clock = {
    now: () => now,
    setTimeout: (cb: () => void, ms: number) => {
      const id = nextId++;
      timers.push({ at: now + ms, cb, id });
      return id;
    },
    clearTimeout: (id: unknown) => {
      const i = timers.findIndex((t) => t.id === id);
      if (i >= 0) timers.splice(i, 1);
    },
  };
  /** Runs the timers due up to `until`, each at its time (or `late` ms after it). */
  const advance = (until: number, late = 0) => {
    for (;;) {
      timers.sort((a, b) => a.at - b.at);
      const t = timers[0];
      if (!t || t.at > until) break;
      timers.shift();
      now = Math.max(now, t.at + late);
      t.cb();
    }
    now = Math.max(now, until);
  };
  const arrive = (i: number, ok = true) => {
    if (ok) ready.add(i);
    for (const cb of pending.get(i) ?? []) cb(ok);
    pending.delete(i);
  };
  return { stack, clock, shown, advance, arrive, pending, setCurrent: (i: number) => (current = i) };
}

describe("cine player", () => {
  it("plays every image in order at its rate, looping, and stops", () => {
    const h = harness(4, [0, 1, 2, 3]);
    const player = new CinePlayer(h.stack, h.clock, 10);
    player.start();
    h.advance(1000);
    expect(h.shown.map(([i]) => i)).toEqual([1, 2, 3, 0, 1, 2, 3, 0, 1, 2]);
    expect(h.shown.map(([, t]) => t)).toEqual([100, 200, 300, 400, 500, 600, 700, 800, 900, 1000]);
    player.stop();
    h.advance(2000);
    expect(h.shown).toHaveLength(10);
    expect(player.isPlaying()).toBe(false);
  });

  it("makes up a late timer at the next image, so the rate holds on average", () => {
    const h = harness(10, [...Array(10).keys()]);
    new CinePlayer(h.stack, h.clock, 10).start();
    h.advance(3000, 30);
    const times = h.shown.map(([, t]) => t);
    // Each image is shown 30 ms late, none later: the schedule does not drift.
    expect(times.slice(0, 3)).toEqual([130, 230, 330]);
    expect(times.at(-1)! - times[0]).toBe((times.length - 1) * 100);
  });

  it("after a stall of more than half an interval starts again from then, showing no image in a rush", () => {
    const h = harness(10, [...Array(10).keys()]);
    new CinePlayer(h.stack, h.clock, 10).start();
    h.advance(250);
    h.advance(1000, 400); // the next timer comes 400 ms late
    const gaps = h.shown.slice(1).map(([, t], i) => t - h.shown[i][1]);
    expect(h.shown.slice(0, 3).map(([, t]) => t)).toEqual([100, 200, 700]);
    expect(Math.min(...gaps)).toBeGreaterThanOrEqual(100);
  });

  it("waits for an image that is not loaded, never skips it, and goes on an interval after it came", () => {
    const h = harness(5, [0, 1]);
    new CinePlayer(h.stack, h.clock, 10).start();
    // Starting loads the images ahead, a few at a time.
    expect([...h.pending.keys()]).toEqual([2, 3, 4]);
    h.advance(500);
    expect(h.shown.map(([i]) => i)).toEqual([1]);
    h.arrive(2);
    expect(h.shown.map(([i, t]) => [i, t])).toEqual([
      [1, 100],
      [2, 500],
    ]);
    h.arrive(3);
    h.arrive(4);
    h.advance(700);
    expect(h.shown.map(([i, t]) => [i, t])).toEqual([
      [1, 100],
      [2, 500],
      [3, 600],
      [4, 700],
    ]);
  });

  it("follows the user's scroll, changes its rate at once, and ends on an image that fails", () => {
    const h = harness(6, [0, 1, 2, 3, 4]);
    let ended = 0;
    const player = new CinePlayer(h.stack, h.clock, 10, () => ended++);
    player.start();
    h.advance(100);
    h.setCurrent(3);
    player.setRate(20);
    h.advance(150);
    expect(h.shown.map(([i, t]) => [i, t])).toEqual([
      [1, 100],
      [4, 150],
    ]);
    h.advance(200);
    h.arrive(5, false);
    expect([player.isPlaying(), ended]).toEqual([false, 1]);
    // The failing image is asked for once more, so that its failure shows.
    expect(h.shown.at(-1)![0]).toBe(5);
  });

  it("does not play a single image", () => {
    const h = harness(1, [0]);
    const player = new CinePlayer(h.stack, h.clock, 10);
    player.start();
    expect(player.isPlaying()).toBe(false);
  });
});

describe("window presets", () => {
  it.each([
    ["CT", false, true],
    ["ct ", false, true],
    ["MR", false, false],
    [undefined, false, false],
    ["CT", true, false],
  ])("modality %j, colour %s → %s", (modality, color, applies) => {
    expect(presetsApply(modality, color)).toBe(applies);
  });

  it("keys 1 to 6 are brain, soft tissue, lung, bone, liver and subdural", () => {
    expect(CT_WINDOW_PRESETS.map((p) => [p.key, p.windowWidth, p.windowCenter])).toEqual([
      ["1", 80, 40],
      ["2", 400, 40],
      ["3", 1500, -600],
      ["4", 1800, 400],
      ["5", 150, 30],
      ["6", 200, 75],
    ]);
    expect(presetForKey("0")).toBeUndefined();
  });
});

describe("ruler lengths", () => {
  const across100 = { start: { x: 10, y: 20 }, end: { x: 110, y: 20 } };
  const down100 = { start: { x: 10, y: 20 }, end: { x: 10, y: 120 } };
  const region = (x0: number, x1: number, deltaX: number, deltaY = deltaX) => ({
    x0,
    y0: 0,
    x1,
    y1: 199,
    unitsX: 3,
    unitsY: 3,
    deltaX,
    deltaY,
  });
  const unit = (u: string) => ({ mm: "mm", mmDetector: "mm (detector)", px: "px" })[u]!;
  it.each([
    ["Pixel Spacing 0.5", across100, { pixelSpacing: [0.5, 0.5] }, "50.0 mm"],
    // Rows 1 mm apart, columns 0.5 mm apart: across runs along columns.
    ["non-square, across", across100, { pixelSpacing: [1, 0.5] }, "50.0 mm"],
    ["non-square, down", down100, { pixelSpacing: [1, 0.5] }, "100.0 mm"],
    ["non-square, diagonal", { start: { x: 0, y: 0 }, end: { x: 30, y: 20 } }, { pixelSpacing: [2, 1] }, "50.0 mm"],
    ["Pixel Spacing wins over Imager Pixel Spacing", across100, { pixelSpacing: [0.5, 0.5], imagerPixelSpacing: [0.6, 0.6] }, "50.0 mm"],
    ["Imager Pixel Spacing alone", across100, { imagerPixelSpacing: [0.2, 0.2] }, "20.0 mm (detector)"],
    ["nothing", across100, {}, "100.0 px"],
    ["a zero spacing counts as none", across100, { pixelSpacing: [0, 0] }, "100.0 px"],
    ["inside an ultrasound region, cm per pixel", across100, { ultrasoundRegions: [region(0, 199, 0.02)] }, "20.0 mm"],
    ["region with its own y delta", down100, { ultrasoundRegions: [region(0, 199, 0.02, 0.03)] }, "30.0 mm"],
    ["the region the line lies in", across100, { ultrasoundRegions: [region(0, 5, 0.5), region(6, 199, 0.01)] }, "10.0 mm"],
    ["across two regions: no region's scale", across100, { ultrasoundRegions: [region(0, 49, 0.01), region(50, 199, 0.01)] }, "100.0 px"],
    ["a region not in cm", across100, { ultrasoundRegions: [{ ...region(0, 199, 0.02), unitsX: 4 }] }, "100.0 px"],
  ])("%s → %s", (_name, line, calibration, label) => {
    expect(formatLength(measureLine(line, calibration), unit)).toBe(label);
  });
});

describe("measuring keys and the key guide", () => {
  it.each([
    [{ key: "p" }, { kind: "probe" }],
    [{ key: "e" }, { kind: "measure", tool: "ellipse" }],
    [
      { key: "E", shiftKey: true },
      { kind: "measure", tool: "rectangle" },
    ],
    [{ key: "a" }, { kind: "measure", tool: "angle" }],
    [
      { key: "A", shiftKey: true },
      { kind: "measure", tool: "cobb" },
    ],
    [{ key: "Delete" }, { kind: "delete", all: false }],
    [
      { key: "Delete", shiftKey: true },
      { kind: "delete", all: true },
    ],
    [{ key: "t" }, { kind: "tags" }],
    [{ key: "a", ctrlKey: true }, undefined],
  ])("%j → %j", (press, action) => {
    expect(actionForKey(press)).toEqual(action);
  });

  it("lists each row of the key table once, with its keys and its doing in both languages", async () => {
    const { KEY_GUIDE_ROWS } = await import("./viewKeys");
    const { en } = await import("@zel/i18n/src/en");
    const { es } = await import("@zel/i18n/src/es");
    expect(KEY_GUIDE_ROWS).toEqual([
      "scroll",
      "ends",
      "cine",
      "cineRate",
      "presets",
      "ownWindow",
      "invert",
      "rotate",
      "flip",
      "ruler",
      "probe",
      "region",
      "angle",
      "remove",
      "tags",
      "save",
      "copy",
      "escape",
      "guide",
    ]);
    for (const texts of [en, es]) {
      const guide = texts.viewer.keyGuide as unknown as Record<string, { keys: string; does: string }>;
      expect(Object.keys(guide).filter((k) => typeof guide[k] === "object")).toEqual([...KEY_GUIDE_ROWS]);
    }
  });
});
