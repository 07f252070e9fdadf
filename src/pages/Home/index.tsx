// Placeholder until the home screen lands.
export function Home() {
  return <main data-screen="home" />;
}
