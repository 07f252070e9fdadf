import * as dicomParser from "dicom-parser";
import { attachFileLoader, config, core, webWorkerManager } from "@zel/imaging";
import { createToolLibrary, type ToolLibrary } from "@zel/tools";
import type { ImagingKit } from "@zel/viewport";

/** Annotation style and touch reach the viewer uses instead of the kit's defaults. */
export const LINE_COLOR = "#2CD150";
export const PASSIVE_LINE_COLOR = "#2CD150";

declare global {
  interface Window {
    cornerstone?: typeof core;
    cornerstoneTools?: ToolLibrary;
  }
}

/**
 * One-time set-up of the imaging kit, run at start before the first screen is
 * drawn. Gives the rendering core and the tool library made around it.
 */
export function initCornerstone(): ImagingKit {
  // Tool library around the rendering core, then mouse and touch on, no tool
  // cursors, every enabled element resized on window resize (at most once per 66 ms).
  const tools = createToolLibrary(core);
  tools.init({ mouseEnabled: true, touchEnabled: true, showSVGCursors: false, autoResizeViewports: true });
  config.toolStyle = {
    font: "16px Inter, sans-serif",
    lineWidth: 2,
    color: LINE_COLOR,
    activeColor: PASSIVE_LINE_COLOR,
    touchProximity: 40,
  };

  // The file loader gets the core and the DICOM file parser: "wadouri" ids and their metadata.
  attachFileLoader(core, dicomParser);

  // Decode workers: created on demand, codecs prepared only when first needed.
  webWorkerManager.initialize({
    maxWebWorkers: navigator.hardwareConcurrency || 1,
    startWebWorkersOnDemand: true,
    taskConfiguration: {
      decodeTask: {
        initializeCodecsOnStartup: false,
        usePDFJS: false,
        strict: false,
      },
    },
  });

  // Inspectable from the web view's developer console.
  window.cornerstone = core;
  window.cornerstoneTools = tools;
  return { core, tools };
}
