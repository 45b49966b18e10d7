// SPDX-License-Identifier: GPL-3.0-or-later
// The media-player service as a client on a session bus of the test's own
// sees it: the real playback, recording and list over fakes publish their
// changes, and the client reads the PropertiesChanged and Seeked signals
// each change sends, the properties, and what each method call runs.
#include "sessionbus/MprisService.h"
#include "playback/ListEntries.h"
#include "sessionbus/MediaPlayer2State.h"
#include "tests/sessionbus/BusSignalLog.h"
#include "tests/sessionbus/PrivateSessionBus.h"
#include "tests/support/RecordingRig.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The fake player counts in samples at this rate, while the bus speaks microseconds, so kRate
// samples equal 1'000'000 µs.
constexpr int kRate = 44100;
// The interface that the method calls, the Seeked signal and the PropertiesChanged signals name.
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kFirst = QStringLiteral("/music/first.wav");
const QString kSecond = QStringLiteral("/music/second.mp3");
const QString kRecorded = QStringLiteral("/music/14-12--09;05;33.wav");

// What the client reads, as text: a map as "key=value" pairs in key order,
// a track id as "own" when it is the id of the track's own file.
QString Describe(const QVariant& value);

// A QVariantMap is a QMap and iterates in ascending key order, which keeps the text stable for
// comparing.
QString Describe(const QVariantMap& map)
{
    QStringList pairs;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        QString text = Describe(entry.value());
        if (entry.key() == QLatin1String("mpris:trackid")) {
            // The track id is checked against TrackIdOf the xesam:url's local path from the same
            // map, so expected texts need not spell ids out.
            const QString path = QUrl(map.value(QStringLiteral("xesam:url")).toString()).toLocalFile();
            if (text == MediaPlayer2State::kNoTrack)
                text = QStringLiteral("NoTrack");
            else if (text == MediaPlayer2State::TrackIdOf(path))
                text = QStringLiteral("own");
        }
        pairs << entry.key() + QLatin1Char('=') + text;
    }
    return pairs.join(QLatin1Char(' '));
}

QString Describe(const QVariant& value)
{
    // A value read through Get arrives wrapped in a QDBusVariant; the wrapped value is described
    // instead.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return Describe(value.value<QDBusVariant>().variant());
    // Containers from the bus stay as QDBusArgument: only signature "as" is read as a string list,
    // and anything else is read as a string-to-variant map, such as Metadata.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("as"))
            return QLatin1Char('[') + qdbus_cast<QStringList>(argument).join(QLatin1Char(',')) + QLatin1Char(']');
        return QLatin1Char('{') + Describe(qdbus_cast<QVariantMap>(argument)) + QLatin1Char('}');
    }
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return QLatin1Char('[') + value.toStringList().join(QLatin1Char(',')) + QLatin1Char(']');
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Other values go through toString, so the double 0.5 reads "0.5" and 1.0 reads "1".
    return value.toString();
}

// The program's sessions over fakes, with the service on the bus and a
// client of its own watching the service's signals.
class PlayerOnBus : public RecordingRig {
public:
    // Each player takes a fresh client connection name from the counter, since the method test
    // builds one player per case on the same bus.
    explicit PlayerOnBus(PrivateSessionBus& bus) : m_clientName(QStringLiteral("mpris-client-%1").arg(++s_clients))
    {
        // The settings file is written before StartUp, so the sessions find an output folder
        // inside the rig's temporary directory.
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n");
        StartUp();
        fileWrite.createsFiles = true;
        // Ten seconds of samples, which Metadata reports as mpris:length=10000000.
        filePlay.length = 10 * kRate;
        // The state is subscribed to all three event sources before the service is built on it, so
        // it already follows them when the service starts publishing.
        Playback().Events().Subscribe(m_state);
        Recording().Events().Subscribe(m_state);
        List().Events().Subscribe(m_state);
        m_service = std::make_unique<MprisService>(m_state, Controls(), bus.Connection());
        // The first service on the bus is expected to hold the base name, which the client's
        // signal matches below rely on.
        EXPECT_EQ(m_service->ServiceName(), MprisService::kBaseName);
        m_client = QDBusConnection::connectToBus(bus.Address(), m_clientName);
        EXPECT_TRUE(m_client.isConnected());
        // The client matches only PropertiesChanged and Seeked from the service's name and object
        // path; both land in m_signals.
        for (const auto& [interface, name] :
             {std::pair{QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged")},
              std::pair{kPlayer, QStringLiteral("Seeked")}})
            EXPECT_TRUE(m_client.connect(MprisService::kBaseName, MprisService::kObjectPath, interface, name,
                                         &m_signals, SLOT(Take(QDBusMessage))));
        // Reading the player's sound at start may publish a change; Heard drains whatever startup
        // sent, so each test hears only its own steps.
        Playback().ReadPlayerSound();
        Heard();
    }
    ~PlayerOnBus()
    {
        // A recording still running is stopped while the sessions and the service still exist.
        if (State().IsRecording)
            Recording().StopRecording();
        // The service goes first, releasing its bus name, then the client's named connection is
        // removed from Qt's registry.
        m_service.reset();
        QDBusConnection::disconnectFromBus(m_clientName);
    }
    // Copying is barred because the control lambdas and the signal slot refer to this object.
    PlayerOnBus(const PlayerOnBus&) = delete;
    PlayerOnBus& operator=(const PlayerOnBus&) = delete;

    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(MprisService::kBaseName, MprisService::kObjectPath, interface, method);
        call.setArguments(arguments);
        // The service answers from this thread's event loop.
        return m_client.call(call, QDBus::BlockWithGui);
    }
    // On an error reply the expectation fails and value(0) yields an invalid QVariant, which
    // Describe turns into an empty text.
    QVariant Get(const QString& interface, const QString& property)
    {
        const QDBusMessage reply =
            Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, property});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }
    QString Read(const QString& property) { return Describe(Get(kPlayer, property)); }

    // The signals the client received since the last look, as text: each
    // PropertiesChanged as its changed properties, each Seeked as
    // "Seeked=<microseconds>".
    QStringList Heard()
    {
        // Signals sent before the answer to a call arrive before it.
        Get(kPlayer, QStringLiteral("Position"));
        // Delivers the signals already queued for the log's slot.
        QCoreApplication::processEvents();
        QStringList heard;
        // The log is emptied as it is read, so the next look sees only newer signals.
        for (const QDBusMessage& message : std::exchange(m_signals.messages, {})) {
            if (message.member() == QLatin1String("Seeked")) {
                heard << QStringLiteral("Seeked=") + Describe(message.arguments().value(0));
                continue;
            }
            // A PropertiesChanged names its interface first and its changed properties second;
            // only Player properties are expected, and the invalidated list is not read.
            EXPECT_EQ(message.arguments().value(0).toString(), kPlayer);
            heard << Describe(qdbus_cast<QVariantMap>(message.arguments().value(1)));
        }
        return heard;
    }
    // What the controls were asked since the last look.
    QStringList Ran() { return std::exchange(m_ran, {}); }

    void AddBoth()
    {
        // The fake dialog hands back both files, so the list holds kFirst then kSecond.
        dialogs.openFileNames = {kFirst, kSecond};
        List().AddListEntries();
    }
    void StartRecording() { Recording().StartRecording(); }

    QDBusConnection& Client() { return m_client; }

private:
    // The controls log what they are asked, as commands.
    MediaPlayerControls Controls()
    {
        // Every control only logs a command: seek logs the sample number, setVolume the raw
        // integer volume.
        MediaPlayerControls controls;
        controls.run = [this](const QString& command) { m_ran << command; };
        controls.seek = [this](qint64 sample) { m_ran << QStringLiteral("seek %1").arg(sample); };
        controls.setVolume = [this](int volume) { m_ran << QStringLiteral("volume %1").arg(volume); };
        controls.open = [this](const QString& file) { m_ran << QStringLiteral("open ") + file; };
        controls.raise = [this] { m_ran << QStringLiteral("raise"); };
        controls.quit = [this] { m_ran << QStringLiteral("quit"); };
        return controls;
    }

    static inline int s_clients = 0;
    QString m_clientName;
    // Only kSecond has tags; any other file gets empty tags, so its Metadata shows the file name
    // as title with no artist or album.
    MediaPlayer2State m_state{[](const QString& path) {
        return path == kSecond
            ? TrackTags{QStringLiteral("Six Sixty"), QStringLiteral("Tone Maker"), QStringLiteral("Tests")}
            : TrackTags{};
    }};
    std::unique_ptr<MprisService> m_service;
    // An unconnected placeholder until the constructor connects the client.
    QDBusConnection m_client{QString()};
    BusSignalLog m_signals;
    QStringList m_ran;
};

class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Problem().toStdString(); }

    PrivateSessionBus m_bus;
};

// One change of the sessions and what the client must hear of it, in
// order; the steps run one after the other on one player.
struct Change {
    const char* what;
    std::function<void(PlayerOnBus&)> act;
    QStringList heard;
};

TEST_F(MprisServiceTest, EveryChangeIsSentAsItHappensAndOnlyThen)
{
    // Expected Metadata texts: a 10 s length as 10000000 µs, keys in the sorted order Describe
    // prints.
    const QString firstTrack = QStringLiteral("{mpris:length=10000000 mpris:trackid=own xesam:title=first.wav "
                                              "xesam:url=file:///music/first.wav}");
    const QString secondTrack =
        QStringLiteral("{mpris:length=10000000 mpris:trackid=own xesam:album=Tests xesam:artist=[Tone Maker] "
                       "xesam:title=Six Sixty xesam:url=file:///music/second.mp3}");
    const QString stopped = QStringLiteral("CanPause=false CanSeek=false PlaybackStatus=Stopped");
    const QString playing = QStringLiteral("CanPause=true CanSeek=true PlaybackStatus=Playing");
    // All steps share one player, so each begins where the last left off: the seek lands at 2.5 ×
    // kRate samples, sent as Seeked=2500000 µs; volume 32767 of 65534 reads 0.5 and setting it
    // again sends nothing; the finished recording adds an entry after the second, so CanGoNext
    // turns true again.
    const std::vector<Change> changes = {
        {"two entries added", [](PlayerOnBus& t) { t.AddBoth(); }, {"CanGoNext=true CanPlay=true"}},
        {"the first plays", [](PlayerOnBus& t) { t.Playback().StartPlaying(); }, {"Metadata=" + firstTrack, playing}},
        {"the position moves on: nothing is sent",
         [](PlayerOnBus& t) { t.Playback().AudioPlayer21Timer(kRate, 0, 0); },
         {}},
        {"paused", [](PlayerOnBus& t) { t.Playback().TogglePlayPause(); }, {"PlaybackStatus=Paused"}},
        {"a seek while paused",
         [](PlayerOnBus& t) { t.Playback().SeekToSample(2 * kRate + kRate / 2); },
         {"Seeked=2500000"}},
        {"resumed", [](PlayerOnBus& t) { t.Playback().TogglePlayPause(); }, {"PlaybackStatus=Playing"}},
        {"the volume at half", [](PlayerOnBus& t) { t.Playback().SetVolume(32767); }, {"Volume=0.5"}},
        {"the same volume again: nothing", [](PlayerOnBus& t) { t.Playback().SetVolume(32767); }, {}},
        {"the next entry",
         [](PlayerOnBus& t) { t.Playback().PlayNext(); },
         {stopped, "CanGoNext=false CanGoPrevious=true", "Metadata=" + secondTrack, playing}},
        {"its end stops it, keeping the track shown",
         [](PlayerOnBus& t) { t.Playback().AudioPlayer21EndPlay(); },
         {stopped}},
        {"a recording takes the controls away",
         [](PlayerOnBus& t) { t.StartRecording(); },
         {"CanControl=false CanGoPrevious=false CanPlay=false"}},
        {"the recording's end gives them back, and the list's new entry is next",
         [](PlayerOnBus& t) { t.Recording().StopRecording(); },
         {"CanControl=true CanGoNext=true CanGoPrevious=true CanPlay=true"}},
        {"the shown track's entry removed",
         [](PlayerOnBus& t) {
             // Row 1 is the second entry, the track shown last, so removing it leaves a Metadata
             // with only the NoTrack id.
             SelectOnly(t.listWindow.lv(), 1);
             t.List().DeleteSelectedEntries();
         },
         {"CanGoNext=false Metadata={mpris:trackid=NoTrack}"}},
        {"the list cleared", [](PlayerOnBus& t) { t.List().ClearList(); }, {"CanGoPrevious=false CanPlay=false"}},
    };
    PlayerOnBus player(m_bus);
    for (const Change& change : changes) {
        change.act(player);
        // The whole list is compared, so a missing, extra or reordered signal fails the step.
        EXPECT_EQ(player.Heard(), change.heard) << change.what;
    }
}

TEST_F(MprisServiceTest, PropertiesReadTheTruthAtEveryMoment)
{
    PlayerOnBus player(m_bus);
    // A fresh player with an empty list is stopped, shows no track and has nothing to play.
    EXPECT_EQ(player.Read(QStringLiteral("PlaybackStatus")), QStringLiteral("Stopped"));
    EXPECT_EQ(player.Read(QStringLiteral("Metadata")), QStringLiteral("{mpris:trackid=NoTrack}"));
    EXPECT_EQ(player.Read(QStringLiteral("CanPlay")), QStringLiteral("false"));
    // The player's own volume, full at the server's 100 %.
    EXPECT_EQ(player.Read(QStringLiteral("Volume")), Describe(40000.0 / 65534));
    // 65536 is above 65534, and the Volume read is expected to stop at 1.
    player.audioPlayer.volume = 65536;
    player.Playback().ReadPlayerSound();
    EXPECT_EQ(player.Read(QStringLiteral("Volume")), QStringLiteral("1"));

    player.AddBoth();
    player.Playback().StartPlaying();
    // 1.5 × kRate samples are read back as 1'500'000 µs.
    player.Playback().AudioPlayer21Timer(kRate * 3 / 2, 0, 0);
    EXPECT_EQ(player.Read(QStringLiteral("Position")), QStringLiteral("1500000"));
    EXPECT_EQ(player.Read(QStringLiteral("Rate")), QStringLiteral("1"));
    player.Playback().StopPlaying();
    // A stopped player reports position 0.
    EXPECT_EQ(player.Read(QStringLiteral("Position")), QStringLiteral("0"));

    // A recording still carrying the placeholders of new recordings is
    // named by its file, with no artist or album.
    player.dialogs.openFileNames = {kRecorded};
    player.List().AddListEntries();
    player.Playback().StartPlaying();
    EXPECT_EQ(player.Read(QStringLiteral("Metadata")),
              QStringLiteral("{mpris:length=10000000 mpris:trackid=own xesam:title=14-12--09;05;33.wav "
                             "xesam:url=file:///music/14-12--09;05;33.wav}"));
    player.Playback().StopPlaying();

    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("Identity"))), QStringLiteral("Vorel MP3 Recorder"));
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("DesktopEntry"))), QStringLiteral("vorel-recorder"));
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("CanRaise"))), QStringLiteral("true"));
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("CanQuit"))), QStringLiteral("true"));
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("SupportedUriSchemes"))), QStringLiteral("[file]"));
    // The desktop entry declares what the player says it plays.
    QFile entry(QStringLiteral(VOREL_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList declared;
    // mid(9) drops the nine characters of "MimeType="; the last such line wins, and SkipEmptyParts
    // drops the empty piece after a trailing ';'.
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("MimeType=")))
            declared = line.mid(9).split(u';', Qt::SkipEmptyParts);
    ASSERT_FALSE(declared.isEmpty());
    EXPECT_EQ(Describe(player.Get(root, QStringLiteral("SupportedMimeTypes"))),
              QLatin1Char('[') + declared.join(u',') + QLatin1Char(']'));
}

// One method called in one state of the player, and what it must run.
struct MethodCase {
    const char* what;
    // arrange puts a fresh player in the state under test; arguments builds the call's arguments;
    // ran is the commands the call must log, in order.
    std::function<void(PlayerOnBus&)> arrange;
    QString method;
    std::function<QVariantList(PlayerOnBus&)> arguments;
    QStringList ran;
};

QVariantList None(PlayerOnBus&)
{
    return {};
}

void Stopped(PlayerOnBus& t)
{
    t.AddBoth();
}
void Playing(PlayerOnBus& t)
{
    t.AddBoth();
    t.Playback().StartPlaying();
    // The position stands at 2 s, 88200 samples, the base the Seek cases count from.
    t.Playback().AudioPlayer21Timer(2 * kRate, 0, 0);
}
void Paused(PlayerOnBus& t)
{
    Playing(t);
    t.Playback().TogglePlayPause();
}
void Recording(PlayerOnBus& t)
{
    t.AddBoth();
    t.StartRecording();
}

TEST_F(MprisServiceTest, MethodsRunTheKeysCommandsOnlyWhereTheyMayAct)
{
    // Offsets go as qlonglong, the 64-bit integer the Seek method takes, in microseconds.
    const auto seconds = [](qint64 count) {
        return [count](PlayerOnBus&) { return QVariantList{qlonglong{count * 1'000'000}}; };
    };
    // Builds SetPosition's arguments: the track id path of the given file, then a position in
    // microseconds.
    const auto at = [](const QString& file, qint64 microseconds) {
        return [file, microseconds](PlayerOnBus&) {
            return QVariantList{QVariant::fromValue(QDBusObjectPath(MediaPlayer2State::TrackIdOf(file))),
                                qlonglong{microseconds}};
        };
    };
    // Worked cases: Seek +1 s from 88200 samples gives 132300; −5 s stops at 0; +9 s passes the 10
    // s length, so it goes to the next entry; SetPosition 7 s gives 308700; 11 s and −1 µs fall
    // outside the track and run nothing; kSecond's id while kFirst is current runs nothing either.
    const std::vector<MethodCase> cases = {
        {"play while stopped", Stopped, "Play", None, {"play"}},
        {"play while playing", Playing, "Play", None, {}},
        {"play while paused resumes", Paused, "Play", None, {"play"}},
        {"play with an empty list", [](PlayerOnBus&) {}, "Play", None, {}},
        {"play while recording", Recording, "Play", None, {}},
        {"pause while playing", Playing, "Pause", None, {"pause"}},
        {"pause while paused", Paused, "Pause", None, {}},
        {"pause while stopped", Stopped, "Pause", None, {}},
        {"play-pause while stopped plays", Stopped, "PlayPause", None, {"play"}},
        {"play-pause while playing pauses", Playing, "PlayPause", None, {"pause"}},
        {"play-pause while paused resumes", Paused, "PlayPause", None, {"pause"}},
        {"play-pause while recording", Recording, "PlayPause", None, {}},
        {"stop while paused", Paused, "Stop", None, {"stop"}},
        {"stop while stopped", Stopped, "Stop", None, {}},
        {"stop while recording leaves the recording alone", Recording, "Stop", None, {}},
        {"next from the first of two", Stopped, "Next", None, {"next"}},
        {"next while recording", Recording, "Next", None, {}},
        {"previous from the first", Playing, "Previous", None, {}},
        {"seek on by a second", Playing, "Seek", seconds(1), {"seek 132300"}},
        {"seek back past the start", Playing, "Seek", seconds(-5), {"seek 0"}},
        {"seek past the end goes to the next", Playing, "Seek", seconds(9), {"next"}},
        {"seek while stopped", Stopped, "Seek", seconds(1), {}},
        {"set the position of the own track", Paused, "SetPosition", at(kFirst, 7'000'000), {"seek 308700"}},
        {"set the position of a stale track", Paused, "SetPosition", at(kSecond, 7'000'000), {}},
        {"set a position past the end", Paused, "SetPosition", at(kFirst, 11'000'000), {}},
        {"set a position before the start", Paused, "SetPosition", at(kFirst, -1), {}},
    };
    // A fresh player per case, so no state carries from one call to the next.
    for (const MethodCase& c : cases) {
        PlayerOnBus player(m_bus);
        c.arrange(player);
        // Discards anything logged while arranging, so only the call's own commands are compared.
        player.Ran();
        const QDBusMessage reply = player.Call(kPlayer, c.method, c.arguments(player));
        // Every call must get a normal reply, even where it runs nothing.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.what << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(player.Ran(), c.ran) << c.what;
    }
}

TEST_F(MprisServiceTest, VolumeOpenRaiseAndQuitReachTheProgram)
{
    PlayerOnBus player(m_bus);
    // The double goes wrapped in a QDBusVariant, the variant Properties.Set takes.
    const auto setVolume = [&player](double volume) {
        return player.Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                           {kPlayer, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(volume))});
    };
    EXPECT_EQ(setVolume(0.25).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(setVolume(1.7).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(setVolume(-1).type(), QDBusMessage::ReplyMessage);
    // 0.25 × 65534 = 16383.5, logged as 16384; 1.7 is held to 65534 and −1 to 0.
    EXPECT_EQ(player.Ran(), (QStringList{"volume 16384", "volume 65534", "volume 0"}));

    // A file is opened once the answer has gone; other addresses are refused.
    EXPECT_EQ(player.Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("file:///music/a%20b%C3%A4.wav")}).type(),
              QDBusMessage::ReplyMessage);
    // The file is opened only after the reply has gone, so events must be processed before it
    // shows up in Ran.
    QCoreApplication::processEvents();
    // The address's percent escapes are expected to be decoded into the local path.
    EXPECT_EQ(player.Ran(), QStringList{QString::fromUtf8("open /music/a bä.wav")});
    const QDBusMessage web =
        player.Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("https://example.com/a.mp3")});
    EXPECT_EQ(web.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(web.errorMessage(),
              QStringLiteral("Only file: addresses can be opened, not \"https://example.com/a.mp3\"."));

    player.StartRecording();
    // While recording, the volume set still gets a normal reply but runs no volume command, and
    // OpenUri answers with an error.
    EXPECT_EQ(setVolume(0.5).type(), QDBusMessage::ReplyMessage);
    const QDBusMessage whileRecording =
        player.Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("file:///a.wav")});
    EXPECT_EQ(whileRecording.errorMessage(), QStringLiteral("Please stop recording first."));
    QCoreApplication::processEvents();
    EXPECT_EQ(player.Ran(), QStringList());
    player.Recording().StopRecording();

    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    // Raise is expected to run during the call itself, with no event processing needed.
    player.Call(root, QStringLiteral("Raise"));
    EXPECT_EQ(player.Ran(), QStringList{"raise"});
    // Closing may finish a recording, so the caller has its answer first.
    EXPECT_EQ(player.Call(root, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    // Quit runs only once pending events are processed, after its reply.
    QCoreApplication::processEvents();
    EXPECT_EQ(player.Ran(), QStringList{"quit"});
}

TEST_F(MprisServiceTest, ASecondCopyTakesANameOfItsOwn)
{
    PlayerOnBus player(m_bus);
    const QString name = QStringLiteral("second-copy");
    // A second connection to the same bus plays the part of a second running copy.
    QDBusConnection second = QDBusConnection::connectToBus(m_bus.Address(), name);
    {
        MediaPlayer2State state({});
        MprisService copy(state, {}, second);
        // The player already holds the base name, so the copy is expected to add ".instance" and
        // this process's id.
        EXPECT_EQ(copy.ServiceName(),
                  MprisService::kBaseName + QStringLiteral(".instance")
                      + QString::number(QCoreApplication::applicationPid()));
        EXPECT_TRUE(player.Client().interface()->isServiceRegistered(copy.ServiceName()).value());
    }
    // Gone with its copy; the first keeps its own.
    EXPECT_FALSE(player.Client()
                     .interface()
                     ->isServiceRegistered(MprisService::kBaseName + QStringLiteral(".instance")
                                           + QString::number(QCoreApplication::applicationPid()))
                     .value());
    // The first service still holds the base name after the copy is gone.
    EXPECT_TRUE(player.Client().interface()->isServiceRegistered(MprisService::kBaseName).value());
    QDBusConnection::disconnectFromBus(name);
}

TEST(MprisServiceWithoutBus, TakesNoNameAndTheStateGoesOn)
{
    // The socket path does not exist, so the connection fails.
    QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    ASSERT_FALSE(none.isConnected());
    MediaPlayer2State state({});
    MprisService service(state, {}, none);
    // With no bus there is no name to take, and the name reads empty.
    EXPECT_TRUE(service.ServiceName().isEmpty());
    // The state still follows events with no bus behind the service.
    state.VolumeChanged(100);
    state.PlaybackStarted(0, QStringLiteral("/a.wav"), 10);
    EXPECT_EQ(state.PlaybackStatus(), QStringLiteral("Playing"));
    // Removes the failed connection's name from Qt's registry.
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
