// SPDX-License-Identifier: GPL-3.0-or-later
// The skin file parser and LoadSkin's contract: good files load, damaged ones
// are refused with a message that names the file and locates the fault, and
// the engine then falls back to its built-in skin.
#include "engine/OperationError.h"
#include "engine/skin/SkinFileParser.h"
#include "engine/skin/TSkinWindowObject.h"
#include "tests/skin/SkinTestSupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSvgRenderer>

using namespace skintest;

namespace {

// Line 4 holds the object under test.
const QString kMinimal = QStringLiteral(R"(<skin name="t" version="1">
  <image id="px"><svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#f00"/></svg></image>
  <window name="mp3recorder" width="200" height="100" client="10,10,50,40">
    %1
  </window>
  <window name="recorderlist" width="50" height="50"/>
  <window name="options" width="50" height="50"/>
  <window name="MyID3" width="50" height="50"/>
</skin>
)");

QByteArray Minimal(const QString& object)
{
    return kMinimal.arg(object).toUtf8();
}

// Parses under the fixed path "/skins/broken.skn" so that each refusal can be checked for naming
// the file. It returns the OperationError's message, or an empty string when the data was
// accepted, so callers read "empty" as "accepted". Any other exception type is not caught here and
// escapes to the test.
QString ParseError(const QByteArray& data)
{
    try {
        // The required-window list makes the parser refuse a file that lacks any of those windows,
        // which is what the "missing window definition" case depends on.
        SkinFileParser::Parse(data, QStringLiteral("/skins/broken.skn"), TSkin::kRequiredWindows);
    } catch (const OperationError& error) {
        return error.message();
    }
    return {};
}

// One input that must be refused. The label feeds SCOPED_TRACE, and every entry of expected must
// appear somewhere in the message.
struct BadSkin {
    const char* label;
    QByteArray data;
    QStringList expected; // fragments the message must hold
};

} // namespace

// Each attribute on the one button lands in its own SkinObjectDef field. For example, "#80ff0000"
// is read with alpha first, giving fromRgba(0x80ff0000), and "right bottom" ORs two alignment
// flags.
TEST(SkinParser, ReadsAMinimalSkin)
{
    const auto document = SkinFileParser::Parse(
        Minimal(
            R"(<button name="go" bounds="10,10,20,20" image="px" hover="px" text="Go" color="#80ff0000" align="right bottom" tooltip="Go on" accessible-name="Proceed"/>)"),
        "mem", TSkin::kRequiredWindows);
    // Window can give null for a name it lacks, so the assert guards the dereferences that follow.
    const SkinWindowDef* window = document->Window("mp3recorder");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size, QSize(200, 100));
    EXPECT_EQ(window->clientArea, QRect(10, 10, 50, 40));
    ASSERT_EQ(window->objects.size(), 1u);
    const SkinObjectDef& button = window->objects.front();
    EXPECT_EQ(button.kind, SkinObjectKind::Button);
    EXPECT_EQ(button.bounds, QRect(10, 10, 20, 20));
    EXPECT_EQ(button.text, "Go");
    EXPECT_EQ(button.tooltip, "Go on");
    EXPECT_EQ(button.accessibleName, "Proceed");
    EXPECT_EQ(button.color, QColor::fromRgba(0x80ff0000));
    EXPECT_EQ(button.align, Qt::AlignRight | Qt::AlignBottom);
    // No drag attribute was given, so this checks that its default is false.
    EXPECT_FALSE(button.drag);
    ASSERT_NE(document->Image("px"), nullptr);
    EXPECT_TRUE(document->Image("px")->isValid());
    // A window without a client attribute gives its whole area.
    EXPECT_EQ(document->Window("options")->clientArea, QRect(0, 0, 50, 50));
}

// What a screen reader reads aloud and a tooltip shows carries no control
// characters: tabs, line breaks, DEL and the C1 controls XML lets through
// become single spaces.
TEST(SkinParser, NamesAndTooltipsLoseControlCharacters)
{
    // Worked example: the tooltip "Go\ton\n\rnow" becomes "Go on now", so the adjacent CR and LF
    // collapse into a single space. The accessible name " Pro\x7Fceed\x85\x9Bhere " becomes "Pro
    // ceed here": the outer spaces are trimmed and the adjacent C1 pair becomes one space.
    const auto document =
        SkinFileParser::Parse(Minimal(R"(<button name="go" bounds="10,10,20,20" tooltip="Go&#9;on&#10;&#13;now" )"
                                      R"(accessible-name=" Pro&#127;ceed&#133;&#x9b;here "/>)"),
                              "mem", TSkin::kRequiredWindows);
    const SkinObjectDef& button = document->Window("mp3recorder")->objects.front();
    EXPECT_EQ(button.tooltip, "Go on now");
    EXPECT_EQ(button.accessibleName, "Pro ceed here");
}

// Each case here must be refused with the file's quoted path, every expected fragment, and a
// message under 1000 characters.
TEST(SkinParser, RefusesDamagedFilesWithTheirPlace)
{
    const std::vector<BadSkin> cases{
        {"empty file", QByteArray("  \n"), {"is empty"}},
        {"binary junk", QByteArray("\x01\x02\xff\xfe junk", 10), {"line 1"}},
        {"wrong top element", QByteArray("<skins/>"), {"<skins>"}},
        {"unclosed tag", Minimal(R"(<button name="go" bounds="0,0,10,10")"), {"line 5", "not well-formed"}},
        {"three numbers for bounds",
         Minimal(R"(<button name="go" bounds="10,10,20" image="px"/>)"),
         {"line 4", "\"bounds\""}},
        {"negative height", Minimal(R"(<button name="go" bounds="0,0,10,-10"/>)"), {"line 4", "negative"}},
        {"undefined image", Minimal(R"(<button name="go" bounds="0,0,10,10" image="nope"/>)"), {"line 4", "\"nope\""}},
        {"unknown attribute",
         Minimal(R"(<button name="go" bounds="0,0,10,10" colour="#fff"/>)"),
         {"line 4", "\"colour\""}},
        {"unknown element", Minimal(R"(<knob name="go" bounds="0,0,1,1"/>)"), {"line 4", "<knob>"}},
        {"bad colour", Minimal(R"(<text name="t" bounds="0,0,10,10" color="#zzzzzz"/>)"), {"line 4", "#zzzzzz"}},
        {"bad alignment", Minimal(R"(<text name="t" bounds="0,0,10,10" align="middle"/>)"), {"line 4", "\"middle\""}},
        {"bad fit", Minimal(R"(<picture name="p" bounds="0,0,10,10" fit="tile"/>)"), {"line 4", "\"tile\""}},
        {"empty name", Minimal(R"(<region name="" bounds="0,0,1,1"/>)"), {"line 4", "empty name"}},
        {"slider without range",
         Minimal(R"(<slider name="s" bounds="0,0,100,10" min="5" max="5"/>)"),
         {"line 4", "min below max"}},
        {"slider position outside",
         Minimal(R"(<slider name="s" bounds="0,0,100,10" max="10" position="11"/>)"),
         {"line 4", "outside 0..10"}},
        {"slider shorter than knob",
         Minimal(R"(<slider name="s" bounds="0,0,10,10" knob-size="12,12"/>)"),
         {"line 4", "knob"}},
        {"tab index zero", Minimal(R"(<button name="go" bounds="0,0,10,10" tab-index="0"/>)"), {"line 4", "tab-index"}},
        {"tab index not a number",
         Minimal(R"(<slider name="s" bounds="0,0,100,10" tab-index="first"/>)"),
         {"line 4", "\"first\""}},
        {"tab index on a text",
         Minimal(R"(<text name="t" bounds="0,0,10,10" tab-index="1"/>)"),
         {"line 4", "unknown attribute \"tab-index\""}},
        {"two objects of one name",
         Minimal(R"(<button name="go" bounds="0,0,10,10"/><text name="go" bounds="0,0,5,5"/>)"),
         {"line 4", "two objects named \"go\""}},
        {"coordinate out of range", Minimal(R"(<button name="go" bounds="0,0,10,99999999"/>)"), {"line 4", "outside"}},
        {"huge window",
         QString(kMinimal).replace("width=\"200\" height=\"100\"", "width=\"200000\" height=\"100\"").arg("").toUtf8(),
         {"line 3", "1..4096"}},
        {"client area outside",
         QString(kMinimal).replace("client=\"10,10,50,40\"", "client=\"10,10,500,40\"").arg("").toUtf8(),
         {"line 3", "client area"}},
        {"missing window definition",
         QString(kMinimal).remove(R"(<window name="MyID3" width="50" height="50"/>)").arg("").toUtf8(),
         {"\"MyID3\""}},
        {"image without svg",
         QString(kMinimal)
             .replace(QRegularExpression("<image id=\"px\">.*</image>"), "<image id=\"px\"><g/></image>")
             .arg("")
             .toUtf8(),
         {"line 2", "<svg>"}},
        {"newer version",
         QString(kMinimal).replace("version=\"1\"", "version=\"2\"").arg("").toUtf8(),
         {"line 1", "version \"2\""}},
        {"content after the skin", Minimal("") + "<window name=\"x\"/>", {"line 10"}},
        {"an attribute of 8 MB",
         Minimal(R"(<button name="go" bounds="0,0,10,10" tooltip=")" + QByteArray(8 << 20, 'x') + R"("/>)"),
         {"line 4", "\"tooltip\"", "longer than 4096"}},
    };
    // The loop applies the same four checks to every case: something was refused, the path is
    // named, each fragment is present, and the size is bounded.
    for (const BadSkin& bad : cases) {
        SCOPED_TRACE(bad.label);
        const QString message = ParseError(bad.data);
        // An ASSERT inside the loop returns from the whole test, so one accepted case stops every
        // later case from running.
        ASSERT_FALSE(message.isEmpty()) << "accepted";
        EXPECT_TRUE(message.contains("\"/skins/broken.skn\"")) << message.toStdString();
        for (const QString& fragment : bad.expected)
            EXPECT_TRUE(message.contains(fragment)) << message.toStdString() << " lacks " << fragment.toStdString();
        // A message a box can show at once, whatever the file holds.
        EXPECT_LT(message.size(), 1000);
    }
}

// Tab indices 2 and 32767 are both accepted. An absent attribute reads as 0, while an explicit
// tab-index="0" is refused in the damaged cases, so 0 can only mean "none given".
TEST(SkinParser, ReadsTheKeyboardOrderOfButtonsAndSliders)
{
    const auto document = SkinFileParser::Parse(
        Minimal(R"(<button name="b" bounds="0,0,10,10" tab-index="2"/><slider name="s" bounds="0,20,100,10" )"
                R"(tab-index="32767"/><button name="c" bounds="20,0,10,10"/>)"),
        "mem", TSkin::kRequiredWindows);
    const auto& objects = document->Window("mp3recorder")->objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].tabIndex, 2);
    EXPECT_EQ(objects[1].tabIndex, 32767);
    EXPECT_EQ(objects[2].tabIndex, 0) << "none given";
}

TEST(SkinParser, SurvivesRandomAndTruncatedInput)
{
    // The fixed seed makes each round, and so each failure report, reproducible.
    QRandomGenerator random(20261212);
    for (int i = 0; i < 200; ++i) {
        // bounded(1, 400) excludes its upper end, so the junk is 1 to 399 bytes long.
        QByteArray junk(int(random.bounded(1, 400)), '\0');
        for (char& c : junk)
            c = char(random.bounded(256));
        // Every random byte string must be refused; none may parse as a skin.
        EXPECT_FALSE(ParseError(junk).isEmpty()) << "random bytes accepted, round " << i;
    }
    const QByteArray skin = DefaultSkinText();
    ASSERT_FALSE(skin.isEmpty());
    // The cuts are drawn from 0 up to closing minus 1, so every prefix stops before "</skin>" and
    // must be refused. A cut of 0 gives the empty input.
    const qsizetype closing = skin.lastIndexOf("</skin>");
    for (int i = 0; i < 150; ++i) {
        const qsizetype cut = random.bounded(qsizetype(0), closing);
        EXPECT_FALSE(ParseError(skin.left(cut)).isEmpty()) << "truncated at " << cut;
    }
    // Flipped bytes may leave a valid file; either way nothing may crash and
    // a refusal must say where.
    for (int i = 0; i < 150; ++i) {
        // Three bytes are overwritten at random positions, and two may land on the same place.
        // Because a damaged copy can still be valid, only refusals are checked.
        QByteArray damaged = skin;
        for (int flips = 0; flips < 3; ++flips)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        const QString message = ParseError(damaged);
        if (!message.isEmpty()) {
            // A refusal must locate its fault, either by a line or, for a file that is whole but
            // lacks a window, by naming the missing window definition.
            EXPECT_TRUE(message.contains("line") || message.contains("window definition")) << message.toStdString();
        }
    }
}

// The copy at the build-time path beside the program and the built-in resource must both be
// byte-for-byte equal to the checked-in default text.
TEST(SkinParser, DefaultSkinBesideTheProgramIsTheCheckedInOne)
{
    QFile copy(QStringLiteral(VOREL_SKIN_BESIDE_APP));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << VOREL_SKIN_BESIDE_APP;
    EXPECT_EQ(copy.readAll(), DefaultSkinText());
    QFile builtIn(TSkin::kBuiltInSkin);
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(builtIn.readAll(), DefaultSkinText());
}

TEST(SkinLoad, MissingOrDamagedFileFallsBackToTheBuiltInSkin)
{
    QTemporaryDir dir;
    const QString damaged = WriteFile(dir, "damaged.skn", Minimal(R"(<button name="go" bounds="1,2"/>)"));
    const QString missing = dir.filePath("missing.skn");
    // 17 MiB of spaces holds no markup at all. Its expected message is "larger than 16 MB", not
    // "is empty", so the size limit must be applied before the content is read.
    const QString huge = WriteFile(dir, "huge.skn", QByteArray(17 * 1024 * 1024, ' '));
    // The last case passes the temporary directory itself, which cannot be opened as a file.
    const std::vector<std::pair<QString, QStringList>> cases{
        {missing, {"cannot be opened", missing}},
        {damaged, {"line 4", damaged}},
        {huge, {"larger than 16 MB", huge}},
        {dir.path(), {"cannot be opened", dir.path()}},
    };
    for (const auto& [path, fragments] : cases) {
        SCOPED_TRACE(path.toStdString());
        TSkin skin;
        QString message;
        // LoadSkin throws even after falling back. The skin must still be usable after the throw,
        // and the message stays empty if nothing was thrown, which makes the fragment checks fail.
        try {
            skin.LoadSkin(path);
        } catch (const OperationError& error) {
            message = error.message();
        }
        for (const QString& fragment : fragments)
            EXPECT_TRUE(message.contains(fragment)) << message.toStdString();
        EXPECT_TRUE(message.contains("built-in default skin")) << message.toStdString();
        // SkinOrigin reports where the loaded skin came from, here the built-in one rather than
        // the path given.
        EXPECT_EQ(skin.SkinOrigin(), TSkin::kBuiltInSkin);
        // The program stays usable: the main window can still be skinned.
        QWidget window;
        skin.AttachWindow(&window);
        skin.ApplyWindowDefinition(&window, "mp3recorder");
        // 453x260 is the default main window's size, the same figure the DefaultSkin table checks.
        EXPECT_EQ(window.size(), QSize(453, 260));
        EXPECT_TRUE(Child(skin, &window, "recorder"));
    }
}

// A valid file replaces the whole default skin: its sizes and objects are used, and the default's
// "recorder" is gone.
TEST(SkinLoad, AGoodFileReplacesTheDefault)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "mine.skn", Minimal(R"(<button name="go" bounds="10,10,20,20" image="px"/>)"));
    TSkin skin;
    skin.LoadSkin(path);
    EXPECT_EQ(skin.SkinOrigin(), path);
    EXPECT_EQ(skin.WindowSize("mp3recorder"), QSize(200, 100));
    EXPECT_EQ(skin.ClientArea("mp3recorder"), QRect(10, 10, 50, 40));
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    EXPECT_TRUE(Child(skin, &window, "go"));
    EXPECT_FALSE(Child(skin, &window, "recorder"));
}

TEST(SkinLoad, OperationsRefuseWhatDoesNotExist)
{
    TSkin skin;
    QWidget attached;
    QWidget stranger;
    skin.AttachWindow(&attached);
    // "mp3player" is not among the skin's window definitions.
    EXPECT_THROW(skin.ApplyWindowDefinition(&attached, "mp3player"), OperationError);
    // The stranger widget was never attached, so every operation on it is refused.
    EXPECT_THROW(skin.ApplyWindowDefinition(&stranger, "mp3recorder"), OperationError);
    EXPECT_THROW(skin.WindowObject(&stranger), OperationError);
    // Attaching alone gives no window object; one only exists once a definition has been applied.
    EXPECT_THROW(skin.WindowObject(&attached), OperationError) << "no definition applied yet";
    EXPECT_THROW(skin.DetachWindow(&stranger), OperationError);
    EXPECT_THROW(skin.ClientArea("nothing"), OperationError);
    skin.ApplyWindowDefinition(&attached, "mp3recorder");
    EXPECT_EQ(skin.WindowObject(&attached)->Name(), "mp3recorder");
    EXPECT_FALSE(skin.WindowObject(&attached)->FindChild("no such object"));
    // Lookups compare names exactly, so "Recorder" does not find "recorder".
    EXPECT_FALSE(skin.WindowObject(&attached)->FindChild("Recorder")) << "names are case-sensitive";
    skin.DetachWindow(&attached);
    // After DetachWindow, the same widget is refused just like one that was never attached.
    EXPECT_THROW(skin.WindowObject(&attached), OperationError);
}

// Every object name the program uses, per window definition, with the views
// it reaches them through.
TEST(DefaultSkin, HoldsEveryWindowAndObjectTheProgramUses)
{
    // Kind selects which views an object must answer. Sliders answer SkinSliderView and buttons
    // answer SkinButtonView, while every object must answer both the control and the text view.
    enum Kind { Text, Slider, Button, Picture };
    struct Window {
        QString name;
        QSize size;
        QRect client;
        std::vector<std::pair<QString, Kind>> objects;
    };
    // Each window entry gives the expected size, client area and objects. On mp3recorder the
    // client area covers the whole window, which is why the overlap rule below exempts it.
    const std::vector<Window> windows{
        {"mp3recorder",
         {453, 260},
         {0, 0, 453, 260},
         {{"s_time", Text},  {"play_bar", Slider},    {"s_left", Text},       {"s_right", Text}, {"showp", Text},
          {"s_size", Text},  {"s_sizeson", Text},     {"s_filename", Text},   {"s_mono", Text},  {"pb1", Picture},
          {"pb2", Picture},  {"spb1", Button},        {"spb2", Button},       {"spb", Slider},   {"recorder", Button},
          {"pause", Button}, {"recordpause", Button}, {"recordstop", Button}, {"stop", Button},  {"add", Button},
          {"play", Button},  {"list", Button},        {"relist", Button},     {"set", Button},   {"tag", Button},
          {"web", Button},   {"help", Button},        {"back", Button},       {"next", Button},  {"min", Button},
          {"close", Button}, {"bar", Picture}}},
        {"recorderlist",
         {515, 194},
         {16, 24, 458, 156},
         {{"list_add", Button},
          {"del", Button},
          {"clear", Button},
          {"relist", Button},
          {"min", Button},
          {"close", Button},
          {"bar", Picture}}},
        {"options",
         {380, 380},
         {10, 34, 360, 300},
         {{"ok", Button},
          {"cancel", Button},
          {"default", Button},
          {"help", Button},
          {"close", Button},
          {"bar", Picture}}},
        {"MyID3",
         {259, 275},
         {10, 32, 239, 196},
         {{"id3ok", Button}, {"id3cancel", Button}, {"min", Button}, {"close", Button}, {"bar", Picture}}},
    };
    TSkin skin;
    // This test loads the source file from the build-time path rather than the built-in resource.
    // The test that compares the built-in copy with that text ties the two together.
    skin.LoadSkin(QStringLiteral(VOREL_SKIN_SOURCE));
    for (const Window& expected : windows) {
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(skin.WindowSize(expected.name), expected.size);
        EXPECT_EQ(skin.ClientArea(expected.name), expected.client);
        // Each window definition gets a fresh widget attached to the same skin.
        QWidget window;
        skin.AttachWindow(&window);
        skin.ApplyWindowDefinition(&window, expected.name);
        EXPECT_EQ(window.size(), expected.size);
        const QRect area(QPoint(0, 0), expected.size);
        for (const auto& [name, kind] : expected.objects) {
            SCOPED_TRACE(name.toStdString());
            const SkinObjectRef object = Child(skin, &window, name);
            ASSERT_TRUE(object);
            EXPECT_EQ(object->Name(), name);
            ASSERT_TRUE(QueryView<SkinControlView>(object));
            // Rect(object) must lie wholly within (0, 0, width, height) of its window.
            EXPECT_TRUE(area.contains(Rect(object))) << "lies outside the window";
            EXPECT_EQ(bool(QueryView<SkinSliderView>(object)), kind == Slider);
            EXPECT_EQ(bool(QueryView<SkinButtonView>(object)), kind == Button);
            // Pictures, buttons and sliders alike must answer the text view.
            EXPECT_TRUE(QueryView<SkinTextView>(object));
            // Commands must not hide under the client area, where the
            // window's own controls sit, except on the main window.
            if (kind == Button && expected.name != "mp3recorder") {
                // On the other windows, a button overlapping the client area would lie under the
                // window's own controls.
                EXPECT_FALSE(expected.client.intersects(Rect(object)));
            }
        }
    }
}

TEST(DefaultSkin, SlidersKeepTheirRanges)
{
    struct Range {
        QString name;
        int maximum;
    };
    // No LoadSkin is called, so this relies on a fresh TSkin already holding the built-in skin.
    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    for (const Range& range : {Range{"play_bar", 9820}, Range{"spb", 65535}}) {
        SCOPED_TRACE(range.name.toStdString());
        const auto slider = QueryView<SkinSliderView>(Child(skin, &window, range.name));
        ASSERT_TRUE(slider);
        // SetPosition clamps its argument to the slider's range. For play_bar, 9820 + 1000 reads
        // back as 9820 and -5 reads back as 0, while 1234 lies inside both ranges and is kept.
        slider->SetPosition(range.maximum + 1000);
        EXPECT_EQ(slider->GetPosition(), range.maximum);
        slider->SetPosition(-5);
        EXPECT_EQ(slider->GetPosition(), 0);
        slider->SetPosition(1234);
        EXPECT_EQ(slider->GetPosition(), 1234);
    }
}

TEST(DefaultSkin, ProgressImageSpansTheFullScaleAndLeavesRoomForTheLevelBars)
{
    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    // GetBounds gives edges rather than a size, so the width is right minus left.
    const SkinRect pb2 = QueryView<SkinControlView>(Child(skin, &window, "pb2"))->GetBounds();
    EXPECT_EQ(pb2.right - pb2.left, 428);
    // The level bars are widgets of the window at fixed places; no command
    // may sit under them.
    const QRect bars[] = {QRect(47, 190, 370, 3), QRect(47, 206, 370, 3)};
    // The bars' rectangles are the same geometry the keyboard tests give the two level bars. Only
    // objects the window holds as children are walked.
    const auto children = std::dynamic_pointer_cast<TSkinWindowObject>(skin.WindowObject(&window));
    ASSERT_TRUE(children);
    for (const auto& object : children->Children()) {
        // Only interactive objects are checked, so pictures and text may lie under the level bars.
        if (object->IsInteractive()) {
            for (const QRect& bar : bars) {
                EXPECT_FALSE(object->Rect().intersects(bar)) << object->Name().toStdString();
            }
        }
    }
}
