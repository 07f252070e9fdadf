// Small rules of the stack viewport's controller: error texts, stack
// identity, the tools' set-up, and whose keys a key press is.
import { isToolMode, type ModeOptions, type ToolLibrary, type ToolMode } from "@zel/tools";

export interface ToolEntry {
  name: string;
  mode?: ToolMode | string;
  modeOptions?: ModeOptions;
}

export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (error && typeof error === "object") {
    const record = error as { message?: unknown; error?: unknown };
    if (typeof record.message === "string") return record.message;
    if (record.error !== undefined && record.error !== error) return errorMessage(record.error);
  }
  return "";
}

export function sameStack(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

export function setUpTools(tools: ToolLibrary, element: HTMLElement, entries: Array<ToolEntry | string>): void {
  for (const raw of entries) {
    const entry: ToolEntry = typeof raw === "string" ? { name: raw } : raw;
    const ToolClass = tools.getToolClass(entry.name);
    if (!ToolClass) {
      console.warn("Unable to add tool with name '" + entry.name + "'.");
      continue;
    }
    tools.addToolForElement(element, ToolClass);
    if (isToolMode(entry.mode)) {
      tools.setToolModeForElement(entry.mode, element, entry.name, entry.modeOptions);
    }
  }
}

/** Keys are the page's, not the viewport's, while a modal is open or a text field has the focus. */
export function keysBelongElsewhere(element: HTMLElement, target: EventTarget | null): boolean {
  if (element.ownerDocument.querySelector('[aria-modal="true"]')) return true;
  const el = target as HTMLElement | null;
  if (el?.classList?.contains("stack-viewport__slider")) return false;
  return !!el && (el.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(el.tagName ?? ""));
}

export function clampIndex(index: number, count: number): number {
  return Math.min(Math.max(0, index), Math.max(0, count - 1));
}
