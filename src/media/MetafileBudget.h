#pragma once
// The work one metafile read may cause, across its whole tree of references:
// bytes read from files, elements and attributes parsed, and items expanded
// (every repetition of a REPEAT counted). Each outside file is bounded by its own
// caps as well; this bounds what many of them together, or one file naming
// others many times, can ask. The same object carries the read's cancellation.
#include "common/KinoruError.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <exception>

namespace kinoru {

namespace metafile {
// A few times what any real tree of metafiles holds, and far below what takes
// a noticeable time to parse.
inline constexpr qint64 kMaxTreeBytes = 4 * 1024 * 1024;
inline constexpr qint64 kMaxTreeMarkup = 200000;   // elements and attributes
inline constexpr qint64 kMaxTreeItems = 1000000;  // items expanded, repetitions included
// Attributes of one element: Qt's XML reader checks each against the ones
// before it, so its time grows with the square of this (5000 take 0.16 s).
inline constexpr int kMaxAttributesPerElement = 256;
// Time the entries that fail to open may take, in all, in one pass through a
// metafile: a good entry opens in a fraction of a second, while a file that
// libmpv reads for long before it gives up (a huge sparse file) costs a second
// or more each time it is named.
inline constexpr qint64 kMaxFailingOpenMs = 20000;
} // namespace metafile

// Thrown when the budget runs out: the whole read stops with this message,
// where a reference that merely fails is left out and the read goes on.
class MetafileBudgetExceeded : public KinoruError {
public:
    using KinoruError::KinoruError;
};

// Thrown when the read was cancelled through its token: not a failure of the
// file, so it is not a KinoruError and carries no message for the user.
class MetafileReadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "metafile read cancelled"; }
};

class MetafileBudget {
public:
    // `cancelled` may be null (the read cannot be cancelled); otherwise it must
    // outlive the read, and a true value stops the read at its next check.
    explicit MetafileBudget(const std::atomic<bool>* cancelled = nullptr) : m_cancelled(cancelled) {}

    // Each throws KinoruError once its total passes its bound, and
    // MetafileReadCancelled when the read has been cancelled.
    void spendBytes(qint64 bytes);
    void spendMarkup(qint64 elementsAndAttributes);
    void spendItems(qint64 items);

    // Throws MetafileReadCancelled when the read has been cancelled.
    void checkCancelled() const
    {
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            throw MetafileReadCancelled();
    }

    qint64 bytesSpent() const { return m_bytes; }
    qint64 markupSpent() const { return m_markup; }
    qint64 itemsSpent() const { return m_items; }

private:
    const std::atomic<bool>* m_cancelled;
    qint64 m_bytes = 0;
    qint64 m_markup = 0;
    qint64 m_items = 0;
};

} // namespace kinoru
