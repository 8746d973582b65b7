/*
 * Translates a bar-separated filter text into Qt name filters and runs a modal file dialog with
 * them. showOpen blocks until the dialog closes; the caller then reads fileName, which is empty
 * after a cancel. The folder of the last chosen file is where the next dialog starts.
 */
#include "CommonDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kinoru {

CommonDialog::CommonDialog(QWidget* owner) : m_owner(owner)
{
}

QList<CommonDialog::FilterChoice> CommonDialog::parseFilter(QStringView filter)
{
    QList<FilterChoice> choices;
    const QList<QStringView> parts = filter.split(u'|');
    // Takes parts in pairs: "Text|*.txt;*.md|" splits into three parts, and the empty third has no
    // partner, so one choice with two patterns results.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterChoice choice;
        choice.description = parts[i].toString();
        for (QStringView pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            choice.patterns.append(pattern.toString());
        if (!choice.patterns.isEmpty())
            choices.append(choice);
    }
    return choices;
}

QStringList CommonDialog::qtNameFilters(const QList<FilterChoice>& choices)
{
    QStringList filters;
    for (const FilterChoice& choice : choices)
        filters.append(QStringLiteral("%1 (%2)").arg(choice.description, choice.patterns.join(u' ')));
    return filters;
}

void CommonDialog::showOpen()
{
    // Cleared first, so that a cancelled dialog does not leave the previous choice behind.
    m_fileName.clear();
    QFileDialog dialog(m_owner, QStringLiteral("ファイルを開く"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The combo box shows each description exactly as the filter text gives it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);
    const QStringList filters = qtNameFilters(parseFilter(m_filter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Until a file has been chosen the dialog starts in the home folder.
    dialog.setDirectory(m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return;
    m_fileName = chosen.first();
    m_lastFolder = QFileInfo(m_fileName).absolutePath();
}

} // namespace kinoru
