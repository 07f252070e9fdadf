// @vitest-environment jsdom
import { act, render } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { type ParsedFileType, type SerieInfoType, useImageIdsStore } from "./index";

const initial = useImageIdsStore.getState();
beforeEach(() => useImageIdsStore.setState(initial, true));

const image = (name: string, serieId: string): ParsedFileType => ({
  name,
  hasImage: true,
  description: "CT",
  formattedPath: `wadouri:asset://localhost/s/${name}`,
  serieId,
  seriesNumber: 1,
  instanceNumber: Number(name.slice(2)),
});

describe("useImageIdsStore", () => {
  it("starts empty", () => {
    const s = useImageIdsStore.getState();
    expect([s.currentSerieId, s.seriesData, s.parsedDicomFiles]).toEqual(["", [], []]);
  });

  it("freezes stored lists and their records; a copy can be sorted", () => {
    const files = [image("IM2", "a"), image("IM1", "a")];
    useImageIdsStore.getState().setParsedDicomFiles(files);
    const stored = useImageIdsStore.getState().parsedDicomFiles;
    expect(() => (stored as ParsedFileType[]).sort((x, y) => x.name.localeCompare(y.name))).toThrow(TypeError);
    expect(() => ((stored[0] as { name: string }).name = "x")).toThrow(TypeError);
    const sorted = [...stored].sort((x, y) => x.name.localeCompare(y.name));
    expect(sorted.map((f) => f.name)).toEqual(["IM1", "IM2"]);
    expect(useImageIdsStore.getState().parsedDicomFiles.map((f) => f.name)).toEqual(["IM2", "IM1"]);
  });

  it("notifies on a change and not when the value is identical", () => {
    let calls = 0;
    const unsubscribe = useImageIdsStore.subscribe(() => calls++);
    const { setCurrentSerieId, setSeriesData } = useImageIdsStore.getState();
    setCurrentSerieId("a");
    setCurrentSerieId("a");
    const series: SerieInfoType[] = [{ serieId: "a", serieLength: 2, description: "CT", seriesNumber: 1 }];
    setSeriesData(series);
    setSeriesData(useImageIdsStore.getState().seriesData);
    unsubscribe();
    expect(calls).toBe(2);
  });

  it("renders a reader again only when its state changes", () => {
    let renders = 0;
    function Reader() {
      renders++;
      return <span>{useImageIdsStore((s) => s.currentSerieId)}</span>;
    }
    const view = render(<Reader />);
    act(() => useImageIdsStore.getState().setCurrentSerieId("b"));
    act(() => useImageIdsStore.getState().setCurrentSerieId("b"));
    expect(view.container.textContent).toBe("b");
    expect(renders).toBe(2);
  });

  it("a second load replaces all three fields", () => {
    const s = useImageIdsStore.getState();
    s.setSeriesData([{ serieId: "a", serieLength: 1, description: "", seriesNumber: 1 }]);
    s.setParsedDicomFiles([image("IM1", "a")]);
    s.setCurrentSerieId("a");
    s.setSeriesData([{ serieId: "b", serieLength: 1, description: "", seriesNumber: undefined }]);
    s.setParsedDicomFiles([image("IM9", "b")]);
    s.setCurrentSerieId("b");
    const after = useImageIdsStore.getState();
    expect(after.seriesData.map((x) => x.serieId)).toEqual(["b"]);
    expect(after.parsedDicomFiles.map((x) => x.name)).toEqual(["IM9"]);
    expect(after.currentSerieId).toBe("b");
  });
});
