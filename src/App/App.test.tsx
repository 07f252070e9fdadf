// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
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

  it("lets a screen raise a toast inside the frame", () => {
    renderAt("/");
    act(() => screen.getByText("avisar").click());
    expect(screen.getByRole("alert").textContent).toContain("aviso");
  });
});
