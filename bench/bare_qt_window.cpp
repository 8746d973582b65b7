// The start-up baseline: a bare Qt 6 main window of Kinoru's design client
// size (10740 x 8310 twips, 716 x 554 pixels at 96 DPI), nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_qt_window"));
    window.resize(716, 554);
    window.show();
    return app.exec();
}
