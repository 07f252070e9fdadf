export { App, VERSION_LABEL } from "./App";
