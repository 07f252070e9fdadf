// Which image the viewer shows first of a study, known before the study is
// read to the end: the first image of the current series, in the viewer's own
// order (currentStack). A reader that knows every image's place early (from a
// DICOMDIR) reads that file first, whole, so that it needs no second read.

import { getCurrentStack } from "./currentStack";
import type { PacsFileOffline } from "./dicomRecord";
import { buildSession } from "./session";

/** The path of the image a session of `images` opens on; undefined when there is none. */
export function firstShownPath(images: readonly PacsFileOffline[]): string | undefined {
  const session = buildSession(images, (path) => path);
  return getCurrentStack(session.parsedDicomFiles, session.currentSerieId)[0];
}
