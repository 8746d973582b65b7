/*
 * Turns a metafile into a flat list of playable entries by depth-first recursion: a file is read,
 * parsed by its kind, and an ENTRYREF in it leads back into the file reader one level down.
 * Ordinary failures below the top file only drop the reference concerned, and the first such
 * problem is kept to explain an empty result. Budget overruns and cancellation pass through every
 * level and end the read. The chain of open files, the results by target and the budget pointer
 * are shared by all levels, so they are set up before the first file is read.
 */
#include "MetafileReader.h"

#include "AsfReferenceParser.h"
#include "AsxParser.h"
#include "BoundedFile.h"
#include "MetafileLimits.h"
#include "MetafileReference.h"
#include "RamParser.h"
#include "common/KinoruError.h"
#include "platform/DisplayPath.h"

#include <QDir>
#include <QFileInfo>

namespace kinoru {

namespace {

QString suffixOf(const QString& path)
{
    // A dot counts only after the last slash: "/a.b/song" has no suffix, while "/a.b/x.ASX" gives
    // "asx". With neither character both indexes are -1 and the result is empty.
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot + 1).toLower() : QString();
}

// A file's name as a message shows it.
QString fileName(const QString& path)
{
    return displayPath(path.mid(path.lastIndexOf(u'/') + 1));
}

} // namespace

bool isMetafile(const QString& path)
{
    const QString suffix = suffixOf(path);
    if (suffix == QLatin1String("asx") || suffix == QLatin1String("wax") || suffix == QLatin1String("ram"))
        return true;
    // A reference file's first line may follow a byte-order mark and blank lines.
    return suffix == QLatin1String("asf") && QFileInfo(path).isFile() && isAsfReference(readFileStart(path, 64));
}

QList<MetafileEntry> MetafileReader::read(const QString& path, const std::atomic<bool>* cancelled)
{
    // Kept in the member after the read, even one that throws, so that lastBudget() can report it.
    m_budget.emplace(cancelled);
    return read(path, *m_budget);
}

QList<MetafileEntry> MetafileReader::read(const QString& path, MetafileBudget& budget)
{
    m_chain.clear();
    m_done.clear();
    m_refused.clear();
    m_firstProblem.clear();
    m_spending = &budget;
    // Cycle detection and the result tables compare paths as text, so the top path gets the same
    // absolute, cleaned form as the ENTRYREF targets.
    const QString absolute = absoluteLocalPath(path, QDir::currentPath());
    QList<MetafileEntry> entries;
    try {
        entries = readFile(absolute, 0);
    } catch (const KinoruError& e) {
        // A budget overrun is caught here too and leaves as a plain KinoruError; a cancellation is
        // not a KinoruError and passes unchanged.
        throw KinoruError(QStringLiteral("「%1」を読めませんでした: %2").arg(fileName(path), e.message()));
    }
    if (entries.isEmpty()) {
        const QString reason = m_firstProblem.isEmpty() ? QStringLiteral("再生する項目がありません。") : m_firstProblem;
        throw KinoruError(QStringLiteral("「%1」には再生できる項目がありません: %2").arg(fileName(path), reason));
    }
    return entries;
}

QList<MetafileEntry> MetafileReader::readFile(const QString& path, int depth)
{
    m_spending->checkCancelled();
    const QByteArray bytes = readBoundedFile(path, metafile::kMaxFileBytes);
    m_spending->spendBytes(bytes.size());
    // Keeps the trailing slash: "/music/a.asx" gives "/music/".
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    // The file at depth d sits at index d of the chain, which the cycle check and the cleanup
    // after a failure rely on.
    m_chain.append(path);
    QList<MetafileEntry> entries;
    if (suffixOf(path) == QLatin1String("ram")) {
        for (const QString& reference : resolveAll(parseRam(bytes), folder))
            append(entries, {MetafileEntry{{reference}}});
    } else if (isAsfReference(bytes.left(64))) {
        // All references of such a file are alternatives for one entry, whereas each line of a
        // .ram file becomes an entry of its own.
        const QStringList alternatives = resolveAll(parseAsfReference(bytes), folder);
        if (!alternatives.isEmpty())
            append(entries, {MetafileEntry{alternatives}});
    } else {
        entries = readAsx(bytes, folder, depth);
    }
    m_chain.removeLast();
    return entries;
}

QList<MetafileEntry> MetafileReader::readAsx(const QByteArray& bytes, const QString& folder, int depth)
{
    QList<MetafileEntry> entries;
    for (const AsxItem& item : parseAsx(bytes, m_spending)) {
        // Charged on top of the one item per reference in resolveAll: an entry with three hrefs
        // costs four.
        m_spending->spendItems(1);
        if (item.isEntryRef) {
            append(entries, followEntryRef(item.hrefs.front(), folder, depth));
        } else {
            const QStringList alternatives = resolveAll(item.hrefs, folder);
            if (!alternatives.isEmpty())
                append(entries, {MetafileEntry{alternatives}});
        }
    }
    return entries;
}

QList<MetafileEntry> MetafileReader::followEntryRef(const QString& href, const QString& folder, int depth)
{
    try {
        const MetafileReference target = resolveMetafileReference(href, folder);
        if (!target.isLocal)
            throw KinoruError(QStringLiteral("ネットワーク上のメタファイル (%1) は読みません。").arg(displayPath(target.target)));
        if (m_chain.contains(target.target))
            throw KinoruError(QStringLiteral("「%1」は自分自身を参照しています。").arg(fileName(target.target)));
        // The top file has depth 0, so a file at depth 4 may still name one at 5, but one at 5 may
        // name none. This comes before the lookup, so a target already read is refused here too.
        if (depth + 1 > metafile::kMaxReferenceDepth)
            throw KinoruError(QStringLiteral("ENTRYREF の参照が深すぎます (%1 段まで)。").arg(metafile::kMaxReferenceDepth));
        // A REPEAT may name the same file many times: it is read once, and a
        // file that failed is not tried again.
        const auto done = m_done.constFind(target.target);
        if (done != m_done.constEnd())
            return *done;
        if (m_refused.contains(target.target))
            return {};  // its problem was noted the first time
        QList<MetafileEntry> entries;
        try {
            entries = readFile(target.target, depth + 1);
        } catch (const MetafileBudgetExceeded&) {
            throw;  // ends the whole read
        } catch (const KinoruError& e) {
            // A throw inside readFile skips its removeLast. With depth 0 and a chain of [a, b],
            // this cuts it back to [a]; otherwise a later reference to b would look like a cycle.
            m_chain.resize(depth + 1);
            const QString problem = QStringLiteral("「%1」: %2").arg(fileName(target.target), e.message());
            m_refused.insert(target.target);
            throw KinoruError(problem);
        }
        m_done.insert(target.target, entries);
        return entries;
    } catch (const MetafileBudgetExceeded&) {
        // Must precede the KinoruError handler, its base class, which would turn the overrun into
        // a skipped reference.
        throw;
    } catch (const KinoruError& e) {
        noteProblem(e.message());
        return {};
    }
}

QStringList MetafileReader::resolveAll(const QStringList& written, const QString& folder)
{
    QStringList resolved;
    for (const QString& reference : written) {
        // Charged before resolving, so refused references count as well.
        m_spending->spendItems(1);
        try {
            resolved.append(resolveMetafileReference(reference, folder).target);
        } catch (const KinoruError& e) {
            noteProblem(e.message());
        }
    }
    return resolved;
}

void MetafileReader::append(QList<MetafileEntry>& into, const QList<MetafileEntry>& entries)
{
    // Checked before the list grows. In a nested file the throw drops that file alone; in the top
    // file it fails the read.
    if (into.size() + entries.size() > metafile::kMaxEntries)
        throw KinoruError(QStringLiteral("項目が多すぎます (%1 項目まで)。").arg(metafile::kMaxEntries));
    into.append(entries);
}

void MetafileReader::noteProblem(const QString& problem)
{
    if (m_firstProblem.isEmpty())
        m_firstProblem = problem;
}

QList<MetafileEntry> readMetafile(const QString& path, const std::atomic<bool>* cancelled)
{
    return MetafileReader().read(path, cancelled);
}

QList<MetafileEntry> readMetafile(const QString& path, MetafileBudget& budget)
{
    return MetafileReader().read(path, budget);
}

} // namespace kinoru
