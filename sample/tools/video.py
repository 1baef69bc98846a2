"""Films the lamp coming back to life: five seconds of the night headland as the beam makes its first turn."""

import math
import subprocess
import tempfile
from pathlib import Path

import seascape
from seascape import LAMP, NIGHT, SCREEN
from svg import *

SECONDS, FRAME_RATE = 5, 24


def render(path, box, body, scale=1):
    write(path, document(box, body, scale))
    subprocess.run(["rsvg-convert", "-o", str(path.with_suffix(".png")), str(path)], check=True)


def still(name, box):
    return tag("image", href=f"{name}.png", x=box[0], y=box[1], width=box[2], height=box[3])


def frame(t):
    """The camera draws back from the lamp while it kindles and the beam swings past the viewer."""
    retreat = 0.5 - 0.5 * math.cos(math.pi * min(1, t / 4.5))
    zoom, lit, angle = 1.8 - 0.8 * retreat, min(1, max(0, t - 0.6) / 0.7), math.pi * (t - 1) / 4
    beam = group(still("beam", (-800, -160, 960, 320)), transform=f"scale({-math.cos(angle) or 0.01:.3f} {1 + 1.2 * math.sin(angle) ** 4:.3f})")
    flare = glow(0, 0, 160, 160, "#ffd980") + glow(0, 0, 900, 800, "#fff2c0", max(0, math.sin(angle)) ** 10) + glow(0, 0, 50, 50, "#fff")
    scene = still("headland", SCREEN) + group(at(*LAMP, beam, flare), opacity=lit)
    return group(scene, transform=f"translate({720 * (1 - zoom):.2f} {60 * (1 - zoom):.2f}) scale({zoom:.4f})")


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        render(folder / "headland.svg", SCREEN, seascape.sky(NIGHT) + seascape.island(NIGHT), 1.2)
        render(folder / "beam.svg", (-800, -160, 960, 320), seascape.beam(), 0.5)
        for n in range(SECONDS * FRAME_RATE):
            render(folder / f"frame{n:03}.svg", (0, 0, 720, 1280), frame(n / FRAME_RATE), 0.6)
        (ASSETS / "video").mkdir(exist_ok=True)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-framerate", str(FRAME_RATE), "-i", str(folder / "frame%03d.png"), "-c:v", "libx264", "-crf", "25",
                        "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-fflags", "+bitexact", str(ASSETS / "video/relight.mp4")], check=True)
