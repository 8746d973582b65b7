#pragma once
// The open-file dialog stand-in: takes the filter text in its Windows form and
// shows Qt's own file dialog (not the desktop's), modal to its owner window, with
// one choice per description and exactly that description's patterns.
#include "OpenFileDialog.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace kinoru {

class CommonDialog : public OpenFileDialog {
public:
    // One choice of the filter: the text shown and its patterns.
    struct FilterChoice {
        QString description;
        QStringList patterns;
        bool operator==(const FilterChoice&) const = default;
    };

    explicit CommonDialog(QWidget* owner = nullptr);

    void setFilter(const QString& filter) override { m_filter = filter; }
    QString filter() const override { return m_filter; }
    void showOpen() override;
    QString fileName() const override { return m_fileName; }

    // "desc|p1;p2|desc|p|": pairs of description and semicolon-separated patterns;
    // a trailing bar, or a description without patterns, makes no choice.
    static QList<FilterChoice> parseFilter(QStringView filter);
    // The same choices in Qt's "description (p1 p2)" form.
    static QStringList qtNameFilters(const QList<FilterChoice>& choices);

private:
    QPointer<QWidget> m_owner;
    QString m_filter;
    QString m_fileName;
    QString m_lastFolder;
};

} // namespace kinoru
