// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { es, initI18n } from "@zel/i18n";
import { useToast } from "@zel/vantrel";

// The screens are exercised by their own tests; here only which one the route shows.
vi.mock("../pages/Home", () => ({
  Home: () => {
    const { addToast } = useToast();
    return (
      <main data-testid="home">
        <button onClick={() => addToast({ title: "aviso" })}>avisar</button>
      </main>
    );
  },
}));
vi.mock("../pages/Viewer", () => ({ Viewer: () => <main data-testid="viewer" /> }));

initI18n();
const { App } = await import("./App");

afterEach(cleanup);

function renderAt(path: string) {
  window.history.pushState({}, "", path);
  return render(<App />);
}

describe("App frame", () => {
  it.each([
    ["/", "home"],
    ["/viewer", "viewer"],
    ["/viewer/", "viewer"],
    ["/otra", null],
    ["/viewer/extra", null],
  ])("at %s shows the version label and screen %s", (path, screenId) => {
    renderAt(path);
    expect(screen.getByText("v1.0.14").className).toBe("app-version");
    expect(screen.queryByTestId("home") !== null).toBe(screenId === "home");
    expect(screen.queryByTestId("viewer") !== null).toBe(screenId === "viewer");
  });

  it("after a restart by the host, says so once in the language's text and drops the flag", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    renderAt("/?restarted=crashed");
    expect(screen.getByTestId("home")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toContain(es.offline.restartNotice);
    expect(window.location.pathname + window.location.search).toBe("/");
    expect(warn).toHaveBeenCalledTimes(1);
    cleanup();
    renderAt("/");
    expect(screen.queryByRole("alert")).toBeNull();
    warn.mockRestore();
  });

  it("keeps other query parameters when it drops the flag", () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    renderAt("/viewer?a=1&restarted=memory");
    expect(screen.getAllByRole("alert")).toHaveLength(1);
    expect(window.location.pathname + window.location.search).toBe("/viewer?a=1");
  });

  it("lets a screen raise a toast inside the frame", () => {
    renderAt("/");
    act(() => screen.getByText("avisar").click());
    expect(screen.getByRole("alert").textContent).toContain("aviso");
  });
});
