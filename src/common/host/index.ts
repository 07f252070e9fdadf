export { HostProvider, useHost } from "./HostContext";
