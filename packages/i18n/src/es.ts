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
    documents: {
      kind: { pdf: "PDF", cda: "Documento CDA", report: "Informe", "dose-report": "Informe de dosis", "key-objects": "Imágenes clave" },
      loading: "Abriendo el documento…",
      error: "No se pudo abrir el documento.",
      page: "Página {{page}} de {{pages}}",
      previous: "Página anterior",
      next: "Página siguiente",
      fitWidth: "Ajustar al ancho",
      fitPage: "Ajustar a la página",
      openImage: "Abrir imagen",
      imageMissing: "imagen que no está en el estudio",
      doseEvents: "Eventos de irradiación",
      header: {
        patient: "Paciente",
        studyDate: "Fecha del estudio",
        contentDate: "Fecha del informe",
        completion: "Estado",
        verification: "Verificación",
        observer: "Observador",
      },
      flag: { COMPLETE: "Completo", PARTIAL: "Parcial", VERIFIED: "Verificado", UNVERIFIED: "Sin verificar" },
    },
    report: {
      patientHistory: {
        study: "Estudio",
      },
      actionsBtn: "Acciones",
    },
    keyGuide: {
      title: "Teclas",
      close: "Esc o ? cierra esta guía",
      scroll: { keys: "↑ ↓", does: "imagen anterior o siguiente" },
      ends: { keys: "Inicio, Fin", does: "primera o última imagen" },
      cine: { keys: "Espacio", does: "reproducir o pausar la serie en bucle" },
      cineRate: { keys: "+ −", does: "más o menos imágenes por segundo" },
      presets: {
        keys: "1 – 6",
        does: "ventanas de TC: cerebro, partes blandas, pulmón, hueso, hígado, subdural",
      },
      ownWindow: { keys: "0", does: "ventana propia de la imagen" },
      invert: { keys: "I", does: "invertir los grises" },
      rotate: { keys: "R, Mayús+R", does: "girar 90° a la derecha o a la izquierda" },
      flip: { keys: "H, V", does: "voltear en horizontal o en vertical" },
      ruler: { keys: "M", does: "medir: arrastrar con el botón izquierdo traza una regla" },
      escape: { keys: "Esc", does: "cerrar esta guía; si no, salir de la medición; si no, restablecer la vista" },
      guide: { keys: "?, F1", does: "mostrar u ocultar esta guía" },
    },
    status: {
      playing: "Reproduciendo {{rate}} img/s",
      paused: "En pausa {{rate}} img/s",
      measuring: "Medición: arrastre para medir",
    },
    units: {
      mm: "mm",
      mmDetector: "mm (detector)",
      px: "px",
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
