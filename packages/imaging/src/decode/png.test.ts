import zlib from "node:zlib";
import { describe, expect, it } from "vitest";
import { decodePng, NOT_A_PNG } from "./png";

function chunk(type: string, body: Uint8Array): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  // The reader does not check CRCs: any four bytes do.
  return Buffer.concat([head, body, Buffer.alloc(4)]);
}

/** A PNG whose row y uses filter filters[y % filters.length], made with the filters' own definitions. */
function makePng(
  opts: { width: number; height: number; bitDepth: 8 | 16; colourType: number; interlace?: number; filters: number[] },
  samples: number[],
): Buffer {
  const channels = { 0: 1, 4: 2, 2: 3, 6: 4 }[opts.colourType]!;
  const sampleBytes = opts.bitDepth / 8;
  const bpp = channels * sampleBytes;
  const stride = opts.width * bpp;
  const raw = Buffer.alloc(stride * opts.height);
  samples.forEach((v, i) => (sampleBytes === 1 ? raw.writeUInt8(v, i) : raw.writeUInt16BE(v, i * 2)));
  const rows: Buffer[] = [];
  for (let y = 0; y < opts.height; y++) {
    const filter = opts.filters[y % opts.filters.length];
    const line = Buffer.alloc(stride + 1);
    line[0] = filter;
    for (let i = 0; i < stride; i++) {
      const x = raw[y * stride + i];
      const a = i >= bpp ? raw[y * stride + i - bpp] : 0;
      const b = y > 0 ? raw[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? raw[(y - 1) * stride + i - bpp] : 0;
      const pa = Math.abs(b - c);
      const pb = Math.abs(a - c);
      const pc = Math.abs(a + b - 2 * c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      line[i + 1] = (x - [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
    rows.push(line);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(opts.width, 0);
  ihdr.writeUInt32BE(opts.height, 4);
  ihdr.set([opts.bitDepth, opts.colourType, 0, 0, opts.interlace ?? 0], 8);
  const data = zlib.deflateSync(Buffer.concat(rows));
  // Image data split over two IDAT chunks, as encoders may.
  const half = data.length >> 1;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("cICP", new Uint8Array(4)),
    chunk("IDAT", data.subarray(0, half)),
    chunk("IDAT", data.subarray(half)),
    chunk("IEND", new Uint8Array(0)),
  ]);
}

function seeded(count: number, max: number, seed: number): number[] {
  let s = seed;
  return Array.from({ length: count }, () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s % (max + 1);
  });
}

describe("decodePng", () => {
  const width = 7;
  const height = 10;
  it.each([
    ["8-bit grey", 8, 0, 1, 1],
    ["16-bit grey", 16, 0, 1, 1],
    ["8-bit RGB", 8, 2, 3, 3],
    ["16-bit RGB", 16, 2, 3, 3],
    ["8-bit grey with alpha", 8, 4, 2, 1],
    ["16-bit RGBA", 16, 6, 4, 3],
  ] as const)("%s: every filter type undone, alpha dropped, samples little endian", async (_name, bitDepth, colourType, channels, kept) => {
    const samples = seeded(width * height * channels, bitDepth === 8 ? 255 : 65535, bitDepth * 10 + colourType);
    const png = makePng({ width, height, bitDepth, colourType, filters: [0, 1, 2, 3, 4] }, samples);
    const out = await decodePng(new Uint8Array(png));
    if (out instanceof Error) throw out;
    expect(out).toMatchObject({ width, height, bitDepth, componentCount: kept });
    const expected = samples.filter((_, i) => i % channels < kept);
    const got = bitDepth === 8 ? Array.from(out.bytes) : Array.from(new Uint16Array(out.bytes.slice().buffer));
    expect(got).toEqual(expected);
  });

  it.each([
    ["not a PNG", () => new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8, 9])],
    ["an interlaced PNG", () => makePng({ width: 2, height: 2, bitDepth: 8, colourType: 0, interlace: 1, filters: [0] }, [1, 2, 3, 4])],
    // Byte 25 is IHDR's colour type: 3, palette.
    ["a palette PNG", () => makePng({ width: 2, height: 2, bitDepth: 8, colourType: 0, filters: [0] }, [1, 2, 3, 4]).fill(3, 25, 26)],
    ["an unknown filter type", () => makePng({ width: 2, height: 2, bitDepth: 8, colourType: 0, filters: [5] }, [1, 2, 3, 4])],
    [
      "cut inside its image data",
      () => makePng({ width: 2, height: 2, bitDepth: 8, colourType: 0, filters: [0] }, [1, 2, 3, 4]).subarray(0, 60),
    ],
  ])("%s is an error, not pixels", async (_name, make) => {
    const out = await decodePng(new Uint8Array(make()));
    expect(out).toEqual(new Error(NOT_A_PNG));
  });
});
