// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const host = vi.hoisted(() => ({ shellOpen: vi.fn() }));

const utils = vi.hoisted(() => ({ getStudyDirectories: vi.fn(), findMetaData: vi.fn() }));
vi.mock("../../utils/discovery", () => ({ getStudyDirectories: utils.getStudyDirectories }));
vi.mock("../../utils/metadata", () => ({ findMetaData: utils.findMetaData }));

vi.mock("../../modules/home/components/ManualStudyModal", () => ({
  ManualStudyModal: () => <div role="dialog" aria-label="manual" />,
}));

import { ToastContainer, ToastProvider } from "@zel/vantrel";
import { es, initI18n } from "@zel/i18n";
import { HostError, type HostServices } from "@zel/host";
import { HostProvider } from "../../common/host";
import { Home } from "./Home";
import { openMetaFile } from "./openMetaFile";

initI18n();
const T = es.offline;
const renderHome = () =>
  render(
    <HostProvider host={host as unknown as HostServices}>
      <ToastProvider>
        <ToastContainer placement="top" />
        <Home />
      </ToastProvider>
    </HostProvider>,
  );
const toastTitles = () => screen.queryAllByRole("alert").map((a) => a.textContent);
const entry = (name: string) => ({ path: `/home/u/Downloads/${name}`, name, children: [] });
const pressMain = () => fireEvent.click(screen.getByText(T.homeCtaOpen));
const settle = () =>
  act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });

beforeEach(() => {
  host.shellOpen.mockReset().mockResolvedValue(null);
  utils.getStudyDirectories.mockReset().mockResolvedValue([]);
  utils.findMetaData.mockReset().mockResolvedValue(undefined);
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(cleanup);

describe("openMetaFile", () => {
  it.each([[undefined], [null]])("calls onError and opens nothing for %s", async (data) => {
    const onError = vi.fn();
    await openMetaFile(host, { data, onError });
    expect(onError).toHaveBeenCalledTimes(1);
    expect(host.shellOpen).not.toHaveBeenCalled();
  });

  it("appends the suffix unchanged and passes the host's refusal on", async () => {
    const onError = vi.fn();
    await openMetaFile(host, { data: { link_web: "https://v.example/s?id=7" } as never, onError });
    expect(host.shellOpen).toHaveBeenCalledWith("https://v.example/s?id=7&utm_source=offline");
    host.shellOpen.mockRejectedValueOnce(new HostError("failed to execute API: shell error: refused"));
    await expect(openMetaFile(host, { data: { link_web: "file:///x" } as never, onError })).rejects.toThrow("refused");
    expect(onError).not.toHaveBeenCalled();
  });
});

describe("Home", () => {
  it("shows the logo, the heading, two buttons and the banner", () => {
    renderHome();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(T.homeTitle);
    expect(screen.getByText(T.homeCtaOpen)).toBeTruthy();
    expect(screen.getByText(T.homeCtaUpload)).toBeTruthy();
    expect(screen.getByAltText("Pacs offline banner")).toBeTruthy();
  });

  it("opens the manual modal from the second button and when no study is found", async () => {
    renderHome();
    fireEvent.click(screen.getByText(T.homeCtaUpload));
    expect(screen.getByRole("dialog", { name: "manual" })).toBeTruthy();
    cleanup();
    renderHome();
    pressMain();
    await screen.findByRole("dialog", { name: "manual" });
  });

  it("opens the one study's link, or toasts when it has no metadata", async () => {
    utils.getStudyDirectories.mockResolvedValue([entry("Estudio_1")]);
    utils.findMetaData.mockResolvedValueOnce({ link_web: "https://v.example/?s=1" }).mockResolvedValueOnce(null);
    renderHome();
    pressMain();
    await waitFor(() => expect(host.shellOpen).toHaveBeenCalledWith("https://v.example/?s=1&utm_source=offline"));
    expect(utils.findMetaData).toHaveBeenCalledWith(host, "/home/u/Downloads/Estudio_1");
    expect(toastTitles()).toEqual([]);
    pressMain();
    await waitFor(() => expect(toastTitles()).toEqual([T.uploaderNoMetadata]));
    expect(host.shellOpen).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      "the search fails",
      () => utils.getStudyDirectories.mockRejectedValue(new HostError("failed to execute API: Path Error: unable to determine base dir path")),
    ],
    [
      "the metadata is not JSON",
      () => {
        utils.getStudyDirectories.mockResolvedValue([entry("Estudio_1")]);
        utils.findMetaData.mockRejectedValue(new SyntaxError("bad"));
      },
    ],
    [
      "the host refuses the link",
      () => {
        utils.getStudyDirectories.mockResolvedValue([entry("Estudio_1")]);
        utils.findMetaData.mockResolvedValue({ link_web: "ftp://x" });
        host.shellOpen.mockRejectedValue(new HostError("refused"));
      },
    ],
  ])("changes nothing when %s", async (_label, arrange) => {
    arrange();
    renderHome();
    pressMain();
    await settle();
    await settle();
    expect(toastTitles()).toEqual([]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("lists several studies; each row opens its own link and the list stays open", async () => {
    const dirs = [entry("Estudio_1"), { path: "/media/u/USB", name: "Vol - USB", children: [] }];
    utils.getStudyDirectories.mockResolvedValue(dirs);
    utils.findMetaData.mockImplementation(async (_host: unknown, path: string) =>
      path.endsWith("USB") ? { link_web: "https://v/usb?a=1" } : undefined,
    );
    renderHome();
    pressMain();
    const dialog = await screen.findByRole("dialog", { name: T.uploaderMultiple });
    const rows = within(dialog).getAllByRole("row").slice(1);
    expect(rows.map((r) => within(r).getAllByRole("cell")[0].textContent)).toEqual(["Estudio_1", "Vol - USB"]);
    expect(
      within(dialog)
        .getAllByRole("columnheader")
        .map((c) => c.textContent),
    ).toEqual([es.viewer.report.patientHistory.study, es.viewer.report.actionsBtn]);

    for (let i = 0; i < 2; i++) fireEvent.click(within(rows[1]).getByText(es.study.openStudy));
    await waitFor(() => expect(host.shellOpen).toHaveBeenCalledTimes(2));
    expect(host.shellOpen).toHaveBeenCalledWith("https://v/usb?a=1&utm_source=offline");
    expect(utils.findMetaData).toHaveBeenCalledWith(host, "/media/u/USB");
    fireEvent.click(within(rows[0]).getByText(es.study.openStudy));
    await waitFor(() => expect(toastTitles()).toEqual([T.uploaderNoMetadata]));
    expect(screen.getByRole("dialog", { name: T.uploaderMultiple })).toBeTruthy();

    fireEvent.click(within(dialog).getByRole("button", { name: "Cerrar" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
