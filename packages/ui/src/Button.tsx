import type { MouseEventHandler, ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cx } from "@zel/vantrel";
import { Icon, type IconName } from "./Icon";
import { Spinner } from "./Spinner";

export type ButtonSize = "small" | "medium" | "large";
export type ButtonColor = "primary" | "secondary";
export type ButtonVariant = "contained" | "outlined" | "text";

export interface ButtonProps {
  leftIcon?: IconName;
  rightIcon?: IconName;
  size?: ButtonSize;
  color?: ButtonColor;
  variant?: ButtonVariant;
  isDisabled?: boolean;
  /** Shows "wait" and a spinner instead of the icons and label, and takes no input. */
  isLoading?: boolean;
  isFullWidth?: boolean;
  /** Pill-shaped corners (the default). */
  isRounded?: boolean;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  type?: "button" | "submit" | "reset";
  ariaLabel?: string;
  className?: string;
  children?: ReactNode;
}

export function Button({
  leftIcon,
  rightIcon,
  size = "medium",
  color = "primary",
  variant = "contained",
  isDisabled = false,
  isLoading = false,
  isFullWidth = false,
  isRounded = true,
  onClick,
  type = "button",
  ariaLabel,
  className,
  children,
}: ButtonProps) {
  const { t } = useTranslation();
  const hasLabel = children !== undefined && children !== null && children !== false && children !== "";
  return (
    <button
      type={type}
      disabled={isDisabled || isLoading}
      aria-busy={isLoading || undefined}
      aria-label={ariaLabel}
      onClick={onClick}
      className={cx(
        "ui-btn",
        `ui-btn--${size}`,
        `ui-btn--${variant}-${color}`,
        isRounded && "ui-btn--rounded",
        isFullWidth && "ui-btn--full",
        !isLoading && leftIcon && hasLabel && "ui-btn--left-icon",
        !isLoading && rightIcon && hasLabel && "ui-btn--right-icon",
        className,
      )}
    >
      {isLoading ? (
        <>
          <span>{t("general.wait")}</span>
          <span className="ui-btn__spinner">
            <Spinner size="xs" color="white" />
          </span>
        </>
      ) : (
        <>
          {leftIcon && <Icon icon={leftIcon} width={20} height={20} className="ui-btn__icon ui-btn__icon--left" />}
          {hasLabel && <span>{children}</span>}
          {rightIcon && <Icon icon={rightIcon} width={20} height={20} className="ui-btn__icon ui-btn__icon--right" />}
        </>
      )}
    </button>
  );
}
