"""The open air: sky and sea, the island, the ferry's deck and the rain. Units are screen pixels, y down."""

import math
import random
from dataclasses import dataclass

from svg import *

SCREEN = (-20, -20, 760, 1320)  # with a margin, so that a quake shows no edge
HORIZON = 720
LAMP = (540, 262)


@dataclass
class Hour:
    sky: tuple
    sea: tuple
    cloud: str
    lining: str
    light: str
    orb: tuple
    rock: tuple
    tower: tuple
    stars: int


NIGHT = Hour(("#070b24", "#121f4c", "#27447c", "#5a83a8"), ("#35608a", "#142c55", "#060d22"), "#141e46", "#8fa9d6", "#e8f1ff",
             (150, 230, 46), ("#2c3c66", "#0c1229"), ("#c9d6f0", "#4a5788"), 170)
DAWN = Hour(("#2b3c7c", "#7c6cab", "#f09a98", "#ffdf9e"), ("#f3b89c", "#6f72a8", "#22305e"), "#8a689e", "#ffd0ae", "#fff3cf",
            (170, 700, 52), ("#6c5480", "#26203f"), ("#fff0dc", "#a283a8"), 16)


def cloud(rng, hour, x, y, width):
    puffs = [(x + width * k, y - rng.uniform(0, 30) * math.cos(k * 3), rng.uniform(0.13, 0.22) * width, rng.uniform(12, 30) * math.cos(k * 2))
             for k in (i / 12 - 0.5 for i in range(13))]
    lit = -6 if hour is NIGHT else 7
    return (blur(4, *(oval(px - 3, py + lit, rx, ry, hour.lining) for px, py, rx, ry in puffs), opacity=0.5)
            + blur(6, *(oval(px, py, rx, ry, hour.cloud) for px, py, rx, ry in puffs), opacity=0.92))


def ripples(rng, top, bottom, count, colour, around=None, strength=0.5):
    """Strokes of light on water, larger towards the viewer; gathered into a column when `around` is given."""
    strokes = ""
    for _ in range(count):
        near = rng.random() ** 1.8
        x = rng.uniform(-20, 740) if around is None else rng.gauss(around, 18 + 70 * near)
        y, w = top + 3 + near * (bottom - top), rng.uniform(8, 26) * (0.6 + 2.4 * near)
        strokes += shape(f"M{x - w:.0f},{y:.0f} q{w:.0f},{-2 - 7 * near:.1f} {2 * w:.0f},0 q{-w:.0f},{1 + near:.1f} {-2 * w:.0f},0Z", colour,
                         opacity=rng.uniform(0.3, 1) * strength)
    return strokes


def sky(hour):
    rng = random.Random(7)
    x, y, r = hour.orb
    art = rect(-20, -20, 760, HORIZON + 22, down(*hour.sky))
    art += "".join(dot(rng.uniform(-20, 740), rng.random() ** 1.5 * (600 if hour is NIGHT else 200), rng.uniform(0.6, 1.8), "#fff", opacity=rng.uniform(0.3, 0.95))
                   for _ in range(hour.stars))
    art += glow(x, y, 380, 380, hour.lining, 0.6) + glow(x, y, 130, 130, hour.light, 0.8) + dot(x, y, r, hour.light)
    if hour is NIGHT:
        art += blur(2, dot(x - 14, y - 12, 11, "#c3d0ea"), dot(x + 16, y + 8, 8, "#c3d0ea"), dot(x - 4, y + 24, 6, "#c3d0ea"))
    art += "".join(cloud(rng, hour, *c) for c in ((610, 130, 340), (70, 310, 330), (420, 440, 420), (60, 560, 300), (660, 590, 320)))
    art += shape(f"M-20,{HORIZON + 1} V700 Q10,684 40,702 T110,{HORIZON + 1}Z", hour.rock[0], opacity=0.6)
    art += rect(-20, HORIZON, 760, 580, down(*hour.sea)) + glow(x, HORIZON + 90, 130, 200, hour.light, 0.25)
    return art + ripples(rng, HORIZON, 1300, 170, hour.lining, strength=0.35) + ripples(rng, HORIZON, 1150, 110, hour.light, x, 0.9)


def cottage(x, y, w, hour):
    return (rect(x, y, w, 30, across(*hour.tower)) + rect(x + w * 0.68, y - 26, 6, 16, hour.rock[1])
            + shape(f"M{x - 5},{y + 1} l9,-19 h{w - 8} l9,19Z", "#3a2440")
            + "".join(glow(x + k * w, y + 13, 20, 20, "#ffb85c", 0.7) + rect(x + k * w - 3, y + 8, 7, 10, "#ffe2a0") for k in (0.28, 0.7)))


def island(hour):
    rng = random.Random(3)
    cliff = "M250,775 L286,742 L318,738 L340,700 L392,686 L418,640 L452,622 L470,590 L560,580 L650,588 L690,604 L740,598 V790 Q500,806 250,775Z"
    facets = ("M418,640 L452,622 L470,590 L492,640 L462,690 L470,760 L420,720Z M340,700 L392,686 L380,740 L330,770Z "
              "M560,610 L600,650 L580,720 L548,670Z M660,620 L700,660 L676,740 L650,680Z")
    tower = "M-30,300 L30,300 L48,596 L-48,596Z"
    body = (shape(tower, hour.tower[0]) + inside(tower, *(shape(f"M-60,{y} Q0,{y - 10} 60,{y} v54 Q0,{y + 44} -60,{y + 54}Z", "#a82c48") for y in (356, 470)))
            + shape(tower, across((0, "#fff", 0.1), (0.35, hour.rock[1], 0.1), (1, hour.rock[1], 0.8)))
            + "".join(rect(-9, y, 10, 17, "#141a33", rx=5) for y in (322, 424, 540))
            + shape("M-46,290 H46 L32,308 H-32Z", "#141a33") + rect(-25, 240, 50, 50, down("#5c7cab", "#22335c"))
            + line("M-25,240 V290 M-9,240 V290 M9,240 V290 M25,240 V290 M-45,272 H45 M-45,272 V290 M-35,272 V290 M35,272 V290 M45,272 V290", "#141a33", 2.5)
            + shape("M-31,242 Q-26,212 0,206 Q26,212 31,242Z", across("#b83a54", "#3a1430")) + line("M0,206 V184", "#141a33", 2.5) + dot(0, 200, 4.5, "#141a33"))
    return (blur(9, shape("M260,780 H740 V880 Q520,870 260,780Z", hour.rock[1]), opacity=0.5) + at(LAMP[0], 0, body) + cottage(592, 564, 66, hour)
            + shape(cliff, down(*hour.rock)) + shape(facets, hour.lining, opacity=0.13)
            + line("M286,742 L318,738 L340,700 L392,686 L418,640 L452,622 L470,590 L520,584", hour.lining, 2, opacity=0.6)
            + cottage(346, 690, 44, hour) + cottage(300, 728, 38, hour) + cottage(396, 716, 40, hour)
            + shape("M590,796 Q596,742 622,738 Q650,746 654,796Z", "#050816")
            + blur(2, *(oval(float(x), 780 + 16 * math.sin((x - 250) / 170) + rng.uniform(-3, 3), rng.uniform(12, 30), 3, hour.light) for x in range(250, 740, 26)), opacity=0.6)
            + ripples(rng, 790, 870, 22, "#ffc474", 366, 0.7))


def beam():
    """The lighthouse's light, leftwards from the origin."""
    fade = across((0, "#fff2c0", 0), (0.7, "#fff2c0", 0.34), (1, "#fffbe8", 0.95))
    return blur(5, shape("M0,-9 L-760,-120 V130 L0,9Z", fade)) + glow(0, 0, 150, 150, "#ffd980") + glow(0, 0, 46, 46, "#fff") + dot(0, 0, 13, "#fff")


def deck():
    wood = down("#7a5240", "#33202a")
    art = "".join(rect(x, 930, 22, 200, across("#93a2c6", "#39436c")) for x in range(30, 760, 130))
    art += line("".join(f"M{x},985 q65,36 130,0 " for x in range(-89, 760, 130)), "#9a8466", 7)
    art += rect(-20, 1070, 760, 240, down("#2c3558", "#10142a")) + line("M-20,1072 H740", "#7f8fb8", 5) + line("M-20,1140 H740 M-20,1215 H740", "#0a0d1e", 3)
    art += rect(-20, 900, 760, 38, wood) + line("M-20,903 H740", "#c9a48a", 3, opacity=0.7)
    ring = tag("circle", r=62, fill="none", stroke="#d8dcea", stroke_width=32) + tag("circle", r=62, fill="none", stroke="#b8324c", stroke_width=32, stroke_dasharray="48.7", stroke_linecap="butt")
    return art + at(600, 1040, ring, dot(0, 0, 82, "none", stroke="#9a8466", stroke_width=4), dot(0, 0, 52, "none", stroke="#10142a", stroke_width=12, opacity=0.25), turn=22)


def rain():
    """A tile that repeats in both directions."""
    rng = random.Random(5)
    drops = [(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(18, 44), rng.uniform(0.12, 0.4)) for _ in range(26)]
    return "".join(line(f"M{x + dx:.0f},{y + dy:.0f} l{-n / 5:.0f},{n:.0f}", "#cfe0ff", 1.3, opacity=a) for x, y, n, a in drops for dx in (0, 256) for dy in (0, -256))


if __name__ == "__main__":
    for name, hour in (("night", NIGHT), ("dawn", DAWN)):
        save(f"places/{name}/sky", SCREEN, sky(hour))
        save(f"places/{name}/island", (220, 170, 520, 730), island(hour))
    save("places/night/beam", (-600, -160, 760, 320), beam(), scale=0.5)
    save("places/night/deck", (-20, 890, 760, 410), deck())
    save("places/night/rain", (0, 0, 256, 256), rain())
