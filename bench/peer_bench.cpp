// The same scenes drawn through GFX and, where Debian's libimgui-dev was
// found at configure time, through Dear ImGui's draw list and its OpenGL 3
// backend, on one 1080 x 1920 headless screen: each frame a fresh frame
// (cleared, drawn, finished with glFinish), interleaved frame by frame with
// ours drawn with each draw alone (batching off) and a fill-floor frame (a
// clear and one blended full-screen quad), for a few rounds; printed are each
// scene's median frame times, ours against ImGui's, the fill floor of the same
// run and the GL draws of a frame, batched and alone.
//
//   LP_NUM_THREADS=8 build/test/bench/peer_bench [rounds] [frames per round]
//   PEER_BENCH_SHOTS=DIR ...   also writes each scene's frame, ours and ImGui's, as PNGs in DIR
//   PEER_BENCH_SCENE=TEXT ...  only the scenes whose name holds TEXT (for a profile of one)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawing/GFX.h"
#include "platform/core/Capture.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "DrawingSpace.h"
#include "PhoneSession.h"

#ifdef BENCH_IMGUI
#include "imgui.h"
#include "imgui_impl_opengl3.h"
#endif

namespace {

using Platform::ColorF;
using Platform::Vec3;
using Velko::GFX;

constexpr int kDefaultRounds = 3;
constexpr int kDefaultFrames = 15;
// The screen constants are whole pixels, and glViewport takes them as such. These float copies
// serve the layout arithmetic and ImGui's coordinates.
constexpr float kWidth = BenchSupport::kScreenWidth;
constexpr float kHeight = BenchSupport::kScreenHeight;

using BenchSupport::At;
using BenchSupport::Box;
using BenchSupport::Units;

const ColorF kRed{0.9f, 0.2f, 0.25f, 1};
const ColorF kTranslucentBlue{0.25f, 0.5f, 1, 0.8f};
const ColorF kWhite{1, 1, 1, 1};
const ColorF kDark{0.1f, 0.1f, 0.15f, 1};

// The scenes' layouts, shared by both drawers.
constexpr float kCentreX = kWidth / 2, kCentreY = kHeight / 2;
// kOutlineWidth reaches ImGui's outline alone: GFX::DrawCircle has no width parameter, so its
// shader settles the width and ImGui is given 8 px to draw against it.
constexpr float kLargeRadius = 400, kRingWidth = 60, kOutlineWidth = 8;
constexpr int kDiscColumns = 10, kDiscRows = 20;
constexpr float kDiscRadius = 20, kDiscSpacingX = 100, kDiscSpacingY = 90;
constexpr int kLines = 200;
constexpr float kLineLength = 500;
constexpr int kRoundedColumns = 2, kRoundedRows = 25;
constexpr float kRoundedWidth = 300, kRoundedHeight = 150, kRoundedCorner = 40;
constexpr int kIntroRings = 12;
constexpr float kIntroDiscRadius = 300;

// Visits 10 x 20 = 200 centres symmetric about the screen's centre. The half-step offsets do that:
// columns 0 to 9 become -4.5 to 4.5, so x runs from 540 - 450 = 90 to 990, and y from 960 - 855 =
// 105 to 1815. With a radius of 20 and spacings of 100 and 90, no two discs touch.
template <typename Visit>
void ForEachDisc(Visit visit) {
    for (int row = 0; row < kDiscRows; ++row)
        for (int column = 0; column < kDiscColumns; ++column)
            visit(kCentreX + (column - 4.5f) * kDiscSpacingX, kCentreY + (row - 9.5f) * kDiscSpacingY);
}

template <typename Visit>
void ForEachLine(Visit visit) {
    for (int i = 0; i < kLines; ++i) {
        // The last angle is 199 * 0.0314 = 6.25, just short of a full turn, so no direction is
        // repeated.
        const float angle = static_cast<float>(i) * 0.0314f;
        const float x = 40 + static_cast<float>(i % 20) * 25, y = 200 + static_cast<float>(i / 20) * 150;
        visit(x, y, x + kLineLength * std::cos(angle) * 0.5f + 250, y + kLineLength * std::sin(angle) * 0.5f);
    }
}

// Visits top-left corners in pixels. Rows are 75 px apart while a box is 150 px high, so
// neighbouring rows overlap by half and the translucent fills blend over earlier boxes. Both
// drawers must therefore keep this visiting order for their pictures to agree. The row % 3 term
// shifts rows by 0, 20 or 40 px.
template <typename Visit>
void ForEachRounded(Visit visit) {
    for (int row = 0; row < kRoundedRows; ++row)
        for (int column = 0; column < kRoundedColumns; ++column)
            visit(100 + static_cast<float>(column) * 480 + static_cast<float>(row % 3) * 20,
                  20 + static_cast<float>(row) * 75);
}

// The intro-like frame's rings: growing, fading.
template <typename Visit>
void ForEachIntroRing(Visit visit) {
    // Ring 0 has radius 330 and alpha 1; ring 11 has radius 825 and alpha 1/12, and reaches past
    // the sides of the 1080 px wide screen. Alpha stays above 0, so no ring vanishes.
    for (int i = 0; i < kIntroRings; ++i)
        visit(kIntroDiscRadius + 30 + 45 * static_cast<float>(i), 1 - static_cast<float>(i) / kIntroRings);
}

// One picture described twice, once for each drawer. manyShapes selects how strict main's
// comparison is, and the imgui member exists just in builds with ImGui, which is why the table
// adds its initialiser through PEER_IMGUI.
struct Scene {
    const char* name;
    bool manyShapes;
    std::function<void()> ours;
#ifdef BENCH_IMGUI
    std::function<void(ImDrawList&)> imgui;
#endif
};

#ifdef BENCH_IMGUI
ImU32 Packed(const ColorF& c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
// The comma belongs to the macro, so without ImGui an entry ends after `ours` and still matches
// the shorter Scene. It is variadic because commas outside parentheses in a lambda's body would
// otherwise split it into several macro arguments.
#define PEER_IMGUI(...) , __VA_ARGS__
#else
#define PEER_IMGUI(...)
#endif

std::vector<Scene> AllScenes() {
    return {
        {"one circle outline r400", false,
         [] { GFX::DrawCircle(At(kCentreX, kCentreY), kRed, Units(kLargeRadius)); } PEER_IMGUI([](ImDrawList& list) {
             // The 0 is the segment count, which lets ImGui choose the tessellation from the
             // radius.
             list.AddCircle({kCentreX, kCentreY}, kLargeRadius, Packed(kRed), 0, kOutlineWidth);
         })},
        {"one disc r400", false,
         [] {
             GFX::DrawCircleFill(At(kCentreX, kCentreY), kRed, Units(kLargeRadius));
         } PEER_IMGUI([](ImDrawList& list) {
             list.AddCircleFilled({kCentreX, kCentreY}, kLargeRadius, Packed(kRed));
         })},
        {"one ring r400, 60 px wide", false,
         [] {
             GFX::DrawCircleBar(At(kCentreX, kCentreY), kRed, Units(kLargeRadius - kRingWidth), Units(kLargeRadius));
         } PEER_IMGUI([](ImDrawList& list) {
             // ImGui strokes around a centre line while DrawCircleBar takes the two edges. A
             // radius of 400 - 30 = 370 with thickness 60 covers 340 to 400, the same ring.
             list.AddCircle({kCentreX, kCentreY}, kLargeRadius - kRingWidth / 2, Packed(kRed), 0, kRingWidth);
         })},
        {"200 discs r20", true,
         [] {
             ForEachDisc([](float x, float y) { GFX::DrawCircleFill(At(x, y), kRed, Units(kDiscRadius)); });
         } PEER_IMGUI([](ImDrawList& list) {
             ForEachDisc([&](float x, float y) { list.AddCircleFilled({x, y}, kDiscRadius, Packed(kRed)); });
         })},
        {"200 lines of 500 px", true,
         [] {
             ForEachLine(
                 [](float x0, float y0, float x1, float y1) { GFX::DrawLine(At(x0, y0), At(x1, y1), kWhite, 1); });
         } PEER_IMGUI([](ImDrawList& list) {
             ForEachLine([&](float x0, float y0, float x1, float y1) {
                 list.AddLine({x0, y0}, {x1, y1}, Packed(kWhite), 1);
             });
         })},
        {"50 rounded rectangles, fill + outline", true,
         [] {
             ForEachRounded([](float x, float y) {
                 // The fill and the outline of one box are issued together before the next box.
                 // Drawing all fills first would change what shows where the rows overlap.
                 const Platform::RectF box = Box(x, y, kRoundedWidth, kRoundedHeight);
                 GFX::DrawRectangleArcFill(box, kTranslucentBlue, Units(kRoundedCorner));
                 GFX::DrawRectangleArc(box, kWhite, Units(kRoundedCorner));
             });
         } PEER_IMGUI([](ImDrawList& list) {
             ForEachRounded([&](float x, float y) {
                 list.AddRectFilled({x, y}, {x + kRoundedWidth, y + kRoundedHeight}, Packed(kTranslucentBlue),
                                    kRoundedCorner);
                 list.AddRect({x, y}, {x + kRoundedWidth, y + kRoundedHeight}, Packed(kWhite), kRoundedCorner, 0, 1);
             });
         })},
        {"intro-like frame", true,
         [] {
             // The white rectangle covers the whole screen over the clear colour, so this scene
             // pays for a full-screen fill besides its shapes.
             GFX::DrawRectangleFill(Box(0, 0, kWidth, kHeight), kWhite);
             GFX::DrawCircleFill(At(kCentreX, kCentreY), kRed, Units(kIntroDiscRadius));
             ForEachIntroRing([](float radius, float alpha) {
                 GFX::DrawCircle(At(kCentreX, kCentreY), {kRed.r, kRed.g, kRed.b, alpha}, Units(radius));
             });
         } PEER_IMGUI([](ImDrawList& list) {
             list.AddRectFilled({0, 0}, {kWidth, kHeight}, Packed(kWhite));
             list.AddCircleFilled({kCentreX, kCentreY}, kIntroDiscRadius, Packed(kRed));
             ForEachIntroRing([&](float radius, float alpha) {
                 list.AddCircle({kCentreX, kCentreY}, radius, Packed({kRed.r, kRed.g, kRed.b, alpha}), 0, 2);
             });
         })},
    };
}

// Every scene, or those PEER_BENCH_SCENE names.
const std::vector<Scene>& Scenes() {
    // The list is built and filtered on the first call and then kept, so references to its scenes
    // stay valid for the whole run.
    static const std::vector<Scene> scenes = [] {
        std::vector<Scene> chosen = AllScenes();
        // A plain, case-sensitive substring test: "200" keeps the discs and the lines. An empty
        // text matches each name and keeps all scenes; a text found in none leaves an empty list,
        // and main then prints just its headings and totals.
        if (const char* only = std::getenv("PEER_BENCH_SCENE"))
            chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                        [&](const Scene& scene) { return !std::strstr(scene.name, only); }),
                         chosen.end());
        return chosen;
    }();
    return scenes;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes its own copy, as sorting would reorder the caller's samples. Fifteen values give the one
// at index 7; an even count gives the upper of the middle two, not their mean. An empty list gives
// 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double OursFrameMs(const Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    BenchSupport::PhoneSession().RenderFrame(scene.ours, kDark);
    // GL commands may still be queued when the drawing calls return. Waiting here puts the
    // rendering itself inside the measured time and keeps this frame's work out of the next
    // measurement.
    glFinish();
    return MillisecondsSince(start);
}

#ifdef BENCH_IMGUI
// ImGui draws into the same screen framebuffer, cleared as ours: its colour,
// not its depth, which neither tests.
double ImGuiFrameMs(const Scene& scene) {
    const auto start = std::chrono::steady_clock::now();
    // ImGui's backend draws into whatever framebuffer is bound, so the screen's is bound first,
    // with a viewport of its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, Platform::Render::ScreenFramebuffer());
    glViewport(0, 0, BenchSupport::kScreenWidth, BenchSupport::kScreenHeight);
    glClearColor(kDark.r, kDark.g, kDark.b, kDark.a);
    glClear(GL_COLOR_BUFFER_BIT);
    // The order is fixed by ImGui: the backend's new frame, then ImGui's, then drawing into the
    // list, then Render, which finishes the data that RenderDrawData submits. The background list
    // needs no window, so no window layout or decoration is measured.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    scene.imgui(*ImGui::GetBackgroundDrawList());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    return MillisecondsSince(start);
}

// Needs a current GL context. No platform backend feeds ImGui here, so the display size and a
// positive time step are given by hand once; a null IniFilename keeps it from reading or writing a
// settings file.
bool StartImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {kWidth, kHeight};
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    return ImGui_ImplOpenGL3_Init("#version 330 core");
}
#endif

// Ours with each draw sent alone: the renderer as it was before it joined draws.
double OursAloneFrameMs(const Scene& scene) {
    // Batching is switched outside OursFrameMs's timed span and turned on again afterwards,
    // because the other measurements expect to find it on.
    Platform::Render::SetBatching(false);
    const double ms = OursFrameMs(scene);
    Platform::Render::SetBatching(true);
    return ms;
}

// Samples in milliseconds, one list per drawer. main uses it at two levels: for the frames of one
// round, and for the medians of the rounds.
struct Times {
    std::vector<double> ours, alone, imgui, floor;
};

long GlDrawsOfOneFrame(const Scene& scene, bool batching) {
    Platform::Render::SetBatching(batching);
    // The counter keeps running across frames, so one frame's draws are the difference around it.
    // The frame's time is discarded.
    const long before = Platform::Render::GlDrawCalls();
    OursFrameMs(scene);
    const long draws = Platform::Render::GlDrawCalls() - before;
    Platform::Render::SetBatching(true);
    return draws;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and the lower bound turns that, 0 and negatives
    // into one round. The frame count is treated alike.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultFrames;
    Platform::Session& session = BenchSupport::PhoneSession();
    Platform::Capture::SetEnabled(false);
#ifdef BENCH_IMGUI
    if (!StartImGui()) {
        std::fprintf(stderr, "ImGui's OpenGL 3 backend did not start\n");
        return 1;
    }
    const bool withImGui = true;
#else
    const bool withImGui = false;
#endif
    const std::vector<Scene>& scenes = Scenes();
    // Shaders, meshes and ImGui's font texture made before anything is timed,
    // and the pictures to compare the two by eye.
    const char* shots = std::getenv("PEER_BENCH_SHOTS");
    // Saves what the screen holds now, so it must directly follow the frame it is meant to show. A
    // failed save is reported and the run goes on.
    const auto shoot = [&](const Scene& scene, const char* drawer) {
        if (!shots) return;
        std::string name = std::string(shots) + "/" + drawer + "-" + scene.name + ".png";
        // Starts after the directory and its slash, so spaces in the directory's own path survive:
        // "one disc r400" becomes DIR/ours-one-disc-r400.png.
        std::replace(name.begin() + static_cast<std::ptrdiff_t>(std::string(shots).size()) + 1, name.end(), ' ', '-');
        std::string error;
        if (!session.SaveScreenshot(name, error)) std::fprintf(stderr, "%s\n", error.c_str());
    };
    for (const Scene& scene : scenes) {
        // Both ways of sending draws are warmed up. The batched frame comes second, so it is the
        // one in the picture.
        OursAloneFrameMs(scene);
        OursFrameMs(scene);
        shoot(scene, "ours");
#ifdef BENCH_IMGUI
        ImGuiFrameMs(scene);
        shoot(scene, "imgui");
#endif
    }
    BenchSupport::FillFloorFrameMs(session);

    // Per scene, the median of each round's median.
    std::vector<Times> roundMedians(scenes.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t s = 0; s < scenes.size(); ++s) {
            Times times;
            // Each frame the drawers take turns to go first, so that none
            // always follows the same one (after the fill floor's frame the
            // next frame runs slower).
            const std::vector<std::function<void()>> drawers = {
                [&] { times.ours.push_back(OursFrameMs(scenes[s])); },
                [&] { times.alone.push_back(OursAloneFrameMs(scenes[s])); },
#ifdef BENCH_IMGUI
                [&] { times.imgui.push_back(ImGuiFrameMs(scenes[s])); },
#endif
                [&] { times.floor.push_back(BenchSupport::FillFloorFrameMs(session)); },
            };
            // Each drawer runs once per frame, from a shifted start. With four drawers, frame 0
            // runs ours, alone, ImGui, floor and frame 1 runs alone, ImGui, floor, ours.
            for (int frame = 0; frame < frames; ++frame)
                for (std::size_t turn = 0; turn < drawers.size(); ++turn)
                    drawers[(turn + static_cast<std::size_t>(frame)) % drawers.size()]();
            roundMedians[s].ours.push_back(Median(times.ours));
            roundMedians[s].alone.push_back(Median(times.alone));
            if (withImGui) roundMedians[s].imgui.push_back(Median(times.imgui));
            roundMedians[s].floor.push_back(Median(times.floor));
        }
    }

    // Mesa's llvmpipe takes its number of rasteriser threads from this variable. It is printed
    // because software-rendered times depend on it.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("1080x1920, %d rounds of %d frames, medians; LP_NUM_THREADS=%s\n", rounds, frames,
                threads ? threads : "(unset)");
    std::printf("%-40s %9s %9s %9s %7s %9s %11s\n", "scene", "ours ms", "alone ms", "ImGui ms", "ratio", "floor ms",
                "GL draws");
    int behind = 0;
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        const double ours = Median(roundMedians[s].ours), alone = Median(roundMedians[s].alone);
        const double floor = Median(roundMedians[s].floor);
        // Counted after all timing, as "batched/alone". The two calls may be evaluated in either
        // order, since each sets batching for itself and leaves it on.
        const std::string draws = std::to_string(GlDrawsOfOneFrame(scenes[s], true)) + "/" +
                                  std::to_string(GlDrawsOfOneFrame(scenes[s], false));
        // Without ImGui its list is empty and its median 0, so this branch leaves before the ratio
        // would divide by it.
        if (!withImGui) {
            std::printf("%-40s %9.2f %9.2f %9s %7s %9.2f %11s\n", scenes[s].name, ours, alone, "-", "-", floor,
                        draws.c_str());
            continue;
        }
        const double imgui = Median(roundMedians[s].imgui), ratio = ours / imgui;
        // A scene of many shapes must be strictly faster than ImGui, while a single shape may tie.
        // The unrounded ratio decides: 1.004 prints as 1.00 and still misses.
        const bool missed = scenes[s].manyShapes ? ratio >= 1 : ratio > 1;
        behind += missed ? 1 : 0;
        std::printf("%-40s %9.2f %9.2f %9.2f %7.2f %9.2f %11s %s\n", scenes[s].name, ours, alone, imgui, ratio, floor,
                    draws.c_str(), missed ? "(goal missed)" : "");
    }
    if (withImGui) std::printf("%d of %zu scenes miss the goal\n", behind, scenes.size());
#ifdef BENCH_IMGUI
    // The backend goes first, because its shutdown still uses the ImGui context.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
#endif
    return 0;
}
