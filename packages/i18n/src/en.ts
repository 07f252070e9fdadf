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
