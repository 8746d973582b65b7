#pragma once
// Kinoru stores nothing. Qt's own dialogs keep their history and view state in
// the user's settings (the open-file dialog in ~/.config/QtProject.conf, written
// when the dialog goes and read back by the next one); this turns the user's
// settings of this process into a place that can never be created, so each such
// write fails quietly and each read finds nothing. Call it before any QSettings.
namespace kinoru {

void storeNoUserSettings();

} // namespace kinoru
