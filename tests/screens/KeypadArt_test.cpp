// The calculator scene against the keypad picture it stretches over the
// canvas: every tile must sit on a key face, and the display text inside the
// display panel, or presses and highlights land beside the art.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "platform/core/Resources.h"

namespace {

constexpr float CanvasWidth = 1000.0f;
constexpr float CanvasHeight = 1500.0f;
constexpr int ProbeInset = 4;  // pixels inside or outside an edge

struct Rect {
    float x, y, width, height;
};

Rect ToRect(const nlohmann::json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

class KeypadArt : public testing::Test {
protected:
    void SetUp() override {
        const auto scene = Platform::Resources::ReadFile(Platform::Resources::Root() + "/Scenes/Game.json");
        ASSERT_TRUE(scene.has_value());
        fields_ = nlohmann::json::parse(*scene)["objects"][0]["fields"];
        const auto picture = Platform::Resources::Resolve(fields_["BackgroundTexture"].get<std::string>(), ".png");
        ASSERT_TRUE(picture.has_value());
        int channels = 0;
        stbi_uc* pixels = stbi_load(picture->c_str(), &width_, &height_, &channels, 4);
        ASSERT_NE(pixels, nullptr);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * height_ * 4);
        stbi_image_free(pixels);
    }

    std::vector<std::pair<std::string, Rect>> Tiles() const {
        std::vector<std::pair<std::string, Rect>> tiles;
        for (const auto& [name, value] : fields_.items()) {
            if (name.rfind("Tile", 0) == 0) {
                tiles.emplace_back(name, ToRect(value));
            }
        }
        return tiles;
    }

    unsigned Pixel(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    // The picture's pixel under a canvas point, nudged by whole pixels.
    unsigned PixelAtCanvas(float x, float y, int nudgeX, int nudgeY) const {
        return Pixel(static_cast<int>(std::floor(x * width_ / CanvasWidth)) + nudgeX,
                     static_cast<int>(std::floor(y * height_ / CanvasHeight)) + nudgeY);
    }

    unsigned ScreenColour() const { return Pixel(1, 1); }

    nlohmann::json fields_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(KeypadArt, SceneHasAllNineteenTiles) { EXPECT_EQ(Tiles().size(), 19u); }

TEST_F(KeypadArt, TilesLieInsideTheCanvasAndDoNotOverlap) {
    const auto tiles = Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Rect& a = tiles[i].second;
        EXPECT_GE(a.x, 0.0f) << tiles[i].first;
        EXPECT_GE(a.y, 0.0f) << tiles[i].first;
        EXPECT_LE(a.x + a.width, CanvasWidth) << tiles[i].first;
        EXPECT_LE(a.y + a.height, CanvasHeight) << tiles[i].first;
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            const Rect& b = tiles[j].second;
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << tiles[i].first << " overlaps " << tiles[j].first;
        }
    }
}

// Just inside each edge's middle is the key face, just outside is the screen.
TEST_F(KeypadArt, EveryTileEdgeIsAKeyFaceEdge) {
    const unsigned screen = ScreenColour();
    for (const auto& [name, tile] : Tiles()) {
        const float middleX = tile.x + tile.width / 2, middleY = tile.y + tile.height / 2;
        const float right = tile.x + tile.width, bottom = tile.y + tile.height;
        EXPECT_NE(PixelAtCanvas(tile.x, middleY, ProbeInset, 0), screen) << name << " left";
        EXPECT_EQ(PixelAtCanvas(tile.x, middleY, -ProbeInset, 0), screen) << name << " left";
        EXPECT_NE(PixelAtCanvas(right, middleY, -ProbeInset, 0), screen) << name << " right";
        EXPECT_EQ(PixelAtCanvas(right, middleY, ProbeInset, 0), screen) << name << " right";
        EXPECT_NE(PixelAtCanvas(middleX, tile.y, 0, ProbeInset), screen) << name << " top";
        EXPECT_EQ(PixelAtCanvas(middleX, tile.y, 0, -ProbeInset), screen) << name << " top";
        EXPECT_NE(PixelAtCanvas(middleX, bottom, 0, -ProbeInset), screen) << name << " bottom";
        EXPECT_EQ(PixelAtCanvas(middleX, bottom, 0, ProbeInset), screen) << name << " bottom";
    }
}

// The display text's rectangle is in canvas units, like the tiles.
TEST_F(KeypadArt, DisplayTextFitsInsideTheDisplayPanel) {
    const Rect number = ToRect(fields_["NumberRectangle"]);
    const float right = number.x + number.width, bottom = number.y + number.height;
    const unsigned panel = PixelAtCanvas(number.x + number.width / 2, number.y + number.height / 2, 0, 0);
    EXPECT_NE(panel, ScreenColour());
    for (const auto& [x, y] : {std::pair{number.x, number.y}, {right, number.y}, {number.x, bottom}, {right, bottom}}) {
        EXPECT_EQ(PixelAtCanvas(x, y, 0, 0), panel) << "corner " << x << ", " << y;
    }
}

}  // namespace
