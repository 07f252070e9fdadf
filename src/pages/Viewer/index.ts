export { Viewer } from "./Viewer";
export { SIDEBAR_WIDTH, HEADER_HEIGHT, VIEWER_TOOLS } from "./constants";
