#include "AsxParser.h"

#include "MetafileBudget.h"
#include "MetafileLimits.h"
#include "XmlMarkupCount.h"
#include "common/KinoruError.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace kinoru {

namespace {

bool isName(QStringView name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString attribute(const QXmlStreamReader& xml, const char* wanted)
{
    for (const QXmlStreamAttribute& a : xml.attributes()) {
        if (isName(a.name(), wanted))
            return a.value().toString();
    }
    return {};
}

// True when text[at] == '&' begins a reference the parser resolves by itself:
// "&#123;", "&#x1F;", or one of the five predefined entities.
template <typename Text>
bool beginsKnownReference(const Text& text, qsizetype at)
{
    static const char* const kPredefined[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
    const qsizetype rest = text.size() - at - 1;
    const auto startsWithAt = [&](const char* word) {
        const qsizetype n = qsizetype(std::strlen(word));
        if (rest < n)
            return false;
        for (qsizetype i = 0; i < n; ++i) {
            if (text[at + 1 + i] != word[i])
                return false;
        }
        return true;
    };
    for (const char* word : kPredefined) {
        if (startsWithAt(word))
            return true;
    }
    qsizetype i = at + 1;
    if (i >= text.size() || text[i] != '#')
        return false;
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && i - digitsFrom < 8) {
        const auto c = text[i];
        const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            break;
        ++i;
    }
    return i > digitsFrom && i < text.size() && text[i] == ';';
}

template <typename Text>
Text escapeBareAmpersands(const Text& text)
{
    Text out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text[i]);
        if (text[i] == '&' && !beginsKnownReference(text, i))
            out.append("amp;");
    }
    return out;
}

// The UTF-16 form of the document, or System for an 8-bit one. Without a
// byte-order mark, XML tells UTF-16 by its first characters, "<?" of the XML
// declaration; a NUL among the first bytes is otherwise a 16- or 32-bit text
// whose form cannot be told, and is refused rather than read as 8-bit bytes.
QStringDecoder::Encoding utf16EncodingOf(const QByteArray& document)
{
    if (document.startsWith("\xFF\xFE") && !document.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return QStringDecoder::Utf16LE;
    if (document.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    if (document.startsWith(QByteArrayView("<\0?\0", 4)))
        return QStringDecoder::Utf16LE;
    if (document.startsWith(QByteArrayView("\0<\0?", 4)))
        return QStringDecoder::Utf16BE;
    if (document.left(4).contains('\0') || document.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        throw KinoruError(QStringLiteral("文字コードを判別できません (UTF-16 のファイルには、"
                                         "バイト順マークか XML 宣言 <?xml ...?> が必要です)。"));
    return QStringDecoder::System;
}

class AsxDocumentReader {
public:
    AsxDocumentReader(const QByteArray& document, MetafileBudget& budget) : m_budget(budget)
    {
        // UTF-16 files are decoded first, so that the "&" repair sees characters;
        // every 8-bit encoding an ASX file is written in keeps "&" as the byte 0x26.
        const QStringDecoder::Encoding encoding = utf16EncodingOf(document);
        if (encoding == QStringDecoder::System) {
            countXmlMarkup(document, m_budget);
            m_xml.addData(escapeBareAmpersands(document));
            return;
        }
        const bool withMark = document.startsWith("\xFF\xFE") || document.startsWith("\xFE\xFF");
        QStringDecoder decode(encoding);
        const QString text = decode(withMark ? document.mid(2) : document);
        countXmlMarkup(text, m_budget);
        m_xml.addData(escapeBareAmpersands(text));
    }

    QList<AsxItem> read()
    {
        if (!nextElement() || !isName(m_xml.name(), "asx"))
            fail(QStringLiteral("ASX 要素で始まっていません。"));
        readChildren([this] { readTopLevelChild(m_items); });
        return m_items;
    }

private:
    // The next start element of the document, skipping text, comments and the
    // like; false at the end of the current element or the document.
    bool nextElement()
    {
        for (;;) {
            m_budget.checkCancelled();
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++m_depth > metafile::kMaxElementDepth)
                    fail(QStringLiteral("要素の入れ子が深すぎます (%1 段まで)。").arg(metafile::kMaxElementDepth));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return false;
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("DTD を含むファイルは読みません。"));
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::Invalid:
                fail(QStringLiteral("XML として正しくありません (%1 行目)。").arg(m_xml.lineNumber()));
            default:
                break;
            }
        }
    }

    // Calls `child` for each child element of the element just started; each
    // call must consume its element, ending on the element's end.
    template <typename Child>
    void readChildren(Child child)
    {
        while (nextElement())
            child();
    }

    void skipElement()
    {
        readChildren([this] { skipElement(); });
    }

    void readTopLevelChild(QList<AsxItem>& into)
    {
        if (isName(m_xml.name(), "repeat") && !m_repeatSeen) {
            m_repeatSeen = true;
            const int count = attribute(m_xml, "count").trimmed().toInt();
            QList<AsxItem> body;
            readChildren([&] { readEntryOrSkip(body); });
            const int times = std::max(count, 1);
            if (body.isEmpty())
                return;  // any number of times nothing
            // The body's items were counted once as they were read.
            m_total += qint64(times - 1) * body.size();
            if (m_total > metafile::kMaxEntries)
                tooMany();
            m_budget.spendItems(qint64(times - 1) * body.size());
            for (int i = 0; i < times; ++i)
                into.append(body);
        } else if (isName(m_xml.name(), "repeat")) {
            readChildren([&] { readEntryOrSkip(into); });
        } else {
            readEntryOrSkip(into);
        }
    }

    void readEntryOrSkip(QList<AsxItem>& into)
    {
        if (isName(m_xml.name(), "entry")) {
            AsxItem entry;
            readChildren([&] {
                if (isName(m_xml.name(), "ref")) {
                    const QString href = attribute(m_xml, "href");
                    if (!href.trimmed().isEmpty())
                        entry.hrefs.append(href);
                }
                skipElement();
            });
            if (!entry.hrefs.isEmpty())
                append(into, std::move(entry));
        } else if (isName(m_xml.name(), "entryref")) {
            const QString href = attribute(m_xml, "href");
            skipElement();
            if (!href.trimmed().isEmpty())
                append(into, AsxItem{true, {href}});
        } else {
            skipElement();  // TITLE, AUTHOR, PARAM, and everything this player does not use
        }
    }

    void append(QList<AsxItem>& into, AsxItem item)
    {
        if (++m_total > metafile::kMaxEntries)
            tooMany();
        m_budget.spendItems(1);
        into.append(std::move(item));
    }

    [[noreturn]] void tooMany()
    {
        fail(QStringLiteral("項目が多すぎます (%1 項目まで)。").arg(metafile::kMaxEntries));
    }

    [[noreturn]] static void fail(const QString& reason) { throw KinoruError(reason); }

    MetafileBudget& m_budget;
    QXmlStreamReader m_xml;
    QList<AsxItem> m_items;
    qint64 m_total = 0;  // items so far, every repetition counted
    int m_depth = 0;
    bool m_repeatSeen = false;
};

} // namespace

QList<AsxItem> parseAsx(const QByteArray& document, MetafileBudget* budget)
{
    if (budget)
        return AsxDocumentReader(document, *budget).read();
    MetafileBudget own;
    return AsxDocumentReader(document, own).read();
}

} // namespace kinoru
