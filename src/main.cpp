#include "mainwindow/Composition.h"
#include "mainwindow/FontConfigPreload.h"
#include "mainwindow/FontFallbackPreload.h"
#include "mainwindow/SessionBusProbe.h"
#include "mainwindow/LazyStandardIconStyle.h"
#include "mainwindow/WindowTexts.h"
#include "platform/FreedMemoryPolicy.h"
#include "platform/NoStoredSettings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>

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

    // The desktop's global menu is asked for, and the fonts' configuration is
    // read, while the application connects to the display.
    kinoru::SessionBusProbe sessionBus;
    kinoru::FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    // The read parses numbers by the locale: it ends before their locale changes.
    fontConfig.wait();
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    // The style the desktop (or -style) chose, its bars' overflow icons read when first drawn.
    QApplication::setStyle(new kinoru::LazyStandardIconStyle(QApplication::style()->name()));

    // The program speaks Japanese whatever the locale, so Qt's own dialogs
    // (the open-file dialog, message box buttons) do too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    int exitCode = 0;
    {
        // The banner's fallback fonts are looked up while the menus are made.
        const kinoru::FontFallbackPreload bannerFonts(kinoru::kBannerText.toString(), QApplication::font("QLineEdit"));
        sessionBus.decide(kinoru::SessionBusProbe::kLimit);
        kinoru::Composition composition;
        composition.form().show();
        composition.startMediaControls();
        exitCode = app.exec();
    }  // the program's own objects end here: the player stops, a screen-saver hold is released
#ifdef KINORU_SANITIZED
    // Sanitizer builds go through the whole teardown, so that the leak check runs.
    return exitCode;
#else
    // The window has closed and nothing is stored, so the process ends now: the
    // teardown of Qt, of the desktop's bus connections and of the libraries and
    // drivers loaded on the way has nothing to keep, and must not hold the
    // process after its window is gone.
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}
