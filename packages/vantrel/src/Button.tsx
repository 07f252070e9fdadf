import type { MouseEventHandler, ReactNode } from "react";
import { cx } from "./cx";
import { Icon } from "./Icon";
import type { IconCatalog } from "./icons";

export type ButtonVariant = "primary" | "ghost" | "tertiary";
export type ButtonSize = "xs" | "sm" | "base";

export interface ButtonProps {
  variant?: ButtonVariant;
  size?: ButtonSize;
  startIcon?: IconCatalog;
  endIcon?: IconCatalog;
  isDisabled?: boolean;
  isFullWidth?: boolean;
  htmlType?: "button" | "submit" | "reset";
  onClick?: MouseEventHandler<HTMLButtonElement>;
  /** Accessible name; needed when the button shows only an icon. */
  ariaLabel?: string;
  className?: string;
  children?: ReactNode;
}

function layout(hasText: boolean, startIcon?: IconCatalog, endIcon?: IconCatalog): string {
  if (!hasText) return startIcon || endIcon ? "icon" : "text";
  if (startIcon) return "start";
  if (endIcon) return "end";
  return "text";
}

export function Button({
  variant = "primary",
  size = "base",
  startIcon,
  endIcon,
  isDisabled = false,
  isFullWidth = false,
  htmlType = "button",
  onClick,
  ariaLabel,
  className,
  children,
}: ButtonProps) {
  const hasText = children !== undefined && children !== null && children !== false && children !== "";
  return (
    <button
      type={htmlType}
      disabled={isDisabled}
      aria-label={ariaLabel}
      onClick={onClick}
      className={cx(
        "vt-btn",
        `vt-btn--${variant}`,
        `vt-btn--${size}`,
        `vt-btn--${layout(hasText, startIcon, endIcon)}`,
        isFullWidth && "vt-btn--full",
        className,
      )}
    >
      {startIcon && <Icon icon={startIcon} />}
      {hasText && <span className="vt-btn__label">{children}</span>}
      {endIcon && <Icon icon={endIcon} />}
    </button>
  );
}
