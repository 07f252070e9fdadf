/** The scheme of every image id the viewer builds: a file fetched by its URL. */
export const WADO_URI_PREFIX = "wadouri:";
/** What follows a multi-frame file's path or URL to name one of its frames. */
export const FRAME_SUFFIX = "&frame=";

export interface ParsedImageId {
  scheme: string;
  /** The file's URL without the frame suffix: the key of the file cache. */
  url: string;
  /** 0-based frame index; NaN when the suffix carries no frame number. */
  frame: number;
}

/** The path (or URL) of frame `frame` of a multi-frame file. */
export function withFrame(path: string, frame: number): string {
  return path + FRAME_SUFFIX + frame;
}

/** The image id of a file's local URL (which may end in a frame suffix). */
export function imageIdFromUrl(url: string): string {
  return WADO_URI_PREFIX + url;
}

// The frame suffix is recognised only at the very end of the id, where it is
// always put: a folder named "keyframe=1" or "a&frame=2b" is part of the path.
const TRAILING_FRAME = /&frame=(\d*)$/;

/**
 * Reads an image id "scheme:url[&frame=N]". The scheme is the text before the
 * first colon and the URL everything after it. A trailing "&frame=" followed by
 * decimal digits names the frame and is cut from the URL; "&frame=" at the end
 * with no digits leaves the frame NaN, so the loader fails clearly instead of
 * showing another frame. Without the suffix the frame is 0.
 */
export function parseImageId(imageId: string): ParsedImageId {
  const colon = imageId.indexOf(":");
  const scheme = colon < 0 ? "" : imageId.substring(0, colon);
  let url = colon < 0 ? imageId : imageId.substring(colon + 1);
  let frame = 0;
  const suffix = TRAILING_FRAME.exec(url);
  if (suffix) {
    frame = suffix[1] === "" ? NaN : parseInt(suffix[1], 10);
    url = url.substring(0, suffix.index);
  }
  return { scheme, url, frame };
}
