// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { en } from "./en";
import { es } from "./es";

function keys(node: object, prefix = ""): string[] {
  return Object.entries(node).flatMap(([k, v]) => (typeof v === "string" ? [prefix + k] : keys(v as object, `${prefix}${k}.`)));
}

describe("localisation", () => {
  it("starts in Spanish, synchronously, even when the system's language is English", async () => {
    vi.spyOn(navigator, "language", "get").mockReturnValue("en-US");
    vi.spyOn(navigator, "languages", "get").mockReturnValue(["en-US", "en"]);
    const { initI18n } = await import("./index");
    const i18n = initI18n();
    expect(i18n.isInitialized).toBe(true);
    expect(i18n.language).toBe("es");
    expect(i18n.t("offline.homeTitle")).toBe("Visualiza las imagenes de tu estudio con nuestro visor PACS");
    expect(i18n.t("offline.uploaderDrag")).toBe("o arrastralos aqui");
    expect(i18n.t("general.wait")).toBe("Espere");
    expect(i18n.options.fallbackLng).toEqual(["es"]);
  });

  it("has the same keys in both languages and keeps the English texts available", async () => {
    expect(keys(en)).toEqual(keys(es));
    // The string table's 17, the viewport's key guide, status line, units, tag browser and measurement labels, the documents' texts, and the export's toasts;
    // the back button and the viewport's slider, loading and error texts.
    expect(keys(es)).toHaveLength(17 + 2 + 19 * 2 + 8 + 7 + 16 + 7 + 25 + 4 + 7);
    const { initI18n } = await import("./index");
    const i18n = initI18n();
    expect(i18n.getFixedT("en")("viewer.report.patientHistory.study")).toBe("Study");
  });
});
