"""The four people of the story: hair, clothes and what else tells them apart."""

from dataclasses import dataclass, field

from faces import SQUARE_JAW, Face
from svg import *

INK = "#231a2b"
BRASS = down("#ffe9a6", "#c08a2e")
SIDE_LIGHT = across((0, "#fff", 0.2), (0.3, "#fff", 0), (0.6, "#140c30", 0.04), (1, "#140c30", 0.38))
FITTED = symmetric("M0,172 L-38,152 C-62,174 -108,180 -134,200 C-122,260 -118,320 -120,370 C-116,430 -98,480 -98,530 "
                   "C-104,610 -146,680 -152,930 L0,930")
LOOSE = symmetric("M0,172 L-38,150 C-62,172 -110,178 -138,198 C-126,260 -122,320 -122,380 C-120,440 -116,490 -118,540 "
                  "C-124,620 -144,700 -150,930 L0,930")
SLEEVE = ("M-130,196 C-162,206 -171,250 -174,310 C-178,380 -190,450 -190,510 C-188,580 -156,660 -120,720 L-80,690 "
          "C-104,630 -122,570 -124,515 C-120,450 -100,380 -100,310Z")


@dataclass
class Person:
    name: str
    face: Face
    fringe: str
    back_hair: str
    front_hair: str
    outfits: dict
    marks: str = ""
    hats: dict = field(default_factory=dict)


def cloth(outline, colour, *pattern):
    return shape(outline, colour) + inside(outline, *pattern, " ") + shape(outline, SIDE_LIGHT, INK)


def sleeves(colour, *pattern):
    folds = line("M-184,492 Q-160,500 -134,482 M-180,524 Q-156,522 -132,506 M-150,250 Q-146,330 -152,400", INK, 2, opacity=0.3)
    arm = shape(SLEEVE, colour) + inside(SLEEVE, *pattern, line("M-112,240 L-126,540 L-90,690", "#140c30", 34, opacity=0.22), folds)
    return both(arm + line(SLEEVE, INK)) + shape(SLEEVE, "#140c30", opacity=0.22, transform="scale(-1 1)")


def buttons(x, ys, fill=BRASS, r=8):
    return "".join(dot(x, y, r, fill, stroke=INK, stroke_width=1.5) for y in ys)


def cables(colour, columns):
    braid = "".join(f"M{x - 8},{y} q0,14 8,17 t8,17 M{x + 8},{y} q0,10 -4,12 " for x in columns for y in range(200, 640, 34))
    ribs = "".join(f"M{x + side},190 V650 " for x in columns for side in (-19, 19))
    return line(braid, colour, 3) + line(ribs, colour, 2, opacity=0.7)


def roll_neck(colour, rib):
    outline = symmetric("M0,146 Q-24,146 -40,132 C-48,146 -50,166 -54,180 Q-30,204 0,204")
    return cloth(outline, colour, line("".join(f"M{x},130 L{x * 1.2:.0f},210 " for x in range(-40, 41, 10)), rib, 2))


def broad(factor, *parts):
    """A body of the given breadth, set under the head."""
    return group(*parts, transform=f"translate(0 -16) scale({factor} 1)")


def hair(outline, colours, edge, strands, shine):
    return (shape(outline, down(*colours)) + inside(outline, line(strands, edge, 2, opacity=0.45),
            blur(5, line("M-96,-92 Q0,-168 96,-92", shine, 17, opacity=0.55)),
            line("M-82,-96 l7,-15 M-62,-108 l6,-17 M-40,-117 l4,-17 M-18,-120 l2,-16 M62,-110 l-5,-15 M82,-97 l-6,-14", shine, 4, opacity=0.7))
            + shape(outline, SIDE_LIGHT, edge))


def peaked_cap(crown):
    return (cloth(symmetric("M0,-208 C-70,-208 -138,-186 -140,-152 C-138,-132 -120,-120 -112,-108 L0,-118"), crown)
            + cloth(symmetric("M0,-142 Q-66,-142 -116,-122 L-112,-86 Q-60,-104 0,-104"), "#1a2038")
            + shape(symmetric("M0,-108 Q-60,-108 -114,-88 C-96,-62 -44,-58 0,-58"), down("#3a4260", "#0e1120"), INK)
            + line("M-108,-96 Q0,-126 108,-96", "#e2b658", 4) + line("M-70,-84 Q-36,-96 0,-95", "#fff", 3, opacity=0.3)
            + dot(0, -160, 17, BRASS, stroke=INK, stroke_width=2) + line("M0,-171 V-150 M-6,-166 H6 M-9,-156 Q0,-144 9,-156", "#5a3a12", 2.5))


def pea_coat(colour, lapel, jumper, rib):
    opening = symmetric("M0,170 L-44,156 L-40,260 L0,350")
    collar = "M-42,140 C-62,146 -84,170 -104,222 L-72,236 L-96,262 L10,372 L-4,330 C-34,270 -50,200 -42,140Z"
    return (sleeves(colour) + cloth(LOOSE, colour, line("M10,370 L26,930 M-104,600 l26,80 M104,600 l-26,80", INK, 3, opacity=0.6))
            + cloth(opening, jumper) + roll_neck(jumper, rib) + both(shape(collar, lapel, INK))
            + both(buttons(50, (392, 472, 552, 632), r=10)))


def mira():
    face = Face("#ffe3cf", "#efb39f", "#a5604f", ("#0f3f4a", "#1f8a8a", "#8fe6c8"), "#7a3020", "#b04a4c")
    fringe = ("M-122,-20 C-135,-120 -70,-176 0,-174 C70,-176 135,-120 122,-20 C120,40 128,90 110,150 C104,178 112,204 124,222 "
              "C86,202 80,150 88,100 C93,60 93,10 85,-30 C72,-48 55,-78 42,-108 C38,-72 20,-38 -8,-18 C0,-38 2,-58 0,-74 "
              "C-14,-46 -40,-26 -66,-18 C-54,-32 -48,-46 -46,-58 C-58,-40 -74,-28 -87,-22 C-93,20 -93,60 -88,100 "
              "C-80,150 -86,202 -124,222 C-112,204 -104,178 -110,150 C-128,90 -120,40 -122,-20Z")
    back = symmetric("M0,-170 C-90,-170 -138,-110 -136,-20 C-135,50 -160,100 -168,160 C-174,215 -158,245 -184,286 "
                     "C-166,292 -152,282 -144,270 C-146,310 -124,340 -84,352 L0,352")
    strands = ("M40,-165 C10,-140 -40,-110 -46,-58 M40,-165 Q10,-120 0,-74 M42,-165 V-108 M46,-164 C90,-130 108,-60 104,40 Q100,110 98,160 "
               "M30,-168 C-60,-160 -112,-90 -105,30 Q-102,110 -98,160 M20,-160 Q-70,-120 -87,-22")
    pin = at(92, -62, shape("M0,-19 L6,-6 L19,-5 L9,4 L12,18 L0,10 L-12,18 L-9,4 L-19,-5 L-6,-6Z", BRASS, "#7a4a14", 2), turn=14)
    scarf = (cloth("M18,200 L70,196 C84,270 76,340 86,408 L30,414 C32,340 20,270 18,200Z", "#b32a45", line("M20,372 H90 M20,388 H90", "#f6e7cc", 5))
             + line("M36,416 v18 M47,415 v20 M58,413 v19 M69,412 v20 M80,411 v18", "#b32a45", 5)
             + cloth("M-44,132 Q0,164 44,132 C64,146 76,172 74,194 Q10,250 -74,194 C-76,172 -64,146 -44,132Z", "#cc3552",
                     line("M-62,160 Q0,204 58,152 M-70,182 Q10,222 70,176", "#7d1830", 3)))
    knit = (sleeves("#f0e4cc", cables("#cdb996", (-152,))) + cloth(FITTED, "#f0e4cc", cables("#cdb996", (-76, -25, 25, 76)),
            rect(-170, 650, 340, 290, "#24525c"), rect(-170, 620, 340, 34, "#dfcfb0", stroke=INK, stroke_width=2),
            line("M-70,660 L-90,930 M0,660 V930 M70,660 L90,930", INK, 2, opacity=0.4)) + scarf)
    toggles = "".join(line(f"M-26,{y} H30", "#7a5416", 3) + rect(-3, y - 14, 10, 28, "#5a3620", rx=5, stroke=INK, stroke_width=1.5) for y in (300, 375, 450, 620))
    oilskin = (cloth(symmetric("M0,120 C-60,104 -116,134 -122,190 L0,220"), "#d39a1e") + face.neck() + sleeves("#f5c033")
               + cloth(FITTED, "#f5c033", line("M10,220 V930 M-120,286 Q-60,306 -14,284 M120,286 Q70,306 34,284", "#9a6a10", 2.5),
                       line("M-88,320 Q-94,390 -76,460", "#fff6cc", 8, opacity=0.6), rect(-120, 512, 240, 34, "#d39a1e", stroke=INK, stroke_width=2))
               + rect(-18, 506, 44, 46, "none", rx=6, stroke="#6b4a16", stroke_width=5) + roll_neck("#f0e4cc", "#cdb996")
               + both(shape("M-46,146 C-70,156 -92,180 -100,204 L-52,262 L0,226 C-30,206 -48,180 -46,146Z", "#ffd65c", INK)) + toggles)
    freckles = both(*(dot(x, y, 1.5, "#c9785c", opacity=0.7) for x, y in ((44, 52), (55, 57), (65, 50), (50, 63), (70, 59))))
    return Person("mira", face, fringe,
                  shape(back, down("#8a3522", "#6a2420", "#a8482a"), "#4a1a18") + both(line("M-128,40 C-150,130 -156,200 -144,270 M-112,120 Q-134,220 -112,310", "#4a1a18", 2, opacity=0.5)),
                  hair(fringe, ("#d4693a", "#b84a2a", "#cf6636"), "#5e2119", strands, "#ffc592") + pin,
                  {"knit": broad(0.94, face.neck(), knit), "oilskin": broad(0.94, oilskin)}, freckles)


def rowan():
    face = Face("#dca47c", "#b9795a", "#74412f", ("#4a2410", "#b06a1c", "#f5c463"), "#1e1a2a", "#7d3c32",
                SQUARE_JAW, eye_height=0.76, brow_width=7, lashes=False, blush=0.2)
    fringe = ("M-106,14 C-126,-20 -130,-66 -118,-96 L-130,-102 C-114,-116 -108,-134 -92,-146 L-96,-160 C-70,-162 -50,-178 -15,-178 L-6,-192 "
              "C10,-182 40,-182 66,-166 L90,-166 L88,-150 C110,-134 120,-115 123,-92 L134,-78 L123,-72 C126,-40 119,-12 106,14 L95,34 "
              "C96,0 92,-30 83,-54 C77,-44 71,-38 62,-32 C63,-52 56,-74 46,-90 C34,-58 12,-34 -14,-22 C-5,-40 -2,-54 -2,-68 "
              "C-18,-48 -40,-36 -62,-32 C-54,-44 -50,-54 -48,-64 C-60,-54 -72,-48 -84,-46 C-92,-20 -96,5 -95,34Z")
    strands = "M36,-160 Q10,-120 -2,-68 M40,-160 L46,-90 M30,-162 Q-30,-130 -48,-64 M20,-166 Q-80,-140 -104,-40 M48,-158 Q100,-120 106,-40"
    waistcoat = symmetric("M0,340 L-54,168 L-108,186 C-96,260 -100,330 -122,380 L-120,620 L-36,668 L0,630")
    shirt = (face.neck() + sleeves("#e6ecf2") + cloth(LOOSE, "#e6ecf2", rect(-170, 620, 340, 320, "#2a2c3e"), shape("M-34,150 L0,232 L34,150Z", face.skin, INK),
             line("M0,232 V340", INK, 2)) + both(shape("M-36,140 L-62,172 L-44,236 L-6,214 C-24,190 -36,166 -36,140Z", "#fff", INK))
             + cloth(waistcoat, "#3f6656", line("M0,340 V640 M-96,520 h50 M46,520 h50", INK, 2.5))
             + line("M0,480 Q34,560 72,524", "#e2b658", 3) + buttons(0, (370, 425, 480, 535, 590), r=7))
    return Person("rowan", face, fringe, shape(symmetric("M0,-150 C-110,-150 -122,-40 -102,40 Q-92,78 -62,100 L0,100"), "#191626", INK),
                  hair(fringe, ("#3a3654", "#211d33"), "#100d1a", strands, "#8a92c8"),
                  {"coat": broad(1.1, face.neck(), pea_coat("#2c4172", "#37518c", "#b9c0c8", "#8a929e")), "shirt": broad(1.08, shirt)},
                  line("M62,48 l12,16", "#f0c8a8", 3), {"cap": peaked_cap("#2c4172")})


def odile():
    face = Face("#f8dfd2", "#dfaea4", "#96605c", ("#2e1a4a", "#6e4aa8", "#c9aef0"), "#7c7690", "#a02444", eye_height=0.8, brow_width=3.5, blush=0.32)
    fringe = ("M-106,22 C-142,-20 -140,-110 -80,-152 C-40,-182 40,-182 80,-152 C140,-110 142,-20 106,22 C99,16 95,2 94,-14 "
              "C76,-52 24,-52 -24,-110 C-40,-70 -80,-52 -94,-14 C-95,2 -99,16 -106,22Z")
    strands = ("M-24,-110 L-30,-168 M-24,-122 C30,-74 96,-84 110,-4 M-26,-140 C40,-104 110,-110 124,-36 M-26,-158 C40,-140 90,-140 116,-92 "
               "M-28,-120 C-56,-84 -104,-70 -110,-4 M-30,-146 C-70,-120 -118,-96 -124,-40")
    bun = (line("M-86,-226 L70,-168", "#c9973a", 6) + dot(-88, -227, 9, "#8f62d4", stroke=INK, stroke_width=2)
           + oval(0, -182, 66, 52, down("#e6e3f0", "#9892b0"), stroke="#5c5672", stroke_width=2.5)
           + line("M-50,-190 Q-10,-240 44,-206 M-34,-176 Q6,-220 58,-184", "#5c5672", 2, opacity=0.5)
           + shape(symmetric("M0,-120 L-112,-40 C-126,20 -104,78 -56,96 L0,96"), "#8c86a4", "#5c5672"))
    cameo = oval(0, 214, 17, 21, BRASS, stroke=INK, stroke_width=2) + oval(0, 214, 11, 15, down("#b68cf0", "#54308f")) + oval(-4, 208, 3, 4, "#fff", opacity=0.8)
    scallops = "".join(dot(x, 318 - abs(x) ** 2 / 62, 12, "#f6ecdf", stroke=INK, stroke_width=1.5) for x in range(-84, 85, 14))
    dress = (face.neck() + sleeves("#6a2a58") + cloth(FITTED, "#6a2a58", line("M-84,300 Q-70,440 -48,520 M84,300 Q70,440 48,520 M-50,560 L-84,930 M50,560 L84,930", INK, 2, opacity=0.45),
             rect(-120, 512, 240, 38, "#2e1630")) + scallops
             + shape(symmetric("M0,170 L-38,152 L-86,182 C-84,250 -50,316 0,318"), "#f6ecdf")
             + line("".join(f"M{x},190 L{x * 2},{306 - x * x // 16} " for x in range(-30, 31, 12)), "#cdb9a8", 2)
             + roll_neck("#f6ecdf", "#cdb9a8") + buttons(0, (356, 396, 436, 476), "#f6ecdf", 5))
    wrap = "M-44,156 C-80,176 -140,176 -164,222 C-184,290 -190,380 -198,456 C-130,490 -50,440 0,330 C-24,280 -48,220 -44,156Z"
    shawl = both(line("".join(f"M{x},{y - 6} v34 " for x, y in ((-194, 458), (-176, 464), (-158, 466), (-140, 466), (-122, 462), (-104, 456), (-86, 446), (-68, 432), (-52, 416))), "#d9b560", 4),
                 shape(wrap, down("#2b7378", "#17454f"), INK), line("M-192,432 C-130,464 -60,420 -12,322", "#d9b560", 5),
                 line("M-110,200 Q-90,290 -16,326 M-156,250 Q-130,350 -30,344", INK, 2, opacity=0.35)) + dot(0, 332, 14, BRASS, stroke=INK, stroke_width=2)
    marks = (both(line("M101,48 v16", "#c9973a", 2), oval(101, 73, 6, 10, down("#b68cf0", "#54308f"), stroke=INK, stroke_width=1.5),
                  line("M34,46 Q50,51 66,44 M27,68 Q32,76 30,84", face.shade, 2)) + dot(-40, 88, 2, "#5c3440")
             + shape("M-15,82 Q-6,76 0,79 Q6,76 15,82 Q0,99 -15,82Z", "#c84a64", opacity=0.8))
    return Person("odile", face, fringe, bun, hair(fringe, ("#f0eef8", "#b4aec8"), "#5c5672", strands, "#fff"),
                  {"dress": broad(0.94, dress, cameo), "shawl": broad(0.94, dress, shawl, cameo)}, marks)


def elias():
    face = Face("#ecc0a2", "#cf957c", "#85503e", ("#16324e", "#3c76a8", "#a6d4f0"), "#f4f2f0", "#7d4038",
                SQUARE_JAW, eye_height=0.64, brow_width=12, lashes=False, blush=0.45)
    fringe = ("M-100,26 C-124,10 -128,-30 -118,-60 C-116,-130 -60,-160 0,-160 C60,-160 116,-130 118,-60 C128,-30 124,10 100,26 "
              "C94,0 88,-40 78,-74 Q0,-104 -78,-74 C-88,-40 -94,0 -100,26Z")
    beard = symmetric("M0,70 C-30,66 -50,74 -66,64 C-82,56 -90,36 -98,16 C-110,60 -108,104 -90,134 L-96,148 C-78,152 -74,170 -56,182 "
                      "L-54,196 C-34,194 -20,210 0,216")
    marks = (shape(beard, down("#fbfaf8", "#c4c6d0"), "#70727f") + oval(0, 88, 25, 18, face.skin)
             + both(line("M-84,84 Q-82,120 -64,146 M-52,108 Q-52,146 -36,174 M-18,128 Q-20,164 -8,192", "#9a9caa", 2),
                    shape("M0,62 C-18,54 -42,66 -56,92 C-34,94 -12,86 0,74Z", "#fff", "#70727f", 2),
                    line("M82,18 l9,-3 M81,25 l9,3 M34,40 Q50,46 68,38", face.edge, 1.6, opacity=0.6))
             + oval(0, 52, 13, 11, "#e8a88e") + line("M-13,54 Q0,68 13,54", face.edge, 2))
    return Person("elias", face, fringe, shape(symmetric("M0,-120 C-120,-120 -126,0 -108,60 L0,100"), "#b8bac6", "#70727f"),
                  hair(fringe, ("#fbfaf8", "#cfd0d8"), "#70727f", "M-108,-50 Q-114,-10 -104,14 M108,-50 Q114,-10 104,14", "#fff") + peaked_cap("#e9e6dc"),
                  {"uniform": broad(1.08, face.neck(), pea_coat("#33383f", "#434a54", "#7c3a34", "#54241f"))}, marks)


def portrait(person, outfit, expression, hat=None):
    """The whole figure as one still drawing."""
    face = person.face
    return (person.back_hair + person.outfits[outfit] + face.head(person.fringe) + person.marks + face.eyes(expression)
            + face.mouth(expression) + person.front_hair + face.brows(expression) + person.hats.get(hat, ""))
