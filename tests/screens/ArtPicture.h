#pragma once
// A shipped picture read back from the assets folder, for checking the art
// itself rather than how the app draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/core/Resources.h"
#include "support/TestSupport.h"

struct ArtPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA rows, top first

    TestSupport::Rgba At(int x, int y) const { return TestSupport::PixelAt(pixels, width, x, y); }
};

// Loads the PNG of a resource path; fails the test if it is missing.
inline ArtPicture LoadArtPicture(const std::string& resourcePath) {
    ArtPicture picture;
    const auto file = Platform::Resources::Resolve(resourcePath, ".png");
    EXPECT_TRUE(file.has_value()) << resourcePath;
    if (!file) {
        return picture;
    }
    int channels = 0;
    stbi_uc* pixels = stbi_load(file->c_str(), &picture.width, &picture.height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << *file;
    if (pixels != nullptr) {
        picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(pixels);
    }
    return picture;
}
