import { useCallback, useState } from "react";
import type { SrReference } from "@zel/imaging/documents";
import { useImageIdsStore } from "../../../common/store";
import { useDocumentStore } from "../../../common/store/documents";
import { referencedImagePlace } from "../referencedImage";

/**
 * Moving between the stack and the documents: choosing a series leaves the
 * document on show; an image a report refers to opens in its series' stack
 * at its place (the stack starts again there, so `stackKey` changes).
 */
export function useDocumentSelection(setCurrentSerieId: (id: string) => void) {
  const [jump, setJump] = useState({ count: 0, index: 0 });

  const selectSerie = useCallback(
    (serieId: string) => {
      useDocumentStore.getState().setCurrentDocument(-1);
      setJump((old) => (old.index === 0 ? old : { count: old.count, index: 0 }));
      setCurrentSerieId(serieId);
    },
    [setCurrentSerieId],
  );

  const place = (reference: SrReference) =>
    referencedImagePlace(reference, useDocumentStore.getState().instancePaths, useImageIdsStore.getState().parsedDicomFiles);

  const canOpen = useCallback((reference: SrReference) => place(reference) !== undefined, []);

  const openImage = useCallback(
    (reference: SrReference) => {
      const found = place(reference);
      if (!found) return;
      setCurrentSerieId(found.serieId);
      setJump((old) => ({ count: old.count + 1, index: found.index }));
      useDocumentStore.getState().setCurrentDocument(-1);
    },
    [setCurrentSerieId],
  );

  return { startIndex: jump.index, stackKey: jump.count, selectSerie, canOpen, openImage };
}
