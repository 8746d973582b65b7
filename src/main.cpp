#include "mainwindow/Composition.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise

    // The program speaks Japanese whatever the locale, so Qt's own dialogs
    // (the open-file dialog, message box buttons) do too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    kinoru::Composition composition;
    composition.form().show();
    return app.exec();
}
