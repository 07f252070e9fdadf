import { Fragment } from "react";
import { useTranslation } from "react-i18next";
import { imageReferenceOf, irradiationEvents, itemText, type SrDocument, type SrItem, type SrReference } from "@zel/imaging/documents";

export interface ReportViewProps {
  report: SrDocument;
  /** Whether the study holds the image a reference names. */
  canOpen: (reference: SrReference) => boolean;
  onOpenImage: (reference: SrReference) => void;
}

/** DICOM dates (YYYYMMDD) and times (HHMMSS.ffffff) as people read them; other texts as they are. */
function readableDate(value: string): string {
  const m = /^(\d{4})(\d{2})(\d{2})$/.exec(value);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : value;
}
function readableTime(value: string): string {
  const m = /^(\d{2})(\d{2})?(\d{2})?/.exec(value);
  return m ? [m[1], m[2] ?? "00", m[3]].filter(Boolean).join(":") : value;
}
function readableDateTime(value: string): string {
  return value.length >= 8 ? `${readableDate(value.slice(0, 8))} ${readableTime(value.slice(8))}`.trim() : value;
}

function valueText(item: SrItem): string {
  switch (item.valueType) {
    case "DATE":
      return readableDate(item.value ?? "");
    case "TIME":
      return readableTime(item.value ?? "");
    case "DATETIME":
      return readableDateTime(item.value ?? "");
    default:
      return itemText(item);
  }
}

function ItemView({ item, depth, ...actions }: { item: SrItem; depth: number } & Omit<ReportViewProps, "report">) {
  const { t } = useTranslation();
  const name = item.concept?.meaning ?? "";
  if (item.valueType === "CONTAINER") {
    const Heading = `h${Math.min(depth + 3, 6)}` as "h3";
    return (
      <section className="report__section">
        {name && <Heading className="report__heading">{name}</Heading>}
        {item.children.map((child, i) => (
          <ItemView key={i} item={child} depth={depth + 1} {...actions} />
        ))}
      </section>
    );
  }
  const reference = imageReferenceOf(item);
  return (
    <div className="report__item" data-value-type={item.valueType}>
      {name && <span className="report__concept">{name}: </span>}
      {item.valueType === "TEXT" ? (
        <span className="report__text">{item.value}</span>
      ) : item.valueType === "UIDREF" ? (
        <code className="report__uid">{item.value}</code>
      ) : reference ? (
        actions.canOpen(reference) ? (
          <button type="button" className="report__image-link" onClick={() => actions.onOpenImage(reference)}>
            {t("viewer.documents.openImage")}
          </button>
        ) : (
          <span className="report__missing">{t("viewer.documents.imageMissing")}</span>
        )
      ) : (
        <span className="report__value">{valueText(item)}</span>
      )}
      {item.valueType !== "SCOORD" &&
        item.children.length > 0 &&
        item.children.map((child, i) => <ItemView key={i} item={child} depth={depth + 1} {...actions} />)}
    </div>
  );
}

const flag = (t: (key: string) => string, value: string) => (value ? t(`viewer.documents.flag.${value}`) : "");

/** A structured report as a readable document: its header, its content tree and, for a dose report, its events as a table. */
export function ReportView({ report, ...actions }: ReportViewProps) {
  const { t } = useTranslation();
  const { header } = report;
  const events = irradiationEvents(report);
  const rows: [string, string][] = [
    [t("viewer.documents.header.patient"), [header.patientName, header.patientId].filter(Boolean).join(" · ")],
    [t("viewer.documents.header.studyDate"), readableDate(header.studyDate)],
    [t("viewer.documents.header.contentDate"), `${readableDate(header.contentDate)} ${readableTime(header.contentTime)}`.trim()],
    [t("viewer.documents.header.completion"), flag(t, header.completionFlag)],
    [t("viewer.documents.header.verification"), flag(t, header.verificationFlag)],
    [t("viewer.documents.header.observer"), header.observers.join(", ")],
  ];
  return (
    <article className="report" data-document="report">
      <h2 className="report__title">{report.root.concept?.meaning}</h2>
      <dl className="report__header">
        {rows
          .filter(([, value]) => value)
          .map(([label, value]) => (
            <Fragment key={label}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </Fragment>
          ))}
      </dl>
      {events && (
        <section className="report__section">
          <h3 className="report__heading">{t("viewer.documents.doseEvents")}</h3>
          <div className="report__table-box">
            <table className="report__table">
              <thead>
                <tr>
                  {events.columns.map((column) => (
                    <th key={column}>{column}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {events.rows.map((row, i) => (
                  <tr key={i}>
                    {row.map((cell, j) => (
                      <td key={j}>{cell}</td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </section>
      )}
      {report.root.children.map((child, i) => (
        <ItemView key={i} item={child} depth={0} {...actions} />
      ))}
    </article>
  );
}
