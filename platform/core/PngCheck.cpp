/*
 * Decides from a PNG's chunks and header whether the picture may be decoded, without producing
 * pixels. CheckPng walks the chunks once: IHDR must come first and gives the size, the size limits
 * are tested on it, and the IDAT pieces are joined until IEND. ScanlineBytes and RawSize turn the
 * header into an inflated length, which sizes the buffer for the trial inflation at the end. The
 * inflated bytes are then thrown away; the caller gets the verdict, the size and any error text.
 */
#include "platform/core/PngCheck.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include <stb/stb_image.h>

namespace Platform {
namespace {

const std::string kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC

// The caller must make sure that four bytes exist from `at`. The cast through unsigned char keeps
// bytes of 0x80 and above from being sign-extended into the higher bits.
uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

int ChannelsOf(int colorType) {
    switch (colorType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey + alpha
        case 6: return 4;  // RGBA
        // Zero marks an unknown colour type; CheckPng refuses it as a bad IHDR.
        default: return 0;
    }
}

// Bytes of filtered scanlines: one filter byte per row, then the row's bits.
uint64_t ScanlineBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel) {
    // An Adam7 pass without pixels has no rows in the stream, so it must not count filter bytes
    // either.
    if (width == 0 || height == 0) return 0;
    // Rows are padded to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes, 3 with the
    // filter byte.
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// The inflated size the header implies, Adam7's seven passes included.
uint64_t RawSize(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced) {
    if (!interlaced) return ScanlineBytes(width, height, bitsPerPixel);
    constexpr std::array<int, 7> x0{0, 4, 0, 2, 0, 1, 0}, y0{0, 0, 4, 0, 2, 0, 1};
    constexpr std::array<int, 7> dx{8, 8, 4, 4, 2, 2, 1}, dy{8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (std::size_t pass = 0; pass < 7; ++pass) {
        // Rounds up the number of columns this pass samples. For width 5, pass 1 starts at column
        // 4 with step 8: (5 - 4 + 8 - 1) / 8 = 1. For width 4 the guard gives 0, where the
        // unsigned subtraction would otherwise start from nothing.
        const uint64_t passWidth = width > uint64_t(x0[pass]) ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const uint64_t passHeight = height > uint64_t(y0[pass]) ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        total += ScanlineBytes(passWidth, passHeight, bitsPerPixel);
    }
    return total;
}

}  // namespace

bool CheckPng(const std::string& bytes, int maxSide, long long maxTexels, PngHeader& header, std::string& error) {
    // Text shorter than the signature compares unequal too, so past this point at least 8 bytes
    // exist and `bytes.size() - at` cannot wrap.
    if (bytes.compare(0, kSignature.size(), kSignature) != 0) {
        error = "not a readable PNG (no PNG signature)";
        return false;
    }
    std::string imageData;
    uint64_t rawSize = 0;
    bool sawHeader = false;
    for (std::size_t at = kSignature.size();;) {
        if (bytes.size() - at < kChunkOverhead) {
            error = "not a readable PNG (truncated at byte " + std::to_string(at) + ")";
            return false;
        }
        const uint32_t length = BigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        // Written as a subtraction, already known not to wrap, rather than as a sum of `at` and a
        // length taken from the file.
        if (length > bytes.size() - at - kChunkOverhead) {
            error = "not a readable PNG (chunk at byte " + std::to_string(at) + " runs past the end)";
            return false;
        }
        const std::size_t data = at + 8;
        if (!sawHeader) {
            if (type != "IHDR" || length != 13) {
                error = "not a readable PNG (the first chunk is not IHDR)";
                return false;
            }
            sawHeader = true;
            const uint32_t width = BigEndian(bytes, data), height = BigEndian(bytes, data + 4);
            const int depth = static_cast<unsigned char>(bytes[data + 8]);
            const int channels = ChannelsOf(static_cast<unsigned char>(bytes[data + 9]));
            const bool interlaced = bytes[data + 12] != 0;
            if (width == 0 || height == 0 || channels == 0 || depth == 0 || depth > 16) {
                error = "not a readable PNG (bad IHDR)";
                return false;
            }
            // The sides are tested before the product, so both fit an int and their product fits a
            // long long.
            if (width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide)) {
                error = std::to_string(width) + "x" + std::to_string(height) + " is larger than the GL's " +
                        std::to_string(maxSide) + " pixels a side";
                return false;
            }
            if (static_cast<long long>(width) * height > maxTexels) {
                error = std::to_string(width) + "x" + std::to_string(height) + " has more than the " +
                        std::to_string(maxTexels) + " texels a picture may have";
                return false;
            }
            header = {static_cast<int>(width), static_cast<int>(height)};
            // An 8-bit RGBA picture of 2x2 without interlacing gives 2 * (1 + 8) = 18 bytes.
            rawSize = RawSize(width, height, static_cast<uint64_t>(channels) * depth, interlaced);
        } else if (type == "IDAT") {
            imageData.append(bytes, data, length);
        } else if (type == "IEND") {
            break;
        }
        // Steps over the payload and its CRC: an IHDR at 8 has its data at 16, and the next chunk
        // starts at 16 + 13 + 4 = 33. The length check above keeps `at` within the file.
        at = data + length + 4;
    }
    // The inflater takes its input length as an int.
    if (imageData.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "not a readable PNG (too much image data)";
        return false;
    }
    // One byte more than needed tells a stream that would grow past the size.
    const std::size_t limit = static_cast<std::size_t>(rawSize) + 1;
    const std::unique_ptr<char[]> inflated(new char[limit]);
    const int produced = stbi_zlib_decode_buffer(inflated.get(), static_cast<int>(limit), imageData.data(),
                                                 static_cast<int>(imageData.size()));
    // A negative count means that inflation failed. A stream that ends short of the implied size
    // passes; one that fills the extra byte does not.
    if (produced < 0 || static_cast<uint64_t>(produced) > rawSize) {
        error = "not a readable PNG (its image data does not inflate to the " + std::to_string(rawSize) +
                " bytes its header implies)";
        return false;
    }
    return true;
}

}  // namespace Platform
