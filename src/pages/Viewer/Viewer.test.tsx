// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { NodeHostServices } from "@zel/host/node";
import { ToastProvider } from "@zel/vantrel";
import { HostProvider } from "../../common/host";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ParsedFileType, SerieInfoType } from "../../common/store";

const shown = vi.hoisted(() => ({ props: [] as Array<{ imageIds: string[]; style: Record<string, unknown>; tools: unknown[] }> }));

vi.mock("@zel/viewport", () => ({
  StackViewport: (props: { imageIds: string[]; style: Record<string, unknown>; tools: unknown[] }) => {
    shown.props.push(props);
    return <div data-testid="stack" data-ids={props.imageIds.join(",")} />;
  },
}));

import { useImageIdsStore } from "../../common/store";
import { getCurrentStack } from "../../utils/currentStack";
import { Viewer } from "./Viewer";

const file = (serieId: string, instanceNumber: number | undefined, id: string): ParsedFileType => ({
  name: id,
  hasImage: true,
  description: "",
  formattedPath: id,
  serieId,
  seriesNumber: 1,
  instanceNumber,
});

const FILES = [file("A", 3, "a3"), file("B", 2, "b2"), file("A", 1, "a1"), file("A", 2, "a2x"), file("B", 1, "b1"), file("A", 2, "a2y")];

const SERIES: SerieInfoType[] = [
  { serieId: "B", serieLength: 2, description: "Torax", seriesNumber: 1 },
  { serieId: "A", serieLength: 4, description: "Abdomen", seriesNumber: NaN },
];

describe("current stack", () => {
  it.each([
    ["A", ["a1", "a2x", "a2y", "a3"]],
    ["B", ["b1", "b2"]],
    ["", ["a1", "b1", "b2", "a2x", "a2y", "a3"]], // every image; equal numbers keep the store order
    ["missing", []],
  ])("series %j → %j", (serie, expected) => {
    const stored = Object.freeze(FILES.map((f) => Object.freeze({ ...f })));
    expect(getCurrentStack(stored, serie)).toEqual(expected);
    expect(stored.map((f) => f.formattedPath)).toEqual(FILES.map((f) => f.formattedPath));
  });
});

it("puts images without a usable instance number after the numbered ones, in store order", () => {
  const files = Object.freeze(
    [
      file("S", 3, "n3"),
      { ...file("S", undefined, "nan"), instanceNumber: NaN },
      file("S", 1, "n1"),
      file("S", undefined, "absent"),
      file("S", 2, "n2"),
    ].map((f) => Object.freeze(f)),
  );
  expect(getCurrentStack(files, "S")).toEqual(["n1", "n2", "n3", "nan", "absent"]);
});

describe("Viewer", () => {
  function open() {
    return render(
      <HostProvider host={new NodeHostServices()}>
        <ToastProvider>
          <MemoryRouter initialEntries={["/viewer"]}>
            <Routes>
              <Route path="/" element={<div data-testid="home" />} />
              <Route path="/viewer" element={<Viewer />} />
            </Routes>
          </MemoryRouter>
        </ToastProvider>
      </HostProvider>,
    );
  }

  beforeEach(() => {
    shown.props = [];
    Object.defineProperty(document.body, "clientWidth", { value: 800, configurable: true });
    Object.defineProperty(document.body, "clientHeight", { value: 600, configurable: true });
  });
  afterEach(() => {
    cleanup();
    const { setParsedDicomFiles, setSeriesData, setCurrentSerieId } = useImageIdsStore.getState();
    act(() => {
      setSeriesData([]);
      setParsedDicomFiles([]);
      setCurrentSerieId("");
    });
  });

  it("lands on the home screen with an empty store", () => {
    open();
    expect(screen.getByTestId("home")).toBeTruthy();
  });

  it("shows a card per series and the current series' stack in a 592 × 548 box; clicking a card switches", () => {
    const { setParsedDicomFiles, setSeriesData, setCurrentSerieId } = useImageIdsStore.getState();
    setSeriesData(SERIES);
    setParsedDicomFiles(FILES);
    setCurrentSerieId("B");
    open();

    expect(screen.getByRole("button", { name: /Atrás/ })).toBeTruthy();
    const cards = screen.getAllByRole("button", { pressed: undefined }).filter((b) => b.classList.contains("text-card"));
    expect(cards.map((c) => c.textContent)).toEqual(["ToraxS:1I:02", "AbdomenS:NaNI:14"]);
    expect(cards.map((c) => c.getAttribute("aria-pressed"))).toEqual(["true", "false"]);
    expect(screen.getByTestId("stack").dataset.ids).toBe("b1,b2");
    const last = shown.props.at(-1)!;
    expect(last.style).toMatchObject({ flex: 1, width: 592, height: 548 });
    expect((last.tools as Array<{ name: string }>).map((t) => t.name)).toEqual([
      "Wwwc",
      "Zoom",
      "Pan",
      "StackScrollMouseWheel",
      "PanMultiTouch",
      "ZoomTouchPinch",
      "StackScrollMultiTouch",
    ]);

    fireEvent.click(cards[1]);
    expect(useImageIdsStore.getState().currentSerieId).toBe("A");
    expect(screen.getByTestId("stack").dataset.ids).toBe("a1,a2x,a2y,a3");

    fireEvent.click(screen.getByRole("button", { name: /Atrás/ }));
    expect(screen.getByTestId("home")).toBeTruthy();
    expect(useImageIdsStore.getState().parsedDicomFiles).toHaveLength(6);
  });

  it("takes the back button's label from the string table of the language in use", async () => {
    const { i18n } = await import("@zel/i18n");
    const { setParsedDicomFiles, setSeriesData } = useImageIdsStore.getState();
    setSeriesData(SERIES);
    setParsedDicomFiles(FILES);
    open();
    try {
      await act(() => i18n.changeLanguage("en"));
      expect(screen.getByRole("button", { name: /Back/ })).toBeTruthy();
    } finally {
      await act(() => i18n.changeLanguage("es"));
    }
    expect(screen.getByRole("button", { name: /Atrás/ })).toBeTruthy();
  });
});
