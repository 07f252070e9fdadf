/** Smallest and largest sample; for RGBA data (`stride` 4) the alpha channel is skipped. */
export function computeMinMax(pixels: ArrayLike<number>, rgba = false): { min: number; max: number } {
  const n = pixels.length;
  if (n === 0) return { min: 0, max: 0 };
  let min = Infinity;
  let max = -Infinity;
  if (rgba) {
    for (let i = 0; i < n; i += 4) {
      for (let k = 0; k < 3; k++) {
        const v = pixels[i + k];
        if (v < min) min = v;
        if (v > max) max = v;
      }
    }
  } else {
    for (let i = 0; i < n; i++) {
      const v = pixels[i];
      if (v < min) min = v;
      if (v > max) max = v;
    }
  }
  return { min, max };
}
