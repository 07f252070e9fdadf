// How much of a file is asked for to read its header (the attributes before
// Pixel Data): the study reader and the image loader read heads the same way.

/** The first request of a file asks for this much; most headers end well before. */
export const HEAD_BYTES = 8 * 1024;
/** A header longer than this is read with the whole file. */
export const MAX_HEAD_BYTES = 1024 * 1024;
