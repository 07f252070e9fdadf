// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

vi.mock("react-i18next", () => ({ useTranslation: () => ({ t: (key: string) => key }) }));
vi.mock("@zel/vantrel", () => ({
  Button: (props: { children: React.ReactNode; onClick: () => void }) => <button onClick={props.onClick}>{props.children}</button>,
  Icon: (props: { icon: string }) => <svg data-icon={props.icon} />,
}));

import { StudyUploader } from "./StudyUploader";

afterEach(cleanup);

const panel = () => screen.getByRole("region", { name: "panel" });

describe("StudyUploader", () => {
  it("shows the upload button and hint by default; only the button acts", () => {
    const onDropZoneClick = vi.fn();
    render(<StudyUploader ariaLabel="panel" className="extra" onDropZoneClick={onDropZoneClick} />);
    expect(panel().dataset.status).toBe("default");
    expect(panel().className).toContain("extra");
    expect(screen.getByText("offline.uploaderDrag")).toBeTruthy();
    fireEvent.click(panel());
    fireEvent.click(screen.getByText("offline.uploaderDrag"));
    expect(onDropZoneClick).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText("offline.uploaderCommon"));
    expect(onDropZoneClick).toHaveBeenCalledTimes(1);
  });

  it("switches to the error state and stays there when error goes back to false", () => {
    const onDropZoneClick = vi.fn();
    const { rerender, container } = render(<StudyUploader ariaLabel="panel" onDropZoneClick={onDropZoneClick} />);
    rerender(<StudyUploader ariaLabel="panel" error onDropZoneClick={onDropZoneClick} />);
    expect(panel().dataset.status).toBe("error");
    expect(screen.getByText("offline.uploaderError")).toBeTruthy();
    expect(screen.getByText("offline.uploaderVerify")).toBeTruthy();
    expect(container.querySelector('[data-icon="warning"]')).not.toBeNull();
    expect(screen.queryByText("offline.uploaderCommon")).toBeNull();

    rerender(<StudyUploader ariaLabel="panel" error={false} onDropZoneClick={onDropZoneClick} />);
    expect(panel().dataset.status).toBe("error");
    fireEvent.click(screen.getByText("offline.uploaderTryAgain"));
    expect(onDropZoneClick).toHaveBeenCalledTimes(1);
  });
});
