import { useState, type CSSProperties, type ReactNode, type SyntheticEvent } from "react";
import { cx } from "./cx";

export interface ImageProps {
  src?: string;
  srcSet?: string;
  alt?: string;
  hasMaxWidth?: boolean;
  /** Shown in place of the picture when there is none or it fails to load. */
  noImg?: ReactNode;
  style?: CSSProperties;
  className?: string;
  onLoad?: (event: SyntheticEvent<HTMLImageElement>) => void;
}

interface LoadState {
  src: string | undefined;
  loaded: boolean;
  failed: boolean;
}

/**
 * A picture that fades in once loaded. Without a source, or when the source
 * cannot be loaded, it shows `noImg` or else the `alt` text; a new `src`
 * is tried afresh.
 */
export function Image({ src, srcSet, alt = "", hasMaxWidth = false, noImg, style, className, onLoad }: ImageProps) {
  const [state, setState] = useState<LoadState>({ src, loaded: false, failed: false });
  // A changed source starts over before this render is committed, so the old
  // failure never hides the new picture, not even for one frame.
  let current = state;
  if (state.src !== src) {
    current = { src, loaded: false, failed: false };
    setState(current);
  }

  if (!src || current.failed) {
    if (noImg !== undefined && noImg !== null) return <>{noImg}</>;
    return <span className="vt-image-alt">{alt}</span>;
  }

  return (
    <img
      src={src}
      srcSet={srcSet}
      alt={alt}
      style={style}
      className={cx("vt-image", current.loaded && "vt-image--loaded", hasMaxWidth && "vt-image--max", className)}
      onLoad={(event) => {
        setState({ src, loaded: true, failed: false });
        onLoad?.(event);
      }}
      onError={() => setState({ src, loaded: false, failed: true })}
    />
  );
}
