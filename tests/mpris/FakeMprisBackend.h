/*
 * Answers the player's queries from plain public fields and turns commands into changes of those
 * fields, followed by the signals that announce them. A test can write the fields directly, which
 * emits nothing, or call add, removeAt and clear, which edit the list and signal it. Moves between
 * tracks share moveTo, and it hands the playback state to setState, which drops a change to the
 * same value. Fields are updated before their signal, so a slot that reads back sees the new
 * values.
 */
#pragma once
// A backend of the test's own: a list of tracks, a current one, a state, a
// position; every command is recorded and acts on that state as the program would.
#include "mpris/MprisBackend.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace kinoru::test {

class FakeMprisBackend : public MprisBackend {
    Q_OBJECT
public:
    QStringList calls;
    std::vector<MprisTrack> list;
    qint32 current = -1;  // index into list
    MprisPlaybackState state = MprisPlaybackState::Stopped;
    qint64 position = 0;
    qint64 length = 60'000'000;
    double shownVolume = 1.0;
    // Counts on through removeAt and clear, so an id is not given out twice; starting at 1 leaves
    // 0 free for "no track before this one" in add.
    quint64 nextId = 1;
    // Storage behind the span that trackIds returns; mutable because that query is const.
    mutable std::vector<quint64> ids;
    mutable int trackIdReads = 0;  // how often the list of ids was asked for

    quint64 add(const QString& title)
    {
        const quint64 id = nextId++;
        // Taken before the push, since back() would then be the new track itself: the first add
        // emits (1, 0), the second (2, 1).
        const quint64 after = list.empty() ? 0 : list.back().id;
        list.push_back({id, title, QStringLiteral("file:///media/") + title});
        emit trackAdded(id, after);
        return id;
    }
    void removeAt(qint32 index)
    {
        // Copied out first, because the element is gone by the time the signal needs its id. The
        // index must be within the list.
        const quint64 id = list[size_t(index)].id;
        list.erase(list.begin() + index);
        emit trackRemoved(id);
    }
    void clear()
    {
        list.clear();
        current = -1;
        emit tracksReplaced();
        emit currentTrackChanged();
    }

    MprisPlaybackState playbackState() const override { return state; }
    // The span stays valid only until the next call, which refills the same vector.
    std::span<const quint64> trackIds() const override
    {
        ids.clear();
        for (const MprisTrack& t : list)
            ids.push_back(t.id);
        ++trackIdReads;
        return ids;
    }
    MprisTrack track(quint64 id) const override
    {
        const auto it = std::find_if(list.begin(), list.end(), [id](const MprisTrack& t) { return t.id == id; });
        return it == list.end() ? MprisTrack{} : *it;
    }
    MprisTrack currentTrack() const override
    {
        // The upper bound covers an index left past the end after tracks were removed.
        return current >= 0 && current < qint32(list.size()) ? list[size_t(current)] : MprisTrack{};
    }
    qint64 positionUs() const override { return position; }
    qint64 lengthUs() const override { return current >= 0 ? length : 0; }
    double volume() const override { return shownVolume; }
    // As the program's: next and previous wrap, and change something only with another entry to go to.
    bool canGoNext() const override { return list.size() > (current >= 0 ? 1u : 0u); }
    // Unlike next, this needs a current entry as well as a second one.
    bool canGoPrevious() const override { return current >= 0 && list.size() > 1; }
    bool canPlay() const override { return current >= 0 || !list.empty(); }  // its play starts the first
    bool canPause() const override { return state == MprisPlaybackState::Playing; }
    bool canSeek() const override { return current >= 0; }

    // With nothing current, (-1 + 1) % n gives the first entry; from index 2 of 3, 3 % 3 wraps to
    // 0. The empty check also avoids a modulo by zero.
    void next() override { moveTo(list.empty() ? -1 : (current + 1) % qint32(list.size()), u"next"); }
    void previous() override
    {
        const qint32 n = qint32(list.size());
        // Both index 0 and -1 go to the last entry.
        moveTo(n == 0 ? -1 : (current <= 0 ? n - 1 : current - 1), u"previous");
    }
    void play() override
    {
        calls << QStringLiteral("play");
        if (current < 0 && !list.empty())
            current = 0, emit currentTrackChanged();
        // With an empty list the present state is passed back in, so nothing is signalled.
        setState(current >= 0 ? MprisPlaybackState::Playing : state);
    }
    void pause() override
    {
        calls << QStringLiteral("pause");
        if (state == MprisPlaybackState::Playing)
            setState(MprisPlaybackState::Paused);
    }
    void playPause() override
    {
        calls << QStringLiteral("playPause");
        setState(state == MprisPlaybackState::Playing ? MprisPlaybackState::Paused : MprisPlaybackState::Playing);
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        position = 0;
        setState(MprisPlaybackState::Stopped);
    }
    void setPositionUs(qint64 us) override
    {
        calls << QStringLiteral("setPosition(%1)").arg(us);
        position = us;
        // Sent even when the position is unchanged, and the value is stored without clamping to
        // the length.
        emit seeked(us);
    }
    void setVolume(double v) override
    {
        calls << QStringLiteral("setVolume(%1)").arg(v);
        shownVolume = v;
        emit volumeChanged();
    }
    void goTo(quint64 id) override
    {
        const auto it = std::find_if(list.begin(), list.end(), [id](const MprisTrack& t) { return t.id == id; });
        // Recorded before the lookup result is used, so a call with an unknown id still shows in
        // calls though it changes nothing else.
        calls << QStringLiteral("goTo(%1)").arg(id);
        if (it != list.end())
            moveTo(qint32(it - list.begin()), nullptr);
    }
    void raise() override { calls << QStringLiteral("raise"); }
    void quit() override { calls << QStringLiteral("quit"); }

private:
    // An index of -1 selects nothing and keeps the playback state. A null name means the caller
    // has recorded the command already.
    void moveTo(qint32 index, const char16_t* name)
    {
        if (name)
            calls << QString::fromUtf16(name);
        current = index;
        position = 0;
        emit currentTrackChanged();
        setState(index >= 0 ? MprisPlaybackState::Playing : state);
    }
    void setState(MprisPlaybackState s)
    {
        if (s == state)
            return;
        state = s;
        emit playbackStateChanged();
    }
};

} // namespace kinoru::test
