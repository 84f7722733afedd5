// The desktop backend's sound device on SDL's silent driver: paused (its
// callback not called) while nothing plays, pulling the mixer while
// something does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/backends/Backend.h"

namespace Platform {
namespace {

constexpr int kSampleRate = 48000;
// The silent driver calls back a block (1024 frames, about 21 ms) at a time.
constexpr auto kSeveralBlocks = std::chrono::milliseconds(200);

TEST(DesktopAudio, TheDeviceRestsUntilSomethingPlaysAndAgainWhenNothingDoes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<long> pulled{0};
    std::unique_ptr<Backend> backend = CreateDesktopBackend();
    std::string error;
    ASSERT_TRUE(backend->OpenAudio(
        kSampleRate, [&](float*, int frames) { pulled += frames; }, error))
        << error;
    const auto pulledOver = [&](auto wait) {
        const long before = pulled;
        std::this_thread::sleep_for(wait);
        return pulled - before;
    };

    EXPECT_FALSE(backend->AudioRunning()) << "opened with nothing to play";
    EXPECT_EQ(pulledOver(kSeveralBlocks), 0);

    backend->SetAudioWanted(true);
    EXPECT_TRUE(backend->AudioRunning());
    EXPECT_GT(pulledOver(kSeveralBlocks), 0) << "a sound plays: the device pulls the mixer";

    backend->SetAudioWanted(false);
    EXPECT_FALSE(backend->AudioRunning());
    std::this_thread::sleep_for(kSeveralBlocks / 4);  // a block already under way
    EXPECT_EQ(pulledOver(kSeveralBlocks), 0) << "nothing plays: no silence is pulled";

    backend->SetAudioWanted(true);
    EXPECT_GT(pulledOver(kSeveralBlocks), 0) << "resumed when a sound starts again";
    backend->CloseAudio();
    EXPECT_FALSE(backend->AudioRunning());
}

}  // namespace
}  // namespace Platform
