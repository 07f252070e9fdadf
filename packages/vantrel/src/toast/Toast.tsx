import { useEffect } from "react";
import { Button } from "../Button";
import { cx } from "../cx";
import { Icon } from "../Icon";
import type { IconCatalog } from "../icons";
import type { ToastProps, ToastVariant } from "./types";

const VARIANT_ICON: Record<ToastVariant, IconCatalog> = {
  neutral: "infoFilled",
  success: "infoFilled",
  warning: "warning",
  error: "warning",
};

export interface ToastViewProps extends ToastProps {
  onRemove: (id: string) => void;
}

export function Toast({
  id,
  title,
  variant = "neutral",
  hasIcon = true,
  hasCloseBtn = true,
  dismissInterval,
  onClose,
  ariaLabel,
  className,
  onRemove,
}: ToastViewProps) {
  useEffect(() => {
    if (dismissInterval === undefined) return;
    const timer = setTimeout(() => onRemove(id), dismissInterval);
    return () => clearTimeout(timer);
  }, [id, dismissInterval, onRemove]);

  return (
    <div
      role="alert"
      tabIndex={0}
      aria-labelledby={`title-${id}`}
      aria-label={ariaLabel}
      className={cx("vt-toast", `vt-toast--${variant}`, className)}
    >
      {hasIcon && <Icon icon={VARIANT_ICON[variant]} className="vt-toast__icon" />}
      <p id={`title-${id}`} className="vt-toast__title">
        {title}
      </p>
      {hasCloseBtn && (
        <Button
          variant="ghost"
          size="xs"
          startIcon="close"
          ariaLabel="Cerrar"
          className="vt-toast__close"
          onClick={() => {
            onRemove(id);
            onClose?.();
          }}
        />
      )}
    </div>
  );
}
