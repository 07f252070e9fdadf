// Patient orientation letters of an image direction (PS3.3 C.7.6.1.1.1).

export type Vector3 = [number, number, number];

const MIN = 0.0001;

/**
 * Letters of one direction cosine vector: the dominant axis first; two axes
 * of equal weight both, in x, y, z order; at most three letters.
 */
export function getOrientationString(vector: Vector3): string {
  const letters = [vector[0] < 0 ? "R" : "L", vector[1] < 0 ? "A" : "P", vector[2] < 0 ? "F" : "H"];
  const abs = vector.map((v) => Math.abs(v));
  let result = "";
  const dominant = (i: number) => abs[i] > MIN && abs.every((other, j) => j === i || abs[i] > other);
  const pair = (i: number, j: number) => abs[i] > MIN && abs[j] > MIN && abs[i] === abs[j];

  for (let step = 0; step < 3; step++) {
    const single = [0, 1, 2].find(dominant);
    if (single !== undefined) {
      result += letters[single];
      abs[single] = 0;
      continue;
    }
    const twins = (
      [
        [0, 1],
        [0, 2],
        [1, 2],
      ] as const
    ).find(([i, j]) => pair(i, j));
    if (!twins) break;
    result += letters[twins[0]] + letters[twins[1]];
    abs[twins[0]] = 0;
    abs[twins[1]] = 0;
  }
  return result;
}

const INVERSE: Record<string, string> = { H: "F", F: "H", R: "L", L: "R", A: "P", P: "A" };

export function invertOrientationString(text: string): string {
  return [...text].map((c) => INVERSE[c] ?? c).join("");
}

/**
 * Markers of an unrotated, unflipped view from Image Orientation (Patient):
 * the top shows where the column direction comes from, the left where the
 * row direction comes from. Undefined without six finite values.
 */
export function getOrientationMarkers(imageOrientationPatient: ArrayLike<number> | undefined): { top: string; left: string } | undefined {
  if (!imageOrientationPatient || imageOrientationPatient.length !== 6) return undefined;
  const v = Array.from(imageOrientationPatient);
  if (!v.every(Number.isFinite)) return undefined;
  const row: Vector3 = [v[0], v[1], v[2]];
  const column: Vector3 = [v[3], v[4], v[5]];
  return {
    top: invertOrientationString(getOrientationString(column)),
    left: invertOrientationString(getOrientationString(row)),
  };
}
