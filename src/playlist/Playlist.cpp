#include "Playlist.h"

#include "FileTitle.h"
#include "ListView.h"
#include "PlaylistStore.h"

#include <algorithm>

namespace kinoru {

namespace {

// Digits of the longest entry number, two spaces, and the longest title
// (499 characters, each at most a surrogate pair).
constexpr size_t kLongestLine = 10 + 2 + 2 * 499;

// The decimal digits of a line number, counted up as text: a refresh numbers its
// lines 1, 2, 3, ... so each next number costs a carry, not a division per digit.
class LineNumber {
public:
    LineNumber() { m_digits[kWidth - 1] = u'0'; }
    void increment()
    {
        int i = kWidth - 1;
        while (i >= m_first && m_digits[i] == u'9')
            m_digits[i--] = u'0';
        if (i < m_first)
            m_digits[--m_first] = u'1';
        else
            ++m_digits[i];
    }
    char16_t* writeTo(char16_t* out) const
    {
        for (int i = m_first; i < kWidth; ++i)
            *out++ = m_digits[i];
        return out;
    }

private:
    static constexpr int kWidth = 10;  // any 32-bit count
    char16_t m_digits[kWidth] = {};
    int m_first = kWidth - 1;
};

} // namespace

Playlist::Playlist(PlaylistStore& store, ListView& list) : m_store(store), m_list(list)
{
    m_line.resize(kLongestLine);
}

bool Playlist::ListAdd(const QString& path)
{
    if (m_store.lngFileCount >= kPlaylistCapacity)
        return false;
    m_store.strFiles[m_store.lngFileCount + 1] = path;
    ++m_store.lngFileCount;
    ListRefresh();
    edited();
    return true;
}

void Playlist::ListRemove()
{
    const qint32 p = m_list.ListIndex() + 1;
    // No line selected (or one outside the entries): removal has nothing to act on,
    // and starting at slot 0 would break the store's rules.
    if (p < 1 || p > m_store.lngFileCount)
        return;
    for (qint32 s = p; s <= m_store.lngFileCount - 1; ++s)
        m_store.strFiles[s] = m_store.strFiles[s + 1];
    m_store.strFiles[m_store.lngFileCount].clear();
    --m_store.lngFileCount;
    ListRefresh();
    edited();
}

void Playlist::ListClear()
{
    // After every edit the list shows exactly the entries, so k is the count;
    // taking the larger of the two keeps every slot above the count empty regardless.
    const qint32 k = std::max<qint32>(m_list.ListCount(), m_store.lngFileCount);
    for (qint32 s = 1; s <= k + 1 && s <= kPlaylistCapacity; ++s)
        m_store.strFiles[s].clear();
    m_store.lngFileCount = 0;
    ListRefresh();
    edited();
}

void Playlist::edited()
{
    if (m_edited)
        m_edited();
}

void Playlist::ListRefresh()
{
    m_list.Clear();
    const qint32 count = m_store.lngFileCount;
    LineNumber number;
    for (qint32 n = 1; n <= count; ++n) {
        number.increment();
        const QStringView title = FileTitle(m_store.strFiles[n]);
        char16_t* end = number.writeTo(m_line.data());
        *end++ = u' ';
        *end++ = u' ';
        end = std::copy_n(reinterpret_cast<const char16_t*>(title.utf16()), title.size(), end);
        m_list.AddItem(QStringView(m_line.data(), end - m_line.data()));
    }
}

} // namespace kinoru
