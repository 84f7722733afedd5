/*
 * Records the order in which a scene's objects are called, so tests can compare whole frames as
 * lists of strings. Register makes the type known to scene files, which then fill its fields by
 * name. Every probe appends to the single list behind Calls, and the Label read from the file
 * tells the objects apart. The fixture at the end points the assets folder at the scene fixtures,
 * loads a scene and empties the list, in that order.
 */
#pragma once
// A screen type for the runtime's tests: it has a field of every kind, records
// each call the frame loop makes, paints a tinted rectangle and can ask for
// scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Gui.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "support/TestSupport.h"

namespace RuntimeTest {

struct Probe : Platform::Behaviour {
    float Speed = 0;
    int Count = 0;
    bool Enabled = false;
    Platform::Vec2 Offset;
    Platform::Vec3 Position;
    Platform::RectF Area;
    Platform::ColorF Tint;
    Platform::Texture Picture;
    std::string Label;
    // Scene names separated by '|', each requested in Update.
    std::string NextScenes;

    // The list is a function-local static shared by all probes, and it outlives scenes and tests.
    // A test that compares it must clear it first, or it sees calls from earlier frames.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

    void Start() override { Calls().push_back(Label + ":Start"); }

    void Update() override {
        Calls().push_back(Label + ":Update");
        std::size_t begin = 0;
        // Empty text requests nothing. With "A|B" the passes take 0 to 1 and 2 to 3, then begin is
        // 4, past the size of 3, and the loop ends. A trailing '|' would request an empty name as
        // well.
        while (!NextScenes.empty() && begin <= NextScenes.size()) {
            const std::size_t end = std::min(NextScenes.find('|', begin), NextScenes.size());
            Platform::SceneManager::LoadScene(NextScenes.substr(begin, end - begin));
            begin = end + 1;
        }
    }

    void OnGUI() override {
        const Platform::Event& event = Platform::Gui::CurrentEvent();
        Calls().push_back(Label + ":" + EventName(event));
        // Without a positive width the object still records its calls but paints nothing.
        if (event.type == Platform::EventType::Repaint && Area.width > 0) {
            Platform::Gui::SetColor(Tint);
            Platform::Gui::DrawTexture(Area, Platform::Gui::WhiteTexture());
        }
    }

    static std::string EventName(const Platform::Event& event) {
        // Pointer events carry position and frame number, as in "Down(10,20)@7"; the casts drop
        // fractions. The '@' appears in no other event name.
        const auto at = [&](const char* name) {
            return std::string(name) + "(" + std::to_string(static_cast<int>(event.mousePosition.x)) + "," +
                   std::to_string(static_cast<int>(event.mousePosition.y)) + ")@" +
                   std::to_string(Platform::Time::FrameCount());
        };
        switch (event.type) {
            case Platform::EventType::Layout: return "Layout";
            case Platform::EventType::Repaint: return "Repaint";
            case Platform::EventType::MouseDown: return at("Down");
            case Platform::EventType::MouseDrag: return at("Drag");
            case Platform::EventType::MouseUp: return at("Up");
            case Platform::EventType::Other: return "Other";
        }
        return "?";
    }

    static void Register() {
        Platform::ScreenTypes::Register<Probe>("PROBE", {{"Speed", &Probe::Speed},
                                                         {"Count", &Probe::Count, {-5, 100}},
                                                         {"Enabled", &Probe::Enabled},
                                                         {"Offset", &Probe::Offset},
                                                         {"Position", &Probe::Position},
                                                         {"Area", &Probe::Area},
                                                         {"Tint", &Probe::Tint},
                                                         {"Picture", &Probe::Picture},
                                                         {"Label", &Probe::Label},
                                                         {"NextScenes", &Probe::NextScenes}});
    }
};

inline std::filesystem::path FixturesFolder() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// Makes the runtime's scene fixtures the assets folder for one test.
class FixtureAssets {
public:
    // The old root is kept as a copy, so the destructor can put it back for later tests.
    FixtureAssets() : previous_(Platform::Resources::Root()) {
        Platform::Resources::SetRoot((FixturesFolder() / "scenes").string());
    }
    ~FixtureAssets() { Platform::Resources::SetRoot(previous_); }

private:
    std::string previous_;
};

// The shared headless session with the scene fixtures as its assets and
// "First Scene" loaded, before any frame: no probe call recorded yet.
class FirstSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type must be registered before the load, because the scene file refers to it by
        // name.
        Probe::Register();
        ASSERT_TRUE(session.LoadScene("First Scene"));
        Probe::Calls().clear();
    }

    // Declared before session, so the assets folder is already switched when the session is
    // fetched.
    FixtureAssets assets;
    Platform::Session& session = TestSupport::HeadlessSession();
};

}  // namespace RuntimeTest
