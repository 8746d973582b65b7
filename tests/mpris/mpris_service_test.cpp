// The media controls as a D-Bus client meets them: the properties read and
// written, the methods, and the signals each change sends, against a backend of
// the test's own on a private session bus.
#include "FakeMprisBackend.h"
#include "MprisClient.h"
#include "fixtures/PrivateSessionBus.h"
#include "fixtures/QtGTestPrinters.h"
#include "mpris/MprisService.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

namespace kinoru {
namespace {

using namespace Qt::StringLiterals;
using test::kPlayerInterface;
using test::kRootInterface;
using test::kTrackListInterface;
// The waits in SetUp and in the registration test return as soon as their condition holds, so this
// limit costs time only in a run that fails.
constexpr int kTimeoutMs = 10000;

// Expected texts get their track paths from mprisTrackPath itself, so they follow its path format
// without spelling it out again.
QString trackPath(quint64 id)
{
    return mprisTrackPath(id).path();
}

// A signal as one line of text: its name, then what it carries.
QString describe(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // The signal's name decides how its arguments are read; a name matched by none of the branches
    // below is read as PropertiesChanged.
    const QString member = message.member();
    if (member == u"TrackAdded"_s) {
        // A map inside a signal's arguments may arrive still in D-Bus form, so it goes through
        // plainValue before toMap; a direct toMap could come back empty.
        const QVariantMap metadata = test::plainValue(args.value(0)).toMap();
        return u"TrackAdded %1 after %2"_s.arg(metadata.value(u"xesam:title"_s).toString(),
                                                args.value(1).value<QDBusObjectPath>().path());
    }
    if (member == u"TrackRemoved"_s)
        return u"TrackRemoved "_s + args.value(0).value<QDBusObjectPath>().path();
    // The list is shown by its size, which keeps the expected text short for a folder of files: 41
    // tracks read "TrackListReplaced 41 current" and the path.
    if (member == u"TrackListReplaced"_s) {
        const auto tracks = test::plainValue(args.value(0)).value<QList<QDBusObjectPath>>();
        return u"TrackListReplaced %1 current %2"_s.arg(tracks.size()).arg(args.value(1).value<QDBusObjectPath>().path());
    }
    if (member == u"Seeked"_s)
        return u"Seeked "_s + QString::number(args.value(0).toLongLong());
    // The id comes first here and the metadata second, the reverse of TrackAdded, where the
    // metadata leads and the id it follows comes after.
    if (member == u"TrackMetadataChanged"_s) {
        const QVariantMap metadata = test::plainValue(args.value(1)).toMap();
        return u"TrackMetadataChanged %1 %2"_s.arg(args.value(0).value<QDBusObjectPath>().path(),
                                                    metadata.value(u"xesam:title"_s).toString());
    }
    // PropertiesChanged carries the interface, a map of new values and a list of names whose
    // values are not sent. All three end up as words in this list.
    QStringList changed;
    // Only the track list's interface is marked; a change on the player's or the root interface
    // has no prefix.
    if (args.value(0).toString() == QLatin1String(kTrackListInterface))
        changed << u"TrackList"_s;
    const QVariantMap map = test::plainValue(args.value(1)).toMap();
    // QVariantMap iterates in key order, so the expected texts must name the properties
    // alphabetically: CanGoNext, then CanPlay, then Metadata.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QVariant value = it.value();
        // Metadata is cut down to its title. An empty map has none and gives "Metadata=", which is
        // how a cleared list is recognised.
        if (value.typeId() == QMetaType::QVariantMap)
            changed << it.key() + u"="_s + value.toMap().value(u"xesam:title"_s).toString();
        else
            changed << it.key() + u"="_s + value.toString();
    }
    for (const QString& name : args.value(2).toStringList())
        changed << u"invalidated="_s + name;
    return u"PropertiesChanged "_s + changed.join(u' ');
}

// Each test gets a bus, a backend and a service of its own. Tests change the backend, or call
// through the client, then compare the replies, the backend's call log or the signals as describe
// writes them.
class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty address means no bus. Skipping here also keeps the test body from running,
        // which matters because client is still null.
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon could not be started";
        service.registerOn(bus.connect(u"player"_s));
        // The name arrives after registerOn has returned, so the event loop must run until it is
        // there; the client below needs it as its destination.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.serviceName().isEmpty(); }, kTimeoutMs));
        // Nobody else is on this private bus, so the plain name must be free and no instance
        // suffix may appear.
        ASSERT_EQ(service.serviceName(), u"org.mpris.MediaPlayer2.kinoru"_s);
        // The client has a connection of its own, apart from the player's, as a desktop panel
        // would.
        client = std::make_unique<test::MprisClient>(bus.connect(u"client"_s), service.serviceName());
    }
    // The signals of a turn go out together, then travel through the bus
    // daemon: waits for as many as are expected, then a little longer for any
    // that should not be there.
    QStringList signalsNow(qsizetype expected = 0)
    {
        // The result of the wait is dropped on purpose: after a timeout the comparison still runs
        // and shows which signals did come. With the default of 0 the condition holds at once and
        // only the short wait below remains.
        QTest::qWaitFor([&] { return client->signals_.size() >= expected; }, 10'000);
        QTest::qWait(100);
        QStringList lines;
        for (const QDBusMessage& message : client->signals_)
            lines << describe(message);
        // Emptying the record makes each call report just what came since the call before, so a
        // test can check one change after another.
        client->signals_.clear();
        return lines;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // client goes before the service, and the service before the backend it was built on and the
    // bus.
    test::PrivateSessionBus bus;
    test::FakeMprisBackend backend;
    MprisService service{backend};
    std::unique_ptr<test::MprisClient> client;
};

// Compares the signals that arrive with those expected, once as many have come.
#define EXPECT_SIGNALS(...)                                           \
    do {                                                              \
        const QStringList expectedSignals(__VA_ARGS__);               \
        EXPECT_EQ(signalsNow(expectedSignals.size()), expectedSignals); \
    } while (false)

// The properties are read twice: with an empty list, then with two entries and a current one. The
// backend's fields are set directly in between, so the second reads must show its present values.
TEST_F(MprisServiceTest, PropertiesReadAsTheDesktopExpects)
{
    // An invalid QVariant as the expected value means the read gives no value at all, as for a
    // property that is not offered.
    struct Row {
        const char* interface;
        QString name;
        QVariant expected;
    };
    const Row rows[] = {
        {kRootInterface, u"Identity"_s, u"Kinoru"_s},
        {kRootInterface, u"DesktopEntry"_s, u"org.kinoru.Kinoru"_s},
        {kRootInterface, u"CanQuit"_s, true},
        {kRootInterface, u"CanRaise"_s, true},
        {kRootInterface, u"HasTrackList"_s, true},
        {kRootInterface, u"SupportedUriSchemes"_s, QStringList()},
        {kRootInterface, u"SupportedMimeTypes"_s, QStringList()},
        {kPlayerInterface, u"PlaybackStatus"_s, u"Stopped"_s},
        {kPlayerInterface, u"LoopStatus"_s, u"Playlist"_s},
        {kPlayerInterface, u"Shuffle"_s, QVariant()},  // not offered: it would do nothing
        {kPlayerInterface, u"Rate"_s, 1.0},
        {kPlayerInterface, u"MinimumRate"_s, 1.0},
        {kPlayerInterface, u"MaximumRate"_s, 1.0},
        {kPlayerInterface, u"Volume"_s, 1.0},
        {kPlayerInterface, u"Position"_s, qlonglong(0)},
        {kPlayerInterface, u"Metadata"_s, QVariantMap()},
        {kPlayerInterface, u"CanGoNext"_s, false},
        {kPlayerInterface, u"CanGoPrevious"_s, false},
        {kPlayerInterface, u"CanPlay"_s, false},
        {kPlayerInterface, u"CanPause"_s, false},
        {kPlayerInterface, u"CanSeek"_s, false},
        {kPlayerInterface, u"CanControl"_s, true},
        {kTrackListInterface, u"CanEditTracks"_s, false},
        {kTrackListInterface, u"Tracks"_s, QVariant::fromValue(QList<QDBusObjectPath>())},
    };
    for (const Row& row : rows)
        EXPECT_EQ(client->get(row.interface, row.name), row.expected) << row.name.toStdString();

    // With entries and a current one.
    backend.add(u"a.mpg"_s);
    backend.add(u"b.mp3"_s);
    // current counts from 0 while ids count from 1, so this is b.mp3, the entry with id 2; the
    // trackid below is compared with trackPath(2).
    backend.current = 1;
    backend.state = MprisPlaybackState::Playing;
    backend.position = 1'500'000;
    EXPECT_EQ(client->get(kPlayerInterface, u"PlaybackStatus"_s), u"Playing"_s);
    EXPECT_EQ(client->get(kPlayerInterface, u"Position"_s), qlonglong(1'500'000));
    EXPECT_EQ(client->get(kPlayerInterface, u"CanGoNext"_s), true);
    // Previous and next are both offered although b is the last of two entries, since the list
    // wraps.
    EXPECT_EQ(client->get(kPlayerInterface, u"CanGoPrevious"_s), true);
    EXPECT_EQ(client->get(kPlayerInterface, u"CanPause"_s), true);
    EXPECT_EQ(client->get(kPlayerInterface, u"CanSeek"_s), true);
    const QVariantMap metadata = client->get(kPlayerInterface, u"Metadata"_s).toMap();
    EXPECT_EQ(metadata.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path(), trackPath(2));
    EXPECT_EQ(metadata.value(u"xesam:title"_s), u"b.mp3"_s);
    EXPECT_EQ(metadata.value(u"xesam:url"_s), u"file:///media/b.mp3"_s);
    EXPECT_EQ(metadata.value(u"mpris:length"_s), qlonglong(60'000'000));
    // QVariant compares numbers of different types by value, so the check above would also pass
    // for an int. MPRIS wants a 64-bit integer here, and clients may refuse another type.
    EXPECT_EQ(metadata.value(u"mpris:length"_s).typeId(), QMetaType::LongLong);
    EXPECT_EQ(client->get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>(),
              (QList<QDBusObjectPath>{mprisTrackPath(1), mprisTrackPath(2)}));
    backend.state = MprisPlaybackState::Paused;
    EXPECT_EQ(client->get(kPlayerInterface, u"PlaybackStatus"_s), u"Paused"_s);
}

TEST_F(MprisServiceTest, WritesAreKeptInRangeOrRefused)
{
    backend.add(u"a.mpg"_s);
    // With an entry playing, writing a Rate of 0 has something to pause.
    backend.play();
    // QtDBus answers property writes itself: a wrong type gets its own error, a
    // value out of range can only be left alone.
    const QString wrongType = u"org.qtproject.QtDBus.Error.InternalError"_s;
    // Each row is one write, with the value read afterwards, the backend calls it caused and the
    // error it was answered with.
    struct Row {
        const char* interface;
        QString name;
        QVariant written;
        QVariant readBack;
        QStringList calls;
        QString error;  // the error name the write answers with; empty when it is taken
    };
    // The rows share one backend that is not reset, so their order counts. Volume goes to 0.25,
    // then -0.5 is raised to 0 and 3.0 lowered to 1; the NaN and "loud" rows read back 1.0 because
    // the row before them left it there.
    const Row rows[] = {
        // The list always wraps and plays in order: nothing to choose.
        {kPlayerInterface, u"LoopStatus"_s, u"None"_s, u"Playlist"_s, {}, u"org.freedesktop.DBus.Error.PropertyReadOnly"_s},
        {kPlayerInterface, u"LoopStatus"_s, u"Sideways"_s, u"Playlist"_s, {}, u"org.freedesktop.DBus.Error.PropertyReadOnly"_s},
        {kPlayerInterface, u"Shuffle"_s, true, QVariant(), {}, u"org.freedesktop.DBus.Error.UnknownProperty"_s},
        // Rate: 0 is Pause; the one speed there is, 1, is kept; others change nothing.
        {kPlayerInterface, u"Rate"_s, 1.0, 1.0, {}, {}},
        {kPlayerInterface, u"Rate"_s, 2.0, 1.0, {}, {}},
        {kPlayerInterface, u"Rate"_s, std::nan(""), 1.0, {}, {}},
        {kPlayerInterface, u"Rate"_s, 0.0, 1.0, {u"pause"_s}, {}},
        {kPlayerInterface, u"Rate"_s, u"fast"_s, 1.0, {}, wrongType},
        {kPlayerInterface, u"Volume"_s, 0.25, 0.25, {u"setVolume(0.25)"_s}, {}},
        {kPlayerInterface, u"Volume"_s, -0.5, 0.0, {u"setVolume(0)"_s}, {}},
        {kPlayerInterface, u"Volume"_s, 3.0, 1.0, {u"setVolume(1)"_s}, {}},
        {kPlayerInterface, u"Volume"_s, std::nan(""), 1.0, {}, {}},
        {kPlayerInterface, u"Volume"_s, u"loud"_s, 1.0, {}, wrongType},
        {kRootInterface, u"Identity"_s, u"Other"_s, u"Kinoru"_s, {}, u"org.freedesktop.DBus.Error.PropertyReadOnly"_s},
        {kPlayerInterface, u"Position"_s, qlonglong(5), qlonglong(0), {}, u"org.freedesktop.DBus.Error.PropertyReadOnly"_s},
        {kTrackListInterface, u"CanEditTracks"_s, true, false, {}, u"org.freedesktop.DBus.Error.PropertyReadOnly"_s},
    };
    for (const Row& row : rows) {
        // Without this the log would still hold the play from the start, or the calls of the row
        // before.
        backend.calls.clear();
        const QString what = row.name + u" "_s + row.written.toString();
        // set gives the name of the error, empty when the write was taken. A Rate of 2.0 therefore
        // counts as taken although the value read back stays 1.0.
        EXPECT_EQ(client->set(row.interface, row.name, row.written), row.error) << what.toStdString();
        EXPECT_EQ(client->get(row.interface, row.name), row.readBack) << what.toStdString();
        EXPECT_EQ(backend.calls, row.calls) << what.toStdString();
    }
}

TEST_F(MprisServiceTest, MethodsReachTheBackend)
{
    backend.add(u"a.mpg"_s);
    backend.add(u"b.mpg"_s);
    backend.add(u"c.mpg"_s);
    // Each of the six methods must cause exactly one backend call, and in this order, as the whole
    // log is compared.
    const QStringList commands{u"Play"_s, u"Next"_s, u"Previous"_s, u"Pause"_s, u"PlayPause"_s, u"Stop"_s};
    for (const QString& command : commands)
        EXPECT_EQ(client->call(kPlayerInterface, command).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(backend.calls, (QStringList{u"play"_s, u"next"_s, u"previous"_s, u"pause"_s, u"playPause"_s, u"stop"_s}));

    // Seek by an offset; before the start is the start; past the end is the next entry.
    backend.calls.clear();
    // The backend's entries are 60 s long. From 10 s, the first seek of 5 s must land on 15 s and
    // the second, of -60 s, is held at 0.
    backend.position = 10'000'000;
    client->call(kPlayerInterface, u"Seek"_s, {qlonglong(5'000'000)});
    client->call(kPlayerInterface, u"Seek"_s, {qlonglong(-60'000'000)});
    // 61 s reaches past the 60 s length from any position, so this expects next rather than a
    // position held at the end.
    client->call(kPlayerInterface, u"Seek"_s, {qlonglong(61'000'000)});
    // The extremes of a 64-bit offset, without overflow.
    client->call(kPlayerInterface, u"Seek"_s, {std::numeric_limits<qlonglong>::max()});
    client->call(kPlayerInterface, u"Seek"_s, {std::numeric_limits<qlonglong>::min()});
    // The second "next" comes from the largest offset. A sum that wrapped round to a negative
    // number would show up as setPosition(0) in its place.
    EXPECT_EQ(backend.calls, (QStringList{u"setPosition(15000000)"_s, u"setPosition(0)"_s, u"next"_s, u"next"_s,
                                          u"setPosition(0)"_s}));
    // A wrong argument type is the bus's own error, not the player's.
    backend.calls.clear();
    const QDBusMessage wrong = client->call(kPlayerInterface, u"Seek"_s, {u"far"_s});
    EXPECT_EQ(wrong.type(), QDBusMessage::ErrorMessage);
    // No particular error name is demanded, only that it is not InternalError; the empty log below
    // shows that the backend was not reached.
    EXPECT_NE(wrong.errorName(), u"org.freedesktop.DBus.Error.InternalError"_s);
    EXPECT_EQ(backend.calls, QStringList());

    // SetPosition acts for the current track only, and inside its length.
    backend.current = 1;
    backend.calls.clear();
    // The id is taken from the backend, so it names whatever entry current points at, here the
    // second.
    const QDBusObjectPath current = mprisTrackPath(backend.currentTrack().id);
    client->call(kPlayerInterface, u"SetPosition"_s, {QVariant::fromValue(current), qlonglong(20'000'000)});
    // Id 3 is in the list but is not the current track, so a request that comes late, after a
    // track change, must not move the new track.
    client->call(kPlayerInterface, u"SetPosition"_s, {QVariant::fromValue(mprisTrackPath(3)), qlonglong(1)});
    client->call(kPlayerInterface, u"SetPosition"_s,
                 {QVariant::fromValue(QDBusObjectPath(u"/not/ours"_s)), qlonglong(1)});
    // Past the end is ignored here, where Seek goes to the next entry; likewise -1 below is
    // ignored and not raised to 0.
    client->call(kPlayerInterface, u"SetPosition"_s, {QVariant::fromValue(current), qlonglong(61'000'000)});
    client->call(kPlayerInterface, u"SetPosition"_s, {QVariant::fromValue(current), qlonglong(-1)});
    // Of the five requests only the first may leave a trace.
    EXPECT_EQ(backend.calls, (QStringList{u"setPosition(20000000)"_s}));
    ASSERT_EQ(backend.current, 1);

    // OpenUri is refused with a message.
    const QDBusMessage open = client->call(kPlayerInterface, u"OpenUri"_s, {u"file:///etc/passwd"_s});
    EXPECT_EQ(open.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(open.errorName(), u"org.freedesktop.DBus.Error.NotSupported"_s);
    EXPECT_FALSE(open.errorMessage().isEmpty());

    // GoTo names an entry by its id; an unknown one does nothing.
    backend.calls.clear();
    client->call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(mprisTrackPath(3))});
    // Id 3 sits at index 2. This also makes c.mpg the current entry, which the lengths checked
    // further down depend on.
    EXPECT_EQ(backend.current, 2);
    client->call(kTrackListInterface, u"GoTo"_s, {QVariant::fromValue(QDBusObjectPath(u"/org/x"_s))});
    client->call(kRootInterface, u"Raise"_s);
    client->call(kRootInterface, u"Quit"_s);
    // The unknown path leaves no goTo in the log, so it was dropped before the backend.
    EXPECT_EQ(backend.calls, (QStringList{u"goTo(3)"_s, u"raise"_s, u"quit"_s}));

    // Metadata of the ids asked for, in that order, the unknown left out.
    const QDBusMessage reply = client->call(
        kTrackListInterface, u"GetTracksMetadata"_s,
        {QVariant::fromValue(QList<QDBusObjectPath>{mprisTrackPath(3), mprisTrackPath(99), mprisTrackPath(1)})});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QVariantList list = test::plainValue(reply.arguments().value(0)).toList();
    // Three ids were asked for and 99 belongs to no entry, so two maps come back: c.mpg first,
    // then a.mpg, in the order of the request and not of the list.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toMap().value(u"xesam:title"_s), u"c.mpg"_s);
    EXPECT_EQ(list[0].toMap().value(u"mpris:length"_s), qlonglong(60'000'000));  // the current one
    EXPECT_EQ(list[1].toMap().value(u"mpris:trackid"_s).value<QDBusObjectPath>().path(), trackPath(1));
    // The length is known for the current entry alone; for another the key is left out, not sent
    // as 0.
    EXPECT_FALSE(list[1].toMap().contains(u"mpris:length"_s));
}

// Tracks is built from the backend's ids once per edit, not at every read: a
// client that polls it at 10,000 lines froze the window.
TEST_F(MprisServiceTest, TracksIsKeptUntilTheNextEdit)
{
    backend.add(u"a.mpg"_s);
    backend.add(u"b.mpg"_s);
    QTest::qWait(50);  // the edits are sent
    // Every use of this lambda is a real read over the bus, not a look at a value kept by the
    // test.
    const auto tracks = [&] { return client->get(kTrackListInterface, u"Tracks"_s).value<QList<QDBusObjectPath>>(); };
    ASSERT_EQ(tracks().size(), 2);
    // The count is taken after one read has already been answered, so a list built for that read
    // is not held against the five that follow.
    const int reads = backend.trackIdReads;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(tracks().size(), 2);
    EXPECT_EQ(backend.trackIdReads, reads);
    backend.add(u"c.mpg"_s);
    QTest::qWait(50);
    // The new id at the end shows that the kept list was replaced after the edit.
    EXPECT_EQ(tracks(), (QList<QDBusObjectPath>{mprisTrackPath(1), mprisTrackPath(2), mprisTrackPath(3)}));
}

TEST_F(MprisServiceTest, EachChangeSendsItsSignals)
{
    // A D-Bus signal is not stored for later listeners, so the client must listen before the first
    // edit.
    ASSERT_TRUE(client->listen());
    backend.add(u"a.mpg"_s);
    backend.add(u"b.mpg"_s);
    // The list's new value is not sent with the change, just the news that the old one no longer
    // holds; a client reads Tracks again if it wants it.
    const QString tracksInvalidated = u"PropertiesChanged TrackList invalidated=Tracks"_s;
    // Both edits fall in one turn: each has its own TrackAdded, but they share one invalidation
    // and one change of the player's properties. The first entry has none before it, so it comes
    // after NoTrack.
    EXPECT_SIGNALS(QStringList{
                                u"TrackAdded a.mpg after /org/mpris/MediaPlayer2/TrackList/NoTrack"_s,
                                u"TrackAdded b.mpg after "_s + trackPath(1),
                                tracksInvalidated,
                                u"PropertiesChanged CanGoNext=true CanPlay=true"_s,
                            });
    backend.play();
    // Starting to play changes five properties, and they must arrive in a single signal.
    EXPECT_SIGNALS(QStringList{u"PropertiesChanged CanGoPrevious=true CanPause=true "
                                         u"CanSeek=true Metadata=a.mpg PlaybackStatus=Playing"_s});
    backend.next();
    // Both entries can go next and previous because the list wraps, and the state stays Playing,
    // so Metadata is all that differs.
    EXPECT_SIGNALS(QStringList{u"PropertiesChanged Metadata=b.mpg"_s});
    backend.setPositionUs(7'000'000);
    // A jump is told by Seeked and not as a change of Position, as MPRIS has it.
    EXPECT_SIGNALS(QStringList{u"Seeked 7000000"_s});
    backend.setVolume(0.5);
    EXPECT_SIGNALS(QStringList{u"PropertiesChanged Volume=0.5"_s});
    // What is known of an entry grew (its tags, the current one's length).
    emit backend.trackMetadataChanged(1);
    EXPECT_SIGNALS(QStringList{u"TrackMetadataChanged "_s + trackPath(1) + u" a.mpg"_s});
    emit backend.lengthChanged();
    // lengthChanged carries no id, so the service must work out that it concerns the current
    // entry, b with id 2.
    EXPECT_SIGNALS(QStringList{u"TrackMetadataChanged "_s + trackPath(2) + u" b.mpg"_s});

    backend.removeAt(0);
    // The index has to be put right in the same turn, before the signals go out. Left at 1 it
    // would point past the end of a list that now has one entry.
    backend.current = 0;  // the current entry, b, moved up a slot
    // With b alone, next and previous would give b again, so both turn false. Metadata is absent
    // because the current track is still the same one.
    EXPECT_SIGNALS(QStringList{u"TrackRemoved "_s + trackPath(1), tracksInvalidated,
                                         u"PropertiesChanged CanGoNext=false CanGoPrevious=false"_s});
    // Many edits in one turn (a folder) go out as one replacement.
    for (int i = 0; i < 40; ++i)
        backend.add(u"f%1.mp3"_s.arg(i));
    // The 40 new files and b make 41, and b keeps its id 2 through the replacement. Two additions
    // earlier were told one by one.
    EXPECT_SIGNALS(QStringList{u"TrackListReplaced 41 current "_s + trackPath(2), tracksInvalidated,
                                         u"PropertiesChanged CanGoNext=true CanGoPrevious=true"_s});
    backend.clear();
    // Only what differs is listed: PlaybackStatus and CanPause are absent, so emptying the list
    // does not by itself change them.
    EXPECT_SIGNALS(QStringList{
                                u"TrackListReplaced 0 current /org/mpris/MediaPlayer2/TrackList/NoTrack"_s,
                                tracksInvalidated,
                                u"PropertiesChanged CanGoNext=false CanGoPrevious=false CanPlay=false CanSeek=false Metadata="_s,
                            });
    // Nothing changed, nothing sent.
    emit backend.playbackStateChanged();
    // The state announced is the one already sent, so the service must compare and stay silent.
    EXPECT_EQ(signalsNow(), QStringList());
}

// This test needs two services on one bus and one with no bus, so it builds its own objects
// instead of using the fixture.
TEST(MprisRegistration, ATakenNameGivesTheInstanceNameAndNoBusGivesNothing)
{
    test::PrivateSessionBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";
    test::FakeMprisBackend first;
    test::FakeMprisBackend second;
    MprisService one(first);
    MprisService two(second);
    one.registerOn(bus.connect(u"one"_s));
    // The first service must hold the plain name before the second asks for one; otherwise either
    // of them could get it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !one.serviceName().isEmpty(); }, kTimeoutMs));
    // The spy is connected before registerOn so that the signal cannot be missed.
    QSignalSpy finished(&two, &MprisService::registrationFinished);
    two.registerOn(bus.connect(u"two"_s));
    ASSERT_TRUE(finished.wait(kTimeoutMs));
    // The argument is true although the plain name was taken: registration under the instance name
    // counts as a success.
    EXPECT_EQ(finished.at(0).at(0), true);
    // The process id keeps instances apart. Both services live in this process, but the first has
    // the plain name, so there is no clash.
    EXPECT_EQ(two.serviceName(),
              u"org.mpris.MediaPlayer2.kinoru.instance"_s + QString::number(QCoreApplication::applicationPid()));
    test::MprisClient client(bus.connect(u"client"_s), two.serviceName());
    // An answer here shows that the object is reachable under the instance name, not merely that
    // the name was given.
    EXPECT_EQ(client.get(kRootInterface, u"Identity"_s), u"Kinoru"_s);

    // A bus that is not there: nothing registered, nothing fails, edits go nowhere.
    test::FakeMprisBackend alone;
    MprisService none(alone);
    // No socket exists at this path, so connectToBus gives a connection that is not connected, and
    // registerOn has to cope with it.
    none.registerOn(QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"none"_s));
    alone.add(u"a.mpg"_s);
    emit alone.seeked(1);
    // Signals go out after the turn that caused them, so the event loop must run once for the edit
    // and the seek to be tried at all.
    QTest::qWait(50);
    EXPECT_TRUE(none.serviceName().isEmpty());
    // QtDBus keeps a connection under its name for the whole process, even a failed one, until it
    // is removed here.
    QDBusConnection::disconnectFromBus(u"none"_s);
}

} // namespace
} // namespace kinoru
