#include "mainwindow/Composition.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start otherwise
    kinoru::Composition composition;
    composition.form().show();
    return app.exec();
}
