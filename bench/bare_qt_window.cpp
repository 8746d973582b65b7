// The start-up baseline: a bare Qt 6 main window of Kinoru's design client
// size (10740 x 8310 twips, 716 x 554 pixels at 96 DPI), nothing else.
// With --text it also shows one line of Japanese in a label, so the font set-up
// (fontconfig, and a fallback font for the Japanese) happens before it maps,
// as it must for any window with captions and menus.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_qt_window"));
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("プレイリスト"), &window));
    window.resize(716, 554);
    window.show();
    return app.exec();
}
