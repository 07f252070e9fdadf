import { describe, expect, it } from "vitest";
import type { PacsFileOffline as ReaderImage } from "./reader";
import { buildSession } from "./session";

const img = (path: string, serieId: string, seriesNumber: number | undefined, description = "", instanceNumber?: number): ReaderImage => ({
  name: path.split("/").pop()!.split("&")[0],
  path,
  hasImage: true,
  serieId,
  description,
  seriesNumber,
  instanceNumber,
});
const toId = (p: string) => `wadouri:asset://localhost${p}`;
const order = (images: ReaderImage[]) => buildSession(images, toId).seriesData.map((s) => [s.serieId, s.serieLength]);

describe("buildSession", () => {
  it("keeps the images in reader order and sorts the series by number", () => {
    const images = [
      img("/s/IM1", "S1", 2, "Abd", 1),
      img("/s/IM2", "S1", 2, "Abd", 2),
      img("/s/IM3", "S1", 2, "Abd", 3),
      img("/s/IM4", "S2", 1, "Tor", 1),
      img("/s/IM5", "S2", 1, "Tor", 2),
    ];
    const session = buildSession(images, toId);
    expect(session.seriesData).toEqual([
      { serieId: "S2", serieLength: 2, description: "Tor", seriesNumber: 1 },
      { serieId: "S1", serieLength: 3, description: "Abd", seriesNumber: 2 },
    ]);
    expect(session.parsedDicomFiles.map((r) => r.formattedPath)).toEqual(images.map((i) => toId(i.path)));
    expect(session.parsedDicomFiles[3]).toEqual({
      name: "IM4",
      hasImage: true,
      description: "Tor",
      formattedPath: "wadouri:asset://localhost/s/IM4",
      serieId: "S2",
      seriesNumber: 1,
      instanceNumber: 1,
    });
    expect(session.currentSerieId).toBe("S2");
  });

  it.each([
    [
      "frames count one each",
      [img("/a&frame=0", "M", 1), img("/a&frame=1", "M", 1), img("/a&frame=2", "M", 1), img("/a&frame=3", "M", 1)],
      [["M", 4]],
    ],
    [
      "equal numbers keep first-occurrence order",
      [img("/1", "B", 5), img("/2", "A", 5), img("/3", "C", 4), img("/4", "B", 5)],
      [
        ["C", 1],
        ["B", 2],
        ["A", 1],
      ],
    ],
    [
      "numbers compare by value, not as text",
      [img("/1", "ten", 10), img("/2", "two", 2), img("/3", "neg", -1)],
      [
        ["neg", 1],
        ["two", 1],
        ["ten", 1],
      ],
    ],
    [
      "absent and not-a-number go last, in appearance order",
      [img("/1", "nan", NaN), img("/2", "none", undefined), img("/3", "one", 1), img("/4", "nan", NaN)],
      [
        ["one", 1],
        ["nan", 2],
        ["none", 1],
      ],
    ],
    [
      "interleaved series are grouped",
      [img("/1", "A", 1), img("/2", "B", 2), img("/3", "A", 1)],
      [
        ["A", 2],
        ["B", 1],
      ],
    ],
  ] as const)("%s", (_label, images, expected) => {
    expect(order([...images])).toEqual(expected);
  });

  it("summarises a series with its first image's description and number", () => {
    const s = buildSession([img("/1", "S", 3, "first"), img("/2", "S", 4, "second")], toId).seriesData;
    expect(s).toEqual([{ serieId: "S", serieLength: 2, description: "first", seriesNumber: 3 }]);
  });

  it("makes images without a series one series with the empty id, current when first", () => {
    const session = buildSession([img("/1", "X", 2), img("/2", "", 1), img("/3", "", 1)], toId);
    expect(session.seriesData.map((s) => [s.serieId, s.serieLength])).toEqual([
      ["", 2],
      ["X", 1],
    ]);
    expect(session.currentSerieId).toBe("");
  });
});
