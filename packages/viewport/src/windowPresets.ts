// Window presets for CT, whose values are Hounsfield units once the rescale
// is applied. Widths and levels are the common radiology defaults, checked
// against the table of Radiopaedia's "Windowing (CT)" article
// (https://radiopaedia.org/articles/windowing-ct): brain W:80 L:40, lungs
// W:1500 L:-600, liver W:150 L:30 and bone W:1800 L:400 as listed there; soft
// tissue and subdural as values within the ranges it gives (soft tissues
// W:350-400 L:20-60, subdural W:130-300 L:50-100).

export interface WindowPreset {
  /** The key that selects it. */
  key: string;
  windowWidth: number;
  windowCenter: number;
}

export const CT_WINDOW_PRESETS: readonly WindowPreset[] = [
  { key: "1", windowWidth: 80, windowCenter: 40 },
  { key: "2", windowWidth: 400, windowCenter: 40 },
  { key: "3", windowWidth: 1500, windowCenter: -600 },
  { key: "4", windowWidth: 1800, windowCenter: 400 },
  { key: "5", windowWidth: 150, windowCenter: 30 },
  { key: "6", windowWidth: 200, windowCenter: 75 },
];

/** Whether the presets apply: a greyscale CT image (its rescale gives Hounsfield units). */
export function presetsApply(modality: string | undefined, color: boolean): boolean {
  return !color && (modality ?? "").trim().toUpperCase() === "CT";
}

export function presetForKey(key: string): WindowPreset | undefined {
  return CT_WINDOW_PRESETS.find((p) => p.key === key);
}
