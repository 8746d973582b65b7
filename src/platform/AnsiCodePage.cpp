/*
 * Converts with the system codec first and falls back to the native path conversion when the text
 * or the bytes do not fit it.
 */
#include "AnsiCodePage.h"

#include "NativePath.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kinoru {

namespace {

bool hasEscapedBytes(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A low surrogate after a high one belongs to an ordinary character: U+1F480 is D83D DC80,
        // and its DC80 is no escaped byte.
        if (u >= 0xDC80 && u <= 0xDCFF && !(i > 0 && text[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

QByteArray toAnsi(const QString& text)
{
    if (hasEscapedBytes(text))
        return toNativePath(text);
    QStringEncoder encoder(QStringConverter::System);
    return encoder(text);
}

QString fromAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    return fromNativePath(bytes.toByteArray());
}

} // namespace kinoru
