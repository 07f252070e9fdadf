// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TextCard } from "./TextCard";

afterEach(() => cleanup());

describe("TextCard", () => {
  it.each([
    [4, "S:4"],
    [0, "S:0"],
    [undefined, "S:"],
    [NaN, "S:NaN"],
  ])("series number %j reads %j", (seriesNumber, label) => {
    render(<TextCard index={2} id="x" length={7} description="Axial" seriesNumber={seriesNumber} />);
    const card = screen.getByRole("button");
    expect(card.textContent).toBe(`Axial${label}I:27`);
  });

  it("counts as active without a value, and reports its id when clicked", () => {
    const onClick = vi.fn();
    const { rerender } = render(<TextCard index={0} id="serie-1" length={1} description="" seriesNumber={1} onClick={onClick} />);
    const card = screen.getByRole("button");
    expect(card.className).toContain("text-card--active");
    rerender(<TextCard index={0} id="serie-1" length={1} description="" seriesNumber={1} isActive={false} onClick={onClick} />);
    expect(card.className).toContain("text-card--inactive");
    fireEvent.click(card);
    expect(onClick).toHaveBeenCalledWith("serie-1");
  });
});
