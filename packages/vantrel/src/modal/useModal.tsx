import { useCallback, useRef, useState, type ReactNode } from "react";
import { ModalContainer } from "./ModalContainer";

/** Closes the modal it was given to; `openModal`'s promise resolves with `value`. */
export type CloseModal<T = unknown> = (value?: T) => void;

export interface UseModal {
  /** What the screen renders: the open modal, or nothing. */
  modalNode: ReactNode;
  openModal: <T = unknown>(factory: (close: CloseModal<T>) => ReactNode) => Promise<T | undefined>;
}

/**
 * One modal slot. `openModal` shows the content the factory returns and
 * resolves once that content calls `close`. Opening another modal replaces
 * the current one, whose promise then never settles.
 */
export function useModal(): UseModal {
  const [modalNode, setModalNode] = useState<ReactNode>(null);
  const current = useRef(0);

  const openModal = useCallback(<T,>(factory: (close: CloseModal<T>) => ReactNode) => {
    const token = ++current.current;
    return new Promise<T | undefined>((resolve) => {
      const close: CloseModal<T> = (value) => {
        // A replaced modal, or one already closed, no longer owns the slot.
        if (current.current !== token) return;
        current.current++;
        setModalNode(null);
        resolve(value);
      };
      setModalNode(<ModalContainer key={token}>{factory(close)}</ModalContainer>);
    });
  }, []);

  return { modalNode, openModal };
}
