"""Episode thumbnails, and the pictures of the in-house ads."""

import cast
import interiors
import props
import seascape
from seascape import LAMP, NIGHT
from svg import *

CARD = (0, 0, 720, 405)


def bust(x, person, outfit, expression, hat=None, turn=0):
    return at(x, 190, cast.portrait(person, outfit, expression, hat), scale=0.74, turn=turn)


def headland(hour):
    return seascape.sky(hour) + seascape.island(hour) + at(*LAMP, seascape.beam())


def advert(ground, art, headline, caption):
    words = dict(x=300, text_anchor="middle", font_family="Noto Serif, serif", fill="#f8efd6")
    return (rect(0, 0, 600, 800, down(*ground)) + glow(300, 310, 300, 300, "#ffd980", 0.6) + art + rect(22, 22, 556, 756, "none", rx=14, stroke="#e2bc6c", stroke_width=2)
            + tag("text", headline, y=620, font_size=52, **words) + tag("text", caption, y=684, font_size=26, **words))


if __name__ == "__main__":
    save("thumbnails/prologue", CARD, at(0, -140, headland(NIGHT)) + bust(220, cast.mira(), "knit", "worried", turn=-3))
    save("thumbnails/two_cups", CARD, at(0, -540, interiors.study()) + bust(210, cast.odile(), "dress", "neutral", turn=2) + at(520, 290, props.teacups(), scale=1.5))
    save("thumbnails/the_bell", CARD, at(0, -400, interiors.cave()) + at(360, 130, props.ship_bell(), scale=0.7)
         + bust(150, cast.rowan(), "coat", "stern", "cap", 3) + bust(570, cast.mira(), "oilskin", "surprised", turn=-3))
    write(SAMPLE / "ads/tea_room.svg", document((0, 0, 600, 800), advert(("#52244c", "#1c1030"), at(300, 320, props.teacups(), scale=2.4), "The Violet Tea Room", "Every cup has a story to tell")))
    write(SAMPLE / "ads/night_signal.svg", document((0, 0, 600, 800), advert(("#14465c", "#080f28"), at(300, 310, props.wireless(), scale=2), "Night Signal", "Who is calling after midnight?")))
