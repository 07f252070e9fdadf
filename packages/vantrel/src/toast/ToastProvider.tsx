import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import type { NewToast, ToastProps } from "./types";
import { uuidV4 } from "./uuid";

export interface ToastApi {
  /** The toasts on screen, oldest first. */
  currentToasts: ToastProps[];
  /** Shows a copy of the toast under a new id and returns that id. */
  addToast: (toast: NewToast) => string;
  deleteToast: (id: string) => void;
}

const ToastContext = createContext<ToastApi | null>(null);

export function ToastProvider({ children }: { children?: ReactNode }) {
  const [currentToasts, setToasts] = useState<ToastProps[]>([]);

  const addToast = useCallback((toast: NewToast) => {
    const id = uuidV4();
    setToasts((list) => [...list, { ...toast, id }]);
    return id;
  }, []);

  const deleteToast = useCallback((id: string) => {
    setToasts((list) => list.filter((t) => t.id !== id));
  }, []);

  const api = useMemo(() => ({ currentToasts, addToast, deleteToast }), [currentToasts, addToast, deleteToast]);
  return <ToastContext.Provider value={api}>{children}</ToastContext.Provider>;
}

export function useToast(): ToastApi {
  const api = useContext(ToastContext);
  if (!api) throw new Error("useToast must be used inside a ToastProvider");
  return api;
}
