// What the reading keys add over the image: the measurements and the probe,
// the status line of the loop and of the measuring tools, and the key guide.
// Drawn as page elements over the canvas (which only the rendering module
// draws into).
import type { Image } from "@zel/imaging";
import type { MeasureKind, MeasureTool } from "@zel/tools";
import { useTranslation } from "react-i18next";
import { useImagingKit } from "./imagingKit";
import { KEY_GUIDE_ROWS } from "./viewKeys";

/**
 * The measurements of the shown image and the probe's reading, as the
 * measuring tools draw them in canvas coordinates; drawn anew with every
 * state the viewport draws (a view change, a measurement, the pointer).
 */
export function MeasureLayer({ element, tool }: { element: HTMLElement | null; tool: MeasureTool }) {
  const { core } = useImagingKit();
  const { t } = useTranslation();
  if (!element || !core.isEnabled(element)) return null;
  const image: Image | undefined = core.getEnabledElement(element).image;
  if (!image) return null;
  const style = core.config.toolStyle;
  const translate = (key: string, values?: Record<string, unknown>) => t(key, values ?? {}) as string;
  const drawings = tool.drawings(image, translate);
  const probe = tool.probeDrawing(image, translate);
  if (drawings.length === 0 && !probe) return null;
  const lines = (label: string[], x: number) =>
    label.map((line, i) => (
      <tspan key={i} x={x} dy={i === 0 ? 0 : "1.2em"}>
        {line}
      </tspan>
    ));
  return (
    <svg className="stack-viewport__ruler" data-testid="viewport-ruler">
      {drawings.map((d) => (
        <g key={d.id} data-kind={d.kind}>
          {d.paths.map((path, i) => (
            <polyline
              key={i}
              points={path.map((p) => `${p.x},${p.y}`).join(" ")}
              fill="none"
              stroke={style.color}
              strokeWidth={style.lineWidth}
            />
          ))}
          <text x={d.labelAt.x} y={d.labelAt.y} fill={style.color} style={{ font: style.font }} className="stack-viewport__ruler-label">
            {lines(d.label, d.labelAt.x)}
          </text>
        </g>
      ))}
      {probe && (
        <text
          x={probe.at.x}
          y={probe.at.y}
          fill={style.color}
          style={{ font: style.font }}
          className="stack-viewport__probe"
          data-testid="viewport-probe"
        >
          {lines(probe.label, probe.at.x)}
        </text>
      )}
    </svg>
  );
}

/** The status line's text of each drawing tool. */
const MEASURE_STATUS: Record<MeasureKind, string> = {
  length: "viewer.status.measuring",
  ellipse: "viewer.status.ellipse",
  rectangle: "viewer.status.rectangle",
  angle: "viewer.status.angle",
  cobb: "viewer.status.cobb",
};

export function StatusLine({
  cine,
  measureMode,
  probing,
}: {
  cine?: { playing: boolean; rate: number };
  measureMode?: MeasureKind;
  probing: boolean;
}) {
  const { t } = useTranslation();
  const rate = cine ? Number(cine.rate.toFixed(1)) : 0;
  return (
    <div className="stack-viewport__status" data-testid="viewport-status">
      {cine && <div>{t(cine.playing ? "viewer.status.playing" : "viewer.status.paused", { rate })}</div>}
      {measureMode && <div>{t(MEASURE_STATUS[measureMode])}</div>}
      {probing && <div>{t("viewer.status.probe")}</div>}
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
