export type ToastVariant = "neutral" | "success" | "warning" | "error";
export type ToastPlacement = "top" | "bottom";

export interface ToastProps {
  /** Assigned by the kit when the toast is added. */
  id: string;
  title: string;
  variant?: ToastVariant;
  hasIcon?: boolean;
  hasCloseBtn?: boolean;
  /** Milliseconds after which the toast removes itself; without it the toast stays until closed. */
  dismissInterval?: number;
  onClose?: () => void;
  ariaLabel?: string;
  className?: string;
}

/** What a caller hands to `addToast`: any `id` given is replaced. */
export type NewToast = Omit<ToastProps, "id"> & { id?: string };
