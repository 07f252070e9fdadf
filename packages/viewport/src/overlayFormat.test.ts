import { describe, expect, it } from "vitest";
import {
  formatCompression,
  formatDicomDate,
  formatDicomTime,
  formatDimensions,
  formatFrameRate,
  formatImagePosition,
  formatLocationThickness,
  formatPatientName,
  formatSeriesNumber,
  formatStudyDateTime,
  formatWindowLevel,
  formatZoom,
} from "./overlayFormat";

describe("overlay texts", () => {
  it.each([
    ["Doe^John", "Doe, John"],
    ["Doe^John^Middle^^Dr", "Doe, John Middle  Dr"],
    ["  Doe^John^ ", "Doe, John"],
    ["Anonymous", "Anonymous"],
    ["^John", ", John"],
    ["", ""],
    [undefined, ""],
  ])("patient name %j → %j", (input, expected) => {
    expect(formatPatientName(input)).toBe(expected);
  });

  it.each([
    ["19990405", "Apr 5, 1999"],
    ["20241231", "Dec 31, 2024"],
    ["20000229", "Feb 29, 2000"],
    ["19000229", ""], // not a leap year
    ["20241301", ""],
    ["20240400", ""],
    ["1999-04-05", ""],
    ["199904", ""],
    [undefined, ""],
  ])("study date %j → %j", (input, expected) => {
    expect(formatDicomDate(input)).toBe(expected);
  });

  it.each([
    ["143005", "14:30:05"],
    ["143005.123456", "14:30:05"],
    ["0705", "07:05:00"],
    ["09", "09:00:00"],
    ["246000", ""],
    ["abc", ""],
    [undefined, ""],
  ])("study time %j → %j", (input, expected) => {
    expect(formatDicomTime(input)).toBe(expected);
  });

  it("joins date and time with a space even when one is missing", () => {
    expect(formatStudyDateTime("19990405", "101010")).toBe("Apr 5, 1999 10:10:10");
    expect(formatStudyDateTime(undefined, "101010")).toBe(" 10:10:10");
    expect(formatStudyDateTime("19990405", undefined)).toBe("Apr 5, 1999 ");
  });

  it.each([
    [1, "Zoom: 100%"],
    [0.8749, "Zoom: 87%"],
    [1.2351, "Zoom: 124%"],
    [20, "Zoom: 2000%"],
  ])("scale %d → %j", (scale, expected) => {
    expect(formatZoom(scale)).toBe(expected);
  });

  it.each([
    [400, 40, "W: 400 L: 40"],
    [399.6, -1024.4, "W: 400 L: -1024"],
    [0.000001, 0, "W: 0 L: 0"],
  ])("window %d/%d → %j", (w, c, expected) => {
    expect(formatWindowLevel(w, c)).toBe(expected);
  });

  it.each([
    ["01", 10, undefined, "Lossy: 10.00 : 1"],
    ["01", 10, "", "Lossy: 10.00 : 1"],
    ["01", 2.456, "ISO_10918_1", "ISO_10918_1: 2.46 : 1"],
    ["01", undefined, "ISO_10918_1", "Lossless / Uncompressed"],
    ["00", 10, "ISO_10918_1", "Lossless / Uncompressed"],
    [undefined, undefined, undefined, "Lossless / Uncompressed"],
  ])("compression %j ratio %j method %j → %j", (flag, ratio, method, expected) => {
    expect(formatCompression(flag, ratio, method)).toBe(expected);
  });

  it.each([
    [3, "Ser: 3"],
    [0, "Ser: 0"],
    [-1, undefined],
    [NaN, undefined],
    [undefined, undefined],
  ])("series number %j → %j", (input, expected) => {
    expect(formatSeriesNumber(input)).toBe(expected);
  });

  it.each([
    [7, 0, 10, "Img: 7 1/10"],
    [12, 9, 10, "Img: 12 10/10"],
    [undefined, 2, 5, "Img:  3/5"],
    [NaN, 0, 2, "Img:  1/2"],
    [1, 0, 1, undefined],
  ])("instance %j at %d of %d → %j", (instance, index, count, expected) => {
    expect(formatImagePosition(instance, index, count)).toBe(expected);
  });

  it.each([
    [30, "33.30 FPS"],
    [40, "25.00 FPS"],
    [33.3, "30.00 FPS"],
    [0, "Infinity FPS"],
    [-5, undefined],
    [undefined, undefined],
    [NaN, undefined],
  ])("frame time %j → %j", (input, expected) => {
    expect(formatFrameRate(input)).toBe(expected);
  });

  it.each([
    [512, 256, "512 x 256"],
    [undefined, 256, undefined],
  ])("columns %j rows %j → %j", (c, r, expected) => {
    expect(formatDimensions(c, r)).toBe(expected);
  });

  it.each([
    [-12.345, 5, "Loc: -12.35 mm Thick: 5.00 mm"],
    [0, 0, "Loc: 0.00 mm "],
    [undefined, 2.5, "Thick: 2.50 mm"],
    [NaN, undefined, ""],
  ])("location %j thickness %j → %j", (loc, thick, expected) => {
    expect(formatLocationThickness(loc, thick)).toBe(expected);
  });
});
