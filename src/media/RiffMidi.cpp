/*
 * Recognises a RIFF wrapper around MIDI data and copies out the first "data" chunk's bytes,
 * leaving their content unchecked.
 */
#include "RiffMidi.h"

#include "common/KinoruError.h"

namespace kinoru {

namespace {

quint32 littleEndian32(const QByteArray& b, qsizetype at)
{
    // Going through quint8 first keeps a byte of 0x80 or above from sign-extending over the
    // others.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

} // namespace

bool isRiffMidi(const QByteArray& start)
{
    return start.size() >= 12 && start.startsWith("RIFF") && start.mid(8, 4) == "RMID";
}

QByteArray standardMidiFromRiff(const QByteArray& bytes)
{
    if (!isRiffMidi(bytes))
        throw KinoruError(QStringLiteral("RIFF MIDI (RMID) ファイルではありません。"));
    // The RIFF size field is not trusted: the walk goes by the bytes there are.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const quint32 length = littleEndian32(bytes, at + 4);
        const qsizetype begin = at + 8;
        // The loop condition keeps begin within the size, so this subtraction cannot go negative.
        if (length > quint64(bytes.size() - begin))
            throw KinoruError(QStringLiteral("RIFF MIDI ファイルが途中で切れています。"));
        if (bytes.mid(at, 4) == "data")
            return bytes.mid(begin, qsizetype(length));
        // The length excludes the pad byte: a 5-byte chunk at 12 has its data at 20 and the next
        // header at 26.
        at = begin + qsizetype(length) + (length & 1);
    }
    throw KinoruError(QStringLiteral("RIFF MIDI ファイルに MIDI データ (data チャンク) がありません。"));
}

} // namespace kinoru
