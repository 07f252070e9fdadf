// The one owner of a stack's loads ahead of what is shown. Scrolling and the
// loop only say what they need; this decides what is loaded and when: the
// image about to be shown at once, then the loop's next images, then the
// scroll's, within one budget, each image asked for once. Loads go into the
// core's image cache (which keeps its own budget); nothing here draws.

/** Who wants images ahead, in the order they are served. */
export type ReadAheadSource = "cine" | "scroll";
const SOURCES: readonly ReadAheadSource[] = ["cine", "scroll"];

export interface ReadAheadLoader<K, T> {
  load(key: K): Promise<T>;
  /** Already loaded and kept: nothing to do (absent: every key is loaded, the cache answering at once). */
  isLoaded?(key: K): boolean;
  /**
   * Marks a loaded key as needed soon, so that the cache drops images used
   * longer ago first: an image loaded ahead long before it is shown would
   * otherwise be the first the cache drops.
   */
  keep?(key: K): void;
}

/** At most this many images ahead of the one shown, whoever wants them… */
export const READ_AHEAD_IMAGES = 30;
/** …and no more bytes of decoded images than this (a part of the image cache's budget). */
export const READ_AHEAD_BYTES = 256 * 1024 * 1024;
/**
 * Loads ahead running at once. The loop keeps several decode workers busy;
 * scrolling alone keeps it to a few, so that a jump's image does not queue
 * behind many. The image about to be shown never waits for a free place.
 */
export const READ_AHEAD_IN_FLIGHT: Readonly<Record<ReadAheadSource, number>> = { cine: 4, scroll: 2 };

export class ReadAhead<K, T> {
  private readonly running = new Map<K, Promise<T>>();
  private readonly wanted = new Map<ReadAheadSource, K[]>();
  private queue: K[] = [];
  private aheadRunning = 0;
  private imageBytes: number | undefined;

  constructor(private readonly loader: ReadAheadLoader<K, T>) {}

  /** The image about to be shown: its load starts now, or the one running is joined. */
  show(key: K): Promise<T> {
    this.queue = this.queue.filter((k) => k !== key);
    return this.running.get(key) ?? this.start(key, false);
  }

  /**
   * What `source` needs ahead, nearest first, replacing what it needed
   * before: what is no longer wanted and has not started is dropped.
   * `imageBytes` is the size of one decoded image, when known.
   */
  want(source: ReadAheadSource, keys: readonly K[], imageBytes?: number): void {
    if (imageBytes !== undefined) this.imageBytes = imageBytes;
    this.wanted.set(source, [...keys]);
    this.plan();
    this.pump();
  }

  /** Drops every need and everything waiting (the stack changed); loads running finish into the cache. */
  cancel(): void {
    this.wanted.clear();
    this.queue = [];
  }

  /** The keys waiting to start, in the order they will. */
  waiting(): readonly K[] {
    return this.queue;
  }

  private budget(): number {
    const bytes = this.imageBytes;
    return bytes && bytes > 0 ? Math.min(READ_AHEAD_IMAGES, Math.floor(READ_AHEAD_BYTES / bytes)) : READ_AHEAD_IMAGES;
  }

  /**
   * The needs in order of the sources, each key once, cut at the budget; then
   * what is neither loaded nor running. Those loaded are kept, the nearest
   * last (the most recently used).
   */
  private plan(): void {
    const all = new Set<K>();
    for (const source of SOURCES) for (const key of this.wanted.get(source) ?? []) all.add(key);
    const needed = [...all].slice(0, this.budget());
    const { keep, isLoaded } = this.loader;
    if (keep && isLoaded) for (let i = needed.length - 1; i >= 0; i--) if (isLoaded(needed[i])) keep(needed[i]);
    this.queue = needed.filter((key) => !this.running.has(key) && !this.loader.isLoaded?.(key));
  }

  private inFlightLimit(): number {
    let limit = 0;
    for (const source of SOURCES) if (this.wanted.get(source)?.length) limit = Math.max(limit, READ_AHEAD_IN_FLIGHT[source]);
    return limit;
  }

  private pump(): void {
    while (this.aheadRunning < this.inFlightLimit() && this.queue.length > 0) this.start(this.queue.shift()!, true);
  }

  private start(key: K, ahead: boolean): Promise<T> {
    const load = this.loader.load(key);
    this.running.set(key, load);
    if (ahead) this.aheadRunning += 1;
    const done = () => {
      this.running.delete(key);
      if (ahead) this.aheadRunning -= 1;
      // Served, or failed: not asked for again until a caller needs it anew
      // (a failed load is not cached; the scroll that reaches it reports it).
      for (const [source, keys] of this.wanted)
        this.wanted.set(
          source,
          keys.filter((k) => k !== key),
        );
      this.pump();
    };
    load.then(done, done);
    return load;
  }
}
