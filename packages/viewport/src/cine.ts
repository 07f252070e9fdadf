// Playing a stack as a loop: its rate, the rate steps, and the player that
// shows each next image when its time has come and it is ready.
import { ReadAhead } from "@zel/tools";

/** The cine attributes of the imaging kit's `cineModule`. */
export interface CineAttributes {
  frameTime?: number;
  frameTimeVector?: number[];
  recommendedDisplayFrameRate?: number;
  cineRate?: number;
}

export const MIN_CINE_RATE = 1;
export const MAX_CINE_RATE = 60;
/** The rate of a stack that gives none. */
export const DEFAULT_CINE_RATE = 10;
/** The rates `+` and `-` step through. */
export const CINE_RATE_STEPS = [1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 25, 30, 40, 50, 60] as const;

const positive = (value: number | undefined): value is number => typeof value === "number" && Number.isFinite(value) && value > 0;
const clampRate = (rate: number) => Math.min(MAX_CINE_RATE, Math.max(MIN_CINE_RATE, rate));

/**
 * Images per second: from Frame Time (ms per frame), else the mean of the
 * Frame Time Vector's increments (its first value, the first frame's, is 0),
 * else Recommended Display Frame Rate, else Cine Rate, else the default; kept
 * within what the loop can show.
 */
export function cineRate(attributes: CineAttributes | undefined): number {
  const a = attributes ?? {};
  if (positive(a.frameTime)) return clampRate(1000 / a.frameTime);
  const increments = (a.frameTimeVector ?? []).slice(1).filter(positive);
  if (increments.length > 0) return clampRate(1000 / (increments.reduce((s, v) => s + v, 0) / increments.length));
  if (positive(a.recommendedDisplayFrameRate)) return clampRate(a.recommendedDisplayFrameRate);
  if (positive(a.cineRate)) return clampRate(a.cineRate);
  return DEFAULT_CINE_RATE;
}

/** The next step above (`+1`) or below (`-1`) the rate; the ends stay. */
export function stepCineRate(rate: number, direction: 1 | -1): number {
  if (direction > 0) return CINE_RATE_STEPS.find((step) => step > rate + 1e-9) ?? MAX_CINE_RATE;
  return [...CINE_RATE_STEPS].reverse().find((step) => step < rate - 1e-9) ?? MIN_CINE_RATE;
}

/** Images the loop needs loaded ahead of the one shown: at most this many… */
export const CINE_AHEAD_IMAGES = 30;
/** …and no more bytes of decoded images than this (the read-ahead owner holds them all to its own budget). */
export const CINE_AHEAD_BYTES = 256 * 1024 * 1024;

/** How many images to load ahead in a stack of `length`, for images of `imageBytes`. */
export function cineAheadCount(length: number, imageBytes: number | undefined): number {
  const byBudget = imageBytes && imageBytes > 0 ? Math.max(1, Math.floor(CINE_AHEAD_BYTES / imageBytes)) : CINE_AHEAD_IMAGES;
  return Math.max(0, Math.min(length - 1, CINE_AHEAD_IMAGES, byBudget));
}

/** What the player needs of the stack and the page. */
export interface CineStack {
  length(): number;
  /** The position shown now. */
  current(): number;
  /** Whether the image at `index` is loaded and can be shown at once. */
  isReady(index: number): boolean;
  /** Starts loading `index` (or joins its load); `onDone` tells whether it can now be shown. */
  load(index: number, onDone: (ok: boolean) => void): void;
  /** Bytes of one decoded image, when known. */
  imageBytes(): number | undefined;
  show(index: number): void;
  /**
   * Tells the stack's read-ahead owner the positions the loop needs next,
   * nearest first, in place of those it needed before (none: stopped).
   * Without it the player keeps an owner of its own over `load`.
   */
  wantAhead?(indexes: number[]): void;
}

/** A read-ahead owner of the player's own, for a stack that has none to tell. */
function ownReadAhead(stack: CineStack): (indexes: number[]) => void {
  const owner = new ReadAhead<number, boolean>({
    load: (index) => new Promise<boolean>((done) => stack.load(index, done)),
    isLoaded: (index) => stack.isReady(index),
  });
  return (indexes) => owner.want("cine", indexes, stack.imageBytes());
}

export interface CineClock {
  now(): number;
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

/**
 * Shows image k+1 one interval after image k. The schedule is kept from
 * frame to frame, so a timer a little late is made up at the next frame and
 * the rate holds on average; after a longer stall (the page was busy
 * elsewhere) it starts again from the present rather than rushing through the
 * images it missed.
 * An image that is not ready when its time comes is waited for, never
 * skipped: the schedule then starts again from when it is shown.
 */
export class CinePlayer {
  private timer: unknown;
  private due = 0;
  private playing = false;
  private waiting = false;
  private readonly wantAhead: (indexes: number[]) => void;

  constructor(
    private readonly stack: CineStack,
    private readonly clock: CineClock,
    private rate: number,
    /** Told when the loop ends by itself (on an image that cannot be shown). */
    private readonly onEnded: () => void = () => undefined,
  ) {
    this.wantAhead = stack.wantAhead ? (indexes) => stack.wantAhead!(indexes) : ownReadAhead(stack);
  }

  isPlaying(): boolean {
    return this.playing;
  }

  getRate(): number {
    return this.rate;
  }

  setRate(rate: number): void {
    const previous = this.interval();
    this.rate = clampRate(rate);
    if (!this.playing) return;
    // The frame waiting for its time keeps the part of the interval it has waited.
    this.due += this.interval() - previous;
    this.arm();
  }

  start(): void {
    if (this.playing || this.stack.length() < 2) return;
    this.playing = true;
    this.due = this.clock.now() + this.interval();
    this.readAhead();
    this.arm();
  }

  stop(): void {
    this.playing = false;
    this.waiting = false;
    this.clock.clearTimeout(this.timer);
    this.timer = undefined;
    this.wantAhead([]);
  }

  private interval(): number {
    return 1000 / this.rate;
  }

  private next(): number {
    return (this.stack.current() + 1) % this.stack.length();
  }

  private arm(): void {
    this.clock.clearTimeout(this.timer);
    if (!this.playing || this.waiting) return;
    this.timer = this.clock.setTimeout(() => this.tick(), Math.max(0, this.due - this.clock.now()));
  }

  private tick(): void {
    this.timer = undefined;
    if (!this.playing) return;
    const now = this.clock.now();
    if (now < this.due) return this.arm();
    const index = this.next();
    if (!this.stack.isReady(index)) {
      this.waiting = true;
      this.stack.load(index, (ok) => {
        if (!this.playing || !this.waiting) return;
        this.waiting = false;
        if (!ok) {
          // The loop ends on the image that cannot be shown, which shows why.
          this.stop();
          this.stack.show(index);
          this.onEnded();
          return;
        }
        // Shown as soon as it is there; the next one a whole interval later.
        this.due = this.clock.now();
        this.tick();
      });
      return;
    }
    this.stack.show(index);
    const interval = this.interval();
    // A little late: the next image comes that much sooner. Later than half an
    // interval: making it up would show images too briefly to be seen, so the
    // schedule starts again from now.
    this.due = now - this.due > interval / 2 ? now + interval : this.due + interval;
    this.readAhead();
    this.arm();
  }

  /** Tells the read-ahead the images after the shown one, in playing order, within the loop's count and bytes. */
  private readAhead(): void {
    const length = this.stack.length();
    const start = this.stack.current();
    const ahead = cineAheadCount(length, this.stack.imageBytes());
    this.wantAhead(Array.from({ length: ahead }, (_, i) => (start + i + 1) % length));
  }
}
