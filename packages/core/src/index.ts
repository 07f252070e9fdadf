export { sortAscElementsByKey } from "./sort";
export { getFileBlobUsingURL } from "./fetch";
