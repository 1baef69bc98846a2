"""The lamp room, the keeper's study, the inn and the sea cave. Units are screen pixels, y down."""

import math
import random

from seascape import SCREEN, ripples
from svg import *

BRASS = across("#6b4818", "#f3d58a", "#b98530", "#4a2f10")


def vignette(colour, strength=0.6):
    return rect(*SCREEN, radial((0.55, colour, 0), (1, colour, strength)))


def boards(rng, top, bottom, width, colours, seam):
    art = ""
    for x in range(-20, 740, width):
        grain = "".join(f"M{x + rng.randrange(8, width - 8)},{rng.randrange(top, bottom - 150)} q{rng.randint(-5, 5)},70 0,{rng.randint(90, 150)} " for _ in range(4))
        art += rect(x, top, width, bottom - top, rng.choice(colours), stroke=seam, stroke_width=2) + line(grain, seam, 1.2, opacity=0.4)
    return art


def stones(rng, left, top, right, bottom, colours):
    art = ""
    for row, y in enumerate(range(top, bottom, 44)):
        for x in range(left - 40 * (row % 2), right, 80):
            art += rect(x + 2, y + 2, 76, 40, rng.choice(colours), rx=8) + line(f"M{x + 10},{y + 5} h58", "#fff", 2, opacity=0.08)
    return inside(f"M{left},{top} H{right} V{bottom} H{left}Z", rect(left, top, right - left, bottom - top, "#1c1622"), art)


def shelf(x, y, width):
    return rect(x, y + 12, width, 16, down((0, "#000", 0.4), (1, "#000", 0))) + rect(x, y, width, 13, down("#9a6640", "#4a2a1c"))


def books(rng, x, y, width):
    art, end = shelf(x - 8, y, width + 16), x + width
    while x < end - 24:
        w, h = rng.randint(14, 26), rng.randint(62, 96)
        art += (rect(x, y - h, w, h, rng.choice(("#7c2c3a", "#2c4a62", "#3c5c48", "#9a6c34", "#52385c", "#b8a684")), rx=2, stroke="#1c1218", stroke_width=1.5)
                + line(f"M{x + 3},{y - h + 12} h{w - 6} M{x + 3},{y - h + 18} h{w - 6} M{x + 3},{y - 12} h{w - 6}", "#e2bc6c", 1.5, opacity=0.75))
        x += w + 1
    return art


def bottles(rng, x, y, width):
    art = shelf(x - 8, y, width + 16)
    for bx in range(x + 18, x + width, 36):
        h, colour = rng.randint(44, 66), rng.choice(("#2f7a58", "#b8682a", "#8a2438", "#3a6a94", "#c8a040"))
        art += at(bx, y, shape(f"M-13,0 V{-h} q0,-10 8,-15 v-20 h10 v20 q8,5 8,15 V0Z", colour, "#1c1218", 1.5), rect(-13, -34, 26, 20, "#ead9b4", opacity=0.85),
                  line(f"M-7,{-h} v12", "#fff", 3, opacity=0.5), rect(-5, -h - 41, 10, 8, "#c9a070"))
    return art


def hanging_lamp(x, y):
    return at(x, y, line(f"M0,{-y - 20} V-50", "#1c1218", 3), glow(0, 0, 300, 300, "#ffb04c", 0.55), oval(0, 0, 22, 30, radial("#fffbe6", "#ffcf70")),
              shape("M-50,-14 Q-40,-52 0,-56 Q40,-52 50,-14Z", BRASS, "#2a1a10", 2), rect(-15, 26, 30, 9, BRASS, rx=3), glow(0, 4, 80, 80, "#fff0c0", 0.7))


def lens():
    rings = ""
    for i in range(-13, 14):
        half = 158 * (1 - (i / 14.6) ** 2) ** 0.62
        rings += rect(-half, i * 19 - 10, 2 * half, 20, down("#d4f4f4", "#4f94a8", "#1c3f62"), rx=9, opacity=0.82)
    eye = "".join(dot(0, 0, r, down("#e2fafa", "#3c7c98", "#1c3f62"), stroke="#c4ecf0", stroke_width=1.5) for r in (108, 90, 72, 54))
    cage = line("M-60,-258 C-170,-130 -170,130 -60,258 M60,-258 C170,-130 170,130 60,258", "#c9973a", 7) + dot(0, 0, 110, "none", stroke="#c9973a", stroke_width=7)
    return (rings + glow(-70, -120, 50, 130, "#fff", 0.6) + eye + dot(0, 0, 36, radial("#ff9a4c", "#7a3c3c", "#27486a")) + cage
            + line("M-66,-46 A80,80 0 0 1 -20,-78", "#fff", 5, opacity=0.8) + shape("M-72,-256 Q0,-320 72,-256Z", BRASS) + rect(-8, -520, 16, 240, BRASS))


def lamp_room():
    """Iron and glass; the sky is a picture of its own behind it."""
    iron, rng = "#141a30", random.Random(2)
    lattice = "".join(f"M{x},150 L{x + 330},830 M{x + 330},150 L{x},830 " for x in range(-470, 760, 220))
    art = rect(-20, 120, 760, 720, "#7fb0d8", opacity=0.07) + line(lattice, iron, 11) + line(lattice, "#6c86b8", 2, opacity=0.5, transform="translate(-3 0)")
    art += shape("M-20,-20 H740 V200 Q360,90 -20,200Z", down("#0a0c1c", "#2a2440"))
    art += line("".join(f"M360,-160 L{x},{146 + (x - 360) ** 2 // 2700} " for x in range(-60, 800, 120)), "#0a0c1c", 8) + line("M-20,200 Q360,90 740,200", "#8a6a34", 12)
    wall = "M-20,850 Q360,790 740,850 V1300 H-20Z"
    art += inside(wall, boards(rng, 800, 1130, 64, ("#323a5c", "#2c3454", "#374064"), "#161a30")) + line("M-20,850 Q360,790 740,850", "#a8803c", 14)
    art += shape("M-20,1130 Q360,1040 740,1130 V1300 H-20Z", down("#252a48", "#0c0e1e"), "#0c0e1e", 6) + oval(360, 1160, 230, 44, "#05060f", opacity=0.6)
    gears = "".join(dot(x, y, r, "none", stroke="#c9973a", stroke_width=12, stroke_dasharray="7 6", stroke_linecap="butt") + dot(x, y, r - 4, BRASS) + dot(x, y, r - 16, "#1a1a26")
                    + line(f"M{x - r + 12},{y} h{2 * r - 24} M{x},{y - r + 12} v{2 * r - 24}", "#b98530", 6) for x, y, r in ((322, 930, 48), (400, 900, 34), (394, 984, 40)))
    art += (rect(230, 810, 260, 340, across("#14302e", "#3c7466", "#1c4440", "#0c1c20")) + rect(258, 850, 204, 190, "#0c101c", rx=12, stroke="#b98530", stroke_width=5) + gears
            + rect(206, 1120, 308, 44, BRASS, rx=10) + rect(262, 750, 196, 36, BRASS, rx=6) + rect(196, 780, 328, 36, BRASS, rx=10))
    return art + at(360, 500, lens()) + vignette("#050716", 0.3)


def lamp_light():
    rays = "".join(at(0, 0, shape("M0,0 L-34,-370 H34Z", down((0, "#ffe9a8", 0), (1, "#fff6d8", 0.7))), turn=angle) for angle in range(15, 360, 30))
    return glow(0, 0, 380, 380, "#ffb84c") + rays + glow(0, 0, 240, 300, "#ffe9a8") + glow(0, 0, 110, 110, "#fff")


def study():
    rng = random.Random(11)
    art = boards(rng, -20, 900, 76, ("#35545a", "#304d54", "#3a5a5e"), "#1a2c34") + rect(-20, 90, 760, 34, down("#5c3a28", "#2a1814"))
    pane = "M250,560 V320 A110,110 0 0 1 470,320 V560Z"
    drops = "".join(f"M{rng.randint(250, 480)},{rng.randint(200, 540)} l-4,{rng.randint(10, 30)} " for _ in range(46))
    art += (line(pane, "#2a1814", 40) + shape(pane, down("#0e1840", "#3c6494")) + inside(pane, glow(310, 300, 110, 110, "#cfe0ff", 0.7), dot(310, 300, 22, "#e8f1ff"),
            rect(240, 470, 240, 100, down("#2c5480", "#12264a")), ripples(rng, 470, 560, 26, "#e8f1ff", 310), line(drops, "#cfe0ff", 1.3, opacity=0.4))
            + line(pane, "#8a5c3a", 18) + line("M360,210 V560 M250,340 H470 M250,450 H470", "#8a5c3a", 8) + shelf(216, 566, 288))
    art += books(rng, 10, 300, 180) + books(rng, 10, 440, 180) + books(rng, 10, 580, 180)
    chart = (rect(-84, -104, 168, 208, "#d8c498", stroke="#4a2a1c", stroke_width=9) + line("M-78,-50 H78 M-78,0 H78 M-78,50 H78 M-40,-98 V98 M10,-98 V98 M56,-98 V98", "#8a7450", 1, opacity=0.5)
             + shape("M-50,-40 Q-20,-84 20,-56 T50,0 Q20,6 14,40 T-40,34 Q-24,0 -50,-40Z", "#a8a070", "#5c4a2c", 2) + line("M-66,84 Q0,90 44,40", "#a82c48", 2, stroke_dasharray="4 6") + line("M42,24 l12,12 m0,-12 l-12,12", "#a82c48", 3))
    art += at(616, 450, chart, turn=2) + at(616, 240, dot(0, 0, 50, BRASS), dot(0, 0, 40, "#efe4c8"), dot(0, 0, 33, "none", stroke="#2a1814", stroke_width=5, stroke_dasharray="2 15.3", stroke_linecap="butt"), line("M-20,-10 L0,0 L-4,-28", "#2a1814", 3.5))
    art += rect(-20, 640, 760, 80, down("#4a2e22", "#24140f")) + line("M-20,642 H740", "#8a5c3a", 7)
    art += rect(-20, 712, 760, 290, down("#6a4028", "#a06a3c")) + line("".join(f"M-20,{y} Q{rng.randint(200, 500)},{y + rng.randint(-9, 9)} 740,{y} " for y in range(728, 1000, 21)), "#3c2014", 1.4, opacity=0.3)
    art += shape("M210,800 H520 L556,970 H176Z", "#2c4c40", "#b98530", 2.5) + rect(-20, 996, 760, 28, down("#c48c54", "#4a2a1c")) + rect(-20, 1024, 760, 280, down("#24140f", "#3c2418"))
    art += "".join(rect(x, 1056, 210, 110, "#43291b", rx=6, stroke="#1c0f0a", stroke_width=4) + oval(x + 105, 1110, 22, 10, BRASS) for x in (20, 255, 490))
    return art + vignette("#0c0814") + hanging_lamp(200, 190) + glow(360, 840, 420, 220, "#ffc470", 0.35)


def inn():
    rng = random.Random(4)
    art = rect(*SCREEN, down("#6a4434", "#a8764c", "#7a4c34")) + boards(rng, 720, 1010, 60, ("#52301f", "#5c3824", "#492a1c"), "#24140f") + shelf(-20, 712, 760)
    art += line("M30,100 V720 M340,100 V720 M30,260 L170,120 M340,260 L200,120", "#33201a", 30, stroke_linecap="butt")
    art += rect(-20, 1000, 760, 300, down("#5c3824", "#24140f")) + line("".join(f"M{360 + i * 70},1000 L{360 + i * 130},1300 " for i in range(-6, 7)), "#1c0f0a", 2.5) + oval(400, 1180, 330, 80, "#6c2434", stroke="#b98a48", stroke_width=7)
    art += stones(rng, 410, 100, 740, 1020, ("#6a5c64", "#7a6a6c", "#5c5260", "#84726c"))
    hearth = "M466,1010 V790 Q580,690 694,790 V1010Z"
    art += shape(hearth, down("#0c0608", "#5a2010"), "#3c3038", 18) + line("M510,990 L650,966 M516,964 L652,994", "#24140f", 24) + rect(390, 1008, 360, 26, down("#8a7a78", "#3c3038"), rx=6)
    ship = (rect(-110, -80, 220, 160, down("#30507c", "#e0a878"), stroke="#c9973a", stroke_width=13) + shape("M-104,40 Q-60,24 -20,40 T104,36 V74 H-104Z", "#1c3c54")
            + shape("M-56,26 H60 L44,46 H-44Z", "#24140f") + line("M-16,26 V-58 M24,26 V-46", "#24140f", 2.5)
            + shape("M-20,-54 Q-50,-10 -48,20 H-20Z M-12,-50 Q16,-20 18,20 H-12Z M28,-42 Q54,-10 66,20 H28Z", "#f6ecd8"))
    art += at(580, 400, ship) + rect(390, 620, 360, 36, down("#8a5634", "#33201a"), rx=4)
    art += "".join(glow(x, 552, 60, 60, "#ffc470", 0.8) + rect(x - 6, 566, 12, 48, "#f6ecd8") + oval(x, 553, 5, 12, "#fff2c0") + rect(x - 16, 612, 32, 9, BRASS, rx=3) for x in (450, 704))
    violets = "".join(line(f"M0,-30 L{x},{y}", "#3c6a48", 2) + dot(x, y, 8, rng.choice(("#8f62d4", "#b68cf0", "#6e44b4"))) + dot(x, y, 2, "#ffe070") for x, y in ((rng.randint(-32, 32), rng.randint(-84, -50)) for _ in range(14)))
    art += at(580, 620, violets, shape("M-12,-42 H12 Q30,-14 14,0 H-14 Q-30,-14 -12,-42Z", across("#f0f0fa", "#8a94c0")))
    art += bottles(rng, 70, 420, 230) + bottles(rng, 70, 570, 230)
    art += rect(-20, 810, 300, 300, across("#33201a", "#5c3824")) + rect(20, 860, 220, 200, "none", rx=8, stroke="#24140f", stroke_width=5) + rect(-30, 782, 330, 34, down("#b87c48", "#4a2a1c"), rx=10)
    art += "".join(at(x, 784, line("M18,-40 q22,4 0,28", "#9aa0b0", 6), rect(-19, -52, 38, 52, across("#d4d8e2", "#5c6274"), rx=4)) for x in (70, 190))
    art += rect(-20, -20, 760, 130, down("#140b0a", "#33201a")) + "".join(rect(x, 80, 44, 56, down("#24140f", "#52301f")) for x in range(20, 740, 130))
    return art + vignette("#140810") + hanging_lamp(190, 230) + glow(580, 930, 420, 400, "#ff8a30", 0.5)


def fire(frame):
    rng = random.Random(frame)
    art = glow(0, -50, 110, 110, "#ff8a30", 0.8)
    for colour, spread, height in (("#e8481c", 52, 150), ("#ff9a2c", 38, 112), ("#ffe9a0", 20, 66)):
        for k in (-1, -0.4, 0.3, 1):
            h, lean = height * rng.uniform(0.7, 1) * (1 - 0.35 * abs(k)), rng.randint(-14, 14)
            art += blur(1.5, shape(f"M{k * spread - 20:.0f},0 q-10,{-h / 3:.0f} 8,{-h / 1.8:.0f} q{12 + lean},{-h / 5:.0f} {12 + lean},{-h / 2.2:.0f} "
                                   f"Q{k * spread + 40:.0f},{-h / 3:.0f} {k * spread + 20:.0f},0Z", colour))
    return art


def crag(rng, rx, ry, jitter, fill, rim):
    """Rock that fills the screen except for a ragged arch."""
    angles = [i * math.pi / 22 for i in range(23)]
    edge = " L".join(f"{360 - (rx + rng.uniform(-jitter, jitter)) * math.cos(a):.0f},{820 - (ry + rng.uniform(-2, 2) * jitter) * math.sin(a) ** 0.75:.0f}" for a in angles[:-1])
    return shape(f"M-200,{800 + rx // 3} L{360 - rx - 20},{800 + rx // 4} L{edge} L{360 + rx + 20},{800 + rx // 4} L920,{800 + rx // 3} V-200 H-200Z", fill, rim, 2.5, stroke_opacity=0.35)


def cave():
    rng = random.Random(9)
    art = rect(*SCREEN, down((0.2, "#1c3c74", 1), (0.6, "#7cc4d4", 1))) + glow(360, 700, 200, 260, "#e0ffff", 0.8) + rect(-20, 790, 760, 520, down("#3cb4b8", "#125a7c", "#061630"))
    art += ripples(rng, 790, 1280, 130, "#8cf4e8") + ripples(rng, 790, 1100, 70, "#e0ffff", 360, 0.8)
    for rx, ry, colours in ((110, 290, ("#1c3c64", "#2c7088")), (190, 430, ("#142a50", "#1c5070")), (275, 570, ("#0e1a3c", "#143858")), (360, 700, ("#070c22", "#0c2038"))):
        art += crag(rng, rx, ry, rx / 12, down(*colours), "#7ce4e0")
    art += "".join(shape(f"M{x - w},-20 L{x - w // 3},{h - 70} L{x},{h} L{x + w // 2},{h - 90} L{x + w},-20Z", "#070c22") for x, w, h in ((x + rng.randint(-16, 16), rng.randint(20, 36), rng.randint(170, 330)) for x in range(30, 720, 74)))
    for _ in range(90):
        x, y = rng.uniform(0, 720), rng.uniform(60, 760)
        if ((x - 360) / 170) ** 2 + ((y - 820) / 420) ** 2 > 1:
            art += glow(x, y, 14, 14, "#5cf4d8", rng.uniform(0.3, 0.8)) + dot(x, y, rng.uniform(0.8, 2), "#d8fff4")
    ribs = "M40,960 Q10,800 90,660 M110,970 Q84,830 150,720 M180,980 Q160,880 206,800"
    art += line(ribs, "#161424", 22) + line(ribs, "#4c8a98", 3, opacity=0.6, transform="translate(9 0)") + line("M-20,850 L190,890 M-20,790 L120,810", "#221c2c", 26)
    ledge = "M-20,950 L90,934 L220,968 L300,1040 L470,1060 L560,990 L660,960 L740,970 V1300 H-20Z"
    return art + shape(ledge, down("#16304c", "#040714"), "#4cb4bc", 2) + vignette("#02040e", 0.55)


if __name__ == "__main__":
    save("places/lamp_room/room", SCREEN, lamp_room())
    save("places/lamp_room/light", (-380, -380, 760, 760), lamp_light(), scale=0.5)
    save("places/study/room", SCREEN, study())
    save("places/inn/room", SCREEN, inn())
    for frame in (1, 2, 3, 4):
        save(f"places/inn/fire_{frame}", (-110, -170, 220, 200), fire(frame))
    save("places/cave/room", SCREEN, cave())
