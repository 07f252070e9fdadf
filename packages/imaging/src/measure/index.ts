export { modalityTransform, readPixel, type PixelReading } from "./pixelValue";
