#include "mainwindow/Composition.h"
#include "mainwindow/LazyStandardIconStyle.h"
#include "platform/FreedMemoryPolicy.h"
#include "platform/NoStoredSettings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

int main(int argc, char** argv)
{
    kinoru::returnFreedMemoryToTheSystem();

    // Who the program is: its name, version, and the desktop entry that ties
    // its windows to its icon (on Wayland the window names it by this). No
    // display name: Qt would append it to every caption the window shows.
    QApplication::setApplicationName(QStringLiteral("kinoru"));
    QApplication::setApplicationVersion(QStringLiteral(KINORU_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(KINORU_APP_ID));
    kinoru::storeNoUserSettings();

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    // The style the desktop (or -style) chose, its bars' overflow icons read when first drawn.
    QApplication::setStyle(new kinoru::LazyStandardIconStyle(QApplication::style()->name()));

    // The program speaks Japanese whatever the locale, so Qt's own dialogs
    // (the open-file dialog, message box buttons) do too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    kinoru::Composition composition;
    composition.form().show();
    return app.exec();
}
