#pragma once
// The mixer: sums every playing AudioSource (after its volume) into stereo
// at kSampleRate, and keeps its recent output for the spectrum of what the
// listener hears: a device plays a block some time after it was mixed.
// Render() may run on an audio device's thread; everything else on the main one.

namespace Platform {
namespace Mixer {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
// A source's volume scales its samples within this range: a value beyond it
// plays as the nearest end and NaN as silence, so no source is ever louder
// than its clip. Scene files outside it are refused.
constexpr float kMinVolume = 0.0f;
constexpr float kMaxVolume = 1.0f;
// Output frames kept for analysis: the largest spectrum reads 2 x 8192.
constexpr int kHistoryFrames = 16384;
// The most output a device holds mixed but not yet heard: the page's deepest
// queue (16 blocks of 1024) with room for the browser's own output latency.
constexpr int kMaxUnheardFrames = 24576;

// Fills `frames` interleaved stereo samples, each clamped to [-1, 1], and
// advances every source.
void Render(float* out, int frames);
// Headless runs have no device: mix exactly `seconds` of audio now (the
// fractional sample carried over), so a scripted run is deterministic. The
// output only reaches the analysis history.
void AdvanceSimulated(double seconds);

// True while some source plays: the device may rest when none does.
bool AnythingPlaying();

// How many of the latest mixed frames the device still holds unplayed (its
// queue and its output latency), from the main thread each frame; clamped to
// 0..kMaxUnheardFrames. The history then ends at what is being heard.
void SetUnheardFrames(int frames);

// The `frames` (at most kHistoryFrames) output samples of `channel` heard
// last, oldest first; silence before anything was rendered.
void CopyHistory(int channel, float* out, int frames);
// Forgets the output history, the unheard frames and the simulated-time
// remainder, so a new session starts from silence.
void ClearHistory();

}  // namespace Mixer
}  // namespace Platform
