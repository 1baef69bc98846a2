"""A few words for writing SVG, shared by the scripts that draw the sample's art."""

import hashlib
import re
from pathlib import Path

SAMPLE = Path(__file__).resolve().parent.parent
ASSETS = SAMPLE / "assets"

_definitions = {}


def _text(value):
    return f"{round(value, 2):g}" if isinstance(value, float) else str(value)


def tag(name, body="", **attributes):
    pairs = "".join(f' {key.replace("_", "-")}="{_text(value)}"' for key, value in attributes.items())
    return f"<{name}{pairs}>{body}</{name}>\n" if body else f"<{name}{pairs}/>\n"


def _define(name, body, **attributes):
    """Registers a gradient, filter or clip under an id made from its content."""
    key = name[0] + hashlib.md5(tag(name, body, **attributes).encode()).hexdigest()[:6]
    _definitions[key] = tag(name, body, id=key, **attributes)
    return f"url(#{key})"


def _stops(stops):
    """Stops are colours spread evenly, or (offset, colour, opacity)."""
    spread = [(i / (len(stops) - 1), s, 1) if isinstance(s, str) else s for i, s in enumerate(stops)]
    return "".join(tag("stop", offset=o, stop_color=c, stop_opacity=a).strip() for o, c, a in spread)


def down(*stops):
    return _define("linearGradient", _stops(stops), x2=0, y2=1)


def across(*stops):
    return _define("linearGradient", _stops(stops))


def radial(*stops):
    return _define("radialGradient", _stops(stops))


def group(*parts, **attributes):
    return tag("g", "\n" + "".join(parts), **attributes)


def at(x, y, *parts, scale=1, turn=0):
    return group(*parts, transform=f"translate({_text(x)} {_text(y)}) rotate({_text(turn)}) scale({_text(scale)})")


def both(*parts):
    """The drawing and its mirror image."""
    return "".join(parts) + group(*parts, transform="scale(-1 1)")


def blur(radius, *parts, **attributes):
    region = dict(filterUnits="userSpaceOnUse", x=-900, y=-300, width=2000, height=1900)
    return group(*parts, filter=_define("filter", tag("feGaussianBlur", stdDeviation=radius), **region), **attributes)


def inside(outline, *parts):
    return group(*parts, clip_path=_define("clipPath", tag("path", d=outline)))


def symmetric(half):
    """Completes an outline from its left half, written with absolute "x,y" points."""
    return half + " " + re.sub(r"(-?[\d.]+),", lambda x: f"{-float(x[1]) + 0:g},", half)


def shape(d, fill, edge=None, width=2.5, **attributes):
    if edge:
        attributes.update(stroke=edge, stroke_width=width)
    return tag("path", d=d, fill=fill, **attributes)


def line(d, colour, width=2.5, **attributes):
    return shape(d, "none", colour, width, **attributes)


def rect(x, y, w, h, fill, **attributes):
    return tag("rect", x=x, y=y, width=w, height=h, fill=fill, **attributes)


def oval(x, y, rx, ry, fill, **attributes):
    return tag("ellipse", cx=x, cy=y, rx=rx, ry=ry, fill=fill, **attributes)


def dot(x, y, r, fill, **attributes):
    return tag("circle", cx=x, cy=y, r=r, fill=fill, **attributes)


def glow(x, y, rx, ry, colour, strength=1):
    falloff = radial((0, colour, 1), (0.25, colour, 0.55), (0.6, colour, 0.15), (1, colour, 0))
    return oval(x, y, rx, ry, falloff, opacity=strength)


def document(box, body, scale=1):
    """A picture of the region box = (x, y, width, height), at scale pixels a unit."""
    x, y, w, h = box
    used = sorted(set(re.findall(r"url\(#(\w+)\)", body)))
    definitions = tag("defs", "\n" + "".join(_definitions[key] for key in used))
    return tag("svg", "\n" + definitions + body, xmlns="http://www.w3.org/2000/svg", width=round(w * scale),
               height=round(h * scale), viewBox=f"{x} {y} {w} {h}", stroke_linecap="round", stroke_linejoin="round")


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def save(name, box, body, scale=1):
    write(ASSETS / f"{name}.svg", document(box, body, scale))
