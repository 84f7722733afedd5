#include <utility>
#include <vector>

#include "Artwork.h"
#include "Shapes.h"

namespace Artgen {

namespace {

// One red for the mark's disc and the lit arrow tip.
const Color PulseRed = Hex(0xE53935);

// Logo: the mark beside the name, sized for a canvas rectangle of 800 by 200
// units, which is 864 by 256 pixels on a 1080 by 1920 screen.
constexpr int LogoWidth = 864;
constexpr int LogoHeight = 256;
constexpr float MarkRadius = 100.0f;
constexpr float MarkToNameGap = 40.0f;
constexpr float NameSize = 150.0f;
constexpr float SubtitleSize = 42.0f;
constexpr float NameToSubtitleGap = 24.0f;
// The heartbeat line across the mark's disc, as fractions of its radius.
constexpr float MarkWaveHalfWidth = 0.68f;
constexpr float MarkWaveAbove = 0.5f;
constexpr float MarkWaveBelow = 0.42f;
constexpr float MarkWaveStroke = 7.0f;  // half width in pixels
const Color MarkWaveColor = Hex(0xFFFFFF);
const Color NameColor = Hex(0x1D2230);
const Color SubtitleColor = Hex(0x5A6072);
const std::u32string Name = U"Pulse";
const std::u32string Subtitle = U"CALCULATOR";

// Arrow: a right arrow in a ring, for a canvas rectangle of 200 by 168.75
// units, which is a 216 pixel square on a 1080 by 1920 screen.
constexpr int ArrowSize = 216;
constexpr float RingRadius = 98.0f;
constexpr float RingHalfWidth = 4.5f;
constexpr float ShaftStart = -50.0f;  // offsets from the centre, in pixels
constexpr float ShaftEnd = 12.0f;
constexpr float ShaftHalfWidth = 7.0f;
constexpr float HeadBase = 6.0f;
constexpr float HeadTip = 54.0f;
constexpr float HeadHalfHeight = 34.0f;
const Color ArrowColor = Hex(0x3B404C);

Shape ArrowHead() {
    const float c = ArrowSize * 0.5f;
    return Polygon({{c + HeadBase, c - HeadHalfHeight}, {c + HeadTip, c}, {c + HeadBase, c + HeadHalfHeight}});
}

}  // namespace

Shape PulseWave(Box box, float halfWidth) {
    // Fractions of the box: flat, a small bump, the spike down and up, back to flat.
    static const Point shape[] = {{0.0f, 0.6f},  {0.26f, 0.6f}, {0.33f, 0.72f}, {0.44f, 0.0f},
                                  {0.57f, 1.0f}, {0.66f, 0.6f}, {1.0f, 0.6f}};
    const float left = box.left + halfWidth, top = box.top + halfWidth;
    const float width = box.right - box.left - 2 * halfWidth, height = box.bottom - box.top - 2 * halfWidth;
    std::vector<Point> points;
    for (const Point& p : shape) {
        points.push_back({left + p.x * width, top + p.y * height});
    }
    return Polyline(std::move(points), halfWidth);
}

Canvas DrawLogo(const Fonts& fonts) {
    Canvas canvas(LogoWidth, LogoHeight);
    const Box nameInk = fonts.medium.InkBounds(Name, NameSize);
    const Box subtitleInk = fonts.regular.InkBounds(Subtitle, SubtitleSize);
    // Spread the subtitle's letters so it runs exactly as wide as the name.
    const float nameWidth = nameInk.right - nameInk.left;
    const float tracking = (nameWidth - (subtitleInk.right - subtitleInk.left)) / (Subtitle.size() - 1);

    const float groupWidth = 2 * MarkRadius + MarkToNameGap + nameWidth;
    const float left = (LogoWidth - groupWidth) * 0.5f;
    const float textHeight =
        (nameInk.bottom - nameInk.top) + NameToSubtitleGap + (subtitleInk.bottom - subtitleInk.top);
    const float textTop = (LogoHeight - textHeight) * 0.5f;
    const float textLeft = left + 2 * MarkRadius + MarkToNameGap;

    const Point markCentre{left + MarkRadius, LogoHeight * 0.5f};
    canvas.Fill(Circle(markCentre, MarkRadius), PulseRed);
    const Box waveBox{markCentre.x - MarkRadius * MarkWaveHalfWidth, markCentre.y - MarkRadius * MarkWaveAbove,
                      markCentre.x + MarkRadius * MarkWaveHalfWidth, markCentre.y + MarkRadius * MarkWaveBelow};
    canvas.Fill(PulseWave(waveBox, MarkWaveStroke), MarkWaveColor);

    fonts.medium.Draw(canvas, Name, {textLeft - nameInk.left, textTop - nameInk.top}, NameSize, NameColor);
    const float subtitleTop = textTop + (nameInk.bottom - nameInk.top) + NameToSubtitleGap;
    fonts.regular.Draw(canvas, Subtitle, {textLeft - subtitleInk.left, subtitleTop - subtitleInk.top}, SubtitleSize,
                       SubtitleColor, tracking);
    return canvas;
}

Canvas DrawArrow() {
    Canvas canvas(ArrowSize, ArrowSize);
    const float c = ArrowSize * 0.5f;
    canvas.Fill(Outline(Circle({c, c}, RingRadius), RingHalfWidth), ArrowColor);
    canvas.Fill(Polyline({{c + ShaftStart, c}, {c + ShaftEnd, c}}, ShaftHalfWidth), ArrowColor);
    canvas.Fill(ArrowHead(), ArrowColor);
    return canvas;
}

Canvas DrawArrowTip() {
    Canvas canvas(ArrowSize, ArrowSize);
    canvas.Fill(ArrowHead(), PulseRed);
    return canvas;
}

}  // namespace Artgen
