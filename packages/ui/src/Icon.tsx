// The interface draws its glyphs with the design kit's icon component; this
// module only gives it the names the rest of ui uses.
import type { IconCatalog } from "@zel/vantrel";

export { Icon, type IconProps } from "@zel/vantrel";

/** Any glyph of the kit's catalogue. */
export type IconName = IconCatalog;
