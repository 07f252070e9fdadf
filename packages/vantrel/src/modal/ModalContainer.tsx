import type { ReactNode } from "react";
import { createPortal } from "react-dom";

export interface ModalContainerProps {
  children?: ReactNode;
}

/**
 * The layer a modal is drawn on: rendered straight into the page body, over
 * the whole window, above a backdrop that ignores clicks.
 */
export function ModalContainer({ children }: ModalContainerProps) {
  return createPortal(
    <div className="vt-modal-layer" role="dialog" aria-modal="true" aria-labelledby="modal-title">
      <div className="vt-modal-backdrop" aria-hidden="true" data-testid="modal-backdrop" />
      {children}
    </div>,
    document.body,
  );
}
