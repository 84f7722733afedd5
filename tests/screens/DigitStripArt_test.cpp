// The four digit strips as pictures: ten equal cells 0 to 9, each digit
// whole inside its cell and centred there, and the strip's outer columns
// clear, since a negative number samples left of the strip (clamped to its
// edge) and must show an empty cell, not a digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ArtPicture.h"

namespace {

constexpr int CellCount = 10;
constexpr int OpaqueAlpha = 128;          // a pixel counts as ink from half cover
constexpr float CentreTolerance = 0.04f;  // of the cell's width or height

struct StripCase {
    const char* path;
    const char* style;
    std::function<bool(TestSupport::Rgba)> inkColour;
};

const StripCase kStrips[] = {
    {"UI/Texture/BigNumbersTexture", "light",
     [](TestSupport::Rgba c) {
         return std::min({c.r, c.g, c.b}) > 200;
     }},
    {"UI/Texture/NumbersTexture", "light",
     [](TestSupport::Rgba c) {
         return std::min({c.r, c.g, c.b}) > 200;
     }},
    {"UI/Texture/NumbersTextureBlack", "dark",
     [](TestSupport::Rgba c) {
         return std::max({c.r, c.g, c.b}) < 60;
     }},
    {"UI/Texture/NumbersTextureRed", "red", [](TestSupport::Rgba c) { return c.r > 180 && std::max(c.g, c.b) < 100; }},
};

struct Cell {
    TestSupport::InkBox ink;
    long clearEdgePixels = 0;  // ink-free pixels in the cell's two outer columns
    std::vector<bool> mask;    // which pixels are ink
};

Cell ReadCell(const ArtPicture& strip, int index) {
    const int cellWidth = strip.width / CellCount, left = index * cellWidth;
    Cell cell;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = left; x < left + cellWidth; ++x) {
            const bool ink = strip.At(x, y).a >= OpaqueAlpha;
            cell.mask.push_back(ink);
            if ((x == left || x == left + cellWidth - 1) && strip.At(x, y).a == 0) ++cell.clearEdgePixels;
            if (!ink) continue;
            ++cell.ink.count;
            cell.ink.left = std::min(cell.ink.left, x - left);
            cell.ink.right = std::max(cell.ink.right, x - left);
            cell.ink.top = std::min(cell.ink.top, y);
            cell.ink.bottom = std::max(cell.ink.bottom, y);
        }
    }
    return cell;
}

class DigitStripArt : public testing::TestWithParam<StripCase> {
protected:
    void SetUp() override {
        strip_ = LoadArtPicture(GetParam().path);
        ASSERT_FALSE(strip_.pixels.empty());
        ASSERT_EQ(strip_.width % CellCount, 0) << "ten equal cells";
        for (int d = 0; d < CellCount; ++d) cells_.push_back(ReadCell(strip_, d));
    }

    ArtPicture strip_;
    std::vector<Cell> cells_;
};

TEST_P(DigitStripArt, OuterColumnsAreFullyTransparent) {
    for (int y = 0; y < strip_.height; ++y) {
        EXPECT_EQ(strip_.At(0, y).a, 0) << "left column, row " << y;
        EXPECT_EQ(strip_.At(strip_.width - 1, y).a, 0) << "right column, row " << y;
    }
}

// Bilinear sampling at a cell's edge must not pick up the neighbour's digit.
TEST_P(DigitStripArt, EveryDigitStaysInsideItsCell) {
    for (int d = 0; d < CellCount; ++d) {
        EXPECT_EQ(cells_[d].clearEdgePixels, 2L * strip_.height) << "digit " << d;
    }
}

TEST_P(DigitStripArt, EveryDigitIsCentredAndTallEnoughToRead) {
    const float cellWidth = static_cast<float>(strip_.width / CellCount);
    for (int d = 0; d < CellCount; ++d) {
        const TestSupport::InkBox& ink = cells_[d].ink;
        ASSERT_GT(ink.count, 0) << "digit " << d;
        EXPECT_NEAR(ink.CentreX(), cellWidth / 2, CentreTolerance * cellWidth) << "digit " << d;
        EXPECT_NEAR(ink.CentreY(), strip_.height / 2.0f, CentreTolerance * strip_.height) << "digit " << d;
        EXPECT_GT(ink.bottom - ink.top + 1, strip_.height / 2) << "digit " << d;
    }
}

// Ten different pictures, in order: the 1, the narrowest digit, in cell 1.
TEST_P(DigitStripArt, HoldsTenDifferentDigitsWithTheOneInCellOne) {
    for (int a = 0; a < CellCount; ++a) {
        for (int b = a + 1; b < CellCount; ++b) {
            long differing = 0;
            for (size_t i = 0; i < cells_[a].mask.size(); ++i) differing += cells_[a].mask[i] != cells_[b].mask[i];
            EXPECT_GT(differing, cells_[a].ink.count / 10) << "cells " << a << " and " << b << " look alike";
        }
    }
    const auto width = [](const Cell& cell) { return cell.ink.right - cell.ink.left; };
    for (int d = 0; d < CellCount; ++d) {
        if (d != 1) {
            EXPECT_LT(width(cells_[1]), width(cells_[d])) << "digit " << d;
        }
    }
}

TEST_P(DigitStripArt, InkHasTheStylesColour) {
    for (int y = 0; y < strip_.height; ++y) {
        for (int x = 0; x < strip_.width; ++x) {
            const TestSupport::Rgba pixel = strip_.At(x, y);
            if (pixel.a == 255 && !GetParam().inkColour(pixel)) {
                FAIL() << "pixel " << x << ", " << y << " is not " << GetParam().style;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, DigitStripArt, testing::ValuesIn(kStrips), [](const auto& info) {
    const std::string path = info.param.path;
    return path.substr(path.rfind('/') + 1);
});

// The big strip is drawn larger and heavier than the normal one.
TEST(DigitStripArtSizes, BigStripIsLargerAndBolderThanTheNormalOne) {
    const ArtPicture big = LoadArtPicture("UI/Texture/BigNumbersTexture");
    const ArtPicture normal = LoadArtPicture("UI/Texture/NumbersTexture");
    ASSERT_FALSE(big.pixels.empty());
    ASSERT_FALSE(normal.pixels.empty());
    EXPECT_GT(big.height, normal.height);
    // Share of the digit 8's box that is ink: a heavier stroke fills more of it.
    const auto fill = [](const ArtPicture& strip) {
        const Cell eight = ReadCell(strip, 8);
        const float box = (eight.ink.right - eight.ink.left + 1.0f) * (eight.ink.bottom - eight.ink.top + 1.0f);
        return eight.ink.count / box;
    };
    EXPECT_GT(fill(big), fill(normal) * 1.2f);
}

}  // namespace
