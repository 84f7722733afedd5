#pragma once
// The mixer: sums every playing AudioSource (after its volume) into stereo
// at kSampleRate, and keeps the most recent output for the spectrum.
// Render() may run on an audio device's thread; everything else on the main one.

namespace Platform {
namespace Mixer {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;

// Fills `frames` interleaved stereo samples and advances every source.
void Render(float* out, int frames);
// Headless runs have no device: mix exactly `seconds` of audio now (the
// fractional sample carried over), so a scripted run is deterministic.
void AdvanceSimulated(double seconds);

}  // namespace Mixer
}  // namespace Platform
