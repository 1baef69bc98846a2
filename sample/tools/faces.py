"""Faces and their expressions. The origin lies between the eyes and y points down."""

from dataclasses import dataclass

from svg import *

EXPRESSIONS = ["neutral", "smile", "worried", "surprised", "stern"]
LASH = "#2b1a22"
SOFT_JAW = "M0,-140 C-60,-140 -99,-115 -98,-60 L-97,10 C-95,55 -64,96 -20,116 Q-9,121 0,121"
SQUARE_JAW = "M0,-140 C-60,-140 -99,-115 -98,-60 L-97,15 C-95,58 -80,90 -30,122 Q-15,130 0,130"


@dataclass
class Face:
    skin: str
    shade: str
    edge: str
    iris: tuple
    brow: str
    lip: str
    jaw: str = SOFT_JAW
    eye_height: float = 1
    brow_width: float = 4.5
    lashes: bool = True
    blush: float = 0.5

    def head(self, fringe):
        """The bare head, with the shadow that the outline `fringe` casts on it."""
        outline = symmetric(self.jaw)
        ear = oval(99, 28, 13, 24, self.skin, stroke=self.edge, stroke_width=2.5) + line("M101,16 Q108,26 101,40", self.shade, 3)
        shadows = inside(outline, shape(fringe, self.shade, transform="translate(2 13)", opacity=0.75),
                         shape("M84,-60 C92,40 70,90 0,128 L120,130 L120,-60Z", self.shade, opacity=0.45),
                         both(glow(58, 57, 42, 24, "#f0626a", self.blush)))
        nose = shape("M3,34 Q12,54 1,59 Q6,50 3,34Z", self.shade) + line("M-3,58 Q1,60 5,57", self.edge, 2, opacity=0.8)
        return both(ear) + shape(outline, self.skin) + shadows + line(outline, self.edge) + nose

    def neck(self):
        outline = symmetric("M0,80 L-33,80 C-31,130 -33,150 -52,170 L-70,250 L0,250")
        return shape(outline, self.skin, self.edge) + inside(outline, shape("M-60,70 L-60,120 Q0,176 60,132 L60,70Z", self.shade))

    def eyes(self, expression):
        height, pupil = {"neutral": (1, 1), "smile": (0.86, 1), "worried": (0.92, 1.04),
                         "surprised": (1.16, 0.8), "stern": (0.72, 0.94)}[expression]
        height *= self.eye_height

        def squeeze(d):
            return re.sub(r",(-?[\d.]+)", lambda y: f",{20 + (float(y[1]) - 20) * height:.1f}", d)

        floor = "C72,26 60,29 48,29 C36,29 27,27 22,20Z" if expression == "smile" else "C74,28 61,37 48,37 C35,37 26,31 22,20Z"
        white = squeeze("M22,20 C26,-4 60,-10 77,12 " + floor)
        size = pupil * (0.62 + 0.38 * self.eye_height)
        iris = at(47, 16, oval(0, 0, 18, 22, down(*self.iris), stroke=self.iris[0], stroke_width=2),
                  oval(0, -2, 8, 11, "#1a1020"), oval(0, 13, 10, 5, "#fff", opacity=0.3), scale=size)
        wing = "L88,3 L81,16" if self.lashes else "L81,15"
        eye = (shape(white, "#fffaf5") + inside(white, iris, line(squeeze("M20,20 C26,-4 60,-10 79,12"), "#40204a", 15, opacity=0.25))
               + shape(squeeze(f"M19,22 C22,-10 62,-17 80,6 {wing} L75,15 C60,-4 29,-2 19,22Z"), LASH, LASH, 1)
               + line(squeeze("M30,-9 Q50,-20 70,-8"), self.edge, 1.6, opacity=0.6)
               + line(squeeze("M40,30 Q56,32 68,26" if expression == "smile" else "M40,38 Q58,39 69,29"), self.edge, 2))
        sparkle = "".join(dot(x - 7 * size, 20 - 11 * height, 5 * size, "#fff") + dot(x + 7 * size, 23, 2.2 * size, "#fff", opacity=0.85)
                          for x in (-47, 47))
        return both(eye) + sparkle

    def brows(self, expression):
        d = {"neutral": "M24,-26 Q50,-38 76,-26", "smile": "M24,-29 Q50,-42 76,-27", "worried": "M22,-36 Q44,-28 76,-20",
             "surprised": "M24,-38 Q48,-54 76,-36", "stern": "M20,-16 Q48,-28 76,-31"}[expression]
        return at(0, (1 - self.eye_height) * 26, both(line(d, self.brow, self.brow_width)))

    def mouth(self, expression):
        if expression == "surprised":
            return oval(0, 85, 8, 10, "#6b2230", stroke=self.lip, stroke_width=2.5) + oval(0, 90, 5, 4, "#e27d82")
        if expression == "smile":
            grin = "M-21,77 Q0,83 21,77 Q15,97 0,97 Q-15,97 -21,77Z"
            return shape(grin, "#7a2836") + inside(grin, oval(0, 98, 13, 8, "#ea8a8c"), rect(-22, 74, 44, 11, "#fffaf5")) + line(grin, self.lip, 2)
        d = {"neutral": "M-16,81 Q0,88 16,81", "worried": "M-13,86 Q0,79 13,86", "stern": "M-15,85 Q0,82 15,84"}[expression]
        return oval(0, 90, 9, 3.5, self.lip, opacity=0.35) + line(d, self.lip, 3)

    def open_mouth(self):
        d = "M-18,80 Q0,77 18,80 Q17,104 0,104 Q-17,104 -18,80Z"
        return shape(d, "#6b2230") + inside(d, oval(0, 104, 13, 9, "#e27d82"), rect(-20, 76, 40, 8, "#fffaf5")) + line(d, self.lip, 2)
