/*
 * Words a failure and shows it, holding the caller until the box closes.
 */
#include "MessageBoxReporter.h"

#include <QMessageBox>

namespace kinoru {

QString MessageBoxReporter::text(const QString& what)
{
    return QStringLiteral("「%1」を実行できませんでした。").arg(what);
}

void MessageBoxReporter::report(const QString& what, const QString& message)
{
    // A destroyed parent reads as null here, leaving the box parentless.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kinoru"), text(what), QMessageBox::Ok, m_parent);
    box.setInformativeText(message);
    box.exec();
}

} // namespace kinoru
