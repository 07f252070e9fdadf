import type { Translation } from "./es";

export const en: Translation = {
  admin: {},
  auth: {},
  errors: {},
  general: {
    wait: "Wait",
  },
  pages: {},
  report: {},
  study: {
    openStudy: "Open study",
  },
  viewer: {
    report: {
      patientHistory: {
        study: "Study",
      },
      actionsBtn: "Actions",
    },
    keyGuide: {
      title: "Keys",
      close: "Esc or ? closes this guide",
      scroll: { keys: "↑ ↓", does: "previous or next image" },
      ends: { keys: "Home, End", does: "first or last image" },
      cine: { keys: "Space", does: "play or pause the series as a loop" },
      cineRate: { keys: "+ −", does: "more or fewer images per second" },
      presets: {
        keys: "1 – 6",
        does: "CT windows: brain, soft tissue, lung, bone, liver, subdural",
      },
      ownWindow: { keys: "0", does: "the image's own window" },
      invert: { keys: "I", does: "invert the greys" },
      rotate: { keys: "R, Shift+R", does: "rotate 90° clockwise or counter-clockwise" },
      flip: { keys: "H, V", does: "flip horizontally or vertically" },
      ruler: { keys: "M", does: "measure: a left-button drag draws a ruler" },
      escape: { keys: "Esc", does: "close this guide; else leave measuring; else reset the view" },
      guide: { keys: "?, F1", does: "show or hide this guide" },
    },
    status: {
      playing: "Playing {{rate}} img/s",
      paused: "Paused {{rate}} img/s",
      measuring: "Measuring: drag to measure",
    },
    units: {
      mm: "mm",
      mmDetector: "mm (detector)",
      px: "px",
    },
  },
  offline: {
    homeTitle: "Visualize the images of your study with our PACS viewer",
    homeCtaOpen: "Open your study in the web viewer",
    homeCtaUpload: "Or upload your study manually",
    uploaderMultiple: "We found several studies",
    uploaderNoMetadata: "This study has no metadata",
    homeUploadTitle: "Upload your study",
    homeUploadSubtitle: "Upload and attach files to this study",
    uploaderCommon: "Upload the files from your computer",
    uploaderDrag: "or drag them here",
    uploaderError: "Something went wrong when uploading studies",
    uploaderVerify: "Please check that the format of your files is correct and try again.",
    uploaderTryAgain: "Upload studies again",
    restartNotice: "The viewer had to restart and is back on the home screen.",
  },
};
