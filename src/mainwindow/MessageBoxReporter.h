#pragma once
// The application-wide reporter: a modal message box naming the command that
// failed and why; the program goes on when the box is closed.
#include "common/ErrorReporter.h"

#include <QPointer>
#include <QWidget>

namespace kinoru {

class MessageBoxReporter : public ErrorReporter {
public:
    explicit MessageBoxReporter(QWidget* parent = nullptr) : m_parent(parent) {}
    void report(const QString& what, const QString& message) override;

    static QString text(const QString& what);

private:
    QPointer<QWidget> m_parent;
};

} // namespace kinoru
