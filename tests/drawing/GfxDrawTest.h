#pragma once
// What the draw tests share: the names they check draws with, a start from
// nothing, and the errors a run logs (also with the assets folder emptied).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GfxExpect.h"
#include "GfxProbe.h"
#include "GfxRender.h"
#include "platform/core/Resources.h"
#include "support/TestSupport.h"

namespace GfxDrawTest {
using GfxExpect::Components;
using GfxExpect::ExpectedProperty;
using GfxExpect::ExpectMeshDraw;
using GfxExpect::ExpectProperties;
using GfxExpect::kScreens;
using GfxExpect::ScreenCase;
using Platform::ColorF;
using Platform::DrawRecord;
using Platform::Mat4;
using Platform::PropertyKind;
using Platform::Vec3;
using Velko::GFX;

// Starts from nothing: a new renderer (its counters at 0), every slot empty.
inline void StartAfresh() {
    TestSupport::FreshRenderer(540, 960);
    Velko::GfxProbe::EmptySlots();
}

// The errors logged while `run` runs.
inline std::vector<std::string> ErrorsLoggedBy(const std::function<void()>& run) {
    TestSupport::LogRecorder log;
    run();
    return log.errors;
}

// The draws of one 540x960 frame of `paint` with an empty assets folder, and
// the errors logged meanwhile; the assets are back afterwards.
struct WithoutAssets {
    std::vector<DrawRecord> draws;
    std::vector<std::string> errors;
};
inline WithoutAssets CaptureDrawsWithoutAssets(const std::function<void()>& paint) {
    const std::string assets = Platform::Resources::Root();
    WithoutAssets result;
    result.errors = ErrorsLoggedBy([&] {
        Platform::Resources::SetRoot(testing::TempDir());
        result.draws = GfxRender::CaptureDraws(540, 960, paint);
        Platform::Resources::SetRoot(assets);
    });
    return result;
}

}  // namespace GfxDrawTest
