// Style sheets: the interface's utilities and frame first, then the component
// kit's, so the kit wins where both style the same element. The build puts
// them, in this order, into the one style sheet the start page links.
import "./index.css";
import "@zel/vantrel/src/vantrel.css";
import "@zel/ui/src/ui.css";

import { initI18n } from "@zel/i18n";
import { learnHostSystem, webViewHostServices } from "@zel/host";
import { ImagingKitProvider } from "@zel/viewport";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { HostProvider } from "./common/host";
import { initCornerstone } from "./common/imaging/initCornerstone";

declare global {
  interface Window {
    /** The localisation instance, for the developer console (and the end-to-end tests' change of language). */
    i18next?: ReturnType<typeof initI18n>;
  }
}

// Texts first, synchronously, so the very first frame is already Spanish.
window.i18next = initI18n();

const imagingKit = initCornerstone();

const root = document.getElementById("root");
if (!root) throw new Error('The page has no element with the id "root"');
// Local file URLs take the form of the host's system (the Linux form cannot
// reach the host from WebView2): one question to the host before anything is
// drawn, so that no screen can build a URL before the answer.
void learnHostSystem(webViewHostServices).then(() =>
  createRoot(root).render(
    <HostProvider host={webViewHostServices}>
      <ImagingKitProvider kit={imagingKit}>
        <App />
      </ImagingKitProvider>
    </HostProvider>,
  ),
);
