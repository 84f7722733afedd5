#!/usr/bin/env python3
"""Measures the band's profile, and profiles cut down to end within 15/16 of
"AliasDistance", against what an edge must show, on a portrait, a landscape
and a square screen, at every sub-pixel offset (400 of them) and at the four
the pixel tests draw (0, 1/4, 1/2, 3/4). Coverage is rounded to 8 bits, as a
frame holds it. For each profile and screen it prints:

  peak     the least coverage of the pixel nearest an outline's edge (>= 0.99)
  past     the most coverage of a pixel past the reach (0 within 1/255)
  half     how far out a fill's rim is half covered (0 to 1 pixel)
  outline  how far an outline's weight moves with the offset (5 % of 2 pixels)
  rim      the same for a fill's rim under its outline (5 % of 1 pixel)

Usage: tools/edges/reach.py
"""
from profiles import band, clamp, reach_pixels

SCREENS = [(1080, 1920), (1920, 1080), (1080, 1080)]
SHIPPED_REACH = 1.5  # where band() ends, in pixels
OFFSETS = [i / 400 for i in range(400)]
TESTED_OFFSETS = [0, 0.25, 0.5, 0.75]
STEADY_SHARE = 0.05


def candidates(reach):
    """Profiles g(x), x the distance from the edge in pixels, that end within
    `reach` where the shipped one does not."""
    end = min(reach, SHIPPED_REACH)
    return [
        ("shipped: 1-pixel ramp from 0.5 to 1.5", lambda x: band(x)),
        ("ramp from 0.5 cut short to the reach", lambda x: clamp((end - x) / (end - 0.5), 0, 1)),
        ("ramp narrowed around 1 pixel out", lambda x: clamp((end - x) / (2 * end - 2), 0, 1)),
        ("1-pixel ramp, steeper past 1 pixel", lambda x: clamp(min(1.5 - x, 0.5 * (end - x) / (end - 1)), 0, 1)),
        ("1-pixel ramp ending at the reach", lambda x: clamp(end - x, 0, 1)),
    ]


def eight_bits(coverage):
    return round(coverage * 255) / 255


def weights(profile, offset):
    """An outline's weight and a fill rim's, with a pixel centre `offset`
    pixels outside the edge: the coverage summed across the edge, less the
    part of each pixel inside the shape for the rim."""
    outline = rim = 0.0
    for k in range(-8, 9):
        d = k + offset
        outline += eight_bits(profile(abs(d)))
        rim += eight_bits(1.0 if d < 0 else profile(d)) - clamp(0.5 - d, 0, 1)
    return outline, rim


def spread(values):
    return max(values) - min(values)


def measure(profile, reach):
    peak = min(eight_bits(profile(min(abs(offset), 1 - offset))) for offset in OFFSETS)
    past = max(eight_bits(profile(reach + i / 1000)) for i in range(1, 2000))
    half = max(i / 1000 for i in range(3000) if profile(i / 1000) >= 0.5)
    every = [weights(profile, offset) for offset in OFFSETS]
    tested = [weights(profile, offset) for offset in TESTED_OFFSETS]
    outline = (spread([o for o, _ in every]), spread([o for o, _ in tested]))
    rim = (spread([r for _, r in every]), spread([r for _, r in tested]))
    return peak, past, half, outline, rim


def mark(fails):
    return "*" if fails else " "


def main():
    print("spreads: at every offset / at the four tested; * marks a condition that fails")
    for width, height in SCREENS:
        reach = reach_pixels(width, height)
        print(f"\n{width}x{height}: 15/16 of AliasDistance is {reach:.3f} px")
        for name, profile in candidates(reach):
            peak, past, half, outline, rim = measure(profile, reach)
            print(f"  {name:38s} peak {peak:.3f}{mark(peak < 0.99)} past {past:.3f}{mark(past > 1 / 255)}"
                  f" half {half:.3f}{mark(half > 1)} outline {outline[0]:.3f}/{outline[1]:.3f}"
                  f"{mark(outline[0] > 2 * STEADY_SHARE)} rim {rim[0]:.3f}/{rim[1]:.3f}{mark(rim[0] > STEADY_SHARE)}")
    # Any profile opaque to half a pixel and empty past the reach R < 1.5:
    # with a pixel centre t in [R - 1, 0.5] px outside a fill's edge, that
    # pixel is opaque, the next (t + 1 > R) empty and those inside full, so
    # the rim weighs t + 0.5, from R - 0.5 to 1 pixel whatever the profile.
    for width, height in SCREENS:
        reach = reach_pixels(width, height)
        if reach < SHIPPED_REACH:
            print(f"\n{width}x{height}: a rim's weight spans at least {SHIPPED_REACH - reach:.3f} px"
                  f" (with its core at 0.99: {SHIPPED_REACH - reach - 0.01:.3f}), against {STEADY_SHARE} allowed")


if __name__ == "__main__":
    main()
