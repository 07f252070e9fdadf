// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { BaseModal, BODY_LOCK_CLASS, type ModalHeader } from "./BaseModal";
import { useModal, type UseModal } from "./useModal";

afterEach(cleanup);

/** Renders a modal host and hands back its `openModal`. */
function renderHost() {
  const host: { api?: UseModal } = {};
  function Host() {
    host.api = useModal();
    return <div data-testid="screen">{host.api.modalNode}</div>;
  }
  render(<Host />);
  return host as { api: UseModal };
}

function openBase<T>(host: { api: UseModal }, make: (close: (v?: T) => void) => JSX.Element) {
  let promise!: Promise<T | undefined>;
  act(() => {
    promise = host.api.openModal<T>(make);
  });
  return promise;
}

const escape = (type: "keyDown" | "keyUp", repeat = false) => fireEvent[type](window, { key: "Escape", repeat });

describe("modal host and base modal", () => {
  it("Escape closes the modal and resolves openModal with the value onClose passes", async () => {
    const host = renderHost();
    const promise = openBase<string>(host, (close) => (
      <BaseModal header={{ title: "Carga" }} body="contenido" onClose={() => close("by-escape")} />
    ));
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(screen.getByRole("heading", { level: 2 }).id).toBe("modal-title");

    act(() => escape("keyDown"));
    await expect(promise).resolves.toBe("by-escape");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("counts Escape once per press: held or repeated keys call onClose only once", () => {
    const onClose = vi.fn();
    render(<BaseModal body="x" onClose={onClose} />);
    act(() => {
      escape("keyDown");
      escape("keyDown", true);
      escape("keyDown");
    });
    expect(onClose).toHaveBeenCalledTimes(1);
    act(() => {
      escape("keyUp");
      escape("keyDown");
    });
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it.each<[string, Omit<ModalHeader, "title">, boolean]>([
    ["only onClose", { hasCloseBtn: true }, true],
    ["onCloseBtnClick, which takes precedence", { hasCloseBtn: true, onCloseBtnClick: vi.fn() }, false],
  ])("the header cross with %s", async (_, header, closesModal) => {
    const host = renderHost();
    const promise = openBase<boolean>(host, (close) => <BaseModal header={{ title: "T", ...header }} onClose={() => close(true)} />);
    fireEvent.click(screen.getByRole("button", { name: "Cerrar" }));
    if (closesModal) {
      await expect(promise).resolves.toBe(true);
      expect(screen.queryByRole("dialog")).toBeNull();
    } else {
      expect(header.onCloseBtnClick).toHaveBeenCalledTimes(1);
      expect(screen.getByRole("dialog")).toBeTruthy();
    }
  });

  it("renders into the body, outside the host, and a backdrop click leaves it open", () => {
    const host = renderHost();
    const onClose = vi.fn();
    void openBase(host, () => <BaseModal header={{ title: "T", hasCloseBtn: true }} onClose={onClose} />);
    const dialog = screen.getByRole("dialog");
    expect(screen.getByTestId("screen").contains(dialog)).toBe(false);
    expect(dialog.parentElement).toBe(document.body);
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(dialog.getAttribute("aria-labelledby")).toBe("modal-title");

    const backdrop = screen.getByTestId("modal-backdrop");
    expect(backdrop.getAttribute("aria-hidden")).toBe("true");
    fireEvent.mouseDown(backdrop);
    fireEvent.click(backdrop);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("locks the page body while a modal is open and releases it after", async () => {
    const host = renderHost();
    expect(document.body.classList.contains(BODY_LOCK_CLASS)).toBe(false);
    const promise = openBase<void>(host, (close) => <BaseModal onClose={() => close()} />);
    expect(document.body.classList.contains(BODY_LOCK_CLASS)).toBe(true);
    act(() => escape("keyDown"));
    await promise;
    expect(document.body.classList.contains(BODY_LOCK_CLASS)).toBe(false);
  });

  it("footer padding depends on how many elements it holds", () => {
    const { container, rerender } = render(<BaseModal footer={<button>ok</button>} />);
    const footer = () => document.querySelector(".vt-modal__footer")!;
    expect(footer().className).toContain("vt-modal__footer--single");
    rerender(<BaseModal />);
    expect(footer().className).toContain("vt-modal__footer--many");
    rerender(<BaseModal showFooter={false} />);
    expect(container.querySelector(".vt-modal__footer")).toBeNull();
  });
});
