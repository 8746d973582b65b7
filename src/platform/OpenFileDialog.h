#pragma once
// What the file import needs of an open-file dialog (the window's CommonDialog1):
// the filter text in its "description|patterns|..." form, the show command, and
// the chosen file's full path.
#include <QString>

namespace kinoru {

class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;
    virtual void setFilter(const QString& filter) = 0;
    virtual QString filter() const = 0;
    // Shows the dialog and returns when the user closes it.
    virtual void showOpen() = 0;
    // The chosen file's full path; empty after a cancel.
    virtual QString fileName() const = 0;
};

} // namespace kinoru
