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

/**
 * The markers of a rotated and flipped view. The view draws image point p at
 * R·F·p (flips first, then the rotation clockwise by `rotation` degrees, as
 * the rendering module does), so the screen's top shows the image side that
 * F⁻¹·R⁻¹ brings to the screen's up direction, and likewise for the left.
 * Rotations are taken to the nearest quarter turn.
 */
export function orientedMarkers(
  markers: { top: string; left: string },
  view: { rotation: number; hflip: boolean; vflip: boolean },
): { top: string; left: string } {
  const quarter = (((Math.round(view.rotation / 90) % 4) + 4) % 4) as 0 | 1 | 2 | 3;
  const sideAt = (screen: [number, number]): string => {
    // R⁻¹: rotate back by the quarter turns (y grows downwards).
    let [x, y] = screen;
    for (let i = 0; i < quarter; i++) [x, y] = [y, -x];
    // F⁻¹ = F.
    if (view.hflip) x = -x;
    if (view.vflip) y = -y;
    if (y < 0) return markers.top;
    if (y > 0) return invertOrientationString(markers.top);
    if (x < 0) return markers.left;
    return invertOrientationString(markers.left);
  };
  return { top: sideAt([0, -1]), left: sideAt([-1, 0]) };
}

/**
 * The flips that mirror the view as the user sees it. Flips apply to the
 * image before its rotation, so with the image turned a quarter the screen's
 * left-right axis is the image's top-bottom one.
 */
export function screenFlip(
  view: { rotation: number; hflip: boolean; vflip: boolean },
  axis: "horizontal" | "vertical",
): { hflip: boolean; vflip: boolean } {
  const quarterTurned = Math.abs(Math.round(view.rotation / 90)) % 2 === 1;
  const imageAxis = quarterTurned ? (axis === "horizontal" ? "vertical" : "horizontal") : axis;
  return imageAxis === "horizontal" ? { hflip: !view.hflip, vflip: view.vflip } : { hflip: view.hflip, vflip: !view.vflip };
}
