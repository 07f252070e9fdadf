// Texts of the viewport's overlay. Every rule is a pure function of the
// metadata values, so each can be checked on its own.

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

const isNumber = (value: unknown): value is number => typeof value === "number" && !Number.isNaN(value);

/** "Doe^John^M" → "Doe, John M": the first "^" becomes ", ", the others a space, then trimmed. */
export function formatPatientName(name: string | undefined): string {
  if (!name) return "";
  return name.replace("^", ", ").replace(/\^/g, " ").trim();
}

/** DICOM date YYYYMMDD → "Apr 5, 1999"; empty when absent or not a calendar date. */
export function formatDicomDate(date: string | undefined): string {
  const match = /^(\d{4})(\d{2})(\d{2})$/.exec((date ?? "").trim());
  if (!match) return "";
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  if (month < 1 || month > 12 || day < 1) return "";
  const daysInMonth = new Date(Date.UTC(year, month, 0)).getUTCDate();
  if (day > daysInMonth) return "";
  return `${MONTHS[month - 1]} ${day}, ${match[1]}`;
}

/**
 * DICOM time HHMMSS (minutes and seconds may be left out, a fraction may
 * follow) → "HH:mm:ss" without the fraction; empty when absent or invalid.
 */
export function formatDicomTime(time: string | undefined): string {
  const match = /^(\d{2})(\d{2})?(\d{2})?(\.\d{1,6})?$/.exec((time ?? "").trim());
  if (!match) return "";
  const [hh, mm = "00", ss = "00"] = [match[1], match[2], match[3]];
  if (Number(hh) > 23 || Number(mm) > 59 || Number(ss) > 59) return "";
  return `${hh}:${mm}:${ss}`;
}

/** Study date and time, joined by a space (each part empty when invalid). */
export function formatStudyDateTime(date: string | undefined, time: string | undefined): string {
  return `${formatDicomDate(date)} ${formatDicomTime(time)}`;
}

export function formatZoom(scale: number): string {
  return `Zoom: ${(scale * 100).toFixed(0)}%`;
}

export function formatWindowLevel(windowWidth: number, windowCenter: number): string {
  return `W: ${windowWidth.toFixed(0)} L: ${windowCenter.toFixed(0)}`;
}

export function formatCompression(lossyImageCompression: string | undefined, ratio: number | undefined, method: string | undefined): string {
  if (lossyImageCompression === "01" && isNumber(ratio)) {
    return `${method ? method + ": " : "Lossy: "}${ratio.toFixed(2)} : 1`;
  }
  return "Lossless / Uncompressed";
}

/** "Ser: N" for a series number of 0 or more; undefined otherwise. */
export function formatSeriesNumber(seriesNumber: number | undefined): string | undefined {
  return isNumber(seriesNumber) && seriesNumber >= 0 ? `Ser: ${seriesNumber}` : undefined;
}

/** "Img: <instance> <position>/<count>" for stacks of more than one image; undefined otherwise. */
export function formatImagePosition(instanceNumber: number | undefined, index: number, count: number): string | undefined {
  if (count <= 1) return undefined;
  return `Img: ${isNumber(instanceNumber) ? instanceNumber : ""} ${index + 1}/${count}`;
}

/** Frame rate from Frame Time (ms): 1000 ÷ time to one decimal, written with two. */
export function formatFrameRate(frameTime: number | undefined): string | undefined {
  if (!isNumber(frameTime) || frameTime < 0) return undefined;
  const rate = Number((1000 / frameTime).toFixed(1));
  return `${rate.toFixed(2)} FPS`;
}

export function formatDimensions(columns: number | undefined, rows: number | undefined): string | undefined {
  if (!isNumber(columns) || !isNumber(rows)) return undefined;
  return `${columns} x ${rows}`;
}

export function formatLocationThickness(sliceLocation: number | undefined, sliceThickness: number | undefined): string {
  let text = "";
  if (isNumber(sliceLocation)) text += `Loc: ${sliceLocation.toFixed(2)} mm `;
  if (isNumber(sliceThickness) && sliceThickness !== 0) text += `Thick: ${sliceThickness.toFixed(2)} mm`;
  return text;
}
