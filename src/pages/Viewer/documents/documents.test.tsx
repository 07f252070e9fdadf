// @vitest-environment jsdom
// The documents in the viewer: cards after the series, a report bound as a
// readable document, and its image references resolved to a place in a stack.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { NodeHostServices } from "@zel/host/node";
import { ToastProvider } from "@zel/vantrel";
import { HostProvider } from "../../../common/host";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SrDocument, SrItem } from "@zel/imaging/documents";
import { initI18n } from "@zel/i18n";
import type { ParsedFileType } from "../../../common/store";

vi.mock("@zel/viewport", () => ({
  StackViewport: (props: { imageIds: string[]; imageIdIndex?: number }) => (
    <div data-testid="stack" data-ids={props.imageIds.join(",")} data-index={props.imageIdIndex} />
  ),
}));
vi.mock("./DocumentView", () => ({
  DocumentView: (props: { document: { title: string }; onOpenImage: (r: unknown) => void }) => (
    <button data-testid="document" onClick={() => props.onOpenImage({ sopInstanceUID: "2.25.2", sopClassUID: "", frames: [] })}>
      {props.document.title}
    </button>
  ),
}));

import { useImageIdsStore } from "../../../common/store";
import { useDocumentStore } from "../../../common/store/documents";
import { generateWADOPathFromFile } from "../../../utils/reader";
import { referencedImagePlace } from "../referencedImage";
import { Viewer } from "../Viewer";
import { fitScale } from "./PdfView";
import { ReportView } from "./ReportView";

initI18n();

const record = (path: string, serieId: string, instanceNumber: number): ParsedFileType => ({
  name: path,
  hasImage: true,
  description: serieId,
  formattedPath: generateWADOPathFromFile(path),
  serieId,
  seriesNumber: 1,
  instanceNumber,
});
const FILES = [
  record("/s/A1", "A", 1),
  record("/s/B2", "B", 2),
  record("/s/B1", "B", 1),
  ...[0, 1, 2].map((f) => record(`/s/M&frame=${f}`, "M", 1)),
];
const INSTANCES = { "2.25.1": "/s/A1", "2.25.2": "/s/B2", "2.25.9": "/s/M" };

describe("referencedImagePlace", () => {
  it.each([
    ["an image of the second series", "2.25.2", [], { serieId: "B", index: 1 }],
    ["the first image", "2.25.1", [], { serieId: "A", index: 0 }],
    ["frame 3 of a multi-frame file", "2.25.9", [3], { serieId: "M", index: 2 }],
    ["a multi-frame file without frame numbers: its first frame", "2.25.9", [], { serieId: "M", index: 0 }],
    ["an image the study does not hold", "2.25.404", [], undefined],
  ])("%s", (_, uid, frames, expected) => {
    expect(referencedImagePlace({ sopClassUID: "", sopInstanceUID: uid, frames }, INSTANCES, FILES)).toEqual(expected);
  });
});

describe("fitScale", () => {
  const letter = { width: 612, height: 792 };
  it.each([
    ["width, a wide box", { width: 1000, height: 500 }, "width", (1000 - 32) / 612],
    ["page, a wide box: the height decides", { width: 1000, height: 500 }, "page", (500 - 32) / 792],
    ["page, a tall box: the width decides", { width: 400, height: 2000 }, "page", (400 - 32) / 612],
    ["a box smaller than the margins", { width: 10, height: 10 }, "page", 0.1],
  ] as const)("%s", (_, box, fit, scale) => expect(fitScale(letter, box, fit)).toBeCloseTo(scale, 10));
});

const item = (valueType: string, meaning: string, more: Partial<SrItem> = {}): SrItem => ({
  relationship: "CONTAINS",
  valueType,
  concept: { value: "1", scheme: "DCM", meaning },
  children: [],
  ...more,
});

describe("ReportView", () => {
  afterEach(() => cleanup());
  const report: SrDocument = {
    header: {
      patientName: "José Muñoz",
      patientId: "P1",
      studyDate: "20240315",
      contentDate: "20240316",
      contentTime: "101500",
      completionFlag: "PARTIAL",
      verificationFlag: "UNVERIFIED",
      observers: ["Ana Pérez"],
      verificationDateTime: "",
    },
    root: item("CONTAINER", "Informe radiológico", {
      children: [
        item("CONTAINER", "Hallazgos", {
          children: [
            item("TEXT", "Hallazgo", { value: "Sin alteraciones" }),
            item("NUM", "Diámetro", { value: "4.5", unit: { value: "mm", scheme: "UCUM", meaning: "mm" } }),
            item("DATE", "Fecha", { value: "20240131" }),
            item("IMAGE", "Imagen", { reference: { sopClassUID: "", sopInstanceUID: "2.25.2", frames: [] } }),
            item("IMAGE", "Otra", { reference: { sopClassUID: "", sopInstanceUID: "2.25.404", frames: [] } }),
          ],
        }),
      ],
    }),
  };

  it("shows the header, containers as headings and values with units, and opens only the images the study holds", () => {
    const onOpenImage = vi.fn();
    render(<ReportView report={report} canOpen={(r) => r.sopInstanceUID === "2.25.2"} onOpenImage={onOpenImage} />);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Informe radiológico");
    expect(screen.getByRole("heading", { level: 3 }).textContent).toBe("Hallazgos");
    const text = document.body.textContent ?? "";
    for (const shown of [
      "José Muñoz · P1",
      "15/03/2024",
      "16/03/2024 10:15:00",
      "Parcial",
      "Sin verificar",
      "Ana Pérez",
      "Hallazgo: Sin alteraciones",
      "Diámetro: 4.5 mm",
      "Fecha: 31/01/2024",
    ]) {
      expect(text).toContain(shown);
    }
    expect(text).toContain("imagen que no está en el estudio");
    fireEvent.click(screen.getByRole("button", { name: "Abrir imagen" }));
    expect(onOpenImage).toHaveBeenCalledWith({ sopClassUID: "", sopInstanceUID: "2.25.2", frames: [] });
  });
});

describe("the viewer's documents", () => {
  beforeEach(() => {
    Object.defineProperty(document.body, "clientWidth", { value: 800, configurable: true });
    Object.defineProperty(document.body, "clientHeight", { value: 600, configurable: true });
    act(() => {
      const images = useImageIdsStore.getState();
      images.setSeriesData([
        { serieId: "A", serieLength: 1, description: "A", seriesNumber: 1 },
        { serieId: "B", serieLength: 2, description: "B", seriesNumber: 2 },
      ]);
      images.setParsedDicomFiles(FILES.slice(0, 3));
      images.setCurrentSerieId("A");
      useDocumentStore.getState().setDocuments(
        [
          { kind: "report", source: "dicom", title: "Informe", name: "SR1", path: "/s/SR1" },
          { kind: "pdf", source: "file", title: "informe.pdf", name: "informe.pdf", path: "/s/informe.pdf" },
        ],
        INSTANCES,
      );
    });
  });
  afterEach(() => {
    cleanup();
    act(() => useDocumentStore.getState().setDocuments([], {}));
  });

  it("lists them after the series, shows one in the stack's place, and a reference opens its image in its series", () => {
    render(
      <HostProvider host={new NodeHostServices()}>
        <ToastProvider>
          <MemoryRouter>
            <Viewer />
          </MemoryRouter>
        </ToastProvider>
      </HostProvider>,
    );
    const sidebar = document.querySelector(".viewer__sidebar")!;
    expect([...sidebar.children].map((c) => c.className.split(" ")[0] + ":" + c.textContent)).toEqual([
      expect.stringMatching(/^text-card:A/),
      expect.stringMatching(/^text-card:B/),
      "document-card:InformeInforme",
      "document-card:PDFinforme.pdf",
    ]);
    fireEvent.click(screen.getByText("informe.pdf"));
    expect(screen.queryByTestId("stack")).toBeNull();
    expect(screen.getByTestId("document").textContent).toBe("informe.pdf");
    fireEvent.click(screen.getByTestId("document"));
    const stack = screen.getByTestId("stack");
    expect(useImageIdsStore.getState().currentSerieId).toBe("B");
    expect(stack.dataset.index).toBe("1");
    expect(useDocumentStore.getState().currentDocument).toBe(-1);
    // Choosing a series afterwards starts it at its first image.
    fireEvent.click(screen.getAllByRole("button").find((b) => b.className.includes("text-card") && b.textContent?.startsWith("A"))!);
    expect(screen.getByTestId("stack").dataset.index).toBe("0");
  });
});
