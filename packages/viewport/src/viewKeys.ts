// The keys of the viewport: one table says which key does what and under
// which row of the key guide it is listed (its texts are the localised
// `viewer.keyGuide.<row>.keys` and `.does`). Only plain keys count (Shift
// only where it chooses between two forms of an action; a letter counts in
// either case, so Caps Lock changes nothing), and Ctrl with the few keys the
// table gives it (saving and copying the view); any other key with Ctrl, and
// every key with Alt or Meta, belongs to the web view or the desktop.

import type { MeasureKind } from "@zel/tools";

export type ViewAction =
  | { kind: "scroll"; to: "prev" | "next" | "first" | "last" }
  | { kind: "cine" }
  | { kind: "cineRate"; step: 1 | -1 }
  | { kind: "preset"; key: string }
  | { kind: "ownWindow" }
  | { kind: "invert" }
  | { kind: "rotate"; degrees: 90 | -90 }
  | { kind: "flip"; axis: "horizontal" | "vertical" }
  | { kind: "ruler" }
  | { kind: "measure"; tool: Exclude<MeasureKind, "length"> }
  | { kind: "probe" }
  | { kind: "delete"; all: boolean }
  | { kind: "tags" }
  | { kind: "export"; content: "view" | "image"; target: "file" | "clipboard" }
  | { kind: "guide" }
  | { kind: "escape" };

export interface KeyPress {
  key: string;
  shiftKey?: boolean;
  altKey?: boolean;
  ctrlKey?: boolean;
  metaKey?: boolean;
}

interface KeyBinding {
  /** The key guide's row that lists the key. */
  row: string;
  /** `KeyboardEvent.key` values; a single letter matches in either case. */
  keys: readonly string[];
  /** Pressed with Ctrl (and only then). */
  ctrl?: boolean;
  action: (press: KeyPress) => ViewAction;
}

const KEY_BINDINGS: readonly KeyBinding[] = [
  { row: "scroll", keys: ["ArrowUp"], action: () => ({ kind: "scroll", to: "prev" }) },
  { row: "scroll", keys: ["ArrowDown"], action: () => ({ kind: "scroll", to: "next" }) },
  { row: "ends", keys: ["Home"], action: () => ({ kind: "scroll", to: "first" }) },
  { row: "ends", keys: ["End"], action: () => ({ kind: "scroll", to: "last" }) },
  { row: "cine", keys: [" "], action: () => ({ kind: "cine" }) },
  { row: "cineRate", keys: ["+"], action: () => ({ kind: "cineRate", step: 1 }) },
  { row: "cineRate", keys: ["-"], action: () => ({ kind: "cineRate", step: -1 }) },
  { row: "presets", keys: ["1", "2", "3", "4", "5", "6"], action: ({ key }) => ({ kind: "preset", key }) },
  { row: "ownWindow", keys: ["0"], action: () => ({ kind: "ownWindow" }) },
  { row: "invert", keys: ["i"], action: () => ({ kind: "invert" }) },
  { row: "rotate", keys: ["r"], action: ({ shiftKey }) => ({ kind: "rotate", degrees: shiftKey ? -90 : 90 }) },
  { row: "flip", keys: ["h"], action: () => ({ kind: "flip", axis: "horizontal" }) },
  { row: "flip", keys: ["v"], action: () => ({ kind: "flip", axis: "vertical" }) },
  { row: "ruler", keys: ["m"], action: () => ({ kind: "ruler" }) },
  { row: "probe", keys: ["p"], action: () => ({ kind: "probe" }) },
  { row: "region", keys: ["e"], action: ({ shiftKey }) => ({ kind: "measure", tool: shiftKey ? "rectangle" : "ellipse" }) },
  { row: "angle", keys: ["a"], action: ({ shiftKey }) => ({ kind: "measure", tool: shiftKey ? "cobb" : "angle" }) },
  { row: "remove", keys: ["Delete"], action: ({ shiftKey }) => ({ kind: "delete", all: !!shiftKey }) },
  { row: "tags", keys: ["t"], action: () => ({ kind: "tags" }) },
  {
    row: "save",
    keys: ["s"],
    ctrl: true,
    action: ({ shiftKey }) => ({ kind: "export", content: shiftKey ? "image" : "view", target: "file" }),
  },
  {
    row: "copy",
    keys: ["c"],
    ctrl: true,
    action: ({ shiftKey }) => ({ kind: "export", content: shiftKey ? "image" : "view", target: "clipboard" }),
  },
  { row: "escape", keys: ["Escape"], action: () => ({ kind: "escape" }) },
  { row: "guide", keys: ["?", "F1"], action: () => ({ kind: "guide" }) },
];

const matches = (binding: KeyBinding, key: string) =>
  binding.keys.some((k) => k === key || (k.length === 1 && /[a-z]/.test(k) && k === key.toLowerCase()));

export function actionForKey(press: KeyPress): ViewAction | undefined {
  if (press.altKey || press.metaKey) return undefined;
  return KEY_BINDINGS.find((binding) => !!binding.ctrl === !!press.ctrlKey && matches(binding, press.key))?.action(press);
}

/** The key guide's rows, in the table's order. */
export const KEY_GUIDE_ROWS: readonly string[] = [...new Set(KEY_BINDINGS.map((b) => b.row))];
