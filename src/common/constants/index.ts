import { TAG } from "@zel/imaging/dicom";

// DICOM attributes the reader uses, by the names the documents give them; the
// tag strings come from the imaging kit's dictionary.
export const TAG_SERIES_DESCRIPTION = TAG.seriesDescription;
export const TAG_SERIES_ID = TAG.seriesInstanceUID;
export const TAG_SERIES_NUMBER = TAG.seriesNumber;
export const TAG_INSTANCE_NUMBER = TAG.instanceNumber;
export const TAG_PIXEL_DATA = TAG.pixelData;
export const TAG_FLOATING_POINT_IMAGE_PIXEL = TAG.floatPixelData;

// Folder conventions of a delivered study.
export const PACS_METADATA_FOLDER_NAME = ".meta";
export const PACS_METADATA_NAME = "study_metadata.json";
export const PACS_IMAGE_FOLDER_NAME = "IMAGENES";
export const STUDY_FOLDER_MARKER = "Estudio_";

// Discovery.
export const BAN_FILE_FORMATS = [".zip", ".rar", ".xlsx", ".iso"] as const;
export const VOLUME_DEFAULT_NOUN = "Vol";
export const PACS_ISO_NAME = "Untitled";
/** Character codes of the Windows drive letters "A" to "Z". */
export const WINDOWS_DRIVE_LETTER_CODES = Array.from({ length: 26 }, (_, i) => 65 + i);
export const MACOS_VOLUMES_FOLDER = "/Volumes/";
/** Where removable media are mounted on Linux, each followed by the user's name. */
export const LINUX_VOLUME_ROOTS = ["/media/", "/run/media/"] as const;

// Folder scan: path patterns (substring tests, letter case counting).
export const EXCLUDED_FOLDER_PATTERNS = ["CodeResources", "ARCHIVOS_ADICIONALES", "zel-pacs-offline.app", "zel-pacs-offline"] as const;
export const NON_IMAGE_PATTERNS = [
  ".DS_Store",
  ".pdf",
  ".zip",
  ".msi",
  ".exe",
  ".inf",
  ".json",
  ".png",
  ".jpeg",
  ".plist",
  ".xml",
  ".icns",
] as const;

// Reader.
/** Frame counts above this drop the file: no real multi-frame image has more. */
export const MAX_FRAMES_PER_FILE = 65535;
