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
      probe: { keys: "P", does: "sonda: el valor del píxel junto al puntero" },
      region: { keys: "E, Mayús+E", does: "estadísticas de una región: arrastrar traza una elipse o un rectángulo" },
      angle: {
        keys: "A, Mayús+A",
        does: "ángulo: arrastrar un lado y hacer clic en el extremo del otro; ángulo de Cobb: arrastrar dos líneas",
      },
      remove: { keys: "Supr, Mayús+Supr", does: "borrar la medida bajo el puntero o la última trazada; borrar todas las de la imagen" },
      escape: { keys: "Esc", does: "cerrar esta guía; si no, salir de la medición; si no, restablecer la vista" },
      guide: { keys: "?, F1", does: "mostrar u ocultar esta guía" },
    },
    status: {
      playing: "Reproduciendo {{rate}} img/s",
      paused: "En pausa {{rate}} img/s",
      measuring: "Medición: arrastre para medir",
      ellipse: "Elipse: arrastre para trazar una región",
      rectangle: "Rectángulo: arrastre para trazar una región",
      angle: "Ángulo: arrastre un lado y haga clic en el extremo del otro",
      cobb: "Ángulo de Cobb: arrastre dos líneas",
      probe: "Sonda: señale un píxel",
    },
    units: {
      mm: "mm",
      mmDetector: "mm (detector)",
      px: "px",
      mm2: "mm²",
      mm2Detector: "mm² (detector)",
      cm2: "cm²",
      px2: "px²",
    },
    measure: {
      mean: "Media {{mean}}{{unit}}, DE {{sd}}",
      range: "Mín {{min}}, máx {{max}}{{unit}}",
      size: "{{count}} píxeles, {{area}}",
      cobb: "Cobb {{degrees}}°",
      pixel: "Columna {{column}}, fila {{row}}",
      value: "Valor {{value}}{{unit}} (almacenado {{stored}})",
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
