// Performance marks of a study load's steps, which the benches read for their
// timeline (bench/first-image.mjs): the folder dialog's answer, files listed,
// heads read, session stored.

export const LOAD_MARKS = {
  chosen: "study-load:chosen",
  listed: "study-load:listed",
  read: "study-load:read",
  stored: "study-load:stored",
} as const;

/** Marks a step of the load now; the last load's mark replaces the one before, so marks do not pile up. */
export function markLoadStep(name: (typeof LOAD_MARKS)[keyof typeof LOAD_MARKS]): void {
  performance.clearMarks(name);
  performance.mark(name);
}
