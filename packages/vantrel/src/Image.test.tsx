// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Image } from "./Image";

afterEach(cleanup);

describe("Image", () => {
  it("shows its alt text when the file is missing, and tries a new src again", () => {
    const { container, rerender } = render(<Image src="/static/media/missing.png" alt="Pacs offline banner" />);
    fireEvent.error(container.querySelector("img")!);
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByText("Pacs offline banner")).toBeTruthy();

    rerender(<Image src="/static/media/banner.png" alt="Pacs offline banner" />);
    const img = container.querySelector("img")!;
    expect(img.getAttribute("src")).toBe("/static/media/banner.png");
    expect(img.className).not.toContain("vt-image--loaded");
  });

  it.each([
    ["an empty src", ""],
    ["no src", undefined],
  ])("with %s shows noImg when given, otherwise alt", (_, src) => {
    const { rerender } = render(<Image src={src} alt="sin imagen" />);
    expect(screen.getByText("sin imagen")).toBeTruthy();
    rerender(<Image src={src} alt="sin imagen" noImg={<i>vacío</i>} />);
    expect(screen.getByText("vacío")).toBeTruthy();
    expect(screen.queryByText("sin imagen")).toBeNull();
  });

  it("fades in and calls onLoad once the picture has loaded", () => {
    const onLoad = vi.fn();
    const { container } = render(<Image src="/a.png" alt="a" onLoad={onLoad} />);
    const img = container.querySelector("img")!;
    expect(img.className).not.toContain("vt-image--loaded");
    fireEvent.load(img);
    expect(img.className).toContain("vt-image--loaded");
    expect(onLoad).toHaveBeenCalledTimes(1);
  });
});
