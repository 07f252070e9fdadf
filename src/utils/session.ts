// Turns the reader's images into what the session store holds: one record per
// image in the reader's order, and one summary per series in the order the
// series first appear, then sorted by Series Number.

import type { ImageIdsStore, ParsedFileType, SerieInfoType } from "../common/store";
import type { PacsFileOffline } from "./dicomRecord";
import type { StudyDocuments } from "./documents";
import { compareIntegerString } from "./integerString";

export interface Session {
  parsedDicomFiles: ParsedFileType[];
  seriesData: SerieInfoType[];
  currentSerieId: string;
  /** The study's documents, listed after its series; a load gives them, a session built from images alone has none. */
  documents?: StudyDocuments;
}

// Series with a number come first, ascending by value; a series whose number
// is absent or not a number goes after them. Equal places keep the order in
// which the series first appeared (Array.prototype.sort is stable).
export function compareSeriesNumber(a: SerieInfoType, b: SerieInfoType): number {
  return compareIntegerString(a.seriesNumber, b.seriesNumber);
}

export function buildSession(images: readonly PacsFileOffline[], toImageId: (path: string) => string): Session {
  const parsedDicomFiles: ParsedFileType[] = [];
  const bySerie = new Map<string, SerieInfoType>();

  for (const image of images) {
    parsedDicomFiles.push({
      name: image.name,
      hasImage: image.hasImage,
      description: image.description,
      formattedPath: toImageId(image.path),
      serieId: image.serieId,
      seriesNumber: image.seriesNumber,
      instanceNumber: image.instanceNumber,
    });
    const summary = bySerie.get(image.serieId);
    if (summary) {
      summary.serieLength += 1;
    } else {
      bySerie.set(image.serieId, {
        serieId: image.serieId,
        serieLength: 1,
        description: image.description,
        seriesNumber: image.seriesNumber,
      });
    }
  }

  const seriesData = [...bySerie.values()].sort(compareSeriesNumber);
  return { parsedDicomFiles, seriesData, currentSerieId: seriesData[0]?.serieId ?? "" };
}

/** What writing a session needs of the store: its three setters. */
export type SessionStore = Pick<ImageIdsStore, "setSeriesData" | "setParsedDicomFiles" | "setCurrentSerieId">;

/** Writes a session in one go, series first and the current series last, so no reader sees half of it. */
export function storeSession(store: SessionStore, session: Session): void {
  store.setSeriesData(session.seriesData);
  store.setParsedDicomFiles(session.parsedDicomFiles);
  store.setCurrentSerieId(session.currentSerieId);
}
