#pragma once
// What the PNG decoder is not trusted with: a file is walked chunk by chunk
// and its image data inflated into a buffer of exactly the size its header
// implies, so a small file cannot make the decoder grow its output without end.
#include <string>

namespace Platform {

struct PngHeader {
    int width = 0;
    int height = 0;
};

// The header of a PNG whose chunks are whole and whose image data inflates to
// no more than its size needs; false, with why in `error`, for anything else.
// `maxSide` and `maxTexels` are checked before anything is inflated.
bool CheckPng(const std::string& bytes, int maxSide, long long maxTexels, PngHeader& header, std::string& error);

}  // namespace Platform
