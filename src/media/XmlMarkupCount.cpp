/*
 * Scans XML text once, without building anything, and charges the elements and attributes it finds
 * to a shared budget. The loop jumps from one "<" to the next, skips markup that is not a start
 * tag, and hands start tags to a quote-aware scan. Counts gather in a local tally that is spent in
 * batches, with the remainder spent at the end.
 */
#include "XmlMarkupCount.h"

#include "MetafileBudget.h"
#include "common/KinoruError.h"

#include <type_traits>

namespace kinoru {

namespace {

// Elements and attributes spent from the budget at a time; the count between
// two spends is what a cancellation may wait for.
constexpr qint64 kSpendEvery = 4096;

// One scanner for both QByteArray and QString; it keeps references, so text and budget must
// outlive it.
template <typename Text>
class MarkupCounter {
public:
    MarkupCounter(const Text& text, MetafileBudget& budget) : m_text(text), m_budget(budget) {}

    void run()
    {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            if (m_text[i] != '<') {
                ++i;
                continue;
            }
            // The longer openings must be tested before "<!": otherwise a comment such as <!-- a >
            // b --> would end at its first ">", and markup inside it would be counted.
            if (startsWith(i, "<!--")) {
                i = after(i + 4, "-->");
            } else if (startsWith(i, "<![CDATA[")) {
                i = after(i + 9, "]]>");
            } else if (startsWith(i, "<?")) {
                i = after(i + 2, "?>");
            } else if (startsWith(i, "<!") || startsWith(i, "</")) {
                i = after(i + 2, ">");
            } else {
                i = startTag(i + 1);
            }
        }
        // Spends what is left below kSpendEvery; without it a small file would cost nothing.
        m_budget.spendMarkup(m_unspent);
    }

private:
    // Counts the element and its attributes; the index after its ">".
    qsizetype startTag(qsizetype i)
    {
        int attributes = 0;
        add(1);
        // Holds the open quote character, or 0 outside a value. A ">" or "=" inside quotes is
        // plain text: <a b="x=1>2" c='3'> counts one element and two attributes.
        char quote = 0;
        for (; i < m_text.size(); ++i) {
            const auto c = m_text[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = char(c == '"' ? '"' : '\'');
            } else if (c == '=') {
                if (++attributes > metafile::kMaxAttributesPerElement)
                    throw MetafileBudgetExceeded(QStringLiteral("属性が多すぎる要素があります (一つの要素に %1 個まで)。")
                                          .arg(metafile::kMaxAttributesPerElement));
                add(1);
            } else if (c == '>') {
                return i + 1;
            }
        }
        // The text ended inside the tag; returning its size ends the loop in run(), with the
        // element already counted.
        return i;
    }

    void add(qint64 count)
    {
        m_unspent += count;
        if (m_unspent >= kSpendEvery) {
            m_budget.spendMarkup(m_unspent);
            m_unspent = 0;
        }
    }

    bool startsWith(qsizetype at, const char* word) const
    {
        for (qsizetype k = 0; word[k]; ++k) {
            // The bounds test comes first, so an opening cut off by the end of the text is just no
            // match.
            if (at + k >= m_text.size() || m_text[at + k] != word[k])
                return false;
        }
        return true;
    }

    // The index after the first `end` at or after `from`, or the text's end.
    qsizetype after(qsizetype from, const char* end) const
    {
        qsizetype found = -1;
        if constexpr (std::is_same_v<Text, QString>)
            found = m_text.indexOf(QLatin1String(end), from);
        else
            found = m_text.indexOf(QByteArrayView(end), from);
        return found < 0 ? m_text.size() : found + qsizetype(qstrlen(end));
    }

    const Text& m_text;
    MetafileBudget& m_budget;
    qint64 m_unspent = 0;
};

} // namespace

void countXmlMarkup(const QByteArray& text, MetafileBudget& budget)
{
    MarkupCounter<QByteArray>(text, budget).run();
}

void countXmlMarkup(const QString& text, MetafileBudget& budget)
{
    MarkupCounter<QString>(text, budget).run();
}

} // namespace kinoru
