// Segmented palette colour lookup tables (DICOM PS3.3, section C.7.9.2): a
// table written as a list of segments of 16-bit words, each an opcode, a
// length and its data:
// - discrete (0): `length` entries follow as they are;
// - linear (1): `length` entries from the last entry so far (excluded) to the
//   one word that follows (included), evenly spaced;
// - indirect (2): `length` segments are taken again from the byte offset that
//   follows (32 bits, least significant word first), counted from the start
//   of the segmented data.

export const BAD_SEGMENTED_TABLE = "Segmented palette color lookup table ";

const DISCRETE = 0;
const LINEAR = 1;
const INDIRECT = 2;

/**
 * The ordinary table of `entries` entries that the segments describe. A table
 * the segments leave short repeats its last entry; extra entries are dropped.
 * Throws for an unknown opcode, a segment that runs past the data, a linear
 * segment with no entry before it or an indirect segment that points at
 * another indirect segment.
 */
export function expandSegmentedTable(words: ArrayLike<number>, entries: number): Uint16Array {
  const out = new Uint16Array(entries);
  let length = 0;
  const push = (value: number) => {
    if (length < entries) out[length] = value;
    length++;
  };
  const last = () => {
    if (length === 0) throw new Error(BAD_SEGMENTED_TABLE + "starts with a linear segment");
    return out[Math.min(length, entries) - 1];
  };
  const word = (at: number) => {
    if (at >= words.length) throw new Error(BAD_SEGMENTED_TABLE + "ends inside a segment");
    return words[at];
  };

  /** Expands `count` segments (all of them when undefined) from word `at`; returns the word after them. */
  const expand = (at: number, count: number | undefined, nested: boolean): number => {
    for (let done = 0; (count === undefined ? at < words.length : done < count) && length < entries; done++) {
      const opcode = word(at);
      const n = word(at + 1);
      if (opcode === DISCRETE) {
        for (let i = 0; i < n; i++) push(word(at + 2 + i));
        at += 2 + n;
      } else if (opcode === LINEAR) {
        const from = last();
        const to = word(at + 2);
        for (let i = 1; i <= n; i++) push(Math.round(from + ((to - from) * i) / n));
        at += 3;
      } else if (opcode === INDIRECT) {
        if (nested) throw new Error(BAD_SEGMENTED_TABLE + "has an indirect segment that points at another");
        const byteOffset = word(at + 2) + word(at + 3) * 0x10000;
        if (byteOffset % 2 !== 0) throw new Error(BAD_SEGMENTED_TABLE + "points at an odd byte offset");
        expand(byteOffset / 2, n, true);
        at += 4;
      } else {
        throw new Error(BAD_SEGMENTED_TABLE + `has an unknown segment type ${opcode}`);
      }
    }
    return at;
  };

  expand(0, undefined, false);
  if (length === 0) throw new Error(BAD_SEGMENTED_TABLE + "is empty");
  for (let i = length; i < entries; i++) out[i] = out[length - 1];
  return out;
}
