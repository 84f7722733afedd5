#pragma once
// The calculator screen: a keypad picture, the display text drawn over it,
// the held key's highlight, and the entry and arithmetic that the keys run
// on release. One stored operand and one pending operation, in single
// precision, without precedence or chaining.
#include <array>
#include <optional>
#include <string>

#include "platform/core/Gui.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/core/Types.h"

namespace Calculator {

class CALCULATOR : public Platform::Behaviour {
public:
    enum class OPERATION { None = 0, Add = 1, Sub = 2, Mul = 3, Div = 4 };

    enum class BUTTONSTATE {
        None = 0,
        Button0,
        Button1,
        Button2,
        Button3,
        Button4,
        Button5,
        Button6,
        Button7,
        Button8,
        Button9,
        ButtonDot,
        ButtonC,
        ButtonPM,
        ButtonPercent,
        ButtonDiv,
        ButtonMul,
        ButtonAdd,
        ButtonSub,
        ButtonEqual,
    };

    // Scene values, all in canvas units, so that the display text and the
    // tiles follow the background on every screen size.
    Platform::Texture BackgroundTexture;
    Platform::Texture AlphaPurpleTexture;
    // The 0 key's, for its twice as wide face: a stretched square highlight
    // would turn its round corners into ovals.
    Platform::Texture AlphaPurpleWideTexture;
    Platform::Texture AlphaGreenTexture;
    Platform::RectF NumberRectangle = kDefaultRectangle;
    Platform::RectF Tile0Rectangle = kDefaultRectangle;
    Platform::RectF Tile1Rectangle = kDefaultRectangle;
    Platform::RectF Tile2Rectangle = kDefaultRectangle;
    Platform::RectF Tile3Rectangle = kDefaultRectangle;
    Platform::RectF Tile4Rectangle = kDefaultRectangle;
    Platform::RectF Tile5Rectangle = kDefaultRectangle;
    Platform::RectF Tile6Rectangle = kDefaultRectangle;
    Platform::RectF Tile7Rectangle = kDefaultRectangle;
    Platform::RectF Tile8Rectangle = kDefaultRectangle;
    Platform::RectF Tile9Rectangle = kDefaultRectangle;
    Platform::RectF TileDotRectangle = kDefaultRectangle;
    Platform::RectF TileCRectangle = kDefaultRectangle;
    Platform::RectF TilePMRectangle = kDefaultRectangle;
    Platform::RectF TilePercentRectangle = kDefaultRectangle;
    Platform::RectF TileDivRectangle = kDefaultRectangle;
    Platform::RectF TileMulRectangle = kDefaultRectangle;
    Platform::RectF TileSubRectangle = kDefaultRectangle;
    Platform::RectF TileAddRectangle = kDefaultRectangle;
    Platform::RectF TileEqualRectangle = kDefaultRectangle;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Handles one GUI event other than the repaint: a press holds the key
    // under the pointer, a release anywhere runs the held key.
    void Control();

private:
    static constexpr Platform::RectF kDefaultRectangle{0, 0, 100, 100};

    // A key: its spoken name, its tile, its highlight, and what its release
    // does (a digit to append, or an operation; neither for a key that only
    // lights up).
    struct Key {
        BUTTONSTATE button;
        const char* name;
        Platform::RectF CALCULATOR::*tile;
        Platform::Texture CALCULATOR::*highlight;
        std::optional<int> digit;
        void (CALCULATOR::*action)();
    };
    static constexpr int kKeyCount = 19;
    // In hit-test order: where tiles overlap, the later key wins.
    static const std::array<Key, kKeyCount> kKeys;
    static const Key* FindKey(BUTTONSTATE button);

    void Paint();
    void PublishRegions() const;
    bool InRectangle(const Platform::Vec2& position, const Platform::RectF& rectangle) const;
    void RunKey(const Key& key);

    // Entry and arithmetic, run by the keys on release.
    void AddNumber(int i);
    void AddDot();
    void Clear();
    void Div();
    void Mul();
    void Add();
    void Sub();
    void Equal();
    // A fresh "0" entry that keeps the stored operand and operation; no key runs it.
    void Empty();
    void AddPlusMinus();
    void Percent();

    void StartEntry();
    void EnterReplaceMode();
    void StoreOperand(OPERATION operation);
    // The display read as a number; nothing when it cannot be read.
    std::optional<float> ReadDisplay() const;

    std::string Number = "0";  // the display text
    bool ClearFlag = true;     // the next digit replaces the display
    bool DotFlag = false;      // the entry has its point
    bool NullFlag = true;      // the display is the lone starting "0"
    float Variable = 0;        // the stored first operand
    OPERATION Operation = OPERATION::None;

    BUTTONSTATE ButtonState = BUTTONSTATE::None;
    std::optional<Platform::TextStyle> GuiStyle;

    friend struct CalculatorProbe;
};

// Makes the CALCULATOR screen type and its scene fields known to the platform.
void RegisterCalculatorScreen();

}  // namespace Calculator
