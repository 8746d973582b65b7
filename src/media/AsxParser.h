#pragma once
// The ASX 3.0 document of an .asx or .wax file (XML) read into the list of what
// it plays, in order: ENTRY elements with their REF addresses (the first that
// opens plays, the others are fallbacks) and ENTRYREF elements (another metafile
// whose entries play at that place). Element and attribute names match in any
// case. The first REPEAT repeats its content COUNT times (0, or no COUNT, plays
// it once: an endless loop would never let the file end); later REPEATs play
// their content once.
//
// The document is outside input: no DTD is read (so no entity is declared, and
// none can expand or name another file), and an "&" that begins no character or
// predefined entity reference is taken as the character itself, as real files
// carry it unescaped in URLs. A UTF-16 document is read by its byte-order mark,
// or without one by its XML declaration's first bytes.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kinoru {

class MetafileBudget;

struct AsxItem {
    bool isEntryRef = false;
    QStringList hrefs;  // an ENTRY's REFs in order, or the one HREF of an ENTRYREF

    friend bool operator==(const AsxItem&, const AsxItem&) = default;
};

// Throws KinoruError saying what is wrong (not XML, a DTD, no ASX root, nesting
// deeper than metafile::kMaxElementDepth, more than metafile::kMaxEntries items,
// a UTF-16 text whose byte order cannot be told, the budget spent). The work is
// spent from `budget`, shared by a whole tree of metafiles, or from a budget of
// its own when it is null; MetafileReadCancelled when the budget's read is cancelled.
QList<AsxItem> parseAsx(const QByteArray& document, MetafileBudget* budget = nullptr);

} // namespace kinoru
