// @vitest-environment jsdom
// The home screen's journeys on a Windows host: the Node stand-in configured
// as Windows (drive letters over folders of this machine, Windows paths,
// bytes through the local file protocol's https form), the study logic
// unmocked.
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import nodePath from "node:path";
import { learnHostSystem, rememberOsType } from "@zel/host";
import { NodeHostServices } from "@zel/host/node";
import { es, initI18n } from "@zel/i18n";
import { useImageIdsStore } from "../../common/store";
import { corpusDir } from "../../utils/testing/corpus";
import { currentRoute, renderHomeApp } from "./testing/homeApp";

initI18n();
const T = es.offline;

const DOWNLOADS = "C:\\Users\\ana\\Downloads";
const DEMO = `${DOWNLOADS}\\Estudio_Demo`;

let root: string;
let host: NodeHostServices;
let dialogAnswer: string | null;

beforeAll(() => {
  root = mkdtempSync(nodePath.join(tmpdir(), "zel-windows-journeys-"));
  cpSync(nodePath.join(corpusDir(), "study/Estudio_Demo"), nodePath.join(root, "c/Users/ana/Downloads/Estudio_Demo"), { recursive: true });
  mkdirSync(nodePath.join(root, "c/Users/ana/Documents"), { recursive: true });
  mkdirSync(nodePath.join(root, "e/.meta"), { recursive: true });
  writeFileSync(nodePath.join(root, "e/.meta/study_metadata.json"), JSON.stringify({ link_web: "https://v.example/usb?a=1" }));
  mkdirSync(nodePath.join(root, "bare"));
});
afterAll(() => rmSync(root, { recursive: true, force: true }));

/** A Windows host whose C: holds the user's folders and whose E: (when given) is a stick with a study at its root. */
async function useWindows(drives: Record<string, string>) {
  host = new NodeHostServices({ osType: "Windows_NT", home: "C:\\Users\\ana", drives, openDialog: async () => dialogAnswer });
  // As the page does at start-up, before anything builds a local file URL.
  await learnHostSystem(host);
}

const renderApp = () => renderHomeApp(host);
const where = currentRoute;

beforeEach(() => {
  dialogAnswer = null;
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  rememberOsType(undefined);
});

describe("the main button on Windows", () => {
  it("opens the link of the one study, found at the root of a drive", async () => {
    await useWindows({ "C:": nodePath.join(root, "bare"), "E:": nodePath.join(root, "e") });
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    await waitFor(() => expect(host.openedUrls).toEqual(["https://v.example/usb?a=1&utm_source=offline"]));
  });

  it("lists the study in Downloads and the one on drive E:; each row opens its own link", async () => {
    await useWindows({ "C:": nodePath.join(root, "c"), "E:": nodePath.join(root, "e") });
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaOpen));
    const dialog = await screen.findByRole("dialog", { name: T.uploaderMultiple });
    const rows = within(dialog).getAllByRole("row").slice(1);
    expect(rows.map((r) => within(r).getAllByRole("cell")[0].textContent)).toEqual(["Estudio_Demo", "Vol E - Untitled"]);
    fireEvent.click(within(rows[1]).getByText(es.study.openStudy));
    await waitFor(() => expect(host.openedUrls).toEqual(["https://v.example/usb?a=1&utm_source=offline"]));
    fireEvent.click(within(rows[0]).getByText(es.study.openStudy));
    await waitFor(() => expect(host.openedUrls[1]).toBe("https://viewer.example/study?id=1&utm_source=offline"));
  });
});

describe("manual loading on Windows", () => {
  const manifest = () =>
    JSON.parse(readFileSync(nodePath.join(corpusDir(), "study/manifest.json"), "utf8")) as {
      files: { path: string; kind: string; series_instance_uid?: string }[];
    };

  function expectDemoSession(folder: string) {
    const { seriesData, parsedDicomFiles } = useImageIdsStore.getState();
    const images = manifest().files.filter((f) => f.path.startsWith("Estudio_Demo/IMAGENES/") && f.kind.includes("image"));
    expect(new Set(seriesData.map((s) => s.serieId))).toEqual(new Set(images.map((f) => f.series_instance_uid)));
    // Image ids in the Windows form of the local file URL, the path as the host gave it.
    expect(parsedDicomFiles.map((f) => f.formattedPath)).toEqual([
      ...["IM000001", "IM000002", "IM000003", "IM000004", "IM000005"].map((n) => `wadouri:https://asset.localhost/${folder}\\IMAGENES\\${n}`),
      ...[0, 1, 2].map((i) => `wadouri:https://asset.localhost/${folder}\\IMAGENES\\IM000006&frame=${i}`),
    ]);
  }

  it("loads the folder chosen in the dialog, reading every file through the https form", async () => {
    await useWindows({ "C:": nodePath.join(root, "c") });
    dialogAnswer = DEMO;
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaUpload));
    const dialog = screen.getByRole("dialog", { name: T.homeUploadTitle });
    fireEvent.click(within(dialog).getByText(T.uploaderCommon));
    await waitFor(() => expect(where()).toBe("/viewer"));
    expectDemoSession(DEMO);
  });

  it("loads a dropped IMAGENES folder written with slashes, its study's metadata found one level up", async () => {
    await useWindows({ "C:": nodePath.join(root, "c") });
    const fetched: string[] = [];
    const fetchBytes = host.fetchBytes.bind(host);
    host.fetchBytes = (url, range) => (fetched.push(url), fetchBytes(url, range));
    const read = vi.spyOn(host, "readTextFile");
    renderApp();
    fireEvent.click(screen.getByText(T.homeCtaUpload));
    await waitFor(() => expect(screen.getByText(T.uploaderDrag)).toBeTruthy());
    await act(async () => {});
    act(() => host.emit("file-drop", ["C:/Users/ana/Downloads/Estudio_Demo/IMAGENES"]));
    await waitFor(() => expect(where()).toBe("/viewer"));
    expect(read.mock.calls).toEqual([["C:\\Users\\ana\\Downloads\\Estudio_Demo\\.meta\\study_metadata.json"]]);
    const { parsedDicomFiles } = useImageIdsStore.getState();
    expect(parsedDicomFiles[0].formattedPath).toBe("wadouri:https://asset.localhost/C:/Users/ana/Downloads/Estudio_Demo/IMAGENES\\IM000001");
    expect(fetched.length).toBeGreaterThan(0);
    expect(fetched.every((url) => url.startsWith("https://asset.localhost/C:/Users/ana/Downloads/Estudio_Demo/IMAGENES\\"))).toBe(true);
  });
});
