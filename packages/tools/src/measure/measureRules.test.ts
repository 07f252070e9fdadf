// The measuring rules checked against what DICOM says of the attributes, on
// synthetic images whose values are known: the calibration (DICOM PS3.3,
// section 10.7.1.3: Pixel Spacing is the distance between rows, then between
// columns, in mm; Imager Pixel Spacing the same at the detector; section
// C.8.5.5.1.15: an ultrasound region's Physical Delta X/Y is the size of one
// pixel in its Physical Units, 3 meaning cm), the unit of modality values
// (section C.11.1.1.2), region statistics over the pixels whose centre lies
// inside, and angles in the physical plane.
import { describe, expect, it } from "vitest";
import { angleAt, cobbAngle } from "./angles";
import { measureArea, measureLength, pixelScale, type CalibrationAttributes } from "./calibration";
import { modalityUnit } from "./modalityUnit";
import { regionColorStatistics, regionPixelCount, regionStatistics, type Region } from "./regions";

const p = (x: number, y: number) => ({ x, y });
const region = (x0: number, x1: number, deltaX: number, deltaY = deltaX, units = 3) => ({
  x0,
  y0: 0,
  x1,
  y1: 99,
  unitsX: units,
  unitsY: units,
  deltaX,
  deltaY,
});

describe("calibration", () => {
  // 0.25 mm between rows, 0.5 mm between columns.
  const rowsFirst: CalibrationAttributes = { pixelSpacing: [0.25, 0.5] };
  it.each([
    ["Pixel Spacing: a row step is the first value", rowsFirst, [p(0, 0), p(0, 40)], 10, "mm"],
    ["Pixel Spacing: a column step is the second value", rowsFirst, [p(0, 0), p(40, 0)], 20, "mm"],
    ["Pixel Spacing: a 3-4-5 triangle in mm", { pixelSpacing: [2, 1] }, [p(0, 0), p(3, 2)], 5, "mm"],
    ["Imager Pixel Spacing only: at the detector", { imagerPixelSpacing: [0.1, 0.1] }, [p(0, 0), p(50, 0)], 5, "mmDetector"],
    [
      "Pixel Spacing is preferred to Imager Pixel Spacing",
      { pixelSpacing: [1, 1], imagerPixelSpacing: [0.1, 0.1] },
      [p(0, 0), p(5, 0)],
      5,
      "mm",
    ],
    ["a spacing of zero calibrates nothing", { pixelSpacing: [0, 0] }, [p(0, 0), p(7, 0)], 7, "px"],
    ["a spacing with one value calibrates nothing", { pixelSpacing: [0.5] }, [p(0, 0), p(7, 0)], 7, "px"],
    ["an ultrasound region in cm: 0.05 cm per pixel is 0.5 mm", { ultrasoundRegions: [region(0, 99, 0.05)] }, [p(0, 0), p(20, 0)], 10, "mm"],
    ["an ultrasound region's own y delta", { ultrasoundRegions: [region(0, 99, 0.05, 0.1)] }, [p(0, 0), p(0, 20)], 20, "mm"],
    [
      "a region in another unit (seconds, code 4) is no length",
      { ultrasoundRegions: [region(0, 99, 0.05, 0.05, 4)] },
      [p(0, 0), p(20, 0)],
      20,
      "px",
    ],
    [
      "points in two regions take neither's scale",
      { ultrasoundRegions: [region(0, 9, 0.05), region(10, 99, 0.05)] },
      [p(0, 0), p(20, 0)],
      20,
      "px",
    ],
    ["a region's bounds hold its last pixel whole", { ultrasoundRegions: [region(0, 19, 0.05)] }, [p(0, 0), p(20, 0)], 10, "mm"],
  ] as const)("%s", (_name, calibration, [a, b], value, unit) => {
    const length = measureLength(a, b, calibration);
    expect(length.unit).toBe(unit);
    expect(length.value).toBeCloseTo(value, 9);
  });

  it.each([
    // pixels, calibration, area, unit
    [100, { pixelSpacing: [0.5, 0.5] }, 25, "mm2"],
    [100, { pixelSpacing: [0.25, 0.5] }, 12.5, "mm2"],
    [100, { imagerPixelSpacing: [0.2, 0.2] }, 4, "mm2Detector"],
    // 0.1 cm × 0.2 cm per pixel: 0.02 cm² each.
    [100, { ultrasoundRegions: [region(0, 99, 0.1, 0.2)] }, 2, "cm2"],
    [100, {}, 100, "px2"],
  ] as const)("%d pixels with %j → %d %s", (count, calibration, value, unit) => {
    const area = measureArea(count, [p(0, 0), p(10, 10)], calibration);
    expect(area.unit).toBe(unit);
    expect(area.value).toBeCloseTo(value, 9);
  });

  it("the step sizes follow the axes: columns along x, rows along y", () => {
    expect(pixelScale({ pixelSpacing: [3, 7] }, [])).toEqual({ row: 3, column: 7, source: "patient" });
  });
});

describe("unit of the modality values", () => {
  it.each([
    [{ modality: "CT" }, false, "HU"],
    [{ modality: "CT", rescaleType: "HU" }, false, "HU"],
    [{ modality: "PT", rescaleType: "US" }, false, undefined],
    [{ modality: "MR" }, false, undefined],
    [{ modality: "XA", rescaleType: "OD" }, false, "OD"],
    [{ modality: "CR", modalityLUTType: "OD", rescaleType: "HU" }, true, "OD"],
    [{ modality: "CT", modalityLUTType: "US" }, true, undefined],
  ] as const)("%j, table %s → %s", (attributes, usesTable, unit) => {
    expect(modalityUnit(attributes, usesTable)).toBe(unit);
  });
});

describe("region statistics", () => {
  // A 6 × 4 image whose stored value is 10 × row + column.
  const width = 6;
  const height = 4;
  const ramp = Uint16Array.from({ length: width * height }, (_, i) => 10 * Math.floor(i / width) + (i % width));
  const uniform = new Uint16Array(width * height).fill(1064);
  const rect = (x0: number, y0: number, x1: number, y1: number): Region => ({ shape: "rectangle", corner: p(x0, y0), opposite: p(x1, y1) });
  const ellipse = (x0: number, y0: number, x1: number, y1: number): Region => ({ shape: "ellipse", corner: p(x0, y0), opposite: p(x1, y1) });

  it.each([
    // name, pixels, region, count, mean, sd, min, max
    ["one whole pixel", ramp, rect(2, 1, 3, 2), 1, 12, 0, 12, 12],
    ["a region not reaching a pixel's centre holds none of it", ramp, rect(2, 1, 2.4, 1.4), 0, NaN, NaN, NaN, NaN],
    ["edges through the centres hold those pixels", ramp, rect(0.5, 0.5, 2.5, 0.5), 3, 1, Math.sqrt(2 / 3), 0, 2],
    ["a row of four: 0 1 2 3", ramp, rect(0, 0, 4, 1), 4, 1.5, Math.sqrt(1.25), 0, 3],
    ["a column of four: 0 10 20 30", ramp, rect(0, 0, 1, 4), 4, 15, Math.sqrt(125), 0, 30],
    ["corners dragged either way", ramp, rect(4, 1, 0, 0), 4, 1.5, Math.sqrt(1.25), 0, 3],
    ["the whole image", ramp, rect(0, 0, 6, 4), 24, 17.5, Math.sqrt(125 + 35 / 12), 0, 35],
    ["clipped to the image", ramp, rect(-5, -5, 1, 1), 1, 0, 0, 0, 0],
    ["uniform: SD 0", uniform, rect(0, 0, 6, 4), 24, 1064, 0, 1064, 1064],
    // The ellipse inscribed in the whole image leaves out the centres of the four corner pixels.
    ["ellipse in the whole image", uniform, ellipse(0, 0, 6, 4), 20, 1064, 0, 1064, 1064],
  ])("%s", (_name, pixels, shape, count, mean, sd, min, max) => {
    const stats = regionStatistics(pixels, width, height, shape);
    expect(stats.count).toBe(count);
    for (const [got, want] of [
      [stats.mean, mean],
      [stats.standardDeviation, sd],
      [stats.min, min],
      [stats.max, max],
    ]) {
      if (Number.isNaN(want)) expect(got).toBeNaN();
      else expect(got).toBeCloseTo(want, 9);
    }
    expect(regionPixelCount(width, height, shape)).toBe(count);
  });

  it("counts the modality values: a CT's stored 1064 with intercept −1024 is 40 HU", () => {
    const stats = regionStatistics(uniform, width, height, rect(0, 0, 6, 4), (v) => v - 1024);
    expect([stats.mean, stats.standardDeviation, stats.min, stats.max]).toEqual([40, 0, 40, 40]);
  });

  it("counts a circle's pixels by their centres: radius 10 on pixel corners holds 316, near its area 314.2", () => {
    // The points (i + ½, j + ½) within 10 of a pixel corner: 4 × 79 in its four quadrants.
    expect(regionPixelCount(40, 40, ellipse(10, 10, 30, 30))).toBe(316);
  });

  // A 6 × 4 colour image, four samples a pixel: R = 10 × row + column, G = 200, B = 255 − 40 × row, A = 255.
  const colour = Uint8Array.from({ length: width * height * 4 }, (_, i) => {
    const pixel = Math.floor(i / 4);
    const [row, column] = [Math.floor(pixel / width), pixel % width];
    return [10 * row + column, 200, 255 - 40 * row, 255][i % 4];
  });

  it.each([
    // name, region, count, then [mean, sd, min, max] of R, G and B
    ["a row of four", rect(0, 0, 4, 1), 4, [1.5, Math.sqrt(1.25), 0, 3], [200, 0, 200, 200], [255, 0, 255, 255]],
    ["a column of four", rect(0, 0, 1, 4), 4, [15, Math.sqrt(125), 0, 30], [200, 0, 200, 200], [195, Math.sqrt(2000), 135, 255]],
    // Rows 0 and 3 hold columns 1 to 4, rows 1 and 2 all six: R sums 350, R² 8270; B sums 3900, B² 794100.
    [
      "ellipse in the whole image",
      ellipse(0, 0, 6, 4),
      20,
      [17.5, Math.sqrt(107.25), 1, 34],
      [200, 0, 200, 200],
      [195, Math.sqrt(1680), 135, 255],
    ],
    ["no pixel centre", rect(2, 1, 2.4, 1.4), 0, [NaN, NaN, NaN, NaN], [NaN, NaN, NaN, NaN], [NaN, NaN, NaN, NaN]],
  ] as [string, Region, number, ...number[][]][])("colour, per channel: %s", (_name, shape, count, ...channels) => {
    const stats = regionColorStatistics(colour, width, height, shape);
    stats.forEach((channel, c) => {
      expect(channel.count).toBe(count);
      const got = [channel.mean, channel.standardDeviation, channel.min, channel.max];
      channels[c].forEach((want, k) => {
        if (Number.isNaN(want)) expect(got[k]).toBeNaN();
        else expect(got[k]).toBeCloseTo(want, 9);
      });
    });
  });
});

describe("angles", () => {
  it.each([
    ["a right angle", p(10, 0), p(0, 0), p(0, 10), { column: 1, row: 1 }, 90],
    ["45°", p(10, 0), p(0, 0), p(10, 10), { column: 1, row: 1 }, 45],
    ["3-4-5 triangle's angle", p(4, 0), p(0, 0), p(4, 3), { column: 1, row: 1 }, (Math.atan2(3, 4) * 180) / Math.PI],
    ["a straight line", p(-5, 0), p(0, 0), p(5, 0), { column: 1, row: 1 }, 180],
    ["the arms in either order", p(10, 10), p(0, 0), p(10, 0), { column: 1, row: 1 }, 45],
    // Rows twice as far apart as columns: the drawn diagonal is 63.43° in the patient.
    ["non-square pixels", p(10, 0), p(0, 0), p(10, 10), { column: 1, row: 2 }, (Math.atan2(2, 1) * 180) / Math.PI],
    ["non-square pixels keep a right angle on the axes", p(10, 0), p(0, 0), p(0, 10), { column: 0.3, row: 0.9 }, 90],
  ] as const)("%s", (_name, a, vertex, b, step, degrees) => {
    expect(angleAt(a, vertex, b, step)).toBeCloseTo(degrees, 9);
  });

  it("an arm of no length gives no angle", () => {
    expect(angleAt(p(0, 0), p(0, 0), p(1, 0))).toBeNaN();
  });

  it.each([
    ["lines crossing at 30°", [p(0, 0), p(10, 0)], [p(0, 0), p(Math.cos(Math.PI / 6), Math.sin(Math.PI / 6))], { column: 1, row: 1 }, 30],
    ["drawn in opposite directions: still the lines' angle", [p(10, 0), p(0, 0)], [p(0, 0), p(1, 1)], { column: 1, row: 1 }, 45],
    ["parallel lines", [p(0, 0), p(10, 0)], [p(0, 5), p(-10, 5)], { column: 1, row: 1 }, 0],
    ["non-square pixels", [p(0, 0), p(10, 0)], [p(0, 0), p(10, 10)], { column: 1, row: 2 }, (Math.atan2(2, 1) * 180) / Math.PI],
  ] as const)("Cobb: %s", (_name, first, second, step, degrees) => {
    expect(cobbAngle([first[0], first[1]], [second[0], second[1]], step)).toBeCloseTo(degrees, 9);
  });
});
