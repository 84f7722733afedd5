/*
 * Writes small scene files into a temporary folder, loads them with LoadSceneFile, and checks
 * either the object that results or the exact start of the error text. The scene text comes from
 * ProbeScene or is spelled out where the outer structure is itself the subject, and Write turns it
 * into a file whose path the loader puts in front of its messages. Two tests without the fixture
 * hand text straight to SceneList::Parse. Pictures and sounds named in the scenes are looked up as
 * resources, not in the temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "RuntimeProbe.h"
#include "platform/core/SceneRegistry.h"
#include "platform/runtime/SceneLoader.h"
#include "support/TestSupport.h"

using namespace Platform;
using RuntimeTest::Probe;
using TestSupport::LogRecorder;

namespace {

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessSession();  // textures need a GL context
        Probe::Register();
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process use the same path one after another, which works because
        // TearDown removes it.
        folder_ = std::filesystem::temp_directory_path() / ("scene_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Returns the path of a new file holding the text. The counter gives each call in a test its
    // own name, scene0.json, scene1.json and so on, so a path in an error belongs to one text
    // only.
    std::string Write(const std::string& text) {
        const std::filesystem::path file = folder_ / ("scene" + std::to_string(files_++) + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(file) << text;
        return file.string();
    }

    std::filesystem::path folder_;
    int files_ = 0;
};

// One object of type PROBE with `body` as the rest of its members.
std::string ProbeScene(const std::string& body) {
    // The body follows a comma, so it must hold at least one member and must not end in a comma.
    // It is pasted in unescaped, which lets the error cases insert broken values.
    return R"({"name": "Test Scene", "objects": [{"name": "P", "type": "PROBE", )" + body + "}]}";
}

}  // namespace

// Covers the path where everything is accepted. Count is written as 4.0 on purpose: a whole number
// in floating point form is valid for an int field, while the error table shows that 1.5 is not.
// The fractions used for Tint and volume are exact in binary, so the colour can be compared with
// plain equality.
TEST_F(SceneFiles, ReadsEveryFieldKindAndTheAudioBlock) {
    LogRecorder log;
    std::vector<std::string> errors;
    const std::string file = Write(ProbeScene(R"(
        "fields": {"Speed": 1.5, "Count": 4.0, "Enabled": true, "Offset": [1, -2], "Position": [3, 4, 5],
                   "Area": [10, 20, 30, 40], "Tint": [0.25, 0.5, 0.75, 1], "Picture": "UI/Texture/AlphaGreenTexture",
                   "Label": "probe"},
        "audio": {"clip": "Intro/Audio/IntroAudio", "volume": 0.5, "playOnAwake": false, "loop": true})"));
    auto scene = LoadSceneFile(file, errors);
    // The message reads errors.front() only when the assertion fails, so it relies on a failed
    // load leaving at least one error.
    ASSERT_TRUE(scene) << errors.front();
    EXPECT_EQ(scene->name, "Test Scene");
    ASSERT_EQ(scene->objects.size(), 1u);
    const SceneObject& object = scene->objects[0];
    EXPECT_EQ(object.name, "P");
    EXPECT_EQ(object.typeName, "PROBE");
    // The cast is unchecked. It holds because Probe is the type registered as "PROBE", the type
    // name compared just above.
    const auto& probe = static_cast<const Probe&>(*object.behaviour);
    EXPECT_FLOAT_EQ(probe.Speed, 1.5f);
    EXPECT_EQ(probe.Count, 4);
    EXPECT_TRUE(probe.Enabled);
    EXPECT_EQ(probe.Offset, (Vec2{1, -2}));
    EXPECT_EQ(probe.Position, (Vec3{3, 4, 5}));
    EXPECT_EQ(probe.Area, (RectF{10, 20, 30, 40}));
    EXPECT_EQ(probe.Tint, (ColorF{0.25f, 0.5f, 0.75f, 1}));
    ASSERT_TRUE(probe.Picture);
    EXPECT_EQ(probe.Picture.Path(), "UI/Texture/AlphaGreenTexture");
    EXPECT_EQ(probe.Label, "probe");
    ASSERT_NE(probe.GetAudioSource(), nullptr);
    // The behaviour only points at the source; the scene object owns it. The behaviour's pointer
    // is therefore good for no longer than the scene.
    EXPECT_EQ(probe.GetAudioSource(), object.audioSource.get());
    EXPECT_TRUE(probe.GetAudioSource()->clip);
    EXPECT_FLOAT_EQ(probe.GetAudioSource()->volume, 0.5f);
    EXPECT_FALSE(probe.GetAudioSource()->playOnAwake);
    EXPECT_TRUE(probe.GetAudioSource()->loop);
    EXPECT_FALSE(probe.GetAudioSource()->IsPlaying()) << "reading a file plays nothing";
    EXPECT_TRUE(log.errors.empty()) << log.AllErrors();
}

// Each row is one mistake and the start of the message it must give. The messages narrow down from
// file to object to field, so a level drops out when the mistake lies above it: a missing
// 'objects' key names no object, and an object without a type is called only "object 0 'P'".
TEST_F(SceneFiles, ErrorsNameTheFileTheObjectTheFieldAndWhatWasExpected) {
    struct Case {
        std::string text;
        std::string expected;  // after "FILE: "
    };
    const std::string probe = "object 0 'P' (PROBE): ";
    // Several expected texts stop in the middle of a message. The one for an unknown type ends at
    // "(registered: " because the list after it depends on which types have been registered, and
    // the parser's own messages are cut before their details.
    const Case cases[] = {
        {R"({"name": "Test Scene", "objects": [)",
         "malformed JSON: [json.exception.parse_error.101] parse error at line 1"},
        {"[]", "expected an object {\"name\": ..., \"objects\": [...]}, got array"},
        {R"({"name": "Test Scene"})", "missing key 'objects'"},
        {R"({"objects": []})", "missing key 'name'"},
        {R"({"name": "Test Scene", "objects": [], "camera": 1})", "unknown key 'camera'"},
        {R"({"name": "Test Scene", "objects": [{"name": "P", "type": "NOPE"}]})",
         "object 0 'P' (NOPE): unknown type 'NOPE' (registered: "},
        {R"({"name": "Test Scene", "objects": [{"name": "P"}]})", "object 0 'P': missing key 'type'"},
        {R"({"name": "Test Scene", "objects": [7]})", "object 0: expected an object, got number"},
        {ProbeScene(R"("colour": 1)"), probe + "unknown key 'colour'"},
        {ProbeScene(R"("fields": [])"), probe + "'fields': expected an object of field values, got array"},
        {ProbeScene(R"("fields": {"Sped": 1})"), probe + "field 'Sped': unknown field of PROBE"},
        {ProbeScene(R"("fields": {"Speed": "fast"})"),
         probe + "field 'Speed': (float) expected a number, got \"fast\""},
        {ProbeScene(R"("fields": {"Count": 1.5})"), probe + "field 'Count': (int) expected a whole number"},
        {ProbeScene(R"("fields": {"Enabled": 1})"), probe + "field 'Enabled': (bool) expected true or false, got 1"},
        {ProbeScene(R"("fields": {"Offset": [1]})"), probe + "field 'Offset': (Vec2) expected a Vec2 [x, y], got [1]"},
        {ProbeScene(R"("fields": {"Position": [1, 2, "3"]})"), probe + "field 'Position': (Vec3) expected a Vec3"},
        {ProbeScene(R"("fields": {"Area": {"x": 1}})"), probe + "field 'Area': (RectF) expected a RectF [x, y, width"},
        {ProbeScene(R"("fields": {"Tint": [1, 1, 1]})"),
         probe + "field 'Tint': (ColorF) expected a ColorF [r, g, b, a]"},
        {ProbeScene(R"("fields": {"Picture": 5})"),
         probe + "field 'Picture': (Texture) expected a texture resource path"},
        {ProbeScene(R"("fields": {"Picture": "UI/Texture/NoSuchTexture"})"),
         probe + "field 'Picture': (Texture) could not load texture 'UI/Texture/NoSuchTexture'"},
        {ProbeScene(R"("fields": {"Label": 3})"), probe + "field 'Label': (string) expected a string, got 3"},
        {ProbeScene(R"("audio": {"volume": 1})"), probe + "'audio': missing key 'clip'"},
        {ProbeScene(R"("audio": {"clip": "Intro/Audio/IntroAudio", "volume": "loud"})"),
         probe + "'audio': 'volume': expected a number"},
        {ProbeScene(R"("audio": {"clip": "Intro/Audio/IntroAudio", "volume": 1e30})"),
         probe + "'audio': 'volume': expected a value from 0 to 1, got 1e+30"},
        {ProbeScene(R"("audio": {"clip": "Intro/Audio/IntroAudio", "volume": -5})"),
         probe + "'audio': 'volume': expected a value from 0 to 1, got -5"},
        {ProbeScene(R"("audio": {"clip": "Intro/Audio/IntroAudio", "looping": true})"),
         probe + "'audio': unknown key 'looping'"},
        {R"({"name": "Test Scene", "objects": [{"name": "P", "type": "PROBE"},
            {"name": "Q", "type": "PROBE", "fields": {"Speed": true}}]})",
         "object 1 'Q' (PROBE): field 'Speed'"},
        // Beyond the double range the parser itself refuses; beyond float, the field.
        {ProbeScene(R"("fields": {"Offset": [1e400, 1]})"), "malformed JSON: [json.exception.out_of_range.406]"},
        {ProbeScene(R"("fields": {"Speed": 1e39})"),
         probe + "field 'Speed': (float) expected a number in the float range, got 1e+39"},
        {ProbeScene(R"("fields": {"Tint": [0, 0, -1e39, 1]})"), probe + "field 'Tint': (ColorF) expected a ColorF"},
        {ProbeScene(R"("fields": {"Count": 1e9})"), probe + "field 'Count': (int) expected a value from -5 to 100"},
        {ProbeScene(R"("fields": {"Count": -6})"), probe + "field 'Count': (int) expected a value from -5 to 100"},
        {ProbeScene(R"("fields": {"Offset": )" + std::string(100000, '[') + std::string(100000, ']') + "})"),
         "malformed JSON: values nested more than 64 deep"},
        // The platform's own area falls back to the shipped assets, with the same refusals.
        {ProbeScene(R"("fields": {"Picture": "Platform/../UI/Texture/AlphaGreenTexture"})"),
         probe + "field 'Picture': (Texture) could not load texture 'Platform/../UI/Texture/AlphaGreenTexture'"},
        {ProbeScene(R"("fields": {"Picture": "UI/Texture/AlphaGreen\u0000Texture"})"),
         probe + "field 'Picture': (Texture) could not load texture 'UI/Texture/AlphaGreen\\x00Texture'"},
    };
    LogRecorder log;
    for (const Case& c : cases) {
        // A fresh list for each row, so that front() below is this row's first error and not one
        // left by the row before.
        std::vector<std::string> errors;
        const std::string file = Write(c.text);
        EXPECT_FALSE(LoadSceneFile(file, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the result is 0 on a match and npos otherwise. Only the first error is compared.
        EXPECT_EQ(errors.front().rfind(file + ": " + c.expected, 0), 0u)
            << "for " << c.text << "\nexpected: " << c.expected << "\ngot:      " << errors.front();
    }
}

// The array holds 200001 numbers, well over a megabyte of text, in a field that wants a string.
// The message must show enough of the value to recognise it, yet stay under 300 characters with
// the file path included.
TEST_F(SceneFiles, AnErrorQuotesOnlyTheStartOfAHugeValue) {
    std::string huge = "[";
    for (int i = 0; i < 200000; ++i) huge += std::to_string(i) + ",";
    huge += "0]";
    std::vector<std::string> errors;
    LogRecorder log;
    EXPECT_FALSE(LoadSceneFile(Write(ProbeScene(R"("fields": {"Label": )" + huge + "}")), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected a string, got [0,1,2,3,"), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 300u) << errors[0];
}

// Long arrays cost time and memory only once: a 4 MB array of empty objects
// (whose parsing once re-walked the array at every element) is refused by
// its length, and a file with a problem in every object reports the first
// few and how many more.
TEST_F(SceneFiles, ALongArrayOfObjectsIsRefusedByItsLengthAndProblemsAreReportedFirstFew) {
    std::string empties = R"({"name": "Test Scene", "objects": [{})";
    while (empties.size() < kMaxSceneFileBytes - 16) empties += ",{}";
    // After the opening text, n objects take 3n - 1 characters, since the first has no comma.
    // Adding 1 and dividing by 3 gives n: "{},{},{}" has 8 characters, and 9 / 3 is 3.
    const std::size_t count = (empties.size() - std::string(R"({"name": "Test Scene", "objects": [)").size() + 1) / 3;
    empties += "]}";
    LogRecorder log;
    std::vector<std::string> errors;
    const std::string file = Write(empties);
    EXPECT_FALSE(LoadSceneFile(file, errors));
    EXPECT_EQ(errors, std::vector<std::string>{file + ": 'objects': " + std::to_string(count) +
                                               " objects, more than the 256 a scene may have"});

    std::string misspelt = R"({"name": "Test Scene", "objects": [)";
    // 256 objects is the most a scene may have, so this file passes the length check and each
    // object is examined. Each has two unknown keys, which makes 512 problems.
    for (int i = 0; i < 256; ++i)
        misspelt += std::string(i ? "," : "") + R"({"name": "P", "type": "PROBE", "colour": 1, "size": 2})";
    errors.clear();
    const std::string misspeltFile = Write(misspelt + "]}");
    EXPECT_FALSE(LoadSceneFile(misspeltFile, errors));
    // Twenty problems are listed and one line counts the rest: 512 - 20 = 492. At two problems an
    // object, the twentieth, at index 19, is the second key of object 9.
    ASSERT_EQ(errors.size(), 21u);
    EXPECT_EQ(errors[0], misspeltFile + ": object 0 'P' (PROBE): unknown key 'colour'");
    EXPECT_EQ(errors[19], misspeltFile + ": object 9 'P' (PROBE): unknown key 'size'");
    EXPECT_EQ(errors[20], misspeltFile + ": 492 more problems");
}

TEST(SceneListText, ANumberBeyondTheDoubleRangeOrDeepNestingIsAnErrorNotAnEnd) {
    // The first text is well formed but its number does not fit a double. The second opens 100000
    // arrays and closes none. Both must come back as a parse failure with a message, not as an
    // exception or a crash from deep recursion.
    for (const std::string& text : {std::string(R"({"scenes": [1e400]})"), std::string(100000, '[')}) {
        std::string error;
        EXPECT_FALSE(SceneList::Parse(text, "SceneList.json", error));
        EXPECT_EQ(error.rfind("SceneList.json: malformed JSON: ", 0), 0u) << error;
    }
}

TEST(SceneListText, ASceneNameListedTwiceIsAnErrorNamingTheEntry) {
    std::string error;
    // Entries are counted from 0, so the repeated name in the third entry is reported as scene 2.
    // The files differ, which shows that the name alone decides.
    EXPECT_FALSE(SceneList::Parse(R"({"scenes": [{"name": "Intro Scene", "file": "Intro.json"},
        {"name": "Game Scene", "file": "Game.json"}, {"name": "Intro Scene", "file": "Other.json"}]})",
                                  "SceneList.json", error));
    EXPECT_EQ(error,
              "SceneList.json: scene 2: \"name\": 'Intro Scene' is listed twice; each scene name may appear once");
}

// One bad field does not end the reading: both wrong values are reported from a single load, and
// the good Label adds nothing.
TEST_F(SceneFiles, EveryProblemOfAFileIsReported) {
    std::vector<std::string> errors;
    LogRecorder log;
    EXPECT_FALSE(
        LoadSceneFile(Write(ProbeScene(R"("fields": {"Speed": "x", "Count": "y", "Label": "fine"})")), errors));
    ASSERT_EQ(errors.size(), 2u);
    // Count is reported before Speed although the text has them the other way round, so the order
    // of the errors is not the order in the file.
    EXPECT_NE(errors[0].find("'Count'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Speed'"), std::string::npos) << errors[1];
    errors.clear();
    // This name is never written, so opening it fails. The loader reports that through the same
    // list and with the same path prefix as a mistake in the contents.
    EXPECT_FALSE(LoadSceneFile((folder_ / "absent.json").string(), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (folder_ / "absent.json").string() + ": cannot read the file: no such file or directory");
}
