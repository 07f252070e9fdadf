import { describe, expect, it } from "vitest";
import { EntropyReader, huffmanCodes, lookaheadTable } from "./jpegCodestream";

// ITU-T T.81 Table K.3, the luminance DC differences: category → code.
const LUMINANCE_DC_COUNTS = Uint8Array.of(0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0);
const LUMINANCE_DC_CODES = ["00", "010", "011", "100", "101", "110", "1110", "11110", "111110", "1111110", "11111110", "111111110"];

describe("Huffman codes", () => {
  const codes = huffmanCodes(
    LUMINANCE_DC_COUNTS,
    Uint8Array.from(LUMINANCE_DC_CODES, (_, i) => i),
  )!;

  it("assigns the standard's codes, short ones by lookahead and long ones by length", () => {
    const LOOK = 3;
    const look = lookaheadTable(codes, LOOK, (table, first, free, length, value) =>
      table.fill((length << 8) | value, first, first + (1 << free)),
    );
    LUMINANCE_DC_CODES.forEach((code, value) => {
      // The code at the top of 24 buffered bits, followed by ones.
      const acc = ((parseInt(code, 2) << (24 - code.length)) | ((1 << (24 - code.length)) - 1)) >>> 0;
      const found = code.length <= LOOK ? look[acc >>> (24 - LOOK)] : codes.decodeLong(acc, 24, LOOK + 1);
      expect(found, code).toBe((code.length << 8) | value);
    });
    // All ones is no code of this table.
    expect(codes.decodeLong(0xffffff, 24, LOOK + 1)).toBe(-1);
  });

  it("gives each short code the entries that begin with it", () => {
    const owned: number[][] = [];
    lookaheadTable(codes, 4, (_table, first, free, length, value) => void owned.push([value, length, first, free]));
    // "011" (category 2) owns 0110 and 0111; "1110" (category 6) only itself.
    expect(owned.find(([value]) => value === 2)).toEqual([2, 3, 0b0110, 1]);
    expect(owned.find(([value]) => value === 6)).toEqual([6, 4, 0b1110, 0]);
    expect(owned.map(([value]) => value)).toEqual([0, 1, 2, 3, 4, 5, 6]);
  });

  it.each([
    ["three codes of one bit", [3], false],
    ["two codes of one bit", [2], true],
    ["one of one bit and three of two", [1, 3], false],
  ])("refuses counts that ask for more codes than fit: %s", (_what, counts, fits) => {
    const table = new Uint8Array(16);
    table.set(counts);
    expect(huffmanCodes(table, new Uint8Array(counts.reduce((a, b) => a + b))) !== undefined).toBe(fits);
  });
});

describe("entropy-coded data", () => {
  it("undoes byte stuffing, reads zeros after a marker, and steps over restart markers only", () => {
    const r = new EntropyReader(Uint8Array.of(0xff, 0x00, 0x12, 0xff, 0xd0, 0x34, 0xff, 0xff, 0xd9), 0);
    r.fill();
    expect([r.bits, r.acc >>> (r.bits - 24)]).toEqual([32, 0xff1200]);
    expect(r.restart()).toBe(true);
    r.fill();
    expect(r.acc >>> (r.bits - 8)).toBe(0x34);
    // EOI is not a restart marker: the reader stops at it.
    expect(r.restart()).toBe(false);
    expect(r.endOfScan()).toBe(7);
  });
});
