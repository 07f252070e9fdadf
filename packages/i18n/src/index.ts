import i18n from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import { initReactI18next, useTranslation } from "react-i18next";
import { en } from "./en";
import { es } from "./es";

export { en, es };
export type { Translation } from "./es";

export const LANGUAGES = ["es", "en"] as const;
export type Language = (typeof LANGUAGES)[number];
export const DEFAULT_LANGUAGE: Language = "es";

export const resources = {
  es: { translation: es },
  en: { translation: en },
} as const;

/**
 * Sets up localisation before anything is drawn. The resources are in the
 * bundle, so with `initImmediate: false` the call has finished when it
 * returns and the first frame is already translated. The detector is
 * registered, but `lng` is given, so the viewer is Spanish whatever the
 * system's language.
 */
export function initI18n(): typeof i18n {
  if (i18n.isInitialized) return i18n;
  i18n
    .use(LanguageDetector)
    .use(initReactI18next)
    .init({
      resources,
      lng: DEFAULT_LANGUAGE,
      fallbackLng: DEFAULT_LANGUAGE,
      supportedLngs: [...LANGUAGES],
      defaultNS: "translation",
      ns: ["translation"],
      interpolation: { escapeValue: false },
      debug: false,
      initImmediate: false,
    });
  return i18n;
}

/**
 * The translation function of a component, with localisation set up first
 * when nothing has set it up yet (a component drawn on its own, as the
 * viewer's components are in their tests).
 */
export function useTexts(): ReturnType<typeof useTranslation>["t"] {
  initI18n();
  return useTranslation().t;
}

export { i18n };
