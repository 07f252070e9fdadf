// The keys of the viewport and what each asks for. Only plain keys count
// (Shift only where it chooses the direction of a rotation); with Ctrl, Alt or
// Meta the key belongs to the web view or the desktop.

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
  | { kind: "guide" }
  | { kind: "escape" };

export interface KeyPress {
  key: string;
  shiftKey?: boolean;
  altKey?: boolean;
  ctrlKey?: boolean;
  metaKey?: boolean;
}

const SCROLL: Record<string, "prev" | "next" | "first" | "last"> = { ArrowUp: "prev", ArrowDown: "next", Home: "first", End: "last" };

export function actionForKey(press: KeyPress): ViewAction | undefined {
  if (press.altKey || press.ctrlKey || press.metaKey) return undefined;
  const { key } = press;
  if (SCROLL[key]) return { kind: "scroll", to: SCROLL[key] };
  if (/^[1-6]$/.test(key)) return { kind: "preset", key };
  switch (key) {
    case " ":
      return { kind: "cine" };
    case "+":
      return { kind: "cineRate", step: 1 };
    case "-":
      return { kind: "cineRate", step: -1 };
    case "0":
      return { kind: "ownWindow" };
    case "?":
    case "F1":
      return { kind: "guide" };
    case "Escape":
      return { kind: "escape" };
  }
  switch (key.toLowerCase()) {
    case "i":
      return { kind: "invert" };
    case "r":
      return { kind: "rotate", degrees: press.shiftKey ? -90 : 90 };
    case "h":
      return { kind: "flip", axis: "horizontal" };
    case "v":
      return { kind: "flip", axis: "vertical" };
    case "m":
      return { kind: "ruler" };
  }
  return undefined;
}

/**
 * The key guide's rows, in order; the texts of row `id` are the localised
 * `viewer.keyGuide.<id>.keys` (the keys as the user knows them) and `.does`.
 */
export const KEY_GUIDE_ROWS = [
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
  "escape",
  "guide",
] as const;
