// PDF.js's worker, bundled by the build as a classic worker of its own (a
// blob URL): it starts listening on its port as soon as it loads.
import "pdfjs-dist/build/pdf.worker.mjs";
