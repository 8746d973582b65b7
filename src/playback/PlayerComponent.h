#pragma once
// The embedded media player component, by the role the program gives each member.
// The main window, navigation and playback control talk only to this interface;
// MediaPlayerWidget implements it on libmpv, tests use a recording fake.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kinoru {

// DisplaySize values: the component's display size of the picture.
enum : qint32 {
    kSize100 = 0,
    kSize50 = 1,
    kSize200 = 2,
    kSizeFullScreen = 3,
};

class PlayerComponent {
public:
    virtual ~PlayerComponent() = default;

    // Makes the file the current media and starts playing it; the empty string
    // unloads the current media. Throws KinoruError for a path that is not a
    // readable regular file.
    virtual void setFileName(const QString& path) = 0;
    // Plays the current media from where it stands; after a stop or after its
    // end, from the start. With no media loaded it does nothing.
    virtual void play() = 0;
    // Stops and rewinds to the start; the media stays loaded.
    virtual void stop() = 0;
    // Unloads the media; the component shows its idle picture again.
    virtual void close() = 0;

    virtual qint32 displaySize() const = 0;
    virtual void setDisplaySize(qint32 size) = 0;

    // The component's own text, put in front of the caption on a double-click.
    virtual QString text() const = 0;

    // Raised once when the current media has played to its end. The
    // end-of-media event carries one integer, always 0 here; its handler,
    // Navigation::advanceAtEnd, takes it and does not read it. Never raised
    // for a stop, a close, a replacement or a failure.
    using EndOfMediaHandler = std::function<void(qint32)>;
    virtual void setEndOfMediaHandler(EndOfMediaHandler handler) = 0;

    // The path the next automatic advance will give, so the component can open
    // it ahead of its turn; empty when there is none. Only a hint: the advance
    // gives the file all the same, and this never throws.
    virtual void cueNext(const QString& path) = 0;
};

} // namespace kinoru
