// What the reading keys add over the image: the ruler's lines and lengths,
// the status line of the loop and of measuring mode, and the key guide.
// Drawn as page elements over the canvas (which only the rendering module
// draws into).
import type { UltrasoundRegion } from "@zel/imaging";
import { useTranslation } from "react-i18next";
import { useImagingKit } from "./imagingKit";
import { formatLength, measureLine, type CalibrationAttributes, type RulerLine } from "./ruler";
import type { ViewState } from "./stackController";
import { KEY_GUIDE_ROWS } from "./viewKeys";

/** The calibration the imaging kit's metadata gives an image. */
export function calibrationOf(get: (module: string, imageId: string) => any, imageId: string): CalibrationAttributes {
  const plane = get("imagePlaneModule", imageId) ?? {};
  const regions = get("ultrasoundRegionModule", imageId)?.regions as UltrasoundRegion[] | undefined;
  return { pixelSpacing: plane.pixelSpacing, imagerPixelSpacing: plane.imagerPixelSpacing, ultrasoundRegions: regions };
}

export function RulerLayer({
  element,
  imageId,
  lines,
}: {
  element: HTMLElement | null;
  imageId: string;
  lines: RulerLine[];
  /** The view drawn last: the lines follow its zoom, pan, rotation and flips. */
  view: ViewState;
}) {
  const { core } = useImagingKit();
  const { t } = useTranslation();
  if (!element || !core.isEnabled(element)) return null;
  const style = core.config.toolStyle;
  const calibration = calibrationOf(core.metaData.get, imageId);
  const unit = (u: string) => t(`viewer.units.${u}`);
  return (
    <svg className="stack-viewport__ruler" data-testid="viewport-ruler">
      {lines.map((line, i) => {
        const a = core.pixelToCanvas(element, line.start.x, line.start.y);
        const b = core.pixelToCanvas(element, line.end.x, line.end.y);
        const label = formatLength(measureLine(line, calibration), unit);
        return (
          <g key={i}>
            <line x1={a.x} y1={a.y} x2={b.x} y2={b.y} stroke={style.color} strokeWidth={style.lineWidth} />
            <text x={b.x + 6} y={b.y - 6} fill={style.color} style={{ font: style.font }} className="stack-viewport__ruler-label">
              {label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}

export function StatusLine({ cine, measuring }: { cine?: { playing: boolean; rate: number }; measuring: boolean }) {
  const { t } = useTranslation();
  const rate = cine ? Number(cine.rate.toFixed(1)) : 0;
  return (
    <div className="stack-viewport__status" data-testid="viewport-status">
      {cine && <div>{t(cine.playing ? "viewer.status.playing" : "viewer.status.paused", { rate })}</div>}
      {measuring && <div>{t("viewer.status.measuring")}</div>}
    </div>
  );
}

export function KeyGuide() {
  const { t } = useTranslation();
  return (
    <div className="stack-viewport__guide" role="note" aria-label={t("viewer.keyGuide.title")} data-testid="key-guide">
      <div className="stack-viewport__guide-title">{t("viewer.keyGuide.title")}</div>
      <table>
        <tbody>
          {KEY_GUIDE_ROWS.map((row) => (
            <tr key={row}>
              <th scope="row">{t(`viewer.keyGuide.${row}.keys`)}</th>
              <td>{t(`viewer.keyGuide.${row}.does`)}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="stack-viewport__guide-close">{t("viewer.keyGuide.close")}</div>
    </div>
  );
}
