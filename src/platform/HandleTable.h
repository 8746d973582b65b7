#pragma once
// Values named by 32-bit handles, as the shell hands them out: each new value
// takes the next handle not in use, never 0, wrapping past the largest.
#include <QtGlobal>
#include <map>

namespace kinoru {

template <typename T>
class HandleTable {
public:
    qint32 add(T value)
    {
        do {
            m_last = qint32(quint32(m_last) + 1u);
        } while (m_last == 0 || m_values.count(m_last) != 0);
        m_values.emplace(m_last, std::move(value));
        return m_last;
    }
    // The value a handle names, or null for a handle not in use.
    T* find(qint32 handle)
    {
        const auto it = m_values.find(handle);
        return it == m_values.end() ? nullptr : &it->second;
    }
    void remove(qint32 handle) { m_values.erase(handle); }
    qsizetype size() const { return qsizetype(m_values.size()); }

private:
    std::map<qint32, T> m_values;
    qint32 m_last = 0;
};

} // namespace kinoru
