"""Rigs the cast and writes it out: Odile as a Spine figure, the others as DragonBones figures."""

import json
from dataclasses import dataclass

import cast
from faces import EXPRESSIONS
from svg import *

GROUND = 880  # the drawing's y that stands on a figure's origin
FRAME_RATE = 30
EASE = [0.4, 0, 0.6, 1]
SHUT = 0.02  # the open mouth rests at this scale, too small to see

# name: (parent, y in the drawing); every bone lies on the figure's centre line.
BONES = {"root": (None, GROUND), "hips": ("root", 640), "chest": ("hips", 340), "head": ("chest", 120),
         "hair": ("head", 40), "eyes": ("head", 24), "talk": ("head", 80)}
# How a mesh follows the bones: (y, bone) from the top down, blended in between.
BODY_WEIGHTS = [(300, "chest"), (600, "hips"), (900, "root")]
HAIR_WEIGHTS = [(0, "head"), (330, "hair")]


def blink(*times):
    return [(0, 1, 1)] + [key for t in times for key in ((t, 1, 1), (t + 0.067, 1, 0.06), (t + 0.2, 1, 1))]


# animation: {(bone, channel): [(seconds, values...)]}, with y down and clockwise turns.
MOTIONS = {
    "idle": {("chest", "translate"): [(0, 0, 0), (1.6, 0, -5), (3.2, 0, 0), (4.8, 0, -5), (6.4, 0, 0)],
             ("chest", "rotate"): [(0, 0), (2, 0.7), (4.6, -0.6), (6.4, 0)],
             ("head", "rotate"): [(0, 0), (2.4, -2.4), (5, 1.4), (6.4, 0)],
             ("hair", "rotate"): [(0, 0), (1.4, 2.2), (3, 3.4), (5.2, -3), (6.4, 0)],
             ("eyes", "scale"): blink(1.7, 5.3)},
    "nod": {("head", "translate"): [(0, 0, 0), (0.2, 0, 14), (0.5, 0, 0)], ("chest", "translate"): [(0, 0, 0), (0.2, 0, 5), (0.5, 0, 0)],
            ("eyes", "scale"): [(0, 1, 1), (0.2, 1, 0.3), (0.5, 1, 1)]},
    "shake": {("head", "rotate"): [(0, 0), (0.133, -5), (0.367, 5), (0.5, 0)], ("hair", "rotate"): [(0, 0), (0.167, 8), (0.4, -7), (0.5, 0)]},
    "startle": {("hips", "translate"): [(0, 0, 0), (0.1, 0, -26), (0.4, 0, 0)], ("hair", "scale"): [(0, 1, 1), (0.2, 1.1, 0.94), (0.4, 1, 1)]},
    "walk": {("hips", "translate"): [(0, 0, 0), (0.2, 0, -14), (0.4, 0, 0), (0.6, 0, -14), (0.8, 0, 0)],
             ("chest", "rotate"): [(0, 0), (0.2, 1.6), (0.6, -1.6), (0.8, 0)], ("hair", "rotate"): [(0, 0), (0.267, -5), (0.667, 5), (0.8, 0)]},
}
SPEECH = {name: {("talk", "scale"): [(0, x / SHUT, y / SHUT), (0.1, x / SHUT, y / SHUT)]}
          for name, x, y in (("speak_min", 0.7, SHUT), ("speak_max", 1, 1), ("speak_stop", SHUT, SHUT))}


@dataclass
class Piece:
    """One picture of the atlas. It hangs on `bone`, or bends with the bones of `weights`."""
    name: str
    box: tuple
    art: str
    bone: str = "head"
    weights: list = None
    place: tuple = None


def slots_of(person):
    """The figure's slots from back to front, each with the pieces it can show."""
    face = person.face

    def moods(slot, box, draw, bone="head"):
        return [Piece(f"{slot}_{mood}", box, draw(mood), bone) for mood in EXPRESSIONS]

    slots = {"hair": [Piece("hair", (-190, -244, 380, 604), person.back_hair, weights=HAIR_WEIGHTS)],
             "body": [Piece(f"body_{name}", (-216, 56, 432, 864), art, "chest", BODY_WEIGHTS) for name, art in person.outfits.items()],
             "face": [Piece("face", (-120, -146, 240, 368), face.head(person.fringe) + person.marks)],
             "eyes": moods("eyes", (-94, -32, 188, 80), face.eyes, "eyes"),
             "mouth": moods("mouth", (-26, 70, 52, 32), face.mouth),
             "talk": [Piece("talk", (-22, 74, 44, 34), face.open_mouth(), "talk")],
             "fringe": [Piece("fringe", (-146, -214, 292, 442), person.front_hair, weights=HAIR_WEIGHTS)],
             "brows": moods("brows", (-86, -54, 172, 56), face.brows)}
    if person.hats:
        slots["hat"] = [Piece(f"hat_{name}", (-146, -214, 292, 162), art) for name, art in person.hats.items()]
    return slots


def pack(pieces, width, path):
    """Lays the pieces out bottom-left first, draws the page and returns its size."""
    gap, taken = 4, []
    for piece in sorted(pieces, key=lambda p: -p.box[3]):
        w, h = piece.box[2] + gap, piece.box[3] + gap
        corners = sorted((y, x) for x in [2] + [t[2] for t in taken] for y in [2] + [t[3] for t in taken] if x + w <= width + 2)
        y, x = next((y, x) for y, x in corners if all(x >= r or x + w <= l or y >= b or y + h <= t for l, t, r, b in taken))
        piece.place = (x, y)
        taken.append((x, y, x + w, y + h))
    height = max(t[3] for t in taken)
    cells = ""
    for piece in pieces:
        x, y, w, h = piece.box
        cells += at(piece.place[0] - x, piece.place[1] - y, inside(f"M{x},{y} h{w} v{h} h{-w}Z", piece.art))
    save(path, (0, 0, width, height), cells)
    return width, height


def grid(piece, columns=2, rows=10):
    """A mesh over the piece: points in the drawing, texture coordinates, triangles and bone shares."""
    x, y, w, h = piece.box
    uvs = [(c / columns, r / rows) for r in range(rows + 1) for c in range(columns + 1)]
    points = [(round(x + u * w, 1), round(y + v * h, 1)) for u, v in uvs]
    corners = [r * (columns + 1) + c for r in range(rows) for c in range(columns)]
    triangles = [i for a in corners for i in (a, a + 1, a + columns + 1, a + 1, a + columns + 2, a + columns + 1)]
    return points, [n for uv in uvs for n in uv], triangles, [shares(piece.weights, py) for _, py in points]


def shares(weights, y):
    if y <= weights[0][0]:
        return [(weights[0][1], 1)]
    for (top, upper), (bottom, lower) in zip(weights, weights[1:]):
        if y < bottom:
            k = round((y - top) / (bottom - top), 3)
            return [(upper, round(1 - k, 3)), (lower, k)]
    return [(weights[-1][1], 1)]


def centre(piece):
    """The middle of the piece, seen from its bone."""
    x, y, w, h = piece.box
    return x + w / 2, y + h / 2 - BONES[piece.bone][1]


def index(bone):
    return list(BONES).index(bone)


def write_json(path, data):
    text = json.dumps(data, indent=1)
    flat = re.sub(r"[\[{][^\[\]{}]*[\]}]", lambda innermost: re.sub(r"\s*\n\s*", " ", innermost[0]), text)
    write(ASSETS / path, flat + "\n")


def dragonbones_display(piece):
    if not piece.weights:
        x, y = centre(piece)
        return {"name": piece.name, "transform": {"x": x, "y": y}}
    points, uvs, triangles, influences = grid(piece)
    return {"type": "mesh", "name": piece.name, "width": piece.box[2], "height": piece.box[3],
            "vertices": [n for x, y in points for n in (x, round(y - GROUND, 1))], "uvs": uvs, "triangles": triangles,
            "weights": [n for bones in influences for n in [len(bones)] + [m for bone, share in bones for m in (index(bone), share)]],
            "slotPose": [1, 0, 0, 1, 0, 0],
            "bonePose": [n for _, bone in piece.weights for n in (index(bone), 1, 0, 0, 1, 0, BONES[bone][1] - GROUND)]}


def dragonbones_animation(name, motion):
    timelines = {}
    for (bone, channel), keys in motion.items():
        starts = [round(key[0] * FRAME_RATE) for key in keys]
        fields = ["rotate"] if channel == "rotate" else ["x", "y"]
        timelines.setdefault(bone, {"name": bone})[channel + "Frame"] = [
            {"duration": end - start, "curve": EASE, **dict(zip(fields, key[1:]))}
            for key, start, end in zip(keys, starts, starts[1:] + starts[-1:])]
    duration = round(max(keys[-1][0] for keys in motion.values()) * FRAME_RATE)
    return {"name": name, "duration": duration, "playTimes": 0 if name in ("idle", "walk") else 1, "bone": list(timelines.values())}


def write_dragonbones(person):
    slots, base = slots_of(person), f"cast/{person.name}/{person.name}"
    pieces = [piece for options in slots.values() for piece in options]
    width, height = pack(pieces, 1260 if len(person.outfits) > 1 else 1000, base + "_tex")
    write_json(base + "_tex.json", {"name": person.name, "imagePath": person.name + "_tex.png", "width": width, "height": height, "SubTexture": [
        {"name": p.name, "x": p.place[0], "y": p.place[1], "width": p.box[2], "height": p.box[3]} for p in pieces]})
    bones = [{"name": name, "parent": parent, "transform": {"y": y - BONES[parent][1]}} if parent else {"name": name} for name, (parent, y) in BONES.items()]
    bones[index("talk")]["transform"].update(scX=SHUT, scY=SHUT)
    write_json(base + "_ske.json", {"name": person.name, "version": "5.5", "compatibleVersion": "5.5", "frameRate": FRAME_RATE, "armature": [{
        "type": "Armature", "name": person.name, "frameRate": FRAME_RATE, "bone": bones,
        "slot": [{"name": name, "parent": options[0].bone} for name, options in slots.items()],
        "skin": [{"slot": [{"name": name, "display": [dragonbones_display(p) for p in options]} for name, options in slots.items()]}],
        "animation": [dragonbones_animation(name, motion) for name, motion in {**MOTIONS, **SPEECH}.items()]}]})


def spine_attachment(piece):
    size = {"path": piece.name, "width": piece.box[2], "height": piece.box[3]}
    if not piece.weights:
        x, y = centre(piece)
        return {"x": x, "y": -y, **size}
    points, uvs, triangles, influences = grid(piece)
    vertices = []
    for (x, y), bones in zip(points, influences):
        vertices += [len(bones)] + [n for bone, share in bones for n in (index(bone), x, round(BONES[bone][1] - y, 1), share)]
    return {"type": "mesh", "uvs": uvs, "triangles": triangles, "vertices": vertices, **size}


def spine_animation(motion):
    bones = {}
    for (bone, channel), keys in motion.items():
        values = {"rotate": lambda angle: {"angle": -angle}, "translate": lambda x, y: {"x": x, "y": -y}, "scale": lambda x, y: {"x": x, "y": y}}[channel]
        bones.setdefault(bone, {})[channel] = [
            {"time": round(key[0], 3), **values(*key[1:]), **dict(zip(("curve", "c2", "c3", "c4"), EASE))} for key in keys]
    return {"bones": bones}


def write_spine(person):
    """Outfits are skins on a page of their own; an expression is an animation for the second track."""
    slots, base = slots_of(person), f"cast/{person.name}/{person.name}"
    del slots["talk"]
    atlas = ""
    for page, pieces in (("head", [p for name, options in slots.items() if name != "body" for p in options]), ("body", slots["body"])):
        width, height = pack(pieces, 880, f"{base}_{page}")
        atlas += f"\n{person.name}_{page}.png\nsize: {width},{height}\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        for p in pieces:
            atlas += (f"{p.name}\n  rotate: false\n  xy: {p.place[0]}, {p.place[1]}\n  size: {p.box[2]}, {p.box[3]}\n"
                      f"  orig: {p.box[2]}, {p.box[3]}\n  offset: 0, 0\n  index: -1\n")
    write(ASSETS / f"{base}.atlas", atlas)
    skins = [{"name": "default", "attachments": {name: {p.name: spine_attachment(p) for p in options} for name, options in slots.items() if name != "body"}}]
    skins += [{"name": name, "attachments": {"body": {"body": spine_attachment(p)}}} for name, p in zip(person.outfits, slots["body"])]
    moods = {f"face_{mood}": {"slots": {slot: {"attachment": [{"time": t, "name": f"{slot}_{mood}"} for t in (0, 1)]} for slot in ("eyes", "mouth", "brows")}}
             for mood in EXPRESSIONS}
    write_json(base + ".json", {
        "skeleton": {"spine": "3.8.99"},
        "bones": [{"name": name, "parent": parent, "y": BONES[parent][1] - y} if parent else {"name": name} for name, (parent, y) in BONES.items()],
        "slots": [{"name": name, "bone": options[0].bone, "attachment": "body" if name == "body" else options[0].name} for name, options in slots.items()],
        "skins": skins, "animations": {**{name: spine_animation(motion) for name, motion in MOTIONS.items()}, **moods}})


if __name__ == "__main__":
    for person in (cast.mira(), cast.rowan(), cast.elias()):
        write_dragonbones(person)
    write_spine(cast.odile())
