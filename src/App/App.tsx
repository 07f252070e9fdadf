import { BrowserRouter, Route, Routes } from "react-router-dom";
import { ToastContainer, ToastProvider } from "@zel/vantrel";
import { version } from "../../package.json";
import { Home } from "../pages/Home";
import { Viewer } from "../pages/Viewer";
import { RestartNotice } from "./RestartNotice";

/** The interface's version, fixed at build time from its package. */
export const VERSION_LABEL = `v${version}`;

/** The frame around every screen: version label, toasts, the restart notice and the two routes. */
export function App() {
  return (
    <div className="app-frame">
      <span className="app-version">{VERSION_LABEL}</span>
      <ToastProvider>
        <ToastContainer placement="top" />
        {/* Route changes render at once, not as a transition: rendered in slices
            between other work, the viewer came up to 350 ms after a study was read. */}
        <BrowserRouter future={{ v7_startTransition: false, v7_relativeSplatPath: true }}>
          <RestartNotice />
          <Routes>
            <Route path="/" element={<Home />} />
            <Route path="/viewer" element={<Viewer />} />
          </Routes>
        </BrowserRouter>
      </ToastProvider>
    </div>
  );
}

export default App;
