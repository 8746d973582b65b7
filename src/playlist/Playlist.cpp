#include "Playlist.h"

#include "FileTitle.h"
#include "ListView.h"
#include "PlaylistStore.h"

#include <algorithm>

namespace kinoru {

namespace {

// Writes the decimal digits of n > 0 into line, no padding.
void appendNumber(QString& line, qint32 n)
{
    char16_t digits[12];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    std::reverse(digits, digits + count);
    line.append(reinterpret_cast<const QChar*>(digits), count);
}

} // namespace

Playlist::Playlist(PlaylistStore& store, ListView& list) : m_store(store), m_list(list)
{
    m_line.reserve(600);
}

bool Playlist::ListAdd(const QString& path)
{
    if (m_store.lngFileCount >= kPlaylistCapacity)
        return false;
    m_store.strFiles[m_store.lngFileCount + 1] = path;
    ++m_store.lngFileCount;
    ListRefresh();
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
}

void Playlist::ListRefresh()
{
    m_list.Clear();
    const qint32 count = m_store.lngFileCount;
    for (qint32 n = 1; n <= count; ++n) {
        m_line.resize(0);  // keeps the capacity
        appendNumber(m_line, n);
        m_line.append(u"  ");
        m_line.append(FileTitle(m_store.strFiles[n]));
        m_list.AddItem(m_line);
    }
}

} // namespace kinoru
