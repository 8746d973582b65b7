#pragma once
// The ids of the list's entries, kept in a list parallel to the entries and
// brought in line after every edit. The list is only ever appended to, stripped
// of one entry or cleared, so following it means comparing the paths it holds now
// with the paths last seen: the entries that kept their place in between keep
// their ids, new entries get new ids. Two equal paths side by side cannot be told
// apart, and it makes no difference which of them keeps which id.
#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

namespace kinoru {

class TrackIdList {
public:
    struct Edit {
        enum class Kind { Added, Removed, Replaced };
        Kind kind;
        quint64 id = 0;       // Added, Removed: the entry's id
        quint64 afterId = 0;  // Added: the entry in front of it (0: at the front)
    };

    // Brings the ids in line with the entries now in the list, in list order,
    // and tells what changed. Cleared, the list reports one Replaced.
    std::vector<Edit> follow(std::span<const QString> paths);

    qint32 size() const { return qint32(m_ids.size()); }
    // The ids in list order.
    std::span<const quint64> ids() const { return m_ids; }
    // The path the entry at a 0-based index held when last followed.
    const QString& pathAt(qint32 index) const { return m_paths[size_t(index)]; }
    // The id of the entry at a 0-based index; 0 outside the list.
    quint64 idAt(qint32 index) const;
    // The 0-based index of an id; -1 for one not in the list.
    qint32 indexOf(quint64 id) const;

private:
    std::vector<quint64> m_ids;
    std::vector<QString> m_paths;
    quint64 m_nextId = 1;
};

} // namespace kinoru
