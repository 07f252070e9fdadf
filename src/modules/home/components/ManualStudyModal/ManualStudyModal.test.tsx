// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import type { HostServices } from "@zel/host";
import { HostProvider } from "../../../../common/host";
import { useImageIdsStore } from "../../../../common/store";

// --- module-level stand-ins for the host, the study logic and the kit ---------

type DropHandler = (event: { event: string; payload: unknown }) => void;
const host = vi.hoisted(() => ({
  handlers: new Set<DropHandler>(),
  listenDelay: null as null | Promise<void>,
  open: vi.fn(),
  listen: vi.fn(),
}));

// The load itself (metadata, scan, read, session) is loadStudy's, tested on its own.
const utils = vi.hoisted(() => ({ loadStudy: vi.fn() }));
vi.mock("../../../../utils/loadStudy", () => ({ loadStudy: utils.loadStudy }));

// The real session store; every change is recorded in the order it happens.
const store = { calls: [] as [string, unknown][] };
useImageIdsStore.subscribe((state, previous) => {
  for (const key of ["seriesData", "parsedDicomFiles", "currentSerieId"] as const) {
    if (state[key] !== previous[key]) store.calls.push([key, state[key]]);
  }
});

import { es, initI18n } from "@zel/i18n";
import { generateWADOPathFromFile, type PacsFileOffline } from "../../../../utils/reader";
import { buildSession, type Session } from "../../../../utils/session";
import { ManualStudyModal } from "./ManualStudyModal";

initI18n();
const T = es.offline;

// --- helpers ------------------------------------------------------------------

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const image = (path: string, serieId: string, seriesNumber: number): PacsFileOffline => ({
  name: path.split("/").pop()!,
  path,
  hasImage: true,
  serieId,
  description: serieId,
  seriesNumber,
  instanceNumber: 1,
});

const session = (...images: PacsFileOffline[]): Session => buildSession(images, generateWADOPathFromFile);
const signalOf = (call: number) => utils.loadStudy.mock.calls[call][2].signal as AbortSignal;

function Where() {
  return <div data-testid="where">{useLocation().pathname}</div>;
}

// The home screen's slot: the modal can be closed and opened again.
function Harness({ onClose }: { onClose: (v: unknown) => void }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>reopen</button>
      {open && (
        <ManualStudyModal
          close={(v) => {
            onClose(v);
            setOpen(false);
          }}
        />
      )}
    </>
  );
}

function renderModal(onClose = vi.fn()) {
  render(
    <HostProvider host={host as unknown as HostServices}>
      <MemoryRouter initialEntries={["/"]}>
        <Routes>
          <Route path="/" element={<Harness onClose={onClose} />} />
          <Route path="/viewer" element={null} />
        </Routes>
        <Where />
      </MemoryRouter>
    </HostProvider>,
  );
  return onClose;
}

const drop = (payload: unknown) => act(() => host.handlers.forEach((h) => h({ event: "file-drop", payload })));
const where = () => screen.getByTestId("where").textContent;

beforeEach(() => {
  host.handlers.clear();
  host.listenDelay = null;
  store.calls = [];
  host.open.mockReset();
  host.listen.mockReset().mockImplementation(async (name: string, handler: DropHandler) => {
    expect(name).toBe("file-drop");
    if (host.listenDelay) await host.listenDelay;
    host.handlers.add(handler);
    return () => host.handlers.delete(handler);
  });
  utils.loadStudy.mockReset().mockResolvedValue(undefined);
});
afterEach(cleanup);

describe("ManualStudyModal: loading a folder", () => {
  it("shows a spinner with progress, stores the session in order and opens the viewer", async () => {
    const read = deferred<Session>();
    host.open.mockResolvedValue("/home/u/Estudio_Demo");
    utils.loadStudy.mockImplementation((_host, _location, options) => {
      options.onProgress({ read: 0, total: 3 });
      return read.promise;
    });
    renderModal();
    fireEvent.click(screen.getByText(T.uploaderCommon));

    await screen.findByRole("status");
    expect(host.open).toHaveBeenCalledWith({ directory: true, multiple: false });
    expect(screen.getByTestId("load-progress").textContent).toContain("0 / 3");
    expect(screen.queryByText(T.uploaderCommon)).toBeNull();
    const { onProgress } = utils.loadStudy.mock.calls[0][2];
    act(() => {
      onProgress({ read: 1, total: 3 });
      onProgress({ read: 2, total: 3 });
    });
    // Redrawn at most every 250 ms, ending on the latest count.
    await waitFor(() => expect(screen.getByTestId("load-progress").textContent).toContain("2 / 3"));
    expect(utils.loadStudy).toHaveBeenCalledWith(host, "/home/u/Estudio_Demo", expect.objectContaining({ signal: expect.any(AbortSignal) }));

    await act(async () => read.resolve(session(image("/s/IM1", "A", 2), image("/s/IM2", "B", 1), image("/s/IM3", "A", 2))));
    await waitFor(() => expect(where()).toBe("/viewer"));
    expect(store.calls.map(([name]) => name)).toEqual(["seriesData", "parsedDicomFiles", "currentSerieId"]);
    expect((store.calls[0][1] as { serieId: string }[]).map((s) => s.serieId)).toEqual(["B", "A"]);
    expect((store.calls[1][1] as { formattedPath: string }[]).map((r) => r.formattedPath)).toEqual([
      "wadouri:asset://localhost/s/IM1",
      "wadouri:asset://localhost/s/IM2",
      "wadouri:asset://localhost/s/IM3",
    ]);
    expect(store.calls[2][1]).toBe("B");
  });

  it.each([[null], [""], [[]]])("does nothing when the dialog gives %j", async (answer) => {
    host.open.mockResolvedValue(answer);
    renderModal();
    fireEvent.click(screen.getByText(T.uploaderCommon));
    await waitFor(() => expect(host.open).toHaveBeenCalled());
    await act(async () => {});
    expect(utils.loadStudy).not.toHaveBeenCalled();
    expect(screen.getByText(T.uploaderCommon)).toBeTruthy();
  });

  it("shows the error panel and stays on / when the load finds nothing to show", async () => {
    host.open.mockResolvedValue("/empty");
    renderModal();
    fireEvent.click(screen.getByText(T.uploaderCommon));
    await screen.findByText(T.uploaderError);
    expect(screen.getByText(T.uploaderVerify)).toBeTruthy();
    expect(screen.queryByRole("status")).toBeNull();
    expect(where()).toBe("/");
    expect(store.calls).toEqual([]);

    // "try again" opens the dialog once more
    host.open.mockClear().mockResolvedValue(null);
    fireEvent.click(screen.getByText(T.uploaderTryAgain));
    await waitFor(() => expect(host.open).toHaveBeenCalledTimes(1));
  });
});

describe("ManualStudyModal: drops", () => {
  it("holds one subscription while open, none when closed, however often reopened", async () => {
    const onClose = renderModal();
    await waitFor(() => expect(host.handlers.size).toBe(1));
    for (let i = 0; i < 3; i++) {
      if (i === 1) {
        fireEvent.keyDown(window, { key: "Escape" });
        fireEvent.keyUp(window, { key: "Escape" });
      } else {
        fireEvent.click(screen.getByRole("button", { name: "Cerrar" }));
      }
      expect(onClose).toHaveBeenLastCalledWith(true);
      expect(host.handlers.size).toBe(0);
      fireEvent.click(screen.getByText("reopen"));
      await waitFor(() => expect(host.handlers.size).toBe(1));
    }
    utils.loadStudy.mockResolvedValue(session(image("/d/IM1", "A", 1)));
    drop(["/d", "/other"]);
    await waitFor(() => expect(where()).toBe("/viewer"));
    expect(utils.loadStudy).toHaveBeenCalledTimes(1);
    expect(utils.loadStudy.mock.calls[0].slice(0, 2)).toEqual([host, ["/d", "/other"]]);
  });

  it("ends a subscription that arrives after the modal closed", async () => {
    const gate = deferred<void>();
    host.listenDelay = gate.promise;
    const onClose = renderModal();
    fireEvent.click(screen.getByRole("button", { name: "Cerrar" }));
    expect(onClose).toHaveBeenCalledWith(true);
    await act(async () => gate.resolve());
    expect(host.listen).toHaveBeenCalledTimes(1);
    expect(host.handlers.size).toBe(0);
  });

  it("ignores a drop without payload and shows the error for an empty one", async () => {
    renderModal();
    await waitFor(() => expect(host.handlers.size).toBe(1));
    drop(null);
    await act(async () => {});
    expect(utils.loadStudy).not.toHaveBeenCalled();
    drop([]);
    await screen.findByText(T.uploaderError);
  });

  it.each([
    ["the later load ends first", ["second", "first"]],
    ["the earlier load ends first", ["first", "second"]],
  ])("a drop during a load supersedes it, whichever ends first (%s)", async (_label, order) => {
    const loads = { first: deferred<Session>(), second: deferred<Session>() };
    utils.loadStudy.mockReturnValueOnce(loads.first.promise).mockReturnValueOnce(loads.second.promise);
    renderModal();
    await waitFor(() => expect(host.handlers.size).toBe(1));
    drop(["/one"]);
    await screen.findByRole("status");
    drop(["/two"]);
    await waitFor(() => expect(utils.loadStudy).toHaveBeenCalledTimes(2));
    expect([signalOf(0).aborted, signalOf(1).aborted]).toEqual([true, false]);

    const later = `TWO-${order[0]}`; // a series id no earlier test has stored
    for (const which of order) {
      if (which === "first") {
        const before = store.calls.length;
        const route = where();
        await act(async () => loads.first.resolve(session(image("/one/IM1", "ONE", 1))));
        // The superseded load changes nothing: no store write, same route, spinner as it was.
        expect(store.calls).toHaveLength(before);
        expect(where()).toBe(route);
        if (route === "/") expect(screen.getByRole("status")).toBeTruthy();
      } else {
        await act(async () => loads.second.resolve(session(image("/two/IM1", later, 1))));
        await waitFor(() => expect(where()).toBe("/viewer"));
      }
    }
    expect(store.calls.map(([name]) => name)).toEqual(["seriesData", "parsedDicomFiles", "currentSerieId"]);
    expect(store.calls[2][1]).toBe(later);
  });

  it("closing the modal during a load cancels it: nothing is stored and the route stays", async () => {
    const read = deferred<Session>();
    utils.loadStudy.mockReturnValue(read.promise);
    renderModal();
    await waitFor(() => expect(host.handlers.size).toBe(1));
    drop(["/s"]);
    await screen.findByRole("status");
    fireEvent.click(screen.getByRole("button", { name: "Cerrar" }));
    expect(signalOf(0).aborted).toBe(true);
    await act(async () => read.resolve(session(image("/s/IM1", "S", 1))));
    await act(async () => {});
    expect(where()).toBe("/");
    expect(store.calls).toEqual([]);
  });
});
