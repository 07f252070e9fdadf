import { create } from "zustand";
import type { IntegerString } from "../../utils/integerString";

/** One displayable image of the loaded study. */
export interface ParsedFileType {
  name: string;
  hasImage: boolean;
  description: string;
  formattedPath: string;
  serieId: string;
  seriesNumber: IntegerString;
  instanceNumber: IntegerString;
}

/** Summary of one series of the loaded study. */
export interface SerieInfoType {
  serieId: string;
  serieLength: number;
  description: string;
  seriesNumber: IntegerString;
}

export interface ImageIdsStore {
  currentSerieId: string;
  seriesData: readonly SerieInfoType[];
  parsedDicomFiles: readonly ParsedFileType[];
  setSeriesData: (seriesData: readonly SerieInfoType[]) => void;
  setCurrentSerieId: (currentSerieId: string) => void;
  setParsedDicomFiles: (parsedDicomFiles: readonly ParsedFileType[]) => void;
}

/** Freezes a value and everything reachable inside it, so stored state cannot be changed in place. */
export function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === "object" && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const key of Reflect.ownKeys(value as object)) deepFreeze((value as Record<PropertyKey, unknown>)[key]);
  }
  return value;
}

/**
 * The study that is loaded: its images, its series and the series on show.
 * Each setter replaces one field; storing the value already held changes
 * nothing and notifies nobody.
 */
export const useImageIdsStore = create<ImageIdsStore>()((set) => ({
  currentSerieId: "",
  seriesData: deepFreeze([]),
  parsedDicomFiles: deepFreeze([]),
  setSeriesData: (seriesData) => set((state) => (Object.is(state.seriesData, seriesData) ? state : { seriesData: deepFreeze(seriesData) })),
  setCurrentSerieId: (currentSerieId) => set((state) => (Object.is(state.currentSerieId, currentSerieId) ? state : { currentSerieId })),
  setParsedDicomFiles: (parsedDicomFiles) =>
    set((state) => (Object.is(state.parsedDicomFiles, parsedDicomFiles) ? state : { parsedDicomFiles: deepFreeze(parsedDicomFiles) })),
}));
