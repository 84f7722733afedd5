#pragma once
// The mixer: sums every playing AudioSource (after its volume) into stereo
// at kSampleRate, and keeps the most recent output for the spectrum.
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

// Fills `frames` interleaved stereo samples, each clamped to [-1, 1], and
// advances every source.
void Render(float* out, int frames);
// Headless runs have no device: mix exactly `seconds` of audio now (the
// fractional sample carried over), so a scripted run is deterministic. The
// output only reaches the analysis history.
void AdvanceSimulated(double seconds);

// True while some source plays: the device may rest when none does.
bool AnythingPlaying();

// The most recent `frames` (at most kHistoryFrames) output samples of
// `channel`, oldest first; silence before anything was rendered.
void CopyHistory(int channel, float* out, int frames);
// Forgets the output history and the simulated-time remainder, so a new
// session starts from silence.
void ClearHistory();

}  // namespace Mixer
}  // namespace Platform
