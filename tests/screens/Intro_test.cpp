// The intro screen driven frame by frame in a headless session, with music
// made in the test so the loudness is known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Angles.h"
#include "platform/core/Audio.h"
#include "platform/core/Capture.h"
#include "platform/core/FrameState.h"
#include "platform/core/Gui.h"
#include "platform/core/SceneRegistry.h"
#include "screens/Registration.h"
#include "platform/core/Screen.h"
#include <algorithm>
#include <iterator>
#include "screens/INTRO.h"
#include "support/TestSupport.h"

namespace Calculator {

struct IntroProbe {
    static std::vector<INTRO::CIRCLE>& Rings(INTRO& intro) { return intro.CircleList; }
    static float& Amplitude(INTRO& intro) { return intro.AudioAmplitude; }
    static float& OldCircleSize(INTRO& intro) { return intro.OldCircleSize; }
    static bool& DecrementFlag(INTRO& intro) { return intro.DecrementFlag; }
    static float& Alpha(INTRO& intro) { return intro.Alpha; }
    static bool FlashUp(INTRO& intro) { return intro.FlashUpFlag; }
    static Platform::Mesh& SunMesh(INTRO& intro) { return intro.SunMesh; }
    static void BuildSun(INTRO& intro, int count) {
        intro.SunCount = count;
        intro.CreateSunMesh();
    }
    static void Paint(INTRO& intro) { intro.Paint(); }
};

namespace {

using Platform::DrawKind;
using Platform::DrawRecord;
using Platform::EventType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSampleRate = Platform::Mixer::kSampleRate;
constexpr int kSamplesPerFrame = kSampleRate / 60;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
const Platform::RectF kArrow{400, 1150, 200, 200};

// Mono music: silence with full-scale square bursts over the given frames.
Platform::AudioClip MusicWithLoudFrames(int totalFrames, const std::vector<int>& loudFrames) {
    std::vector<float> samples(static_cast<size_t>(totalFrames) * kSamplesPerFrame, 0.0f);
    for (int frame : loudFrames)
        for (int i = 0; i < kSamplesPerFrame; ++i)
            samples[static_cast<size_t>(frame) * kSamplesPerFrame + i] = (i / 20) % 2 ? 0.9f : -0.9f;
    return Platform::AudioClip::FromSamples(std::move(samples), 1, kSampleRate, "test music");
}

// An INTRO on its own, with its music source, run one frame at a time the
// way the frame loop runs it.
class IntroRun {
public:
    explicit IntroRun(Platform::AudioClip clip) : session_(TestSupport::HeadlessSession(kWidth, kHeight)) {
        Platform::Mixer::ClearHistory();
        Platform::SceneManager::Reset();
        Platform::Capture::SetEnabled(true);
        music_.clip = std::move(clip);
        music_.Play();
        intro_.AttachAudioSource(&music_);
        intro_.ArrowRectangle = kArrow;
        intro_.Start();
    }
    ~IntroRun() { Platform::Capture::SetEnabled(false); }

    // One frame; `release` is a pointer-release at that screen position
    // before the repaint.
    void Frame(std::optional<Platform::Vec2> release = std::nullopt) {
        Platform::FrameState::BeginFrame(kFrame);
        Platform::Mixer::AdvanceSimulated(kFrame);
        intro_.Update();
        if (release) {
            Platform::FrameState::SetCurrentEvent({EventType::MouseUp, *release});
            intro_.OnGUI();
        }
        session_.RenderFrame([this] { intro_.OnGUI(); });
        requested_ = Platform::SceneManager::TakeRequestedScene();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    const std::vector<DrawRecord>& Draws() const { return Platform::Capture::LastFrame(); }
    // The disc's radius in the last repaint, from the capture.
    float DiscRadius() const {
        for (const DrawRecord& draw : Draws())
            if (draw.shaderPath == "Gfx/Shader/CircleFillShader") return draw.Property("Size")->value[0];
        ADD_FAILURE() << "no disc drawn";
        return 0;
    }
    std::vector<const DrawRecord*> BarDraws() const {
        std::vector<const DrawRecord*> bars;
        for (const DrawRecord& draw : Draws())
            if (draw.shaderPath == "Gfx/Shader/CircleBarShader") bars.push_back(&draw);
        return bars;
    }
    int TextureDraws(const Platform::Texture& texture) const {
        int count = 0;
        for (const DrawRecord& draw : Draws())
            if (draw.kind == DrawKind::GuiTexture && draw.texturePath == texture.Path() && !draw.skipped) ++count;
        return count;
    }

    INTRO intro_;
    Platform::AudioSource music_;
    Platform::Session& session_;
    std::optional<std::string> requested_;
};

// The canvas point's screen pixel on the test screen.
Platform::Vec2 ScreenPoint(float canvasX, float canvasY) {
    return {canvasX * kWidth / 1000.0f, canvasY * kHeight / 1500.0f};
}

TEST(IntroPulse, SilenceKeepsTheRestingDiscAndMakesNoRing) {
    IntroRun run(MusicWithLoudFrames(120, {}));
    for (int i = 0; i < 90; ++i) {
        run.Frame();
        ASSERT_FLOAT_EQ(run.DiscRadius(), 0.12f) << "frame " << i;
    }
    EXPECT_TRUE(IntroProbe::Rings(run.intro_).empty());
}

TEST(IntroPulse, OneLoudFrameMakesExactlyOneRingAtTheLoweredRadius) {
    IntroRun run(MusicWithLoudFrames(120, {30}));
    std::vector<float> radii;
    for (int i = 0; i < 70; ++i) {
        run.Frame();
        radii.push_back(run.DiscRadius());
    }

    const auto& rings = IntroProbe::Rings(run.intro_);
    ASSERT_EQ(rings.size(), 1u);
    // The loud frame lifts the disc well past the threshold, the next one lowers it.
    const auto peak = std::max_element(radii.begin(), radii.end());
    EXPECT_GT(*peak, 0.12f + 0.01f);
    const float lowered = *(peak + 1);
    EXPECT_LT(lowered, *peak);
    // The ring starts at the lowered radius and grows by 0.3 per second on
    // every repaint from the one that made it.
    const long repaintsSinceMade = std::distance(peak + 1, radii.end());
    EXPECT_NEAR(rings[0].Size, lowered + 0.3f * kFrame * repaintsSinceMade, 1e-4f);
}

TEST(IntroPulse, ThresholdAndEqualRadiusCases) {
    IntroRun run(MusicWithLoudFrames(60, {}));
    run.Frame();
    INTRO& intro = run.intro_;
    const float rest = 0.12f;

    // The smallest amplitude whose radius passes old + 0.01 in float, and
    // the one below it, whose radius lands on it exactly.
    const float threshold = rest + 0.01f;
    float over = 0.001f;
    while (rest + over * 5 <= threshold) over = std::nextafter(over, 1.0f);
    float exact = over;
    while (rest + exact * 5 > threshold) exact = std::nextafter(exact, 0.0f);
    ASSERT_EQ(rest + exact * 5, threshold);

    struct Case {
        const char* what;
        float amplitude;
        bool armedBefore;
        bool armedAfter;
        size_t rings;
    } cases[] = {
        {"a rise of exactly 0.01 does not arm", exact, false, false, 0},
        {"a rise just over 0.01 arms", over, false, true, 0},
        {"an equal radius makes no ring", 0, true, true, 0},
    };
    for (const Case& c : cases) {
        IntroProbe::Rings(intro).clear();
        IntroProbe::OldCircleSize(intro) = rest;
        IntroProbe::DecrementFlag(intro) = c.armedBefore;
        IntroProbe::Amplitude(intro) = c.amplitude;
        run.session_.RenderFrame([&] { IntroProbe::Paint(intro); });
        EXPECT_EQ(IntroProbe::DecrementFlag(intro), c.armedAfter) << c.what;
        EXPECT_EQ(IntroProbe::Rings(intro).size(), c.rings) << c.what;
    }
}

TEST(IntroPulse, RingsFadeAtPointFourPerSecondAndStayInTheList) {
    IntroRun run(MusicWithLoudFrames(240, {10}));
    int frames = 0;
    do {
        run.Frame();
        ASSERT_LT(++frames, 30) << "no ring after the loud frame";
    } while (run.BarDraws().empty());
    // The repaint that makes a ring also advances it by one frame.
    for (int repaints = 1; repaints <= 100; ++repaints) {
        const float t = repaints * kFrame;
        const auto bars = run.BarDraws();
        ASSERT_EQ(bars.size(), 1u);
        const float alpha = bars[0]->Property("Color")->value[3];
        EXPECT_NEAR(alpha, std::max(0.0f, 0.5f - 0.4f * t), 1e-4f) << "t = " << t;
        if (t >= 1.25f + 1e-4f) {
            EXPECT_EQ(alpha, 0.0f);
            EXPECT_TRUE(bars[0]->skipped) << "an invisible ring needs no GPU work";
        }
        run.Frame();
    }
    EXPECT_EQ(IntroProbe::Rings(run.intro_).size(), 1u);
}

// Every repaint advances each ring, then draws it as a bar from Size − Wide
// to Size + Wide; Wide grows by 0.2 × 0.2 per second from 0.005.
TEST(IntroPulse, EachRingIsDrawnFromSizeMinusWideToSizePlusWide) {
    IntroRun run(MusicWithLoudFrames(240, {10, 50}));
    int repaintsWithRings = 0;
    for (int frame = 0; frame < 120; ++frame) {
        run.Frame();
        const auto& rings = IntroProbe::Rings(run.intro_);
        const auto bars = run.BarDraws();
        ASSERT_EQ(bars.size(), rings.size()) << "frame " << frame;
        for (size_t i = 0; i < rings.size(); ++i) {
            EXPECT_FLOAT_EQ(bars[i]->Property("SizeStart")->value[0], rings[i].Size - rings[i].Wide);
            EXPECT_FLOAT_EQ(bars[i]->Property("SizeEnd")->value[0], rings[i].Size + rings[i].Wide);
        }
        if (!rings.empty()) ++repaintsWithRings;
        if (rings.size() == 2) break;
    }
    const auto& rings = IntroProbe::Rings(run.intro_);
    ASSERT_EQ(rings.size(), 2u) << "a ring for each loud frame";
    // The first ring has been advanced once on each repaint since it was made.
    EXPECT_NEAR(rings[0].Wide, 0.005f + 0.04f * kFrame * repaintsWithRings, 1e-5f);
    EXPECT_NEAR(rings[1].Wide, 0.005f + 0.04f * kFrame, 1e-6f);
}

// The logo is drawn with the alpha from before this repaint's fade step, the
// arrow with the one after it, the tip with sin² of its phase; then the tint
// is opaque white again.
TEST(IntroFade, LogoArrowAndTipTintsOnEveryFrame) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    run.intro_.TolvanLogoTexture = Platform::Texture::Load("Intro/Texture/PulseLogoTexture");
    ASSERT_TRUE(run.intro_.TolvanLogoTexture);
    const std::string arrow = "Intro/Texture/ArrowTexture", tip = "Intro/Texture/ArrowPointTexture";
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE(frame);
        const float alphaBefore = IntroProbe::Alpha(run.intro_);
        run.Frame();
        const float alphaAfter = IntroProbe::Alpha(run.intro_);
        const float phase = std::sin(run.intro_.ArrowAlpha);
        std::optional<float> logoAlpha, arrowAlpha, tipAlpha;
        for (const DrawRecord& draw : run.Draws()) {
            if (draw.kind != DrawKind::GuiTexture) continue;
            if (draw.texturePath == run.intro_.TolvanLogoTexture.Path()) logoAlpha = draw.tint.a;
            if (draw.texturePath == arrow) arrowAlpha = draw.tint.a;
            if (draw.texturePath == tip) tipAlpha = draw.tint.a;
        }
        ASSERT_TRUE(logoAlpha && arrowAlpha && tipAlpha);
        EXPECT_FLOAT_EQ(*logoAlpha, alphaBefore);
        EXPECT_FLOAT_EQ(*arrowAlpha, alphaAfter);
        EXPECT_FLOAT_EQ(*tipAlpha, phase * phase);
        const Platform::ColorF tint = Platform::Gui::GetColor();
        EXPECT_TRUE(tint.r == 1 && tint.g == 1 && tint.b == 1 && tint.a == 1);
    }
    EXPECT_GE(IntroProbe::Alpha(run.intro_), 1.0f) << "the run covers the whole fade-in";
}

TEST(IntroFade, ATapWhileTheMusicPlaysFadesTheVolumeWithAlpha) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    run.Frames(70);
    run.Frame(ScreenPoint(500, 1250));
    ASSERT_FALSE(IntroProbe::FlashUp(run.intro_));
    int frames = 0;
    while (!run.requested_ && frames < 120) {
        run.Frame();
        ++frames;
        ASSERT_TRUE(run.music_.IsPlaying()) << "the music still plays";
        // The volume is set before the repaint lowers the alpha by one frame.
        if (!run.requested_) {
            EXPECT_NEAR(run.music_.volume, IntroProbe::Alpha(run.intro_) + kFrame, 1e-5f);
        }
    }
    ASSERT_TRUE(run.requested_);
    EXPECT_LT(run.music_.volume, 0.05f);
}

TEST(IntroFade, ATapDuringTheFadeInStartsTheFadeOutAtOnce) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    run.Frames(30);
    const float alphaAtTap = IntroProbe::Alpha(run.intro_);
    ASSERT_GT(alphaAtTap, 0.4f);
    ASSERT_LT(alphaAtTap, 0.6f);
    ASSERT_EQ(run.TextureDraws(Platform::Texture::Load("Intro/Texture/ArrowTexture")), 1);

    run.Frame(ScreenPoint(500, 1250));
    EXPECT_FALSE(IntroProbe::FlashUp(run.intro_));
    EXPECT_LT(IntroProbe::Alpha(run.intro_), alphaAtTap);
    EXPECT_EQ(run.TextureDraws(Platform::Texture::Load("Intro/Texture/ArrowTexture")), 0);
    EXPECT_EQ(run.TextureDraws(Platform::Texture::Load("Intro/Texture/ArrowPointTexture")), 0);

    // The fade-out takes as long as the alpha had risen, then the scene changes.
    int frames = 0;
    while (!run.requested_ && frames < 120) {
        run.Frame();
        ++frames;
    }
    ASSERT_TRUE(run.requested_);
    EXPECT_EQ(*run.requested_, "Game Scene");
    EXPECT_NEAR(frames, 30, 2);
}

TEST(IntroFade, ReleasesOutsideTheArrowOrOnItsEdgeChangeNothing) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    run.Frames(5);
    for (Platform::Vec2 canvas : {Platform::Vec2{100, 100}, Platform::Vec2{400, 1250}, Platform::Vec2{600, 1250},
                                  Platform::Vec2{500, 1150}, Platform::Vec2{500, 1350}}) {
        // On a 1000 x 1500 canvas stretched to the test screen, the edge maps back exactly.
        run.Frame(ScreenPoint(canvas.x, canvas.y));
        EXPECT_TRUE(IntroProbe::FlashUp(run.intro_)) << canvas.x << ", " << canvas.y;
    }
}

TEST(IntroFade, MusicNotPlayingAtTheFirstFrameGoesStraightToTheCalculator) {
    IntroRun run(Platform::AudioClip{});
    run.Frame();
    EXPECT_FALSE(IntroProbe::FlashUp(run.intro_));
    ASSERT_TRUE(run.requested_);
    EXPECT_EQ(*run.requested_, "Game Scene");
}

TEST(IntroFade, TheMusicEndingFadesOutWithTheVolumeFollowingAlpha) {
    IntroRun run(MusicWithLoudFrames(90, {}));  // 1.5 s of music
    run.Frames(89);
    EXPECT_TRUE(IntroProbe::FlashUp(run.intro_));
    EXPECT_FLOAT_EQ(run.music_.volume, 1.0f) << "the volume is left alone while the music plays";

    int frames = 0;
    while (!run.requested_ && frames < 120) {
        run.Frame();
        ++frames;
        // The volume is set before the repaint lowers the alpha by one frame.
        if (!run.requested_) {
            EXPECT_NEAR(run.music_.volume, IntroProbe::Alpha(run.intro_) + kFrame, 1e-5f);
        }
    }
    EXPECT_FALSE(IntroProbe::FlashUp(run.intro_));
    ASSERT_TRUE(run.requested_);
    EXPECT_NEAR(frames, 61, 2);
}

TEST(IntroPicture, TheLowestHundredCanvasUnitsStayUncovered) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    run.Frames(70);  // fully faded in
    const auto pixels = run.session_.ReadPixels();
    const int whiteEnd = static_cast<int>(1400.0f * kHeight / 1500.0f);
    for (int x : {5, kWidth / 2, kWidth - 5}) {
        EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, kWidth, x, whiteEnd - 3), {255, 255, 255, 255}, 8));
        EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, kWidth, x, whiteEnd + 3), {0, 0, 0, 255}, 8));
    }
    // The disc is red at its centre, (0, 0.095) of the drawing space.
    const int discY = static_cast<int>((1 - 0.095f) / 2 * kHeight);
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, kWidth, kWidth / 2, discY), {255, 0, 0, 255}, 8));
}

// The sun's rays tint what lies under them as a multiply would: the white
// background, at whatever the fade has made of it, keeps its red and loses a
// little green and blue, and the uncovered strip below stays black, on the
// rows either side of the background's lower edge. Sampled along the ray
// that points straight down and a little left, and the gap beside it.
TEST(IntroPicture, TheSunTintsTheBackgroundAsAMultiplyAndLeavesTheUncoveredStripBlack) {
    IntroRun run(MusicWithLoudFrames(600, {}));
    // A point at `degrees` clockwise from the top, on the screen row `row`.
    const auto along = [](float degrees, int row) {
        const float y = 1 - 2 * (static_cast<float>(row) + 0.5f) / kHeight;
        const float radians = degrees * static_cast<float>(Platform::kPi) / 180;
        const float reach = (y - 0.095f) / std::cos(radians);
        const float x = reach * std::sin(radians);
        return static_cast<int>(kWidth / 2.0f + x * kHeight / 2.0f);
    };
    const int lastCovered = static_cast<int>(1400.0f * kHeight / 1500.0f) - 1;
    constexpr float kRayDegrees = 187.5f, kGapDegrees = 202.5f;  // ray 6 spans 180..195, then a gap
    for (const int frames : {30, 40}) {
        run.Frames(frames);
        SCOPED_TRACE("after " + std::to_string(frames) + " more frames, alpha " +
                     std::to_string(IntroProbe::Alpha(run.intro_)));
        const auto pixels = run.session_.ReadPixels();
        const auto at = [&](int x, int y) { return TestSupport::PixelAt(pixels, kWidth, x, y); };
        const int background = std::lround(std::clamp(IntroProbe::Alpha(run.intro_) - kFrame, 0.0f, 1.0f) * 255);
        for (const int row : {lastCovered - 200, lastCovered}) {
            SCOPED_TRACE("row " + std::to_string(row));
            const TestSupport::Rgba ray = at(along(kRayDegrees, row), row), gap = at(along(kGapDegrees, row), row);
            EXPECT_TRUE(TestSupport::Near(gap, {background, background, background, 255}, 1));
            EXPECT_NEAR(ray.r, background, 1);
            EXPECT_LE(ray.g, ray.r);
            EXPECT_EQ(ray.g, ray.b);
            if (background == 255) {
                EXPECT_LT(ray.g, 254) << "the ray is not seen at full opacity";
            }
        }
        EXPECT_TRUE(TestSupport::Near(at(along(kRayDegrees, lastCovered + 1), lastCovered + 1), {0, 0, 0, 255}, 0));
        EXPECT_TRUE(TestSupport::Near(at(along(kRayDegrees, kHeight - 1), kHeight - 1), {0, 0, 0, 255}, 0));
    }
}

// The sun is `SunCount` white rays from its centre to a radius of 1.5, each
// half of its share of the turn wide, the first starting straight up and the
// rest following clockwise. Counts run large to small and back, so each
// rebuild must replace the rays before it.
TEST(SunMesh, EveryCountGivesThatManyEvenRaysAndGapsClockwiseFromTheTop) {
    IntroRun run(MusicWithLoudFrames(60, {}));
    const Platform::Mesh& mesh = IntroProbe::SunMesh(run.intro_);
    // The angle from +y towards +x, in [0, 2 pi).
    const auto clockwiseFromTop = [](const Platform::Vec3& p) {
        const double angle = std::atan2(p.x, p.y);
        return angle < -1e-6 ? angle + 2 * Platform::kPi : angle;
    };
    for (const int count : {12, 1, 2, 360, 0}) {
        SCOPED_TRACE("count " + std::to_string(count));
        IntroProbe::BuildSun(run.intro_, count);
        ASSERT_EQ(mesh.VertexCount(), 3 * count);
        EXPECT_EQ(mesh.PrimitiveCount(), count);
        EXPECT_EQ(mesh.Topology(), Platform::MeshTopology::Triangles);
        EXPECT_TRUE(mesh.Normals().empty());
        EXPECT_TRUE(mesh.UVs().empty());
        ASSERT_EQ(mesh.Colors().size(), static_cast<size_t>(3 * count));
        for (const auto& c : mesh.Colors()) EXPECT_EQ(c, (Platform::ColorF{1, 1, 1, 1}));
        const auto& v = mesh.Vertices();
        const auto& indices = mesh.Indices();
        ASSERT_EQ(indices.size(), static_cast<size_t>(3 * count));
        // No two rays share a vertex: each is three of its own.
        EXPECT_EQ(std::set<int>(indices.begin(), indices.end()).size(), indices.size());
        const double share = count > 0 ? 2 * Platform::kPi / count : 0;
        for (int ray = 0; ray < count; ++ray) {
            SCOPED_TRACE("ray " + std::to_string(ray));
            const Platform::Vec3 centre = v[indices[3 * ray]], start = v[indices[3 * ray + 1]],
                                 end = v[indices[3 * ray + 2]];
            EXPECT_EQ(centre, (Platform::Vec3{0, 0, 0}));
            EXPECT_NEAR(std::hypot(start.x, start.y), 1.5, 1e-5);
            EXPECT_NEAR(std::hypot(end.x, end.y), 1.5, 1e-5);
            EXPECT_NEAR(clockwiseFromTop(start), ray * share, 1e-5);
            EXPECT_NEAR(clockwiseFromTop(end), (ray + 0.5) * share, 1e-5);
        }
    }
}

TEST(SunMesh, AHugeOrNegativeCountIsBoundedWhereverItComesFrom) {
    // From a scene file: refused with the range, and the intro keeps its default.
    RegisterScreenTypes();
    std::string error;
    const std::optional<nlohmann::json> root = Platform::ParseJsonText(
        R"({"name": "Intro", "objects": [{"name": "I", "type": "INTRO", "fields": {"SunCount": 2147483647}}]})",
        "sun.json", error);
    ASSERT_TRUE(root) << error;
    const Platform::ScreenTypes::TypeInfo* type = Platform::ScreenTypes::Find("INTRO");
    ASSERT_NE(type, nullptr);
    INTRO fromScene;
    const nlohmann::json& count = (*root)["objects"][0]["fields"]["SunCount"];
    const std::string problem = type->FindField("SunCount")->apply(fromScene, count);
    EXPECT_EQ(problem, "expected a value from 0 to 360, got 2147483647");
    EXPECT_EQ(fromScene.SunCount, 12);

    // Set in code: the mesh is built from the count clamped into that range.
    IntroRun run(MusicWithLoudFrames(60, {}));
    for (const auto& [count, rays] : {std::pair{2147483647, 360}, std::pair{-2147483647 - 1, 0}}) {
        IntroProbe::BuildSun(run.intro_, count);
        EXPECT_EQ(IntroProbe::SunMesh(run.intro_).PrimitiveCount(), rays) << count;
    }
}

}  // namespace
}  // namespace Calculator
