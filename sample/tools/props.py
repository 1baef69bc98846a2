"""Things to pick up and look at, each drawn around its own middle."""

from interiors import BRASS
from svg import *

INK = "#24140f"


def shadow(y, rx):
    return blur(4, oval(4, y, rx, 10, "#140808"), opacity=0.5)


def scribble(x, y, rows, width):
    return line("".join(f"M{x},{y + 13 * row} q4,-6 8,0" + " t8,0" * (width - row * 5 % 3) + " " for row in range(rows)), "#3c3454", 1.3, opacity=0.75)


def logbook():
    page = shape("M0,-52 Q-46,-70 -96,-56 L-116,50 Q-56,36 0,56Z", across("#f6ecd0", "#f0e2c0", "#bca47c"), "#8a7450", 1.5)
    return (shadow(62, 118) + shape("M-104,-52 H104 L126,60 H14 Q0,70 -14,60 H-126Z", "#6c2430", INK) + both(page)
            + scribble(-90, -38, 6, 8) + scribble(20, -38, 3, 7) + shape("M1,-52 l10,10 l-6,12 l9,12 l-7,14 l8,14 l-6,16 l6,20 L1,56Z", "#fffaf0", "#8a7450", 1.2)
            + shape("M-5,54 v26 l6,-6 l6,6 v-26Z", "#cc3552") + line("M50,34 L112,-2", INK, 7) + line("M50,34 l-10,6", "#e2b658", 4))


def teacup(stained):
    return (shadow(30, 46) + oval(0, 26, 48, 13, down("#fff", "#aab2cc"), stroke="#4a5478", stroke_width=1.5) + line("M28,-10 C54,-16 52,14 22,14", "#e6eaf6", 6)
            + shape("M-33,-18 C-33,14 -18,26 0,26 C18,26 33,14 33,-18Z", across("#fff", "#b4bcd6"), "#4a5478", 1.5) + line("M-30,-2 Q0,10 30,-2", "#3c5ca8", 4)
            + oval(0, -18, 33, 9, "#fff", stroke="#c9973a", stroke_width=2) + oval(0, -16, 27, 6, "#8a4420")
            + (shape("M-20,-11 Q-10,-12 -2,-8 Q-12,4 -20,-11Z", "#c02a50") if stained else ""))


def violet():
    return "".join(at(0, 0, oval(0, -6, 5, 7, "#8f62d4", stroke="#54308f", stroke_width=1), turn=a) for a in range(0, 360, 72)) + dot(0, 0, 2.5, "#ffe070")


def teacups():
    return at(-42, -16, teacup(False)) + at(38, 18, teacup(True)) + at(2, 46, violet())


def wireless():
    case = "M-78,86 V-10 C-78,-112 78,-112 78,-10 V86Z"
    grille = "M-54,14 V-12 C-54,-80 54,-80 54,-12 V14Z"
    return (shadow(92, 84) + shape(case, across("#a8663a", "#7a4226", "#4a2416"), INK) + shape(grille, "#d4b47c", INK, 2)
            + inside(grille, line("M0,14 V-70 M-14,14 Q-16,-30 -44,-56 M14,14 Q16,-30 44,-56 M-32,14 Q-36,-8 -58,-16 M32,14 Q36,-8 58,-16", "#5c301c", 7))
            + glow(0, 50, 44, 44, "#ffc04c") + dot(0, 50, 21, radial("#fff2c0", "#e89a30"), stroke=INK, stroke_width=2) + line("M0,58 L9,36", "#a82c48", 2.5)
            + both(dot(50, 54, 11, BRASS, stroke=INK, stroke_width=2)) + rect(-85, 80, 170, 14, "#3c1e12", rx=4))


def lantern():
    return (shadow(108, 56) + line("M-42,-30 C-56,-136 56,-136 42,-30", "#8a8fa4", 4) + oval(0, 14, 34, 52, radial("#fffbe6", "#ffd070", "#e08a30"), stroke=INK, stroke_width=2)
            + shape("M0,-16 Q18,22 0,38 Q-18,22 0,-16Z", "#fff") + line("M-30,-12 L30,44 M30,-12 L-30,44", INK, 2, opacity=0.6)
            + both(line("M22,-52 Q50,-50 48,-20 V76", INK, 11), line("M22,-52 Q50,-50 48,-20 V76", "#b8324c", 7))
            + shape("M-16,-76 H16 L20,-54 L32,-34 H-32 L-20,-54Z M-30,60 H30 L52,80 V106 H-52 V80Z", across("#e25a6c", "#b8324c", "#5c1428"), INK))


def ship_bell():
    bell = symmetric("M0,-84 C-44,-84 -54,-50 -56,-10 C-58,40 -72,62 -92,82 Q-50,102 0,102")
    return (line("M0,-82 V-420", "#8a7450", 8) + rect(-15, -106, 30, 28, BRASS, rx=8) + line("M0,90 V132", "#8a7450", 6) + dot(0, 108, 13, "#6b4818")
            + shape(bell, BRASS) + inside(bell, blur(6, oval(44, 60, 30, 34, "#3c9a88"), oval(-34, -66, 26, 14, "#3c9a88"), opacity=0.65),
                                         line("M-60,-30 Q0,-14 60,-30 M-70,40 Q0,62 70,40 M-86,68 Q0,92 86,68", "#4a2f10", 3, opacity=0.7))
            + line(bell, INK) + line("M-24,18 Q-10,-2 0,16 Q10,-2 24,18", "#4a2f10", 4))


def torn_page():
    sheet = "M-150,-190 H150 V190 H-146 l10,-30 l-14,-34 l12,-40 l-12,-36 l14,-44 l-16,-40 l12,-44 l-12,-38 l12,-40Z"
    return (blur(8, shape(sheet, "#000", transform="translate(6 10)"), opacity=0.55) + shape(sheet, radial("#f8efd6", "#dcc596"), "#8a7450", 2)
            + line("M-92,-190 V190 M-136,-134 H150", "#b8324c", 1.5, opacity=0.6) + at(-76, -108, scribble(0, 0, 9, 15), scale=1.6)
            + dot(84, 130, 36, "none", stroke="#a8804c", stroke_width=5, opacity=0.35) + line("M-70,140 c10,-50 40,-40 20,-4 s30,-10 40,-4 t40,-6", "#3c3454", 2.5)
            + at(112, -160, violet(), scale=1.7))


def schooner():
    sails = ("M-62,-196 Q-150,-110 -168,-4 L-62,-10Z M-50,-186 Q20,-150 34,-14 L-50,-12Z M52,-166 Q120,-100 132,-16 L52,-14Z "
             "M60,-168 Q170,-80 204,-18 L144,-18 Q130,-100 60,-168Z")
    return (line("M-56,10 V-222 M46,10 V-186 M130,6 L214,-14", INK, 5) + shape(sails, across("#fff6e0", "#b8a88c"), "#5c4a3c", 1.5) + shape("M-56,-222 l-40,9 l40,9Z", "#cc3552")
            + shape("M-176,-2 Q0,22 166,-2 Q146,44 110,58 H-140 Q-168,34 -176,-2Z", down("#6c3c2c", "#24140f"), INK) + line("M-164,16 Q0,38 152,16", "#e2bc6c", 3)
            + blur(3, oval(-10, 58, 170, 7, "#e8f1ff"), opacity=0.7))


def sparkle():
    return glow(0, 0, 32, 32, "#ffe9a8") + shape("M0,-26 Q3,-3 26,0 Q3,3 0,26 Q-3,3 -26,0 Q-3,-3 0,-26Z", "#fffdf0")


def title_band():
    rule = across((0, "#e2bc6c", 0), (0.5, "#e2bc6c", 1), (1, "#e2bc6c", 0))
    return (rect(-380, -140, 760, 280, down((0, "#070b24", 0), (0.25, "#070b24", 0.8), (0.75, "#070b24", 0.8), (1, "#070b24", 0)))
            + rect(-300, -76, 600, 2, rule) + rect(-300, 74, 600, 2, rule) + at(0, -75, sparkle(), scale=0.6))


def title(text):
    return title_band() + tag("text", text, y=17, text_anchor="middle", font_family="Noto Serif, Noto Serif CJK JP, Noto Sans CJK JP, serif", font_size=48, fill="#f8efd6")


if __name__ == "__main__":
    save("props/logbook", (-136, -80, 272, 170), logbook(), scale=1.5)
    save("props/teacups", (-104, -56, 208, 128), teacups(), scale=2)
    save("props/wireless", (-100, -100, 200, 216), wireless())
    save("props/lantern", (-72, -120, 144, 250), lantern())
    save("props/bell", (-100, -420, 200, 560), ship_bell())
    save("props/page", (-180, -210, 360, 440), torn_page())
    save("props/schooner", (-200, -230, 420, 310), schooner())
    save("props/sparkle", (-32, -32, 64, 64), sparkle())
    save("props/glow", (-64, -64, 128, 128), glow(0, 0, 64, 64, "#fff"))
    box = (-380, -140, 760, 280)
    save("props/title", box, title("The Lamp Was Still Warm"))
    write(SAMPLE / "localized/ja/props/title.svg", document(box, title("灯はまだ温かい")))
