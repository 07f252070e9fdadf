"""A synthetic CT body section in Hounsfield units: air around an elliptic
body, two lungs, an organ and a vertebra whose sizes follow the slice
position, so neighbouring slices differ the way real ones do."""

import numpy as np


class Section:
    """The fixed geometry of a rows x columns slice, computed once for a whole stack."""

    def __init__(self, rows, cols):
        yy, xx = np.mgrid[0:rows, 0:cols].astype(np.float32)
        self.y = (yy - rows / 2) / (rows / 2)
        self.x = (xx - cols / 2) / (cols / 2)
        self.field_of_view = self.x ** 2 + self.y ** 2 <= 1.0
        self.body = (self.x / 0.84) ** 2 + (self.y / 0.64) ** 2 <= 1.0
        rim = np.sqrt((self.x / 0.8) ** 2 + (self.y / 0.6) ** 2)
        self.ribs = self.body & (np.abs(rim - 0.92) < 0.03)
        self.texture = (6 * np.sin(xx / 4.0) * np.cos(yy / 6.0)).astype(np.float32)

    def hounsfield(self, t):
        """The section at phase t (any real number; one slice step is a small change of t)."""
        x, y = self.x, self.y
        hu = np.where(self.body, np.float32(40), np.float32(-1000))
        lung = np.float32(0.2 + 0.07 * np.sin(t))
        for centre in (-0.4, 0.4):
            inside = ((x - centre) / (lung * 0.9)) ** 2 + ((y + 0.04) / (lung * 1.5)) ** 2 <= 1.0
            hu = np.where(inside & self.body, np.float32(-840), hu)
        organ = np.float32(0.11 + 0.05 * np.cos(1.6 * t))
        hu = np.where(((x + 0.08) ** 2 + (y - 0.06) ** 2 <= organ ** 2) & self.body, np.float32(62), hu)
        hu = np.where(x ** 2 + (y - 0.4) ** 2 <= 0.1 ** 2, np.float32(650 + 90 * np.sin(3 * t)), hu)
        hu = np.where(self.ribs, np.float32(300), hu)
        return hu + self.texture * self.body
