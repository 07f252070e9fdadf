// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ToastContainer } from "./ToastContainer";
import { ToastProvider, useToast, type ToastApi } from "./ToastProvider";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderToasts() {
  const ref: { api?: ToastApi } = {};
  function Capture() {
    ref.api = useToast();
    return null;
  }
  const view = render(
    <ToastProvider>
      <ToastContainer placement="top" />
      <Capture />
    </ToastProvider>,
  );
  return { ...view, toasts: ref as { api: ToastApi } };
}

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("toasts", () => {
  beforeEach(() => vi.useFakeTimers());

  it("draws nothing while there is no toast", () => {
    const { container } = renderToasts();
    expect(container.innerHTML).toBe("");
  });

  it("shows two toasts of the same title, oldest first; closing one leaves the other", () => {
    const { toasts } = renderToasts();
    const onClose = vi.fn();
    let first = "";
    act(() => {
      first = toasts.api.addToast({ title: "Este estudio no tiene metadatos", id: "mine", onClose });
      toasts.api.addToast({ title: "Este estudio no tiene metadatos" });
    });

    const alerts = screen.getAllByRole("alert");
    expect(alerts).toHaveLength(2);
    const ids = toasts.api.currentToasts.map((t) => t.id);
    expect(ids[0]).toBe(first);
    expect(new Set(ids).size).toBe(2);
    for (const [i, alert] of alerts.entries()) {
      expect(ids[i]).toMatch(UUID_V4);
      expect(alert.getAttribute("aria-labelledby")).toBe(`title-${ids[i]}`);
      expect(document.getElementById(`title-${ids[i]}`)!.textContent).toBe("Este estudio no tiene metadatos");
    }

    fireEvent.click(within(alerts[0]).getByRole("button"));
    expect(onClose).toHaveBeenCalledTimes(1);
    const left = screen.getAllByRole("alert");
    expect(left).toHaveLength(1);
    expect(left[0].getAttribute("aria-labelledby")).toBe(`title-${ids[1]}`);
  });

  it("keeps a toast without dismissInterval after a minute", () => {
    const { toasts } = renderToasts();
    act(() => void toasts.api.addToast({ title: "queda" }));
    act(() => vi.advanceTimersByTime(60_000));
    expect(screen.getByRole("alert").textContent).toContain("queda");
  });

  it("removes a toast after its dismissInterval, and a toast closed earlier leaves no timer behind", () => {
    const { toasts } = renderToasts();
    act(() => void toasts.api.addToast({ title: "breve", dismissInterval: 3000 }));
    act(() => vi.advanceTimersByTime(2999));
    expect(screen.queryByRole("alert")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("alert")).toBeNull();

    act(() => void toasts.api.addToast({ title: "cerrada antes", dismissInterval: 3000 }));
    expect(vi.getTimerCount()).toBe(1);
    fireEvent.click(within(screen.getByRole("alert")).getByRole("button"));
    expect(vi.getTimerCount()).toBe(0);
  });
});
