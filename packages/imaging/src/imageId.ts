export interface ParsedImageId {
  scheme: string;
  /** The file's URL without the frame suffix: the key of the file cache. */
  url: string;
  /** 0-based frame index; NaN when "frame=" is not followed by a digit. */
  frame: number;
}

/**
 * Reads an image id "scheme:url[&frame=N]". The scheme is the text before the
 * first colon and the URL everything after it. When the URL contains "frame=",
 * the frame is the run of decimal digits after the first occurrence and the URL
 * ends one character before it (the separating "&" is dropped).
 */
export function parseImageId(imageId: string): ParsedImageId {
  const colon = imageId.indexOf(":");
  const scheme = colon < 0 ? "" : imageId.substring(0, colon);
  let url = colon < 0 ? imageId : imageId.substring(colon + 1);
  let frame = 0;
  const at = url.indexOf("frame=");
  if (at >= 0) {
    const digits = /^\d+/.exec(url.substring(at + 6));
    frame = digits ? parseInt(digits[0], 10) : NaN;
    url = url.substring(0, Math.max(0, at - 1));
  }
  return { scheme, url, frame };
}
