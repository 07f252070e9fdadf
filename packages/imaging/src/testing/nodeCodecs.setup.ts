// Vitest set-up file: every test file may decode JPEG XL.
import { configureCodecsForNode } from "./nodeCodecs";

configureCodecsForNode();
