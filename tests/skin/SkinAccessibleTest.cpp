// SPDX-License-Identifier: GPL-3.0-or-later
// The skinned windows as Qt's accessibility shows them to screen readers, on
// the offscreen platform: the surface's children (roles, names, reading
// order, decoration left out), their states, the press action and the
// settable value running exactly what the mouse runs, the announcements of
// changes only while a client listens, and the level bar's value announced
// at most every SkinAccessible::kLevelAnnounceMs.
#include "engine/skin/SkinAccessible.h"
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkinSliderObject.h"
#include "tests/skin/SkinTestSupport.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QTest>

using namespace skintest;

namespace {

// One engine event as the log records it; operator== compares every field, so a press made through
// accessibility must repeat a mouse click's sequence exactly, down to the sender pointer and the
// slider position.
struct Event {
    QString kind; // click, down, up
    QString source;
    QObject* sender;
    QPoint at;
    // Read from the "spb" slider at the moment the event is logged, or -1 when no slider view is
    // found.
    int sliderPosition; // of "spb" as the handler sees it
};

// What the program sees of the engine's events.
class EventLog {
public:
    // The three connections use m_context as their context object, so Qt drops them when the log
    // is destroyed, even if the skin lives on.
    EventLog(TSkin& skin, QWidget& window) : m_skin(skin), m_window(window)
    {
        // A click carries no position, so it is logged at the default QPoint(0, 0).
        QObject::connect(&skin, &ISkin::OnClick, &m_context,
                         [this](QObject* sender, SkinObjectRef source) { Add("click", sender, source, {}); });
        QObject::connect(&skin, &ISkin::OnMouseDown, &m_context,
                         [this](QObject* sender, SkinObjectRef source, Qt::MouseButton, int x, int y) {
                             // The mouse button is ignored; only the kind, source, sender and
                             // position are compared.
                             Add("down", sender, source, {x, y});
                         });
        QObject::connect(&skin, &ISkin::OnMouseUp, &m_context,
                         [this](QObject* sender, SkinObjectRef source, Qt::MouseButton, int x, int y) {
                             Add("up", sender, source, {x, y});
                         });
    }
    void Clear() { m_events.clear(); }
    const std::vector<Event>& Events() const { return m_events; }

private:
    // Looks the volume slider up afresh on each event, so sliderPosition is what a handler would
    // read at that instant; the slider-setting test relies on this to see the new value already in
    // place at the release.
    void Add(const QString& kind, QObject* sender, const SkinObjectRef& source, QPoint at)
    {
        const auto volume = QueryView<SkinSliderView>(m_skin.WindowObject(&m_window)->FindChild("spb"));
        // The source is stored by name rather than by reference, so events still compare after a
        // skin is reapplied and its objects are replaced.
        m_events.push_back({kind, source->Name(), sender, at, volume ? volume->GetPosition() : -1});
    }

    TSkin& m_skin;
    QWidget& m_window;
    // A private QObject used only as the connections' context; it holds no state of its own.
    QObject m_context;
    std::vector<Event> m_events;
};

// kind and source compare as strings, sender by pointer identity and at as a point.
bool operator==(const Event& a, const Event& b)
{
    return a.kind == b.kind && a.source == b.source && a.sender == b.sender && a.at == b.at
        && a.sliderPosition == b.sliderPosition;
}

// googletest finds this by argument-dependent lookup and uses it to print Events when a comparison
// of event vectors fails.
void PrintTo(const Event& event, std::ostream* out)
{
    *out << event.kind.toStdString() << " " << event.source.toStdString() << " at " << event.at.x() << ","
         << event.at.y() << " volume " << event.sliderPosition;
}

// What a client hears: the kind of each announcement and whom it is about.
struct Heard {
    // The announcement's event type; name is the Name text of the interface it is about, or empty
    // when the event has none.
    QAccessible::Event type;
    QString name;
    // Filled only for ValueChanged; for every other type it stays an empty QVariant.
    QVariant value;         // of a value change
    // Filled only for TextUpdated; otherwise both stay empty.
    QString removed, added; // of a text update
};

// Stands in for a listening client (the offscreen platform has none).
class Client {
public:
    // Registers two callbacks: the first is asked whether anyone listens, the second receives each
    // announcement; both capture this, so the Client must outlive every change made while it is
    // registered.
    Client()
    {
        SkinAccessible::SetClient({[this] { return listening; }, [this](QAccessibleEvent& event) { Take(event); }});
    }
    // Registers an empty client again so nothing calls into this object once it is gone.
    ~Client() { SkinAccessible::SetClient({}); }

    // Read through the callback each time it is asked, so a test can switch listening on and off
    // between changes and the next change sees the new value at once.
    bool listening = true;
    std::vector<Heard> heard;

private:
    // Copies what a test needs out of the event, since the event itself does not outlive the call.
    void Take(QAccessibleEvent& event)
    {
        // An event with no interface is recorded with an empty name rather than skipped.
        QAccessibleInterface* about = event.accessibleInterface();
        Heard entry{event.type(), about ? about->text(QAccessible::Name) : QString(), {}, {}, {}};
        // The downcast is taken only after the event type has been checked.
        if (event.type() == QAccessible::ValueChanged)
            entry.value = static_cast<QAccessibleValueChangeEvent&>(event).value();
        if (event.type() == QAccessible::TextUpdated) {
            entry.removed = static_cast<QAccessibleTextUpdateEvent&>(event).textRemoved();
            entry.added = static_cast<QAccessibleTextUpdateEvent&>(event).textInserted();
        }
        // Entries are appended in the order they arrive, which the tests compare against expected
        // orders.
        heard.push_back(entry);
    }
};

// Each test gets its own skin, window and event log; everything is built anew per test.
class SkinAccessibility : public ::testing::Test {
protected:
    // Shows the given window definition on the fixture's window; calling it again replaces the
    // objects of the previous definition on the same window.
    void Open(const QString& definition) { ShowSkinned(m_skin, m_window, definition); }
    // The skin's drawing surface, found by its object name; it is null until a definition has been
    // shown.
    SkinSurface* Surface() { return m_window.findChild<SkinSurface*>("vorelSkinSurface"); }
    QAccessibleInterface* Container() { return QAccessible::queryAccessibleInterface(Surface()); }
    // Null when the named child is not a TSkinObject.
    std::shared_ptr<TSkinObject> Object(const QString& name)
    {
        return std::dynamic_pointer_cast<TSkinObject>(Child(m_skin, &m_window, name));
    }
    // The accessible child named so, or null.
    QAccessibleInterface* Accessible(const QString& name)
    {
        // Scans the surface's accessible children in order and returns the first whose Name
        // matches, so duplicate names would hide all but the first.
        QAccessibleInterface* container = Container();
        for (int i = 0; i < container->childCount(); ++i) {
            // Calls child(i) twice, relying on the container handing back the same interface each
            // time, which the main-window test checks.
            if (container->child(i)->text(QAccessible::Name) == name)
                return container->child(i);
        }
        return nullptr;
    }

    TSkin m_skin;
    QWidget m_window;
    // Declared after m_skin and m_window because members are built in declaration order; the log's
    // constructor takes references to both and connects to the skin.
    EventLog m_log{m_skin, m_window};
};

using Role = QAccessible::Role;

} // namespace

TEST_F(SkinAccessibility, MainWindowReadsInRowsWithNamesAndRolesAndLeavesDecorationOut)
{
    // The expected list below is the full reading order: decoration such as size or format text is
    // absent, and hidden objects still appear with the invisible state.
    Open("mp3recorder");
    // The recording lamp and the state badges are pictures a reader finds
    // while they are shown.
    const std::vector<std::pair<QString, Role>> expected{
        {"Recording", Role::Graphic},
        {"Add audio files to the list", Role::PushButton},
        {"Show or hide the recordings list", Role::PushButton},
        {"Tags for new recordings", Role::PushButton},
        {"Settings", Role::PushButton},
        {"Visit the web site", Role::PushButton},
        {"Help", Role::PushButton},
        {"Minimise", Role::PushButton},
        {"Close", Role::PushButton},
        {"The recording is paused", Role::Graphic},
        {"Armed: waiting for sound", Role::Graphic},
        {"The playback is paused", Role::Graphic},
        {"Listening to the input: nothing is recorded", Role::Graphic},
        {"Marker", Role::StaticText},
        {"Stops", Role::StaticText},
        {"A schedule is set", Role::Graphic},
        {"Elapsed time", Role::StaticText},
        {"Format", Role::StaticText},
        {"Size", Role::StaticText},
        {"File", Role::StaticText},
        {"Position", Role::Slider},
        {"Previous recording", Role::PushButton},
        {"Play", Role::PushButton},
        {"Pause or resume", Role::PushButton},
        {"Stop", Role::PushButton},
        {"Next recording", Role::PushButton},
        {"Record", Role::PushButton},
        {"Pause or resume the recording", Role::PushButton},
        {"Stop the recording", Role::PushButton},
        {"Add a marker", Role::PushButton},
        {"Turn the sound on", Role::PushButton},
        {"Mute", Role::PushButton},
        {"Volume", Role::Slider},
        {"Recordings list drawer", Role::PushButton},
    };
    QAccessibleInterface* container = Container();
    ASSERT_TRUE(container);
    // The count must match exactly, so an extra decorative child or a missing one fails here
    // before the per-child checks.
    ASSERT_EQ(container->childCount(), int(expected.size()));
    // Two keys a reader cannot tell apart would be one too many.
    QStringList keys;
    // Only push buttons are checked for duplicate names; graphics and labels may share a name with
    // something else.
    for (const auto& [name, role] : expected) {
        if (role == Role::PushButton) {
            EXPECT_FALSE(keys.contains(name)) << name.toStdString();
            keys << name;
        }
    }
    // Accessible rects are in screen coordinates, so the window's rect is mapped to global
    // coordinates before comparing.
    const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
    for (int i = 0; i < container->childCount(); ++i) {
        QAccessibleInterface* child = container->child(i);
        SCOPED_TRACE(expected[size_t(i)].first.toStdString());
        ASSERT_TRUE(child && child->isValid());
        EXPECT_EQ(child->text(QAccessible::Name), expected[size_t(i)].first);
        EXPECT_EQ(child->role(), expected[size_t(i)].second);
        EXPECT_EQ(child->parent(), container);
        EXPECT_EQ(container->indexOfChild(child), i);
        EXPECT_EQ(container->child(i), child) << "the same interface each time";
        // Every child, hidden ones included, must lie inside the window's rect.
        EXPECT_TRUE(window.contains(child->rect())) << "on screen where the object is";
        // A hidden object is not where the mouse finds things.
        const QPoint middle = child->rect().center();
        // childAt takes screen coordinates; a visible child is found at its own centre, while a
        // hidden one must not be found there.
        EXPECT_EQ(container->childAt(middle.x(), middle.y()) == child, !child->state().invisible);
        // Buttons press, sliders have a value, labels a text; nothing else.
        EXPECT_EQ(child->actionInterface() != nullptr, child->role() == Role::PushButton);
        // Each of the three roles maps to exactly one interface: buttons press, sliders have a
        // value, labels have a text.
        EXPECT_EQ(child->valueInterface() != nullptr, child->role() == Role::Slider);
        EXPECT_EQ(child->textInterface() != nullptr, child->role() == Role::StaticText);
        if (child->actionInterface()) {
            // A button offers the press action and no other.
            EXPECT_EQ(child->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        }
        // Only buttons and sliders take the keyboard focus; graphics and labels do not.
        EXPECT_EQ(child->state().focusable, child->role() == Role::PushButton || child->role() == Role::Slider);
    }

    // A label's text and a slider's value and range, as the objects hold them.
    QueryView<SkinTextView>(Object("s_time"))->SetText("00:12:34");
    // The label's text is set first, so the accessible text shows the object's current text rather
    // than a copy taken when the window opened.
    QAccessibleTextInterface* time = Accessible("Elapsed time")->textInterface();
    EXPECT_EQ(time->text(0, time->characterCount()), "00:12:34");
    EXPECT_EQ(Accessible("Elapsed time")->text(QAccessible::Value), "00:12:34");
    struct Range {
        QString name;
        int minimum, maximum, position;
    };
    // The seek slider is set to 4910, half of its 0..9820 range, before its value is read.
    QueryView<SkinSliderView>(Object("play_bar"))->SetPosition(4910);
    // The volume slider is read as the window opens it, at the top of its 0..65535 range.
    for (const Range& range : {Range{"Position", 0, 9820, 4910}, Range{"Volume", 0, 65535, 65535}}) {
        QAccessibleValueInterface* value = Accessible(range.name)->valueInterface();
        EXPECT_EQ(value->minimumValue().toInt(), range.minimum) << range.name.toStdString();
        EXPECT_EQ(value->maximumValue().toInt(), range.maximum) << range.name.toStdString();
        EXPECT_EQ(value->currentValue().toInt(), range.position) << range.name.toStdString();
        // The Value text is the current position written as a plain decimal number.
        EXPECT_EQ(Accessible(range.name)->text(QAccessible::Value), QString::number(range.position));
    }
    // A tooltip that explains more than the name says is the description.
    EXPECT_EQ(Accessible("Position")->text(QAccessible::Description), "Drag to move through the recording");
    // Record's tooltip adds nothing beyond its name, so its description stays empty.
    EXPECT_EQ(Accessible("Record")->text(QAccessible::Description), "");
}

// Each of the other windows shows only push buttons, in the listed order with exactly these names.
TEST_F(SkinAccessibility, EveryCommandOfEveryWindowIsANamedButton)
{
    const std::vector<std::pair<QString, QStringList>> windows{
        {"recorderlist",
         {"Minimise", "Close", "Add audio files", "Delete the selected entries", "Clear the list", "Hide the list"}},
        {"options", {"Minimise", "Close without saving", "Defaults", "Help", "OK", "Cancel"}},
        {"MyID3", {"Minimise", "Close", "OK", "Cancel"}},
    };
    for (const auto& [definition, names] : windows) {
        SCOPED_TRACE(definition.toStdString());
        // Each Open replaces the previous window's objects, so after the loop the fixture shows
        // MyID3, whose OK button the last check reads.
        Open(definition);
        QStringList found;
        for (int i = 0; i < Container()->childCount(); ++i) {
            QAccessibleInterface* child = Container()->child(i);
            // Any child that is not a push button fails here, with its name printed.
            EXPECT_EQ(child->role(), Role::PushButton) << child->text(QAccessible::Name).toStdString();
            found << child->text(QAccessible::Name);
        }
        // Comparing whole lists checks both the set of names and their order.
        EXPECT_EQ(found, names);
    }
    // A button's face text names it; its tooltip then describes it.
    EXPECT_EQ(Accessible("OK")->text(QAccessible::Description), "Keep these tags for new recordings");
}

TEST_F(SkinAccessibility, PressingRunsWhatAClickRunsFromTheEventLoop)
{
    Open("mp3recorder");
    // Two plain buttons and the mute key are pressed both ways, to compare the two paths.
    for (const QString& name : {QString("play"), QString("recorder"), QString("spb2")}) {
        SCOPED_TRACE(name.toStdString());
        m_log.Clear();
        // The real mouse path: a press and release at the object's centre, which the log records
        // as down, up and click.
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, Centre(Object(name)));
        const std::vector<Event> clicked = m_log.Events();
        // Exactly three events must be logged, and the click comes last.
        ASSERT_EQ(clicked.size(), 3u);
        EXPECT_EQ(clicked.back().kind, "click");

        m_log.Clear();
        // The accessible child is looked up by the name the engine itself gives the object, not by
        // a literal.
        QAccessibleInterface* button = Accessible(SkinAccessible::NameOf(*Object(name)));
        ASSERT_TRUE(button);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // doAction only queues the click; it returns before any handler has run.
        EXPECT_TRUE(m_log.Events().empty()) << "the client's call returns before the click runs";
        // Waits up to five seconds for the queued click, then requires the same events, positions
        // and sender as the mouse produced.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.Events().size() == clicked.size(); }, 5000));
        EXPECT_EQ(m_log.Events(), clicked);
    }

    // A hidden object is not pressed; the engine's own objects act.
    m_log.Clear();
    QAccessibleInterface* soundOn = Accessible("Turn the sound on");
    // The sound-on key is hidden by the skin as the window opens.
    ASSERT_TRUE(soundOn->state().invisible);
    soundOn->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The wait and the extra event processing give any queued click time to run before the log is
    // checked.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_log.Events().empty());
    // Minimise is handled by the engine and logs no event, so the effect is checked on the
    // window's state.
    Accessible("Minimise")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.isMinimized(); }, 5000));
}

// Setting the volume through accessibility must produce a mouse down and up on the slider, with
// the slider already at its new position at the release.
TEST_F(SkinAccessibility, SettingASlidersValueIsAMouseReleaseThere)
{
    Open("mp3recorder");
    QAccessibleValueInterface* volume = Accessible("Volume")->valueInterface();
    struct Case {
        QVariant wanted;
        int position;
    };
    // Values are clamped to the 0..65535 range: 70000.0 becomes 65535 and -5 becomes 0, while
    // 1234.4 becomes the whole position 1234.
    for (const Case& c : {Case{40000, 40000}, Case{70000.0, 65535}, Case{-5, 0}, Case{1234.4, 1234}}) {
        SCOPED_TRACE(c.wanted.toString().toStdString());
        m_log.Clear();
        volume->setCurrentValue(c.wanted);
        // The down and up are queued, so the test waits for both to be logged.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.Events().size() == 2; }, 5000));
        EXPECT_EQ(m_log.Events()[0].kind, "down");
        EXPECT_EQ(m_log.Events()[1].kind, "up");
        EXPECT_EQ(m_log.Events()[1].source, "spb");
        // The position read at the up is the clamped value, not the one asked for.
        EXPECT_EQ(m_log.Events()[1].sliderPosition, c.position) << "what the program reads as the mouse is let go";
        // The accessible value then reads back the same clamped position.
        EXPECT_EQ(volume->currentValue().toInt(), c.position);
    }
    // The seek bar is hidden while nothing plays: setting it does nothing.
    QueryView<SkinControlView>(Object("play_bar"))->SetVisible(false);
    m_log.Clear();
    // Setting a value on the hidden seek bar must not reach the program at all.
    Accessible("Position")->valueInterface()->setCurrentValue(5000);
    // The wait and the event processing let any queued down or up run before the log is checked.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_log.Events().empty());
}

TEST_F(SkinAccessibility, StatesFollowVisibilityTheKeyboardsObjectAndTheMouse)
{
    Open("mp3recorder");
    QAccessibleInterface* soundOn = Accessible("Turn the sound on");
    QAccessibleInterface* mute = Accessible("Mute");
    // The states are read from the live interfaces each time, not from values taken when the
    // window opened.
    EXPECT_TRUE(soundOn->state().invisible) << "hidden by the skin";
    EXPECT_FALSE(mute->state().invisible);
    // Swapping which of the two keys is shown flips both invisible states on the same interfaces,
    // without reopening the window.
    QueryView<SkinControlView>(Object("spb1"))->SetVisible(true);
    QueryView<SkinControlView>(Object("spb2"))->SetVisible(false);
    EXPECT_FALSE(soundOn->state().invisible);
    EXPECT_TRUE(mute->state().invisible);

    QAccessibleInterface* play = Accessible("Play");
    EXPECT_FALSE(play->state().focused);
    // The surface's focused object drives both the child's focused state and the container's
    // focusChild.
    Surface()->SetFocusedObject(Object("play"));
    EXPECT_TRUE(play->state().focused);
    EXPECT_EQ(Container()->focusChild(), play);
    // Clearing the focused object clears the child's focused state as well.
    Surface()->SetFocusedObject(nullptr);
    EXPECT_FALSE(play->state().focused);

    // pressed holds only while the mouse button is down over the object; the release clears it.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Centre(Object("play")));
    EXPECT_TRUE(play->state().pressed);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Centre(Object("play")));
    EXPECT_FALSE(play->state().pressed);
}

TEST_F(SkinAccessibility, ANewSkinGivesNewChildrenAndRetiresTheOld)
{
    Open("mp3recorder");
    QAccessibleInterface* oldPlay = Accessible("Play");
    const QAccessible::Id oldId = QAccessible::uniqueId(oldPlay);
    const int count = Container()->childCount();
    // Reapplying the same definition builds new objects, so the old interface must stop being
    // valid even though a child with the same name returns.
    m_skin.ApplyWindowDefinition(&m_window, "mp3recorder");
    EXPECT_FALSE(oldPlay->isValid()) << "it stands for an object no longer shown";
    QAccessibleInterface* newPlay = Accessible("Play");
    // The old interface's id no longer resolves in Qt's registry, so clients cannot reach the
    // retired object through it.
    EXPECT_EQ(QAccessible::accessibleInterface(oldId), nullptr) << "the old child is gone from Qt's registry";
    ASSERT_TRUE(newPlay);
    EXPECT_TRUE(newPlay->isValid());
    // The new children mirror the old ones one for one.
    EXPECT_EQ(Container()->childCount(), count);
    m_log.Clear();
    // A press on the new child reaches the new object; three events (down, up, click) are
    // expected, as with the mouse.
    newPlay->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.Events().size() == 3; }, 5000));
    EXPECT_EQ(m_log.Events().back().source, "play");
}

TEST_F(SkinAccessibility, AnyObjectNamedForACommandIsAButton)
{
    // Adds to the default skin a region named "web" with a tooltip and a text object, both placed
    // in the title bar.
    const QByteArray skin = DefaultSkinText().replace(
        R"(<region name="bar" bounds="0,0,453,28"/>)",
        R"(<region name="bar" bounds="0,0,453,28"/><region name="web" bounds="0,30,20,10" tooltip="Our page"/>)"
        R"(<text name="caption" bounds="0,40,20,10" text="x" tooltip="A caption"/>)");
    // The default skin's "web" button is renamed so the region is the one.
    QByteArray renamed = skin;
    // Without this rename the skin would have two objects named "web".
    renamed.replace(R"(<button name="web")", R"(<button name="web2")");
    QTemporaryDir dir;
    // The edited skin is written to a temporary directory and loaded in place of the default one.
    m_skin.LoadSkin(WriteFile(dir, "regions.skn", renamed));
    struct Case {
        QStringList commands;
        Role region;
    };
    // With no click commands the region is only a picture; once "web" is among the commands, the
    // same region becomes a button.
    for (const Case& c : {Case{{}, Role::Graphic}, Case{{"play", "web"}, Role::PushButton}}) {
        // The command list is read when the children are built, so it is set before the window is
        // opened.
        SkinAccessible::SetClickCommands(c.commands);
        Open("mp3recorder");
        ASSERT_TRUE(Accessible("Our page"));
        // The role follows the command list, while the text object stays a label in both cases.
        EXPECT_EQ(Accessible("Our page")->role(), c.region);
        EXPECT_EQ(Accessible("A caption")->role(), Role::StaticText);
        m_skin.ApplyWindowDefinition(&m_window, "MyID3"); // drops the children for the next case
    }
    m_log.Clear();
    Open("mp3recorder");
    // The commands are still "play" and "web" from the last case, so the region is a button and
    // its press is logged as a click from "web".
    Accessible("Our page")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.Events().size() == 3; }, 5000));
    EXPECT_EQ(m_log.Events().back().source, "web");
    // The command list is global to SkinAccessible, so it is reset for the tests that follow.
    SkinAccessible::SetClickCommands({});
}

TEST_F(SkinAccessibility, ChangesAreAnnouncedOnlyWhileAClientListens)
{
    Open("mp3recorder");
    Client client;
    // Changes every kind of announced state at once; odd rounds hide Play and focus Record, even
    // rounds show Play and focus Stop.
    const auto changeEverything = [&](int round) {
        QueryView<SkinTextView>(Object("s_time"))->SetText(QString("00:00:0%1").arg(round));
        QueryView<SkinTextView>(Object("s_size"))->SetText(QString("SIZE %1").arg(round)); // decoration
        QueryView<SkinControlView>(Object("play"))->SetVisible(round % 2 == 0);
        QueryView<SkinSliderView>(Object("spb"))->SetPosition(1000 * round);
        Surface()->SetFocusedObject(Object(round % 2 ? "recorder" : "stop"));
    };
    // With listening off nothing at all is recorded, even though every object changes.
    client.listening = false;
    changeEverything(1);
    EXPECT_TRUE(client.heard.empty());

    client.listening = true;
    // Round 2 undoes round 1, so each change really differs from the object's current state.
    changeEverything(2);
    struct Expected {
        QAccessible::Event type;
        QString name;
    };
    // The order follows the order of the calls; the size text is decoration and is absent, and
    // showing Play is heard as a show and then a state change.
    const std::vector<Expected> expected{
        {QAccessible::TextUpdated, "Elapsed time"},
        {QAccessible::ObjectShow, "Play"},
        {QAccessible::StateChanged, "Play"},
        {QAccessible::ValueChanged, "Volume"},
        {QAccessible::Focus, "Stop"},
    };
    ASSERT_EQ(client.heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(client.heard[i].type, expected[i].type) << i;
        EXPECT_EQ(client.heard[i].name, expected[i].name) << i;
    }
    // The removed text is round 1's time, which was set while nobody listened; the object kept it
    // even though it was never announced.
    EXPECT_EQ(client.heard[0].removed, "00:00:01");
    EXPECT_EQ(client.heard[0].added, "00:00:02");
    // The volume position set in round 2 is 1000 * 2 = 2000.
    EXPECT_EQ(client.heard[3].value.toInt(), 2000);

    // Hiding is heard as such; the focus is heard again once the surface
    // itself has taken the focus, after Qt's own word about the surface.
    client.heard.clear();
    // Play was shown in round 2, so hiding it now is a real change, heard first as ObjectHide.
    QueryView<SkinControlView>(Object("play"))->SetVisible(false);
    ASSERT_FALSE(client.heard.empty());
    EXPECT_EQ(client.heard.front().type, QAccessible::ObjectHide);
    client.heard.clear();
    m_window.activateWindow();
    Surface()->setFocus(Qt::TabFocusReason);
    // Qt announces the surface's own focus first; the last announcement is the focused child,
    // still Stop from round 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.heard.empty(); }, 5000));
    EXPECT_EQ(client.heard.back().type, QAccessible::Focus);
    EXPECT_EQ(client.heard.back().name, "Stop");
}

// A key that stands for a state is a checkable key, checked (and held) while
// the state lasts, with its state's description; the window's status line
// is its last child while it has one, and each new status is heard once.
TEST_F(SkinAccessibility, AStateKeyIsCheckedAndTheStatusLineIsHeard)
{
    Open("mp3recorder");
    Client client;
    QAccessibleInterface* record = Accessible("Record");
    ASSERT_TRUE(record);
    // A key becomes checkable only once it has been checked.
    EXPECT_FALSE(record->state().checkable) << "a key never set is no checkable key";
    const int children = Container()->childCount();

    const auto key = QueryView<SkinButtonView>(Object("recorder"));
    const auto status = QueryView<SkinStatusView>(m_skin.WindowObject(&m_window));
    ASSERT_TRUE(key && status);
    // The status is set to "Recording" twice in a row; the repeat must not be heard.
    key->SetChecked(true);
    key->SetStateDescription("Paused");
    status->SetStatusText("Recording");
    status->SetStatusText("Recording");
    status->SetStatusText("Paused");
    // A checked key also reports itself pressed while its state lasts.
    EXPECT_TRUE(record->state().checkable && record->state().checked && record->state().pressed);
    EXPECT_EQ(record->text(QAccessible::Description), "Paused");
    // The first non-empty status adds one child after all the objects.
    ASSERT_EQ(Container()->childCount(), children + 1);
    QAccessibleInterface* line = Container()->child(children);
    EXPECT_EQ(line->role(), Role::StatusBar);
    EXPECT_EQ(line->text(QAccessible::Value), "Paused");
    EXPECT_EQ(Container()->indexOfChild(line), children);
    ASSERT_TRUE(line->textInterface());
    // The status line's text interface serves parts of the text; characters 0..3 of "Paused" give
    // "Pau".
    EXPECT_EQ(line->textInterface()->text(0, 3), "Pau");

    struct Expected {
        QAccessible::Event type;
        QString removed, added;
    };
    // The status line's creation comes before its first text update; the repeated "Recording" adds
    // no event, and the change to "Paused" names both the old and the new text.
    const std::vector<Expected> expected{
        {QAccessible::StateChanged, "", ""},
        {QAccessible::DescriptionChanged, "", ""},
        {QAccessible::ObjectCreated, "", ""},
        {QAccessible::TextUpdated, "", "Recording"},
        {QAccessible::TextUpdated, "Recording", "Paused"},
    };
    ASSERT_EQ(client.heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(client.heard[i].type, expected[i].type);
        EXPECT_EQ(client.heard[i].removed, expected[i].removed);
        EXPECT_EQ(client.heard[i].added, expected[i].added);
    }

    key->SetChecked(false);
    key->SetStateDescription("");
    // Unchecking leaves the key checkable; only checked and pressed clear.
    EXPECT_TRUE(record->state().checkable);
    EXPECT_FALSE(record->state().checked || record->state().pressed);
    EXPECT_EQ(record->text(QAccessible::Description), "");
    // An empty status removes the status line, so the children return to their earlier count.
    status->SetStatusText("");
    EXPECT_EQ(Container()->childCount(), children);
}

TEST(LevelBarAccessibility, IsAProgressBarWithItsLevelAndRange)
{
    // Only the maximum is set; the minimum keeps the style's default, which the range check below
    // expects to be 0.
    TNCTAmpBar2::Style style;
    style.maximum = 1000;
    TNCTAmpBar2 bar(style, nullptr);
    bar.setAccessibleName("Left input level");
    QAccessibleInterface* bar11y = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_TRUE(bar11y && bar11y->valueInterface());
    EXPECT_EQ(bar11y->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar11y->text(QAccessible::Name), "Left input level");
    // The reported value is clamped to the range (5000 becomes 1000, -3 becomes 0), while the bar
    // itself keeps the raw value.
    for (const auto& [value, shown] : std::vector<std::pair<int, int>>{{250, 250}, {5000, 1000}, {-3, 0}}) {
        bar.SetValue(value);
        EXPECT_EQ(bar11y->valueInterface()->currentValue().toInt(), shown) << value;
        EXPECT_EQ(bar11y->text(QAccessible::Value), QString::number(shown));
    }
    EXPECT_EQ(bar11y->valueInterface()->minimumValue().toInt(), 0);
    EXPECT_EQ(bar11y->valueInterface()->maximumValue().toInt(), 1000);
    // A client cannot set the level; the bar keeps the last value it was given.
    bar11y->valueInterface()->setCurrentValue(500);
    EXPECT_EQ(bar.Value(), -3) << "only the sound sets the level";
}

// A lit clip mark is heard: the bar's description says so, and a listening
// client is told when it lights and when it goes out, once each.
TEST(LevelBarAccessibility, SaysTheClipInItsDescription)
{
    TNCTAmpBar2 bar;
    bar.setAccessibleName("Right input level");
    QAccessibleInterface* bar11y = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_TRUE(bar11y);
    Client client;
    // Counts only the description changes among everything heard.
    const auto told = [&] {
        int changes = 0;
        for (const Heard& entry : client.heard)
            changes += entry.type == QAccessible::DescriptionChanged ? 1 : 0;
        return changes;
    };
    // A full-scale level alone is not a clip, so the description says nothing of one and nothing
    // is announced.
    bar.SetValue(32767);
    EXPECT_FALSE(bar11y->text(QAccessible::Description).contains("clipped", Qt::CaseInsensitive));
    EXPECT_EQ(told(), 0);
    bar.SetClipLit(true);
    // Lighting an already lit mark again is no change and adds no announcement.
    bar.SetClipLit(true);
    EXPECT_EQ(bar11y->text(QAccessible::Description), "Clipped");
    // The clip goes into the description and never into the name.
    EXPECT_EQ(bar11y->text(QAccessible::Name), "Right input level") << "the name stays the control's";
    EXPECT_EQ(told(), 1);
    bar.setAccessibleDescription("Peak of the right channel");
    // A description of the bar's own is kept, and the clip is appended after a comma in lower
    // case.
    EXPECT_EQ(bar11y->text(QAccessible::Description), "Peak of the right channel, clipped");
    bar.SetClipLit(false);
    EXPECT_EQ(bar11y->text(QAccessible::Description), "Peak of the right channel");
    // Putting the mark out is announced once more, two changes in all, and the bar's own
    // description stands alone again.
    EXPECT_EQ(told(), 2);
}

TEST(LevelBarAccessibility, AnnouncesTheLevelAtMostEveryInterval)
{
    TNCTAmpBar2 bar;
    Client client;
    // Collects the announced levels in order and fails if anything other than a value change was
    // heard.
    const auto values = [&] {
        std::vector<int> heard;
        for (const Heard& entry : client.heard) {
            EXPECT_EQ(entry.type, QAccessible::ValueChanged);
            heard.push_back(entry.value.toInt());
        }
        return heard;
    };

    // Nothing while nobody listens.
    client.listening = false;
    // Twenty changes while nobody listens: none is heard, and none is held back to be heard later.
    for (int i = 1; i <= 20; ++i)
        bar.SetValue(i * 100);
    EXPECT_TRUE(client.heard.empty());

    // A burst (no event loop turns in it): the first change at once, the
    // last once the interval has passed, nothing in between, nothing after.
    client.listening = true;
    // Fifty changes in one loop with no event loop turn: only the first, 10, is heard at once; the
    // last, 500, is held until the interval has passed.
    for (int i = 1; i <= 50; ++i)
        bar.SetValue(i * 10);
    EXPECT_EQ(values(), std::vector<int>{10});
    // The held level arrives from the event loop, so the test waits for the second announcement.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.heard.size() >= 2; }, 5000));
    EXPECT_EQ(values(), (std::vector<int>{10, 500}));
    // After three more intervals nothing further has arrived: the held level is sent once only.
    QTest::qWait(3 * SkinAccessible::kLevelAnnounceMs);
    EXPECT_EQ(values(), (std::vector<int>{10, 500}));
    // 500 is the level last announced, so setting it again announces nothing.
    bar.SetValue(500);
    EXPECT_EQ(values().size(), 2u) << "an unchanged level is no news";

    // A level fed as sound comes in: however long it takes, no more than
    // one announcement per interval, plus the first, and the last level
    // among them.
    client.heard.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    // Forty levels 20 ms apart, with the event loop turning between them, as a live capture would
    // feed them.
    for (int i = 1; i <= 40; ++i) {
        bar.SetValue(1000 + i);
        QTest::qWait(20);
    }
    // Waits until the trailing announcement carries the last level set, 1000 + 40 = 1040.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.heard.back().value.toInt() == 1040; }, 5000));
    // One announcement per whole interval elapsed, plus the first and one more for a partial
    // interval; if 850 ms had passed at a 200 ms interval, 850 / 200 = 4, so at most 6 are
    // allowed.
    const qint64 allowed = elapsed.elapsed() / SkinAccessible::kLevelAnnounceMs + 2;
    EXPECT_LE(qint64(values().size()), allowed);
    // At least the first level and the trailing one must be heard.
    EXPECT_GE(values().size(), 2u);
}

TEST(WindowAccessibility, APlainWidgetOfItsOwnIsAWindowCalledByItsTitle)
{
    // Installs the engine's accessibility support before any interfaces are asked for.
    SkinAccessible::Install();
    QWidget window;
    window.setWindowTitle("Vorel MP3 Recorder");
    QWidget inside(&window);
    QWidget popup(nullptr, Qt::Popup);
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
    };
    // Only a plain top-level widget is a window; a child widget and a widget opened as a popup are
    // clients.
    for (const Case& c :
         {Case{&window, QAccessible::Window}, Case{&inside, QAccessible::Client}, Case{&popup, QAccessible::Client}}) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.widget)->role(), c.role);
    }
    // The window's accessible name is its window title.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name), "Vorel MP3 Recorder");
}
