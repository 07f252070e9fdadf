/** The most bytes one save takes; the host refuses more before its dialog shows. */
export const SAVE_MAX_BYTES = 64 * 1024 * 1024;

/** The host's answer to a save of more than SAVE_MAX_BYTES. */
export const SAVE_TOO_LARGE = `failed to execute API: the image is larger than the ${SAVE_MAX_BYTES / (1024 * 1024)} MiB a saved file may hold`;
