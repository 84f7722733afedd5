// Decoding OGG Vorbis clips and bringing them to the mixer's format.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/audio/ClipData.h"
#include "platform/audio/Mixer.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Platform {
namespace {

// Turns OGG Vorbis bytes or raw samples into clips of interleaved stereo at the mixer's rate. A
// load first looks in a cache keyed by resource path; on a miss the file is read, its comment
// header blanked, its audio decoded in chunks under fixed limits, and the result resampled once,
// so playback needs no rate conversion. Decoding reports failure as a null clip with a reason,
// which the loader logs before handing back an empty clip. One lock covers a load from lookup to
// insertion; clips built from samples bypass the cache.
std::string DescribeVorbisError(int code) {
    switch (code) {
        case VORBIS_file_open_failure: return "the file cannot be opened";
        case VORBIS_outofmem: return "out of memory while decoding";
        case VORBIS_unexpected_eof: return "the file is truncated";
        case VORBIS_feature_not_supported: return "the stream uses an unsupported Vorbis feature";
        case VORBIS_too_many_channels: return "the stream has too many channels";
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream: return "the Vorbis stream is corrupt";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page: return "not an OGG Vorbis file";
        default: return "the OGG Vorbis stream cannot be decoded (error " + std::to_string(code) + ")";
    }
}

// Linear interpolation from `sampleRate` to the mixer's rate; mono is copied
// to both channels and channels past the second are dropped.
std::vector<float> ToMixFormat(const std::vector<float>& interleaved, int channels, int sampleRate) {
    // Callers pass at least one whole frame and at least one channel; with no frames, the
    // `inFrames - 1` below would index before the data.
    const long inFrames = static_cast<long>(interleaved.size()) / channels;
    // Input frames per output frame: at 24000 Hz the step is 0.5 and 100 frames become 200, at
    // 96000 Hz it is 2 and they become 50.
    const double step = static_cast<double>(sampleRate) / Mixer::kSampleRate;
    // A single frame at 192000 Hz would round from 0.25 to none, so at least one frame is
    // produced.
    const long outFrames = std::max(1L, std::lround(inFrames / step));
    const int rightChannel = channels > 1 ? 1 : 0;
    auto sample = [&](long frame, int channel) { return interleaved[frame * channels + channel]; };

    std::vector<float> stereo(static_cast<size_t>(outFrames) * 2);
    for (long i = 0; i < outFrames; ++i) {
        const double position = i * step;
        const long frame = std::min(static_cast<long>(position), inFrames - 1);
        // With 100 input frames at 24000 Hz the last output frame, 199, falls at 99.5. Its
        // neighbour is held at frame 99, so the end repeats the last sample instead of reading
        // past it.
        const long next = std::min(frame + 1, inFrames - 1);
        const float t = static_cast<float>(position - frame);
        for (int out = 0; out < 2; ++out) {
            const int channel = out == 0 ? 0 : rightChannel;
            const float a = sample(frame, channel), b = sample(next, channel);
            stereo[static_cast<size_t>(i) * 2 + out] = a + (b - a) * t;
        }
    }
    return stereo;
}

// `frameCount` counts source frames while `stereo` holds resampled ones: a second at 24000 Hz has
// 24000 of the former and 48000 of the latter.
std::shared_ptr<AudioClip::Impl> MakeClip(const std::string& path, const std::vector<float>& interleaved, int channels,
                                          int sampleRate) {
    auto clip = std::make_shared<AudioClip::Impl>();
    clip->path = path;
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    clip->frameCount = static_cast<long>(interleaved.size()) / channels;
    clip->stereo = ToMixFormat(interleaved, channels, sampleRate);
    return clip;
}

// The decoder trusts the lengths in the comment header (a length of 2^32 - 1
// overflows its allocation), and the app reads no tags: the header's fixed
// fields are set to "no vendor, no comments" before decoding, the rest of the
// packet being skipped. Every Vorbis stream starts its comment header on its
// second page, right after the identification page; false for one that does not.
bool BlankCommentHeader(std::string& bytes) {
    constexpr std::size_t kPageHeader = 27;              // up to the segment count
    constexpr std::size_t kFixedFields = 7 + 4 + 4 + 1;  // "\x03vorbis", vendor length, comment count, framing
    std::size_t page = 0;
    // The first pass only measures the identification page to find where the next one starts; the
    // second pass edits that next page.
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        if (bytes.size() < page + kPageHeader || bytes.compare(page, 4, "OggS") != 0) return false;
        const std::size_t segments = static_cast<unsigned char>(bytes[page + 26]);
        // The segment table has to lie inside the file before the loop below reads it.
        if (bytes.size() < page + kPageHeader + segments) return false;
        // The page's bytes, and those of its first packet: its segments up to
        // the first one shorter than 255.
        std::size_t payload = 0;
        std::size_t firstPacket = 0;
        bool firstPacketEnded = false;
        // Segment lengths 255, 255, 10, 30 give a first packet of 520 bytes and a payload of 550.
        // The flag is updated after the addition, so the short segment that ends the packet is
        // still counted.
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t lacing = static_cast<unsigned char>(bytes[page + kPageHeader + i]);
            payload += lacing;
            if (!firstPacketEnded) firstPacket += lacing;
            firstPacketEnded = firstPacketEnded || lacing < 255;
        }
        const std::size_t start = page + kPageHeader + segments;
        if (pageIndex == 1) {
            // A shorter first packet would let the write below spill into whatever follows it, and
            // a truncated file would not hold the fields at all.
            if (firstPacket < kFixedFields || bytes.size() < start + kFixedFields) return false;
            if (bytes.compare(start, 7, "\x03vorbis") != 0) return false;
            // Nine bytes replace nine, so no later offset or length changes. The explicit length
            // is needed because the literal would otherwise end at its first zero.
            bytes.replace(start + 7, 9, std::string("\0\0\0\0\0\0\0\0\x01", 9));
            return true;
        }
        // This may point past the end of a truncated file; the size check at the top of the next
        // pass catches that.
        page = start + payload;
    }
    return false;
}

}  // namespace

std::shared_ptr<AudioClip::Impl> DecodeVorbis(const std::string& name, const std::string& bytes, std::string& error) {
    // Checked before anything is copied; it also keeps the size within an int, which the decoder
    // takes.
    if (bytes.size() > kMaxClipFileBytes) {
        error = "the file has " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(kMaxClipFileBytes) + " a clip may have";
        return nullptr;
    }
    // Every allocation of the decoder comes from this one block: a corrupt
    // header cannot make it ask for more, and a failed one frees nothing.
    std::string stream = bytes;
    if (!BlankCommentHeader(stream)) {
        // The header step changes nothing when it fails, so the first four bytes still tell a
        // damaged Ogg stream from some other kind of file.
        error = stream.compare(0, 4, "OggS") == 0
                    ? "the Vorbis stream is corrupt (no comment header on its second page)"
                    : "not an OGG Vorbis file";
        return nullptr;
    }
    // Uninitialised, as malloc would give it: clearing 4 MB costs more than decoding a short clip.
    const std::unique_ptr<char[]> decoderMemory(new char[kDecoderMemoryBytes]);
    stb_vorbis_alloc memory{decoderMemory.get(), kDecoderMemoryBytes};
    int code = 0;
    // The decoder reads `stream` in place and works inside `memory`, so both have to outlive it.
    // From here on, every return must close it first.
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(stream.data()),
                                                static_cast<int>(stream.size()), &code, &memory);
    if (!vorbis) {
        error = DescribeVorbisError(code);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > kMaxChannels) {
        stb_vorbis_close(vorbis);
        error = "the stream has " + std::to_string(info.channels) + " channels; 1 to " + std::to_string(kMaxChannels) +
                " are played";
        return nullptr;
    }
    if (info.sample_rate < kMinSampleRate || info.sample_rate > kMaxSampleRate) {
        stb_vorbis_close(vorbis);
        error = "the stream's sample rate is " + std::to_string(info.sample_rate) + " Hz; " +
                std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz are played";
        return nullptr;
    }
    const int channels = info.channels;
    const int sampleRate = static_cast<int>(info.sample_rate);
    // The lower of two limits: mono at 8000 Hz stops at 2400000 samples by length, while eight
    // channels at 192000 Hz would reach 460800000 and are held to 28800000.
    const std::size_t maxSamples =
        std::min(static_cast<std::size_t>(kMaxClipSeconds) * sampleRate * channels, kMaxDecodedSamples);
    constexpr int kChunkFrames = 4096;
    std::vector<float> interleaved;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
    for (;;) {
        // The capacity is given in floats but the result counts frames per channel: a stereo chunk
        // of 8192 floats yields at most 4096 frames.
        const int frames =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(), static_cast<int>(chunk.size()));
        // Zero stands for both the end and a failure; the error code read after the loop tells
        // them apart.
        if (frames <= 0) break;
        interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + frames * channels);
        // Tested after each chunk, so the buffer overshoots the limit by less than one chunk
        // before decoding stops.
        if (interleaved.size() > maxSamples) {
            stb_vorbis_close(vorbis);
            error = "the clip is longer than " + std::to_string(kMaxClipSeconds) + " seconds or holds more than " +
                    std::to_string(kMaxDecodedSamples) + " samples";
            return nullptr;
        }
    }
    // The code is read before the close, after which the handle may no longer be used.
    const int endCode = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    // Running out of data counts as an ordinary end, so what was decoded up to there is kept.
    if (endCode != VORBIS__no_error && endCode != VORBIS_need_more_data) {
        error = DescribeVorbisError(endCode);
        return nullptr;
    }
    // Resampling needs at least one frame, so a stream with valid headers but no audio must stop
    // here.
    if (interleaved.empty()) {
        error = "the file holds no audio";
        return nullptr;
    }
    return MakeClip(name, interleaved, channels, sampleRate);
}

namespace {

// The clips loaded, one per resource path, and the lock that guards them.
// Never destroyed, like the mixer, so clips that outlive static destruction
// do no harm.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip::Impl>> clips;
};

ClipCache& Current() {
    static auto* cache = new ClipCache;
    return *cache;
}

// Takes no lock itself: the caller holds the cache's mutex for as long as it uses the map.
std::map<std::string, std::shared_ptr<AudioClip::Impl>>& Cache() { return Current().clips; }

// Path() returns a reference, so a handle without a clip needs a string that outlives the call.
const std::string kNoPath;

}  // namespace

AudioClip AudioClip::Load(const std::string& resourcePath) {
    // Held through reading and decoding, so two loads of one path cannot both decode it; a load of
    // any other path waits meanwhile.
    std::lock_guard<std::mutex> lock(Current().mutex);
    auto cached = Cache().find(resourcePath);
    if (cached != Cache().end()) return AudioClip(cached->second);

    std::string error;
    const auto file = Resources::Read(resourcePath, ".ogg", kMaxClipFileBytes, error);
    std::shared_ptr<Impl> clip;
    if (file) clip = DecodeVorbis(resourcePath, file->bytes, error);
    std::size_t loadedSamples = 0;
    for (const auto& [path, loaded] : Cache()) loadedSamples += loaded->stereo.size();
    // The budget counts mixer-format samples of cached clips. One clip of 300 seconds takes all
    // 28800000, so any further new path is then refused.
    if (clip && loadedSamples + clip->stereo.size() > kMaxLoadedClipSamples) {
        error = "its " + std::to_string(clip->stereo.size()) + " samples would bring the clips loaded to " +
                std::to_string(loadedSamples + clip->stereo.size()) + ", more than the " +
                std::to_string(kMaxLoadedClipSamples) + " a run may hold";
        clip.reset();
    }
    if (!clip) {
        // Read, decode and budget failures all end here; the file's own path can be named only if
        // the read succeeded.
        Log::Error("Audio clip \"" + Log::Excerpt(resourcePath) + "\"" +
                   (file ? " (" + Log::Excerpt(file->path, Log::kPathExcerptLength) + ")" : "") + ": " + error);
        return AudioClip();
    }
    // Only successes are stored, so a path that failed is tried, and logged, again at the next
    // load.
    Cache()[resourcePath] = clip;
    return AudioClip(clip);
}

AudioClip AudioClip::FromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                 const std::string& name) {
    std::string problem;
    // The channel count is tested first because the last test divides by it. Seven samples for two
    // channels are refused, as they leave half a frame.
    if (channels < 1)
        problem = "channels is " + std::to_string(channels) + ", needs at least 1";
    else if (sampleRate <= 0)
        problem = "sampleRate is " + std::to_string(sampleRate) + ", needs to be positive";
    else if (interleaved.empty())
        problem = "no samples";
    else if (interleaved.size() % static_cast<size_t>(channels) != 0)
        problem = std::to_string(interleaved.size()) + " samples do not make whole frames of " +
                  std::to_string(channels) + " channels";
    if (!problem.empty()) {
        Log::Error("Audio clip \"" + name + "\" from samples: " + problem);
        return AudioClip();
    }
    return AudioClip(MakeClip(name, interleaved, channels, sampleRate));
}

AudioClip::operator bool() const { return impl_ && impl_->MixFrames() > 0; }
const std::string& AudioClip::Path() const { return impl_ ? impl_->path : kNoPath; }
int AudioClip::Channels() const { return impl_ ? impl_->channels : 0; }
int AudioClip::SampleRate() const { return impl_ ? impl_->sampleRate : 0; }
long AudioClip::FrameCount() const { return impl_ ? impl_->frameCount : 0; }
float AudioClip::LengthSeconds() const {
    // Source frames over source rate, so resampling does not alter the length: 12000 frames at
    // 24000 Hz last 0.5 seconds. Both ways of making a clip ensure a positive rate.
    return impl_ ? static_cast<float>(static_cast<double>(impl_->frameCount) / impl_->sampleRate) : 0.0f;
}

}  // namespace Platform
