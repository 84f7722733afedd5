// The calculator screen. In order:
//   keys            the nineteen keys in hit-test order, and FindKey
//   frame           Start, OnGUI, Paint (background, display, held key)
//   input           Control, InRectangle, RunKey: press holds a key, release runs it
//   entry           AddNumber, AddDot, Clear, Empty
//   arithmetic      Div, Mul, Add, Sub, StoreOperand, Equal, AddPlusMinus, Percent
//   display state   StartEntry, EnterReplaceMode
//   registration    the scene fields
#include "screens/CALCULATOR.h"

#include <cmath>

#include "platform/core/Accessibility.h"
#include "platform/core/NumberText.h"
#include "platform/core/Screen.h"
#include "screens/UI.h"

namespace Calculator {

namespace {
// The display font size is an eighth of the screen width, fixed at start.
constexpr int kFontSizesAcrossScreen = 8;
// A float, so the divisions in Percent stay in float like the operand and the entry.
constexpr float kPercent = 100;
// The lone zero of an untouched entry. AddDot builds "0." from it, and AddPlusMinus compares
// against it to leave a plain zero unsigned.
const std::string kStartDisplay = "0";
constexpr char kMinus = '-';
// What a screen reader calls the display.
constexpr const char* kDisplayName = "display";
}  // namespace

// Each row pairs a key's state with its spoken name, tile, highlight texture and effect. The
// effect is either a digit or an action, and the other one stays empty. Tiles and textures are
// pointers to members, so one static table serves every instance and reads the rectangles that
// instance holds now.
const std::array<CALCULATOR::Key, CALCULATOR::kKeyCount> CALCULATOR::kKeys = {{
    {BUTTONSTATE::Button0, "zero", &CALCULATOR::Tile0Rectangle, &CALCULATOR::AlphaPurpleWideTexture, 0, nullptr},
    {BUTTONSTATE::Button1, "one", &CALCULATOR::Tile1Rectangle, &CALCULATOR::AlphaPurpleTexture, 1, nullptr},
    {BUTTONSTATE::Button2, "two", &CALCULATOR::Tile2Rectangle, &CALCULATOR::AlphaPurpleTexture, 2, nullptr},
    {BUTTONSTATE::Button3, "three", &CALCULATOR::Tile3Rectangle, &CALCULATOR::AlphaPurpleTexture, 3, nullptr},
    {BUTTONSTATE::Button4, "four", &CALCULATOR::Tile4Rectangle, &CALCULATOR::AlphaPurpleTexture, 4, nullptr},
    {BUTTONSTATE::Button5, "five", &CALCULATOR::Tile5Rectangle, &CALCULATOR::AlphaPurpleTexture, 5, nullptr},
    {BUTTONSTATE::Button6, "six", &CALCULATOR::Tile6Rectangle, &CALCULATOR::AlphaPurpleTexture, 6, nullptr},
    {BUTTONSTATE::Button7, "seven", &CALCULATOR::Tile7Rectangle, &CALCULATOR::AlphaPurpleTexture, 7, nullptr},
    {BUTTONSTATE::Button8, "eight", &CALCULATOR::Tile8Rectangle, &CALCULATOR::AlphaPurpleTexture, 8, nullptr},
    {BUTTONSTATE::Button9, "nine", &CALCULATOR::Tile9Rectangle, &CALCULATOR::AlphaPurpleTexture, 9, nullptr},
    {BUTTONSTATE::ButtonDot,
     "point",
     &CALCULATOR::TileDotRectangle,
     &CALCULATOR::AlphaPurpleTexture,
     {},
     &CALCULATOR::AddDot},
    {BUTTONSTATE::ButtonC,
     "clear",
     &CALCULATOR::TileCRectangle,
     &CALCULATOR::AlphaPurpleTexture,
     {},
     &CALCULATOR::Clear},
    {BUTTONSTATE::ButtonPM,
     "plus or minus",
     &CALCULATOR::TilePMRectangle,
     &CALCULATOR::AlphaPurpleTexture,
     {},
     &CALCULATOR::AddPlusMinus},
    {BUTTONSTATE::ButtonPercent,
     "percent",
     &CALCULATOR::TilePercentRectangle,
     &CALCULATOR::AlphaPurpleTexture,
     {},
     &CALCULATOR::Percent},
    {BUTTONSTATE::ButtonDiv,
     "divide",
     &CALCULATOR::TileDivRectangle,
     &CALCULATOR::AlphaGreenTexture,
     {},
     &CALCULATOR::Div},
    {BUTTONSTATE::ButtonMul,
     "times",
     &CALCULATOR::TileMulRectangle,
     &CALCULATOR::AlphaGreenTexture,
     {},
     &CALCULATOR::Mul},
    {BUTTONSTATE::ButtonSub,
     "minus",
     &CALCULATOR::TileSubRectangle,
     &CALCULATOR::AlphaGreenTexture,
     {},
     &CALCULATOR::Sub},
    {BUTTONSTATE::ButtonAdd,
     "plus",
     &CALCULATOR::TileAddRectangle,
     &CALCULATOR::AlphaGreenTexture,
     {},
     &CALCULATOR::Add},
    {BUTTONSTATE::ButtonEqual,
     "equals",
     &CALCULATOR::TileEqualRectangle,
     &CALCULATOR::AlphaGreenTexture,
     {},
     &CALCULATOR::Equal},
}};

// Gives null for BUTTONSTATE::None, which has no row in the table. Paint and Control rely on this
// to tell that no key is held.
const CALCULATOR::Key* CALCULATOR::FindKey(BUTTONSTATE button) {
    for (const Key& key : kKeys)
        if (key.button == button) return &key;
    return nullptr;
}

// Paint draws no number until this has made the style. The font size is left out here because
// Paint sets it on each repaint.
void CALCULATOR::Start() {
    GuiStyle = Platform::TextStyle{};
    GuiStyle->alignment = Platform::TextAnchor::MiddleRight;
}

// Nothing changes between key releases.
void CALCULATOR::Update() {}

// Painting and input stay apart: a repaint only draws and publishes regions, while every other
// event goes to Control, which acts on the mouse button's press and release and ignores the rest.
void CALCULATOR::OnGUI() {
    if (Platform::Gui::CurrentEvent().type == Platform::EventType::Repaint) {
        Paint();
    } else {
        Control();
    }
}

void CALCULATOR::Paint() {
    // The background goes first, as later draws land on top of it; the held key's highlight comes
    // last, over its tile.
    UI::DrawTexture(UI::kCanvasRectangle, BackgroundTexture);
    if (GuiStyle) {
        // The screen can change size while the app runs (a browser's buffer).
        GuiStyle->fontSize = Platform::Screen::Width() / kFontSizesAcrossScreen;
        UI::FitLabel(NumberRectangle, Number, *GuiStyle);
    }
    // ButtonState is the link to the input side: Control sets it on a press and resets it on a
    // release, so the highlight shows in the repaints between the two.
    if (const Key* held = FindKey(ButtonState)) UI::DrawTexture(this->*held->tile, this->*held->highlight);
    PublishRegions();
}

// The keys as buttons over their tiles, and the display as live text that
// the user may copy.
void CALCULATOR::PublishRegions() const {
    for (const Key& key : kKeys)
        Platform::Accessibility::Publish({key.name, Platform::AccessibleRole::Button, UI::Coord(this->*key.tile), {}});
    Platform::Accessibility::Publish(
        {kDisplayName, Platform::AccessibleRole::LiveText, UI::Coord(NumberRectangle), Number, true});
}

// A press only marks a key; its effect waits for the release. The release position is not tested,
// so sliding off a key before letting go still runs it. A press outside every tile leaves
// ButtonState as it was.
void CALCULATOR::Control() {
    const Platform::Event& event = Platform::Gui::CurrentEvent();
    const Platform::Vec2 position = UI::GetControlPosition(event.mousePosition);
    if (event.type == Platform::EventType::MouseDown) {
        // The loop does not stop at a hit, so if tiles overlap, the later row of kKeys wins.
        for (const Key& key : kKeys)
            if (InRectangle(position, this->*key.tile)) ButtonState = key.button;
    } else if (event.type == Platform::EventType::MouseUp) {
        // The key must be looked up before ButtonState is reset below. A release with no key held
        // finds null and runs nothing.
        if (const Key* held = FindKey(ButtonState)) RunKey(*held);
        ButtonState = BUTTONSTATE::None;
    }
}

bool CALCULATOR::InRectangle(const Platform::Vec2& position, const Platform::RectF& rectangle) const {
    return StrictlyInside(position, rectangle);
}

void CALCULATOR::RunKey(const Key& key) {
    // Tests whether a digit is present, not its value, so the zero key, which holds 0, still
    // counts as a digit key.
    if (key.digit) {
        AddNumber(*key.digit);
    } else if (key.action) {
        (this->*key.action)();
    }
}

// ClearFlag means the next digit replaces the display; NullFlag means a further zero would only
// pad a leading zero. From the start display, 0 leaves "0", then 5 gives "5", then 0 gives "50".
void CALCULATOR::AddNumber(int i) {
    // Holds for 0 to 9 only, the values the key table passes; a larger number would give a
    // character that is no digit.
    const char digit = static_cast<char>('0' + i);
    if (ClearFlag) {
        Number = std::string(1, digit);
        // A 0 in replace mode keeps the lone "0" and stays in replace mode.
        if (i != 0) ClearFlag = NullFlag = false;
        return;
    }
    // A nonzero digit always extends the entry, while a zero does so only once something stands
    // before it.
    if (i != 0) {
        Number += digit;
        NullFlag = false;
    } else if (!NullFlag) {
        Number += digit;
    }
    ClearFlag = false;
}

// In replace mode the point starts a fresh entry, as a digit does, rather
// than landing on a result.
void CALCULATOR::AddDot() {
    // One point per entry: a second press changes nothing until EnterReplaceMode lowers DotFlag.
    if (DotFlag) return;
    // In replace mode "20" becomes "0."; during typing "12" becomes "12.".
    Number = ClearFlag ? kStartDisplay + '.' : Number + '.';
    ClearFlag = false;
    DotFlag = true;
    // Zeros count after a point, so AddNumber must accept them: "0." then 0 then 5 gives "0.05".
    NullFlag = false;
}

// Goes further than StartEntry, which resets only the display and its flags: the stored operand
// and the pending operation are dropped too.
void CALCULATOR::Clear() {
    StartEntry();
    Variable = 0;
    Operation = OPERATION::None;
}

// Keeps Variable and Operation, so a pending calculation can go on with a new entry.
void CALCULATOR::Empty() { StartEntry(); }

void CALCULATOR::Div() { StoreOperand(OPERATION::Div); }
void CALCULATOR::Mul() { StoreOperand(OPERATION::Mul); }
void CALCULATOR::Add() { StoreOperand(OPERATION::Add); }
void CALCULATOR::Sub() { StoreOperand(OPERATION::Sub); }

// The operation is pending even when the display cannot be read; then the
// operand, the display and the flags keep their values.
void CALCULATOR::StoreOperand(OPERATION operation) {
    Operation = operation;
    // The display has to be read before StartEntry overwrites it with "0".
    const std::optional<float> entry = ReadDisplay();
    if (!entry) return;
    Variable = *entry;
    StartEntry();
}

void CALCULATOR::Equal() {
    if (Operation == OPERATION::None) {
        Number = Platform::FormatGeneral7(Variable);
        return;
    }
    // On an unreadable display the operation stays pending and the text stays as it is.
    const std::optional<float> entry = ReadDisplay();
    if (!entry) return;
    float result = 0;
    // Variable is the left operand and the entry the right one, which matters for Sub and Div: 9 −
    // 4 stores 9, reads 4 and gives 5.
    switch (Operation) {
        case OPERATION::Add: result = *entry + Variable; break;
        case OPERATION::Sub: result = Variable - *entry; break;
        case OPERATION::Mul: result = *entry * Variable; break;
        // Float division by zero does not trap; it yields an infinity, or NaN for 0 / 0, and that
        // goes on to be formatted as text.
        case OPERATION::Div: result = Variable / *entry; break;
        case OPERATION::None: break;
    }
    // The text is the only copy of the result. Later keys parse it back, so precision lost in
    // formatting is lost to them as well.
    Number = Platform::FormatGeneral7(result);
    Operation = OPERATION::None;
}

// Toggles the sign in the text itself so that the entry goes on as typed.
void CALCULATOR::AddPlusMinus() {
    if (Number == kStartDisplay) return;
    // The value serves only as a check that the display holds a number; the sign change below
    // works on the text. Going through a float could drop a trailing point or zero, as in "2.0".
    const std::optional<float> entry = ReadDisplay();
    if (!entry || std::isnan(*entry)) return;
    // No flag changes here, so during typing "5" becomes "-5" and a following 3 makes "-53",
    // whereas in replace mode the next digit still replaces the whole text.
    if (Number.front() == kMinus) {
        Number.erase(0, 1);
    } else {
        Number.insert(Number.begin(), kMinus);
    }
}

// With + or − pending the entry becomes that percentage of the stored
// operand, so 200 + 10 % = gives 220; otherwise the entry is divided by 100.
void CALCULATOR::Percent() {
    const std::optional<float> entry = ReadDisplay();
    if (!entry) return;
    const bool ofOperand = Operation == OPERATION::Add || Operation == OPERATION::Sub;
    // For 200 + 10 % this gives 200 × 10 / 100 = 20, which Equal then adds to 200. For 200 × 10 %
    // it gives 0.1, and Equal makes 20. Variable and Operation are left alone so that Equal can
    // finish the sum.
    const float result = ofOperand ? (Variable * *entry) / kPercent : *entry / kPercent;
    Number = Platform::FormatGeneral7(result);
    // The percentage is a finished value, so the next digit starts a new entry instead of
    // extending it.
    EnterReplaceMode();
}

void CALCULATOR::StartEntry() {
    Number = kStartDisplay;
    EnterReplaceMode();
}

// The three flags change together and Number is left alone, so a caller may show a result first.
// Without lowering DotFlag, a point typed after "1.5" had been stored would be ignored.
void CALCULATOR::EnterReplaceMode() {
    ClearFlag = true;
    DotFlag = false;
    NullFlag = true;
}

// Number is parsed afresh on each call, with no numeric copy to keep in step. Callers return early
// when it gives nothing.
std::optional<float> CALCULATOR::ReadDisplay() const { return Platform::ParseDecimal(Number); }

// Ties each scene field name to the member it fills. The strings are separate from the C++ names,
// so renaming a member must leave its string as the scenes spell it. The entry text, flags and
// operand are not listed, being run-time state.
void RegisterCalculatorScreen() {
    Platform::ScreenTypes::Register<CALCULATOR>("CALCULATOR",
                                                {
                                                    {"BackgroundTexture", &CALCULATOR::BackgroundTexture},
                                                    {"AlphaPurpleTexture", &CALCULATOR::AlphaPurpleTexture},
                                                    {"AlphaPurpleWideTexture", &CALCULATOR::AlphaPurpleWideTexture},
                                                    {"AlphaGreenTexture", &CALCULATOR::AlphaGreenTexture},
                                                    {"NumberRectangle", &CALCULATOR::NumberRectangle},
                                                    {"Tile0Rectangle", &CALCULATOR::Tile0Rectangle},
                                                    {"Tile1Rectangle", &CALCULATOR::Tile1Rectangle},
                                                    {"Tile2Rectangle", &CALCULATOR::Tile2Rectangle},
                                                    {"Tile3Rectangle", &CALCULATOR::Tile3Rectangle},
                                                    {"Tile4Rectangle", &CALCULATOR::Tile4Rectangle},
                                                    {"Tile5Rectangle", &CALCULATOR::Tile5Rectangle},
                                                    {"Tile6Rectangle", &CALCULATOR::Tile6Rectangle},
                                                    {"Tile7Rectangle", &CALCULATOR::Tile7Rectangle},
                                                    {"Tile8Rectangle", &CALCULATOR::Tile8Rectangle},
                                                    {"Tile9Rectangle", &CALCULATOR::Tile9Rectangle},
                                                    {"TileDotRectangle", &CALCULATOR::TileDotRectangle},
                                                    {"TileCRectangle", &CALCULATOR::TileCRectangle},
                                                    {"TilePMRectangle", &CALCULATOR::TilePMRectangle},
                                                    {"TilePercentRectangle", &CALCULATOR::TilePercentRectangle},
                                                    {"TileDivRectangle", &CALCULATOR::TileDivRectangle},
                                                    {"TileMulRectangle", &CALCULATOR::TileMulRectangle},
                                                    {"TileSubRectangle", &CALCULATOR::TileSubRectangle},
                                                    {"TileAddRectangle", &CALCULATOR::TileAddRectangle},
                                                    {"TileEqualRectangle", &CALCULATOR::TileEqualRectangle},
                                                });
}

}  // namespace Calculator
