/*
 * Drives the shared headless session frame by frame and checks what the scene's objects were told,
 * what reached the screen and what was logged. Most tests change a field of the first probe, call
 * Step and then compare the recorded calls or the pixels. Scene changes asked for in Update go
 * through SceneManager and take effect when the frame ends. The session, the frame counter and the
 * call list outlive a single test, so frame numbers are taken relative to the current count and
 * the list is cleared between phases.
 */
#include <gtest/gtest.h>

#include "RuntimeProbe.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Screen.h"
#include "support/TestSupport.h"

using namespace Platform;
using RuntimeTest::Probe;
using TestSupport::LogRecorder;
using TestSupport::Rgba;

namespace {

constexpr float kFrameTime = 1.0f / 60;
// Allowed difference when a pixel is compared with an expected colour, so rounding in the drawing
// does not fail a test.
constexpr int kColorTolerance = 2;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// The first scene's frames, and its probe object.
class SessionFrames : public RuntimeTest::FirstSceneTest {
protected:
    // Looks the object up on each call because a scene load replaces the objects. A reference kept
    // across a load would dangle. The lookup is dereferenced unchecked, so the loaded scene must
    // contain a PROBE.
    Probe& Object() { return static_cast<Probe&>(*session.FindObject("PROBE")); }
};

}  // namespace

TEST_F(SessionFrames, StartUpdateEventsLayoutAndRepaintReachObjectsInSceneOrder) {
    session.QueueEvent(EventType::MouseDown, {10, 20});
    session.QueueEvent(EventType::MouseUp, {30, 40});
    // Step advances the counter before it delivers events, so the events queued here carry the
    // next frame's number.
    const long frame = Time::FrameCount() + 1;
    const std::string at = "@" + std::to_string(frame);
    session.Step(kFrameTime);
    // Each phase runs through all objects before the next begins: both Starts come before the
    // first Update, and the first pointer event reaches A and B before the second reaches either.
    const std::vector<std::string> firstFrame = {
        "A:Start",          "B:Start",          "A:Update", "B:Update", "A:Down(10,20)" + at, "B:Down(10,20)" + at,
        "A:Up(30,40)" + at, "B:Up(30,40)" + at, "A:Layout", "B:Layout", "A:Repaint",          "B:Repaint"};
    EXPECT_EQ(Probe::Calls(), firstFrame);

    Probe::Calls().clear();
    session.Step(kFrameTime);
    const std::vector<std::string> secondFrame = {"A:Update", "B:Update",  "A:Layout",
                                                  "B:Layout", "A:Repaint", "B:Repaint"};
    EXPECT_EQ(Probe::Calls(), secondFrame) << "Start runs once; events are not replayed";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrameTime);
}

TEST_F(SessionFrames, RepaintDrawsTheSceneOverBlack) {
    session.Step(kFrameTime);
    const std::vector<uint8_t> pixels = session.ReadPixels();
    const int width = session.Width();
    struct Spot {
        int x, y;
        Rgba expected;
    };
    // Object A paints red over (100, 200) to (400, 600); the rest stays the clear colour.
    for (const Spot& spot :
         {Spot{250, 400, kRed}, Spot{100, 200, kRed}, Spot{399, 599, kRed}, Spot{99, 400, kBlack},
          Spot{400, 400, kBlack}, Spot{250, 199, kBlack}, Spot{250, 600, kBlack}, Spot{10, 10, kBlack}})
        EXPECT_TRUE(
            TestSupport::Near(TestSupport::PixelAt(pixels, width, spot.x, spot.y), spot.expected, kColorTolerance))
            << spot.x << "," << spot.y;
    // The spots above test the edges: the left and top ones belong to the rectangle, the right and
    // bottom ones do not. It is therefore exactly 300 by 400 pixels, and the count shows that no
    // red lies elsewhere.
    EXPECT_EQ(TestSupport::CountNear(pixels, kRed, kColorTolerance), 300L * 400);
}

TEST_F(SessionFrames, RequestedSceneReplacesTheOldOneAtTheEndOfTheFrame) {
    // The probe asks for this in Update, before the frame's layout and repaint, so the checks
    // after Step can tell a change at the end of the frame from an immediate one.
    Object().NextScenes = "Second Scene";
    session.Step(kFrameTime);
    EXPECT_EQ(session.SceneName(), "Second Scene");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second Scene");
    EXPECT_EQ(Probe::Calls().back(), "B:Repaint") << "the old scene finishes its frame";
    // The name has changed already, but the picture is still the one the old scene painted in this
    // frame.
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(session.ReadPixels(), session.Width(), 250, 400), kRed,
                                  kColorTolerance));

    Probe::Calls().clear();
    session.Step(kFrameTime);
    EXPECT_EQ(Probe::Calls().front(), "C:Start") << "the new objects start on the next frame";
    const std::vector<uint8_t> pixels = session.ReadPixels();
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, session.Width(), 25, 25), kBlue, kColorTolerance));
    EXPECT_TRUE(TestSupport::Near(TestSupport::PixelAt(pixels, session.Width(), 250, 400), kBlack, kColorTolerance));
}

TEST_F(SessionFrames, BadSceneRequestsAreReportedAndTheSceneStays) {
    struct Case {
        std::string requests;
        std::string expectedScene;
        std::vector<std::string> expectedErrors;
    };
    const std::string staying = "' was not loaded; staying in 'First Scene'";
    // An unknown name is refused when it is asked for and does not displace a request already
    // made, so "Second Scene|No Such Scene" logs one error and still changes scene. A known name
    // is read only when the frame ends, so a broken scene overruled by a later request is never
    // opened and logs nothing.
    const Case cases[] = {
        {"No Such Scene",
         "First Scene",
         {"unknown scene 'No Such Scene' (the scene list has 'First Scene', 'Second Scene', 'Broken Scene'"}},
        {"Broken Scene",
         "First Scene",
         {"Broken.json: object 0 'D' (PROBE): field 'Speed'", "scene 'Broken Scene" + staying}},
        {"Missing Scene",
         "First Scene",
         {"scene 'Missing Scene': no file for resource 'Scenes/Missing.json'", "scene 'Missing Scene" + staying}},
        {"Second Scene|No Such Scene", "Second Scene", {"unknown scene 'No Such Scene'"}},
        {"Broken Scene|Second Scene", "Second Scene", {}},  // the last request of a frame wins
    };
    for (const Case& c : cases) {
        // Reloading gives every row fresh objects and makes the session forget names it has
        // refused. Without that, the second row using 'No Such Scene' would log nothing.
        ASSERT_TRUE(session.LoadScene("First Scene"));
        session.Step(kFrameTime);  // A has started
        LogRecorder log;
        Object().NextScenes = c.requests;
        session.Step(kFrameTime);
        EXPECT_EQ(session.SceneName(), c.expectedScene) << c.requests;
        // The count is checked as well as the texts, so an additional or repeated error fails the
        // row.
        EXPECT_EQ(log.errors.size(), c.expectedErrors.size()) << c.requests << ":\n" << log.AllErrors();
        for (const std::string& expected : c.expectedErrors)
            EXPECT_TRUE(log.HasError(expected)) << c.requests << ": no '" << expected << "' in\n" << log.AllErrors();
        // The rest applies only where the scene stayed. The request is cleared first so the extra
        // frame does not ask again, and A beginning with Update, not Start, proves that its
        // objects were not rebuilt.
        if (c.expectedScene != "First Scene") continue;
        Object().NextScenes.clear();
        Probe::Calls().clear();
        session.Step(kFrameTime);
        EXPECT_EQ(Probe::Calls().front(), "A:Update") << c.requests << ": the same objects carry on";
    }
}

TEST_F(SessionFrames, AnUnknownSceneAskedForEveryFrameIsReportedOnce) {
    LogRecorder log;
    Object().NextScenes = "No Such Scene";
    // The probe repeats its request in every Update, five times here, and only the first is
    // logged.
    for (int frame = 0; frame < 5; ++frame) session.Step(kFrameTime);
    EXPECT_EQ(session.SceneName(), "First Scene");
    ASSERT_EQ(log.errors.size(), 1u) << log.AllErrors();
    EXPECT_TRUE(log.HasError("unknown scene 'No Such Scene'"));
    // Once another scene has loaded, a new request is news again.
    ASSERT_TRUE(session.LoadScene("First Scene"));
    Object().NextScenes = "No Such Scene";
    session.Step(kFrameTime);
    EXPECT_EQ(log.errors.size(), 2u) << log.AllErrors();
}

// A scene asked for every frame that cannot be loaded: reported once, and
// the picture is an error screen naming the file rather than the old scene.
TEST_F(SessionFrames, FailedSceneChangeIsReportedOnceAndShowsTheErrorScreen) {
    // Draws the old scene once, so there is a red picture for the error screen to replace.
    session.Step(kFrameTime);
    LogRecorder log;
    Object().NextScenes = "Broken Scene";
    for (int frame = 0; frame < 5; ++frame) session.Step(kFrameTime);
    // Capture is on for one frame only, after the failure has settled, so the draws examined below
    // are those of a repeated error frame.
    Capture::SetEnabled(true);
    session.Step(kFrameTime);
    Capture::SetEnabled(false);
    EXPECT_EQ(session.SceneName(), "First Scene");
    // One failure gives two errors, the fault in the file and the notice that the scene stays. Six
    // frames asked for the scene, so retrying and logging each time would give more.
    EXPECT_EQ(log.errors.size(), 2u) << log.AllErrors();
    EXPECT_TRUE(log.HasError("Broken.json: object 0 'D' (PROBE): field 'Speed'")) << log.AllErrors();

    const auto& frame = Capture::LastFrame();
    ASSERT_EQ(frame.size(), 1u) << "only the error screen is painted";
    EXPECT_EQ(frame[0].kind, DrawKind::GuiLabel);
    EXPECT_NE(frame[0].text.find("Scene 'Broken Scene' could not be loaded"), std::string::npos) << frame[0].text;
    EXPECT_NE(frame[0].text.find("Scenes/Broken.json"), std::string::npos) << frame[0].text;
    const std::vector<uint8_t> pixels = session.ReadPixels();
    // Finds the pixels that differ from black by more than the threshold, which here is the
    // message text. Its centre must lie within a twentieth of the screen size from the middle.
    const TestSupport::InkBox ink = TestSupport::FindInk(pixels, session.Width(), session.Height(), kBlack, 64);
    EXPECT_GT(ink.count, 500);
    EXPECT_NEAR(ink.CentreX(), session.Width() / 2.0, session.Width() / 20.0);
    EXPECT_NEAR(ink.CentreY(), session.Height() / 2.0, session.Height() / 20.0);
    EXPECT_EQ(TestSupport::CountNear(pixels, kRed, kColorTolerance), 0) << "the old scene's picture is gone";

    // A scene that loads brings the picture back.
    Object().NextScenes.clear();
    ASSERT_TRUE(session.LoadScene("First Scene"));
    session.Step(kFrameTime);
    EXPECT_EQ(TestSupport::CountNear(session.ReadPixels(), kRed, kColorTolerance), 300L * 400);
}

// What a session leaves in the scene changes (a request not yet taken, the
// active name, a name refused) is gone after the reset a new session starts with.
TEST_F(SessionFrames, SceneChangesResetForgetsTheRequestTheActiveSceneAndTheRefusals) {
    LogRecorder log;
    // The second request for the same unknown name is silent, which shows that the refusal is
    // remembered before Reset is tried.
    for (int ask = 0; ask < 2; ++ask) SceneManager::LoadScene("No Such Scene");
    EXPECT_EQ(log.errors.size(), 1u) << log.AllErrors();
    // Left pending on purpose: no frame runs, so nothing takes this request before Reset.
    SceneManager::LoadScene("Second Scene");

    SceneManager::Reset();
    EXPECT_EQ(SceneManager::TakeRequestedScene(), std::nullopt);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    SceneManager::LoadScene("No Such Scene");
    EXPECT_EQ(log.errors.size(), 2u) << "the refused name is reported again: " << log.AllErrors();
}

TEST_F(SessionFrames, ScriptedEventsArriveAtTheFirstFrameStartingAtOrAfterTheirTime) {
    // Frames are counted from the start of Run, at 1/60 second each. The event at 0.5 falls
    // exactly on the start of frame 30. The one at 0.51 would be frame 30.6, so it waits for frame
    // 31.
    const long firstFrame = Time::FrameCount() + 1;
    const std::vector<ScriptedEvent> script = {{0.0, EventType::MouseDown, {1, 2}},
                                               {0.5, EventType::MouseDrag, {3, 4}},
                                               {0.51, EventType::MouseUp, {5, 6}}};
    session.Run(1.0, 60, script);
    std::vector<std::string> pointerCalls;
    // Keeps only A's pointer events: B records the same ones, and the '@' is written for pointer
    // events alone.
    for (const std::string& call : Probe::Calls())
        if (call.rfind("A:", 0) == 0 && call.find('@') != std::string::npos) pointerCalls.push_back(call);
    const std::vector<std::string> expected = {"A:Down(1,2)@" + std::to_string(firstFrame),
                                               "A:Drag(3,4)@" + std::to_string(firstFrame + 30),
                                               "A:Up(5,6)@" + std::to_string(firstFrame + 31)};
    EXPECT_EQ(pointerCalls, expected);
    EXPECT_EQ(Time::FrameCount(), firstFrame + 59) << "one second at 60 fps is 60 frames";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60);
}

TEST_F(SessionFrames, SceneAudioSourcesAreAttachedAndPlayOnAwakeStartsThem) {
    ASSERT_TRUE(session.LoadScene("Music Scene"));
    // The pointer belongs to the loaded scene and must not be used after the next load below.
    const AudioSource* playing = session.FindObject("PROBE")->GetAudioSource();
    ASSERT_NE(playing, nullptr);
    // Checked before any Step, so it is the load itself that starts the sound.
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(playing->loop);
    EXPECT_FLOAT_EQ(playing->volume, 0.5f);
    session.Step(kFrameTime);
    EXPECT_GT(playing->PlaybackSeconds(), 0.0f) << "headless frames advance the mixer";
    ASSERT_TRUE(session.LoadScene("First Scene")) << "leaving the scene frees its sources";
    session.Step(kFrameTime);
}

// Resting while the picture stands still: unchanged frames reach no pixel, so
// a foreign colour cleared over the screen stays; a change made without input
// is drawn one frame late, and input draws its own frame at once.
class SessionAtRest : public SessionFrames {
protected:
    void SetUp() override {
        SessionFrames::SetUp();
        // The two frames after this are both needed: the first draws the new scene, and the second
        // finds the same picture and brings the session to rest.
        session.SetSleepWhenIdle(true);
        session.Step(kFrameTime);  // a new scene: drawn
        session.Step(kFrameTime);  // the same picture again: from now on at rest
    }
    void TearDown() override {
        // The session is shared, so leaving this on would let later tests run frames that draw
        // nothing.
        session.SetSleepWhenIdle(false);
        Capture::SetEnabled(false);
    }

    // Paints the whole screen green outside the session: only a frame that
    // draws can bring anything else back.
    void OverpaintGreen() {
        // An empty paint function with a green clear colour. It bypasses the scene, so the
        // session's idea of the last picture is unchanged.
        session.RenderFrame([] {}, {0, 1, 0, 1});
    }
    long Count(Rgba colour) { return TestSupport::CountNear(session.ReadPixels(), colour, kColorTolerance); }
};

TEST_F(SessionAtRest, UnchangedFramesDrawNothingAndInputDrawsAtOnce) {
    const Rgba green{0, 255, 0, 255};
    const long screenPixels = static_cast<long>(session.Width()) * session.Height();
    OverpaintGreen();
    for (int frame = 0; frame < 3; ++frame) session.Step(kFrameTime);
    EXPECT_EQ(Count(green), screenPixels) << "frames at rest submitted draws";
    EXPECT_TRUE(session.AtRest());

    // The press lies outside the red rectangle and changes nothing in the picture. Input alone is
    // enough to make the frame draw.
    session.QueueEvent(EventType::MouseDown, {5, 5});
    session.Step(kFrameTime);
    EXPECT_EQ(Count(kRed), 300L * 400) << "the frame with input was not drawn";
    EXPECT_FALSE(session.AtRest());
}

TEST_F(SessionAtRest, AChangeWithoutInputIsDrawnByTheNextFrame) {
    // Set directly on the object, with no event queued, so the session can notice it only by
    // comparing the new picture with the last one.
    Object().Tint = {0, 0, 1, 1};
    session.Step(kFrameTime);
    EXPECT_EQ(Count(kRed), 300L * 400) << "the frame that saw the change was drawn with submission off";
    session.Step(kFrameTime);
    EXPECT_EQ(Count(kBlue), 300L * 400);
    EXPECT_EQ(Count(kRed), 0);

    // The blue picture repeated once: at rest again.
    session.Step(kFrameTime);
    OverpaintGreen();
    session.Step(kFrameTime);
    // No blue means the green was left alone, so the session went back to rest after one repeat of
    // the new picture.
    EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(SessionAtRest, ANewSceneIsDrawnAtOnce) {
    OverpaintGreen();
    // The same scene again, so the picture is identical to the one before. The load alone must
    // force a drawn frame, without the one-frame delay of an ordinary change.
    ASSERT_TRUE(session.LoadScene("First Scene"));
    session.Step(kFrameTime);
    EXPECT_EQ(Count(kRed), 300L * 400);
}
