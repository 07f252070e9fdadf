// Placeholder until the viewer screen lands.
export function Viewer() {
  return <main data-screen="viewer" />;
}
