import { Children, useEffect, useRef, type ReactNode } from "react";
import { Button } from "../Button";
import { cx } from "../cx";
import { Scrollable } from "../Scrollable";

export type ModalSize = "sm" | "base" | "lg" | "xl" | "xxl" | "xxxl" | "full";

export interface ModalHeader {
  title?: ReactNode;
  hasCloseBtn?: boolean;
  action?: ReactNode;
  onCloseBtnClick?: () => void;
}

export interface BaseModalProps {
  header?: ModalHeader;
  body?: ReactNode;
  footer?: ReactNode;
  showFooter?: boolean;
  size?: ModalSize;
  onClose?: () => void;
  isBodyScrollable?: boolean;
  className?: string;
  bodyClassName?: string;
}

export const BODY_LOCK_CLASS = "vt-body-lock";

// Counts the modals on screen so the body is unlocked only when the last one goes.
let openModals = 0;

function useBodyLock() {
  useEffect(() => {
    openModals++;
    document.body.classList.add(BODY_LOCK_CLASS);
    return () => {
      openModals--;
      if (openModals === 0) document.body.classList.remove(BODY_LOCK_CLASS);
    };
  }, []);
}

/** Calls the latest `onClose` once per press of Escape; holding the key repeats nothing. */
function useEscape(onClose: (() => void) | undefined) {
  const latest = useRef(onClose);
  latest.current = onClose;
  useEffect(() => {
    let held = false;
    const down = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      if (held || event.repeat) return;
      held = true;
      latest.current?.();
    };
    const up = (event: KeyboardEvent) => {
      if (event.key === "Escape") held = false;
    };
    window.addEventListener("keydown", down);
    window.addEventListener("keyup", up);
    return () => {
      window.removeEventListener("keydown", down);
      window.removeEventListener("keyup", up);
    };
  }, []);
}

export function BaseModal({
  header,
  body,
  footer,
  showFooter = true,
  size = "base",
  onClose,
  isBodyScrollable = true,
  className,
  bodyClassName,
}: BaseModalProps) {
  useBodyLock();
  useEscape(onClose);

  const single = Children.toArray(footer).length === 1;
  const bodyClasses = cx("vt-modal__body", bodyClassName);

  return (
    <div className={cx("vt-modal", `vt-modal--${size}`, className)}>
      <div className="vt-modal__content">
        {header && (
          <div className="vt-modal__header">
            {header.title !== undefined && header.title !== null ? (
              <h2 id="modal-title" className="vt-modal__title">
                {header.title}
              </h2>
            ) : (
              <span />
            )}
            <div className="vt-modal__actions">
              {header.action}
              {header.hasCloseBtn && (
                <Button
                  variant="tertiary"
                  size="xs"
                  startIcon="close"
                  ariaLabel="Cerrar"
                  onClick={() => (header.onCloseBtnClick ?? onClose)?.()}
                />
              )}
            </div>
          </div>
        )}
        {isBodyScrollable ? <Scrollable className={bodyClasses}>{body}</Scrollable> : <div className={bodyClasses}>{body}</div>}
        {showFooter && <div className={cx("vt-modal__footer", single ? "vt-modal__footer--single" : "vt-modal__footer--many")}>{footer}</div>}
      </div>
    </div>
  );
}
