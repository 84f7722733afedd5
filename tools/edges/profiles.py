#!/usr/bin/env python3
"""Draws docs/images/edge-profiles.png: the coverage of a pixel against its
centre's distance from an edge, for the layered shapes' band (as the shaders in
assets/Gfx/Shader/LayeredLines.glslinc compute it on a portrait screen), a
filled shape's rim, a rotator's dash and lines at several blurs. Dots mark the
pixel centres of a band whose edge falls on a pixel boundary: both are opaque.
Grey lines mark 15/16 of "AliasDistance", how far the band may reach, on a
portrait and on a landscape or square screen.

Usage: tools/edges/profiles.py [OUT.png]   (needs ImageMagick's convert)
"""
import subprocess
import sys

HALF_WIDTH, RAMP = 1.0, 1.0  # the band at blur 1, in pixels


def clamp(x, low, high):
    return max(low, min(high, x))


def reach_pixels(width, height):
    """15/16 of "AliasDistance" (3 over the shorter side, in drawing units of
    half the screen's height), in pixels."""
    return 15 / 16 * 3 / min(width, height) * height / 2


# Where the band may reach on a portrait phone and a landscape (or square) screen.
REACHES = [(reach_pixels(1080, 1920), "1080 × 1920"), (reach_pixels(1920, 1080), "1920 × 1080, square")]


def band(d, half_width=HALF_WIDTH, ramp=RAMP):
    return clamp((half_width - abs(d)) / ramp + 0.5, 0.0, 1.0)


def half_square(x):
    return 0.5 * max(x, 0.0) ** 2


def line(d, blur):
    """The line's band: narrowed towards its 1-pixel core below blur 1, scaled
    and smoothed by a pixel's box above it."""
    if blur <= 1:
        return band(d, 0.5 + blur * (HALF_WIDTH - 0.5))
    half_width, ramp, smoothing = blur * HALF_WIDTH, RAMP, (blur - 1) * RAMP
    x = half_width - abs(d)
    outer, inner = 0.5 * (ramp + smoothing), 0.5 * abs(ramp - smoothing)
    rise = half_square(x + outer) - half_square(x + inner) - half_square(x - inner) + half_square(x - outer)
    return clamp(rise / (ramp * smoothing), 0.0, 1.0)


SHAPES = [  # label, colour, coverage at distance d (outwards), dashed
    ("outline (band on the edge)", "#d62728", band, False),
    ("rotator dash (fades inside)", "#2ca02c", lambda d: clamp(-d, 0.0, 1.0), False),
    ("fill's rim (fill + outline)", "#1f77b4", lambda d: 1.0 if d < 0 else band(d), True),
]
LINES = [
    ("blur 0.25", "#9467bd", lambda d: line(d, 0.25), False),
    ("blur 0.5", "#8c564b", lambda d: line(d, 0.5), False),
    ("blur 1", "#d62728", lambda d: line(d, 1), False),
    ("blur 3", "#ff7f0e", lambda d: line(d, 3), False),
]

WIDTH, PANEL_HEIGHT = 960, 330
LEFT, RIGHT, TOP, BOTTOM = 70, 30, 40, 90
D_MIN, D_MAX = -5.0, 5.0
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def panel(top, title, curves, dots, reaches=()):
    """ImageMagick drawing options for one panel whose top is `top` pixels down,
    with grey lines at +-distance for each (distance, label) of `reaches`."""

    def to_pixel(d, coverage):
        x = LEFT + (d - D_MIN) / (D_MAX - D_MIN) * (WIDTH - LEFT - RIGHT)
        y = top + PANEL_HEIGHT - BOTTOM - coverage * (PANEL_HEIGHT - TOP - BOTTOM)
        return x, y

    def segment(a, b):
        return ["-draw", "line %.2f,%.2f %.2f,%.2f" % (*a, *b)]

    draw = ["-fill", "none", "-stroke", "#dddddd", "-strokewidth", "1"]
    for whole in range(int(D_MIN), int(D_MAX) + 1):
        draw += segment(to_pixel(whole, 0), to_pixel(whole, 1))
    for level in (0.5, 1.0):
        draw += segment(to_pixel(D_MIN, level), to_pixel(D_MAX, level))
    draw += ["-stroke", "#000000"] + segment(to_pixel(D_MIN, 0), to_pixel(D_MAX, 0))
    draw += segment(to_pixel(0, 0), to_pixel(0, 1.05))
    draw += ["-stroke", "#888888", "-strokewidth", "2"]
    for distance, _ in reaches:
        for side in (-distance, distance):
            for step in range(12):
                if step % 2 == 0:
                    draw += segment(to_pixel(side, step / 11), to_pixel(side, (step + 1) / 11))
    for label, colour, coverage, dashed in curves:
        steps = 400
        points = [to_pixel(d, coverage(d)) for d in (D_MIN + (D_MAX - D_MIN) * i / steps for i in range(steps + 1))]
        draw += ["-stroke", colour, "-strokewidth", "3" if dashed else "5"]
        for i in range(steps):
            if not dashed or (i // 4) % 2 == 0:
                draw += segment(points[i], points[i + 1])
    for centre, colour in dots:
        x, y = to_pixel(centre, curves[0][2](centre))
        draw += ["-fill", colour, "-stroke", "none", "-draw", f"circle {x:.1f},{y:.1f} {x + 6:.1f},{y:.1f}"]
    text = ["-font", FONT, "-pointsize", "16", "-stroke", "none", "-fill", "#000000"]
    text += ["-pointsize", "18", "-annotate", f"+{LEFT}+{top + 24}", title, "-pointsize", "16"]
    for whole in range(int(D_MIN), int(D_MAX) + 1):
        x, y = to_pixel(whole, 0)
        text += ["-annotate", f"+{x - 5:.0f}+{y + 20:.0f}", str(whole)]
    # Their labels stand beside the farthest line, where no curve runs.
    for row, (distance, label) in enumerate(reaches):
        x, y = to_pixel(max(d for d, _ in reaches), 0.85 - 0.12 * row)
        text += ["-fill", "#555555", "-annotate", f"+{x + 8:.0f}+{y:.0f}", f"±{distance:.2f}: {label}"]
    text += ["-fill", "#000000"]
    for level in (0, 0.5, 1):
        x, y = to_pixel(D_MIN, level)
        text += ["-annotate", f"+{x - 35:.0f}+{y + 5:.0f}", str(level)]
    text += ["-annotate", f"+{WIDTH / 2 - 250:.0f}+{top + PANEL_HEIGHT - BOTTOM + 42:.0f}",
             "distance of the pixel centre from the edge, pixels (outwards to the right)"]
    for i, (label, colour, _, _) in enumerate(curves):
        text += ["-fill", colour, "-annotate", f"+{LEFT + 20 + i * (WIDTH - LEFT - 40) // len(curves)}+{top + PANEL_HEIGHT - 14}", "■ " + label]
    return draw + text


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "docs/images/edge-profiles.png"
    # The band's pixel centres when its edge falls on a pixel boundary: the two beside it are opaque.
    dots = [(centre, "#000000") for centre in (-1.5, -0.5, 0.5, 1.5)]
    options = panel(0, "Shapes at blur 1 (coverage of a pixel); grey: 15/16 of AliasDistance", SHAPES, dots, REACHES)
    options += panel(PANEL_HEIGHT, "Lines: blur narrows the band towards its 1-pixel core, or widens it", LINES, [])
    subprocess.run(["convert", "-size", f"{WIDTH}x{2 * PANEL_HEIGHT}", "xc:white", *options, out], check=True)


if __name__ == "__main__":
    main()
