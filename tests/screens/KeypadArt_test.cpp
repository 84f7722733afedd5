// The calculator scene against the keypad picture it stretches over the
// canvas: every tile must sit on a key face, the display text inside the
// display panel, and a held key's highlight must light its face and nothing
// around it, or presses and highlights land beside the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtPicture.h"
#include "platform/core/FrameState.h"
#include "platform/core/Resources.h"
#include "screens/Registration.h"
#include "screens/UI.h"

namespace {

constexpr float CanvasWidth = 1000.0f;
constexpr float CanvasHeight = 1500.0f;
constexpr int ProbeInset = 4;        // pixels inside or outside an edge
constexpr int ColourTolerance = 6;   // per channel, for "the same colour"
constexpr int CornerBox = 60;        // pixels from a face's corner, beyond its rounding
constexpr int MinCornerRadius = 20;  // a corner whose rounding is smaller reads as square
constexpr int CornerSymmetrySlack = 2;
// A held key: share of its face lit (all of it but the anti-aliased rim), and
// the least change beside its legend and along its edges.
constexpr float MinLitShareOfFace = 0.97f;
constexpr int MinHeldChange = 60;
// Along the first rows the rim runs nearly flat, so a sub-pixel offset of
// the tile there changes a run by several pixels: compare from this row on.
constexpr int CornerSymmetryStart = 3;

struct Rect {
    float x, y, width, height;
};

Rect ToRect(const nlohmann::json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
}

nlohmann::json SceneFields() {
    const auto scene = Platform::Resources::ReadFile(Platform::Resources::Root() + "/Scenes/Game.json");
    EXPECT_TRUE(scene.has_value());
    return scene ? nlohmann::json::parse(*scene)["objects"][0]["fields"] : nlohmann::json::object();
}

std::vector<std::pair<std::string, Rect>> Tiles(const nlohmann::json& fields) {
    std::vector<std::pair<std::string, Rect>> tiles;
    for (const auto& [name, value] : fields.items()) {
        if (name.rfind("Tile", 0) == 0) {
            tiles.emplace_back(name, ToRect(value));
        }
    }
    return tiles;
}

// A tile in whole pixels of a picture or screen of this size, rounded
// inwards so that every pixel of it lies on the face.
struct PixelBox {
    int left, top, right, bottom;  // inclusive
};
PixelBox ToPixels(const Rect& tile, int width, int height) {
    const float sx = width / CanvasWidth, sy = height / CanvasHeight;
    return {static_cast<int>(std::ceil(tile.x * sx)), static_cast<int>(std::ceil(tile.y * sy)),
            static_cast<int>(std::floor((tile.x + tile.width) * sx)) - 1,
            static_cast<int>(std::floor((tile.y + tile.height) * sy)) - 1};
}

using Mask = std::function<bool(int x, int y)>;

// At each of the box's corners, how far the mask stays off along each of the
// first rows and along each of the first columns: a round corner gives the
// same runs both ways, a stretched (elliptical) one longer runs one way.
void ExpectRoundCorners(const Mask& lit, const PixelBox& box, const std::string& what) {
    const int corners[4][2] = {{box.left, box.top},
                               {box.right, box.top},
                               {box.left, box.bottom},
                               {box.right, box.bottom}};
    for (int c = 0; c < 4; ++c) {
        const int x0 = corners[c][0], y0 = corners[c][1];
        const int dx = c % 2 == 0 ? 1 : -1, dy = c < 2 ? 1 : -1;
        const auto run = [&](int k, bool alongRow) {
            int n = 0;
            while (n < CornerBox && !(alongRow ? lit(x0 + n * dx, y0 + k * dy) : lit(x0 + k * dx, y0 + n * dy))) ++n;
            return n;
        };
        EXPECT_GE(run(0, true), MinCornerRadius) << what << " corner " << c << " is square";
        for (int k = CornerSymmetryStart; k < CornerBox / 2; ++k) {
            if (std::abs(run(k, true) - run(k, false)) > CornerSymmetrySlack) {
                ADD_FAILURE() << what << " corner " << c << " is not round: " << run(k, true) << " pixels along row "
                              << k << ", " << run(k, false) << " along column " << k;
                break;
            }
        }
    }
}

class KeypadArt : public testing::Test {
protected:
    void SetUp() override {
        fields_ = SceneFields();
        picture_ = LoadArtPicture(fields_["BackgroundTexture"].get<std::string>());
        ASSERT_FALSE(picture_.pixels.empty());
    }

    TestSupport::Rgba ScreenColour() const { return picture_.At(1, 1); }

    bool IsScreen(int x, int y) const { return TestSupport::Near(picture_.At(x, y), ScreenColour(), ColourTolerance); }

    // The picture's pixel under a canvas point, nudged by whole pixels.
    bool IsScreenAtCanvas(float x, float y, int nudgeX, int nudgeY) const {
        return IsScreen(static_cast<int>(std::floor(x * picture_.width / CanvasWidth)) + nudgeX,
                        static_cast<int>(std::floor(y * picture_.height / CanvasHeight)) + nudgeY);
    }

    nlohmann::json fields_;
    ArtPicture picture_;
};

TEST_F(KeypadArt, SceneHasAllNineteenTiles) { EXPECT_EQ(Tiles(fields_).size(), 19u); }

TEST_F(KeypadArt, TilesLieInsideTheCanvasAndDoNotOverlap) {
    const auto tiles = Tiles(fields_);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Rect& a = tiles[i].second;
        EXPECT_GE(a.x, 0.0f) << tiles[i].first;
        EXPECT_GE(a.y, 0.0f) << tiles[i].first;
        EXPECT_LE(a.x + a.width, CanvasWidth) << tiles[i].first;
        EXPECT_LE(a.y + a.height, CanvasHeight) << tiles[i].first;
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            const Rect& b = tiles[j].second;
            const bool apart =
                a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << tiles[i].first << " overlaps " << tiles[j].first;
        }
    }
}

// Just inside each edge's middle is the key face, just outside is the screen.
TEST_F(KeypadArt, EveryTileEdgeIsAKeyFaceEdge) {
    for (const auto& [name, tile] : Tiles(fields_)) {
        const float middleX = tile.x + tile.width / 2, middleY = tile.y + tile.height / 2;
        const float right = tile.x + tile.width, bottom = tile.y + tile.height;
        EXPECT_FALSE(IsScreenAtCanvas(tile.x, middleY, ProbeInset, 0)) << name << " left";
        EXPECT_TRUE(IsScreenAtCanvas(tile.x, middleY, -ProbeInset, 0)) << name << " left";
        EXPECT_FALSE(IsScreenAtCanvas(right, middleY, -ProbeInset, 0)) << name << " right";
        EXPECT_TRUE(IsScreenAtCanvas(right, middleY, ProbeInset, 0)) << name << " right";
        EXPECT_FALSE(IsScreenAtCanvas(middleX, tile.y, 0, ProbeInset)) << name << " top";
        EXPECT_TRUE(IsScreenAtCanvas(middleX, tile.y, 0, -ProbeInset)) << name << " top";
        EXPECT_FALSE(IsScreenAtCanvas(middleX, bottom, 0, -ProbeInset)) << name << " bottom";
        EXPECT_TRUE(IsScreenAtCanvas(middleX, bottom, 0, ProbeInset)) << name << " bottom";
    }
}

// The wide 0 key as much as the square ones.
TEST_F(KeypadArt, EveryKeyFaceHasRoundCorners) {
    const Mask face = [&](int x, int y) { return !IsScreen(x, y); };
    for (const auto& [name, tile] : Tiles(fields_)) {
        ExpectRoundCorners(face, ToPixels(tile, picture_.width, picture_.height), name);
    }
}

// The point's ink is centred in its key, as the other symbols are.
TEST_F(KeypadArt, PointSitsInTheMiddleOfItsKey) {
    const PixelBox box = ToPixels(ToRect(fields_["TileDotRectangle"]), picture_.width, picture_.height);
    const TestSupport::Rgba face = picture_.At((box.left + box.right) / 2, box.top + ProbeInset);
    TestSupport::InkBox ink;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (picture_.At(x, y).r < face.r + 100) continue;  // the legend is far lighter than the face
            ++ink.count;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    }
    ASSERT_GT(ink.count, 50);
    EXPECT_LT(ink.right - ink.left, 30) << "one dot";
    EXPECT_NEAR(ink.CentreX(), (box.left + box.right + 1) / 2.0f, 1.5f);
    EXPECT_NEAR(ink.CentreY(), (box.top + box.bottom + 1) / 2.0f, 1.5f);
}

// The display text's rectangle is in canvas units, like the tiles.
TEST_F(KeypadArt, DisplayTextFitsInsideTheDisplayPanel) {
    const PixelBox box = ToPixels(ToRect(fields_["NumberRectangle"]), picture_.width, picture_.height);
    const int middleX = (box.left + box.right) / 2, middleY = (box.top + box.bottom) / 2;
    const TestSupport::Rgba panel = picture_.At(middleX, middleY);
    EXPECT_FALSE(IsScreen(middleX, middleY));
    for (const auto& [x, y] :
         {std::pair{box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}}) {
        EXPECT_TRUE(TestSupport::Near(picture_.At(x, y), panel, ColourTolerance)) << "corner " << x << ", " << y;
    }
}

// The shipped scene drawn for real, idle and with each of the 0, 5 and +
// keys held: the wide key and a square one show the purple highlight,
// another square key the green one.
class KeypadHighlight : public testing::TestWithParam<std::pair<int, int>> {
protected:
    struct HeldKey {
        std::string tile;
        PixelBox box;  // the tile on the screen
        std::vector<uint8_t> pixels;
    };

    void SetUp() override {
        Platform::Session& session = TestSupport::HeadlessSession(GetParam().first, GetParam().second);
        Platform::FrameState::SetScreenSize(session.Width(), session.Height());
        Calculator::RegisterScreenTypes();
        const nlohmann::json fields = SceneFields();
        width_ = session.Width();

        ASSERT_TRUE(session.LoadScene("Game Scene"));
        session.Step(1.0f / 60);
        idle_ = session.ReadPixels();
        screen_ = TestSupport::PixelAt(idle_, width_, 1, session.Height() - 2);
        for (const char* tileName : {"Tile0Rectangle", "Tile5Rectangle", "TileAddRectangle"}) {
            const Rect tile = ToRect(fields[tileName]);
            const Platform::Vec2 centre =
                Calculator::UI::Coord(Platform::Vec2{tile.x + tile.width / 2, tile.y + tile.height / 2});
            session.QueueEvent(Platform::EventType::MouseDown, centre);
            session.Step(1.0f / 60);
            keys_.push_back({tileName, ToPixels(tile, width_, session.Height()), session.ReadPixels()});
            session.QueueEvent(Platform::EventType::MouseUp, centre);
            session.Step(1.0f / 60);
        }
    }

    // The largest change in a channel that holding the key made here.
    int Change(const HeldKey& key, int x, int y) const {
        const TestSupport::Rgba a = TestSupport::PixelAt(key.pixels, width_, x, y);
        const TestSupport::Rgba b = TestSupport::PixelAt(idle_, width_, x, y);
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    bool Lit(const HeldKey& key, int x, int y) const { return Change(key, x, y) > ColourTolerance; }
    bool Face(int x, int y) const {
        return !TestSupport::Near(TestSupport::PixelAt(idle_, width_, x, y), screen_, ColourTolerance);
    }

    // From a corner of the key's tile (0 top left, 1 top right, 2 bottom
    // left, 3 bottom right), along its k-th row or column inwards: how many
    // pixels stay unlit, up to the corner zone's size.
    int UnlitRun(const HeldKey& key, int corner, int k, bool alongRow) const {
        const int x0 = corner % 2 == 0 ? key.box.left : key.box.right;
        const int y0 = corner < 2 ? key.box.top : key.box.bottom;
        const int dx = corner % 2 == 0 ? 1 : -1, dy = corner < 2 ? 1 : -1;
        int n = 0;
        while (n < CornerBox && !(alongRow ? Lit(key, x0 + n * dx, y0 + k * dy) : Lit(key, x0 + k * dx, y0 + n * dy))) {
            ++n;
        }
        return n;
    }

    int width_ = 0;
    std::vector<uint8_t> idle_;
    TestSupport::Rgba screen_{};
    std::vector<HeldKey> keys_;
};

// The highlight lights most of the held key's face, plainly, and nothing
// around it.
TEST_P(KeypadHighlight, LightsTheHeldKeysFaceAndNothingBesideIt) {
    for (const HeldKey& key : keys_) {
        const PixelBox& box = key.box;
        // The face's anti-aliased rim is both face and screen.
        const auto onRim = [&](int x, int y) {
            return Face(x - 1, y) != Face(x + 1, y) || Face(x, y - 1) != Face(x, y + 1) ||
                   Face(x, y) != Face(x + 1, y + 1);
        };
        long spilt = 0, faceArea = 0, litFace = 0;
        for (int y = box.top - ProbeInset; y <= box.bottom + ProbeInset; ++y) {
            for (int x = box.left - ProbeInset; x <= box.right + ProbeInset; ++x) {
                if (onRim(x, y)) continue;
                spilt += !Face(x, y) && Lit(key, x, y);
                faceArea += Face(x, y);
                litFace += Face(x, y) && Lit(key, x, y);
            }
        }
        EXPECT_EQ(spilt, 0) << key.tile;
        EXPECT_GT(litFace, faceArea * MinLitShareOfFace) << key.tile;
        // Lit to every side, top and bottom too: not a band across the key.
        const int middleX = (box.left + box.right) / 2, middleY = (box.top + box.bottom) / 2;
        EXPECT_GT(Change(key, box.left + ProbeInset, middleY), MinHeldChange) << key.tile;
        EXPECT_GT(Change(key, box.right - ProbeInset, middleY), MinHeldChange) << key.tile;
        EXPECT_GT(Change(key, middleX, box.top + ProbeInset), MinHeldChange) << key.tile;
        EXPECT_GT(Change(key, middleX, box.bottom - ProbeInset), MinHeldChange) << key.tile;
    }
}

// The twice as wide 0 key has a highlight of its own shape: in each corner
// the lit part keeps off the tile's side along every row, and off its top or
// bottom along every column, by as much on the 0 key as on the 5 key, so the
// 0 key's lit corners are not stretched into ovals.
TEST_P(KeypadHighlight, LightsTheWideKeysCornersAsASquareKeys) {
    ASSERT_EQ(keys_.size(), 3u);
    const HeldKey &wide = keys_[0], &square = keys_[1];
    ASSERT_GT(wide.box.right - wide.box.left, 2 * (square.box.right - square.box.left));
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = CornerSymmetryStart; k < CornerBox; ++k) {
            for (const bool alongRow : {true, false}) {
                // The two tiles sit at different fractions of a pixel: a row may match its neighbour.
                const int onWide = UnlitRun(wide, corner, k, alongRow);
                bool matched = false;
                for (int near = std::max(0, k - 1); near <= k + 1; ++near) {
                    const int onSquare = UnlitRun(square, corner, near, alongRow);
                    matched = matched || std::abs(onWide - onSquare) <= CornerSymmetrySlack;
                }
                if (!matched) {
                    ADD_FAILURE() << "corner " << corner << (alongRow ? " row " : " column ") << k << ": unlit for "
                                  << onWide << " pixels on the 0 key, " << UnlitRun(square, corner, k, alongRow)
                                  << " on the 5 key";
                }
            }
        }
    }
}

// The default phone screen, a smaller one, and a landscape screen that
// stretches the keys wider still.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, KeypadHighlight,
                         testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1920, 1080}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
