// Spanish texts of the interface. The accents missing in "imagenes",
// "arrastralos" and "aqui" are how the product writes them; keep them so.
export const es = {
  admin: {},
  auth: {},
  errors: {},
  general: {
    wait: "Espere",
  },
  pages: {},
  report: {},
  study: {
    openStudy: "Abrir estudio",
  },
  viewer: {
    report: {
      patientHistory: {
        study: "Estudio",
      },
      actionsBtn: "Acciones",
    },
  },
  offline: {
    homeTitle: "Visualiza las imagenes de tu estudio con nuestro visor PACS",
    homeCtaOpen: "Abre tu estudio en el visor web",
    homeCtaUpload: "O carga tu estudio manualmente",
    uploaderMultiple: "Encontramos varios estudios",
    uploaderNoMetadata: "Este estudio no tiene metadatos",
    homeUploadTitle: "Carga tu estudio",
    homeUploadSubtitle: "Sube y adjunta archivos a este estudio",
    uploaderCommon: "Carga los archivos desde tu computadora",
    uploaderDrag: "o arrastralos aqui",
    uploaderError: "Algo salió mal al subir los estudios",
    uploaderVerify: "Verifica que el formato de tus archivos sea el correcto e inténtalo de nuevo.",
    uploaderTryAgain: "Subir estudios nuevamente",
    restartNotice: "El visor tuvo que reiniciarse y volvió a la pantalla de inicio.",
  },
};

/** The shape every language follows: same groups, same keys. */
type Shape<T> = { [K in keyof T]: T[K] extends string ? string : Shape<T[K]> };
export type Translation = Shape<typeof es>;
