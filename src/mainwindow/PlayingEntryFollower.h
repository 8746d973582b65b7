#pragma once
// Keeps the playing entry's line in sight: whenever navigation moves the mark,
// the list scrolls until that line shows, unless the user has scrolled the list
// within the last few seconds (what they went to look at is not taken from
// them). An edit of the list that shifts the mark scrolls nothing.
#include <QElapsedTimer>
#include <QObject>
#include <chrono>

class QListView;

namespace kinoru {

class PlaylistModel;

class PlayingEntryFollower : public QObject {
    Q_OBJECT
public:
    // How long the list stays where the user scrolled it.
    static constexpr std::chrono::milliseconds kUserScrollHold{4000};

    PlayingEntryFollower(QListView& list, PlaylistModel& model,
                         std::chrono::milliseconds userScrollHold = kUserScrollHold);

    // Navigation has moved the mark to this slot (0: no line is marked).
    void follow(qint32 slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollToMark(qint32 slot);
    void userScrolled() { m_sinceUserScroll.start(); }

    QListView& m_list;
    PlaylistModel& m_model;
    std::chrono::milliseconds m_userScrollHold;
    QElapsedTimer m_sinceUserScroll;  // invalid until the user first scrolls
};

} // namespace kinoru
