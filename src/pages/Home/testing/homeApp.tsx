// The home screen as the journeys drive it: the page's routes "/" and
// "/viewer", toasts and a host, with the current route shown for the test.
import { render, screen } from "@testing-library/react";
import type { HostServices } from "@zel/host";
import { ToastContainer, ToastProvider } from "@zel/vantrel";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { HostProvider } from "../../../common/host";
import { Home } from "../Home";

function Where() {
  return <div data-testid="where">{useLocation().pathname}</div>;
}

export function renderHomeApp(host: HostServices): void {
  render(
    <HostProvider host={host}>
      <ToastProvider>
        <ToastContainer placement="top" />
        <MemoryRouter initialEntries={["/"]}>
          <Routes>
            <Route path="/" element={<Home />} />
            <Route path="/viewer" element={null} />
          </Routes>
          <Where />
        </MemoryRouter>
      </ToastProvider>
    </HostProvider>,
  );
}

/** The route shown now. */
export const currentRoute = () => screen.getByTestId("where").textContent;
