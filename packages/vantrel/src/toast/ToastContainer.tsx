import { cx } from "../cx";
import { Toast } from "./Toast";
import { useToast } from "./ToastProvider";
import type { ToastPlacement } from "./types";

export interface ToastContainerProps {
  placement?: ToastPlacement;
  className?: string;
}

/** Draws the current toasts, oldest first, at the top (or bottom) of the window. */
export function ToastContainer({ placement = "top", className }: ToastContainerProps) {
  const { currentToasts, deleteToast } = useToast();
  if (currentToasts.length === 0) return null;
  return (
    <div className={cx("vt-toasts", `vt-toasts--${placement}`, className)}>
      {currentToasts.map((toast) => (
        <div key={toast.id} className="vt-toasts__row">
          <Toast {...toast} onRemove={deleteToast} />
        </div>
      ))}
    </div>
  );
}
