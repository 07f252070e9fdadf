export { Home } from "./Home";
export { openMetaFile, WEB_LINK_SUFFIX } from "./openMetaFile";
export { default } from "./Home";
