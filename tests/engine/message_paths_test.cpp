// Messages name files the way the list shows them: a byte of a file name that
// is not UTF-8 appears as the replacement character, never as the lone
// surrogate that carries it.
#include "common/KinoruError.h"
#include "media/MetafileReader.h"
#include "media/MidiFileReader.h"
#include "platform/NativePath.h"
#include "engine/MediaFileCheck.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinoru {
namespace {

bool holdsLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool high = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (high) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Writes the bytes under a name holding the byte 0xFF; returns its path as the program carries it.
QString writeFile(const QTemporaryDir& dir, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray native = toNativePath(dir.path()) + '/' + name;
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return {};
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written ? fromNativePath(native) : QString();
}

TEST(MessagePaths, AFileNameThatIsNotUtf8ShowsTheReplacementCharacter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = fromNativePath(toNativePath(dir.path()) + "/folder\xff.mpg");
    ASSERT_EQ(::mkdir(toNativePath(folder).constData(), 0700), 0) << strerror(errno) << " " << toNativePath(folder).toStdString();
    struct Case {
        const char* what;
        QString shown;  // the name as the message must show it
        std::function<void()> fail;
    };
    const QString midi = writeFile(dir, "song\xff.mid", "MThd but nothing more");
    const QString asx = writeFile(dir, "list\xff.asx", "<asx version=\"3.0\"></asx>");
    const QString ram = writeFile(dir, "radio\xff.ram", "");
    const QString missing = fromNativePath(toNativePath(dir.path()) + "/gone\xff.mpg");
    for (const Case& c : {
             Case{"midi", u"song\uFFFD.mid"_qs, [&] { readMidiFile(midi); }},
             Case{"asx", u"list\uFFFD.asx"_qs, [&] { MetafileReader().read(asx); }},
             Case{"ram", u"radio\uFFFD.ram"_qs, [&] { MetafileReader().read(ram); }},
             Case{"missing", u"gone\uFFFD.mpg"_qs, [&] { checkMediaFile(missing); }},
             Case{"folder", u"folder\uFFFD.mpg"_qs, [&] { checkMediaFile(folder); }},
         }) {
        SCOPED_TRACE(c.what);
        try {
            c.fail();
            ADD_FAILURE() << "no message";
        } catch (const KinoruError& e) {
            EXPECT_TRUE(e.message().contains(c.shown)) << e.message().toStdString();
            EXPECT_FALSE(holdsLoneSurrogate(e.message()));
        }
    }
}

} // namespace
} // namespace kinoru
