// @vitest-environment jsdom
// The two journeys of the home screen on real folders: the study logic runs
// unmocked over the Node host services (same semantics as the native host).
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import nodePath from "node:path";
import { NodeHostServices } from "@zel/host/node";
import { es, initI18n } from "@zel/i18n";
import { useImageIdsStore } from "../../common/store";
import { corpusDir } from "../../utils/testing/corpus";
import { currentRoute, renderHomeApp } from "./testing/homeApp";

initI18n();
const T = es.offline;

interface ManifestFile {
  path: string;
  kind: string;
  series_instance_uid?: string;
  series_number?: number;
}

let root: string;
let demo: string;
let manifest: { files: ManifestFile[] };
let host: NodeHostServices;
let dialogAnswer: string | null;

beforeAll(() => {
  const corpus = corpusDir();
  manifest = JSON.parse(readFileSync(nodePath.join(corpus, "study/manifest.json"), "utf8"));
  root = mkdtempSync(nodePath.join(tmpdir(), "zel-journeys-"));
  demo = nodePath.join(root, "picked/Estudio_Demo");
  cpSync(nodePath.join(corpus, "study/Estudio_Demo"), demo, { recursive: true });
  mkdirSync(nodePath.join(root, "picked/no-dicom"));
  writeFileSync(nodePath.join(root, "picked/no-dicom/notes.txt"), "not an image");
});
afterAll(() => rmSync(root, { recursive: true, force: true }));

function useHome(home: string) {
  host = new NodeHostServices({ home, openDialog: async () => dialogAnswer });
}

const renderApp = () => renderHomeApp(host);
const where = currentRoute;
const openManual = () => {
  fireEvent.click(screen.getByText(T.homeCtaUpload));
  return screen.getByRole("dialog", { name: T.homeUploadTitle });
};
const drop = (paths: unknown) => act(() => host.emit("file-drop", paths));

beforeEach(() => {
  useHome(nodePath.join(root, "empty-home"));
  dialogAnswer = null;
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(cleanup);

describe("manual loading of Estudio_Demo", () => {
  function expectDemoSession() {
    const images = manifest.files.filter((f) => f.path.startsWith("Estudio_Demo/IMAGENES/") && f.kind.includes("image"));
    const numberOf = new Map(images.map((f) => [f.series_instance_uid!, f.series_number!]));
    const { seriesData, parsedDicomFiles, currentSerieId } = useImageIdsStore.getState();
    // Series Number order, which is the opposite of path order in this study.
    expect(seriesData.map((s) => s.seriesNumber)).toEqual([...numberOf.values()].sort((a, b) => a - b));
    expect(seriesData.map((s) => s.serieId)).toEqual([...numberOf.entries()].sort((a, b) => a[1] - b[1]).map(([uid]) => uid));
    expect(currentSerieId).toBe(seriesData[0].serieId);
    const multiframe = seriesData.find((s) => s.seriesNumber === 3);
    expect(multiframe?.serieLength).toBe(3);
    expect(parsedDicomFiles.length).toBe(seriesData.reduce((n, s) => n + s.serieLength, 0));
    // Nothing from the excluded folder, in scan order, each with its image id.
    expect(parsedDicomFiles.map((f) => f.formattedPath)).toEqual([
      ...["IM000001", "IM000002", "IM000003", "IM000004", "IM000005"].map((n) => `wadouri:asset://localhost${demo}/IMAGENES/${n}`),
      ...[0, 1, 2].map((i) => `wadouri:asset://localhost${demo}/IMAGENES/IM000006&frame=${i}`),
    ]);
  }

  it("loads the folder chosen in the dialog and opens the viewer", async () => {
    dialogAnswer = demo;
    renderApp();
    fireEvent.click(within(openManual()).getByText(T.uploaderCommon));
    await waitFor(() => expect(where()).toBe("/viewer"));
    expectDemoSession();
  });

  it("loads a dropped folder, the first of two", async () => {
    renderApp();
    openManual();
    await waitFor(() => expect(screen.getByText(T.uploaderDrag)).toBeTruthy());
    await act(async () => {});
    drop([demo, nodePath.join(root, "picked/no-dicom")]);
    await waitFor(() => expect(where()).toBe("/viewer"));
    expectDemoSession();
  });

  it.each([
    ["a single file", () => [nodePath.join(demo, "IMAGENES/IM000001")]],
    ["a folder without DICOM files", () => [nodePath.join(root, "picked/no-dicom")]],
    ["a folder that does not exist", () => [nodePath.join(root, "gone")]],
  ])("shows the error panel for %s and stays on /", async (_label, paths) => {
    renderApp();
    const dialog = openManual();
    await act(async () => {});
    drop(paths());
    await within(dialog).findByText(T.uploaderError);
    expect(where()).toBe("/");
  });

  it("ignores drops while the modal is closed", async () => {
    renderApp();
    await act(async () => {});
    drop([demo]);
    await act(async () => {
      await new Promise((r) => setTimeout(r, 50));
    });
    expect(where()).toBe("/");
  });
});

describe("the main button", () => {
  function studyIn(home: string, name: string, metadata?: string) {
    const dir = nodePath.join(home, "Downloads", name);
    mkdirSync(nodePath.join(dir, ".meta"), { recursive: true });
    if (metadata !== undefined) writeFileSync(nodePath.join(dir, ".meta/study_metadata.json"), metadata);
    return dir;
  }

  it("opens the manual modal when no study is delivered", async () => {
    mkdirSync(nodePath.join(root, "empty-home"), { recursive: true });
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    await screen.findByRole("dialog", { name: T.homeUploadTitle });
  });

  it("opens the one study's link, and toasts for one without metadata", async () => {
    const home = nodePath.join(root, "home-one");
    studyIn(home, "Estudio_1", JSON.stringify({ link_web: "https://viewer.example/s?id=9" }));
    useHome(home);
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    await waitFor(() => expect(host.openedUrls).toEqual(["https://viewer.example/s?id=9&utm_source=offline"]));

    cleanup();
    const bare = nodePath.join(root, "home-bare");
    studyIn(bare, "Estudio_2");
    useHome(bare);
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toContain(T.uploaderNoMetadata));
  });

  it("lists two studies; each row opens its own link", async () => {
    const home = nodePath.join(root, "home-two");
    studyIn(home, "Estudio_A", JSON.stringify({ link_web: "https://v.example/?a" }));
    studyIn(home, "Estudio_B", JSON.stringify({ link_web: "https://v.example/?b" }));
    useHome(home);
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    const dialog = await screen.findByRole("dialog", { name: T.uploaderMultiple });
    const rows = within(dialog).getAllByRole("row").slice(1);
    const names = rows.map((r) => within(r).getAllByRole("cell")[0].textContent);
    expect([...names].sort()).toEqual(["Estudio_A", "Estudio_B"]);
    const b = rows[names.indexOf("Estudio_B")];
    fireEvent.click(within(b).getByText(es.study.openStudy));
    await waitFor(() => expect(host.openedUrls).toEqual(["https://v.example/?b&utm_source=offline"]));
    expect(screen.getByRole("dialog", { name: T.uploaderMultiple })).toBeTruthy();
  });
});
