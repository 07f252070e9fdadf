// The loop player bound to a viewport element's stack: its images come from
// the element's stack and the image cache, and it shows them by scrolling.
import type { Image } from "@zel/imaging";
import { CinePlayer, cineRate, type CineAttributes } from "./cine";
import type { ImagingKit } from "./imagingKit";

/** The player of the element's stack at the rate `image` gives; `ended` is told the rate when it stops by itself. */
export function bindCinePlayer(kit: ImagingKit, element: HTMLElement, image: Image, ended: (rate: number) => void): CinePlayer {
  const { core, tools } = kit;
  const stackNow = () => tools.getStack(element);
  const idAt = (index: number) => stackNow()?.imageIds[index];
  const imageBytes = () => (core.isEnabled(element) ? core.getEnabledElement(element).image?.sizeInBytes : undefined);
  const rate = cineRate(core.metaData.get("cineModule", image.imageId) as CineAttributes | undefined);
  const player: CinePlayer = new CinePlayer(
    {
      length: () => stackNow()?.imageIds.length ?? 0,
      current: () => stackNow()?.currentImageIdIndex ?? 0,
      // Loaded and still kept: the scroll to it then draws it at once.
      isReady: (index) => {
        const id = idAt(index);
        return id !== undefined && core.imageCache.isLoaded(id);
      },
      // The image about to be shown: through the stack's read-ahead owner, which starts it at once or joins its load ahead.
      load: (index, onDone) => {
        const id = idAt(index);
        const owner = tools.readAhead(element);
        if (id === undefined || !owner) return onDone(false);
        owner.show(id).then(
          () => onDone(true),
          () => onDone(false),
        );
      },
      imageBytes,
      wantAhead: (indexes) => {
        const ids = stackNow()?.imageIds ?? [];
        tools.readAhead(element)?.want(
          "cine",
          indexes.filter((i) => i < ids.length).map((i) => ids[i]),
          imageBytes(),
        );
      },
      show: (index) => tools.scrollToIndex(element, index),
    },
    { now: () => performance.now(), setTimeout: (cb, ms) => setTimeout(cb, ms), clearTimeout: (h) => clearTimeout(h as number) },
    rate,
    () => ended(player.getRate()),
  );
  return player;
}
