#pragma once
// The file list stand-in: the names of one folder's files that match a pattern
// list, read with the system's own directory calls so that a name which is not
// UTF-8 is carried byte for byte. Only regular files and links to regular files
// are listed; hidden names (a leading dot) and subfolders are left out. Names come
// in natural order, as file managers show them.
#include "FileList.h"

#include <QStringList>

namespace kinoru {

class FileListBox : public FileList {
public:
    // The pattern list to start with; "*.*" lists every file.
    explicit FileListBox(QString patternList = QStringLiteral("*.*")) : m_pattern(std::move(patternList)) {}

    void setPath(const QString& folder) override;
    QString path() const override { return m_path; }
    // Lists the folder anew with the new patterns when a folder is set.
    void setPattern(const QString& patternList) override;
    QString pattern() const override { return m_pattern; }
    qint32 listCount() const override { return qint32(m_names.size()); }
    QString name(qint32 index) const override;

private:
    static QStringList readFolder(const QString& folder, const QString& patternList);

    QString m_path;
    QString m_pattern;
    QStringList m_names;
};

} // namespace kinoru
