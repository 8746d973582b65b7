#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kinoru(仮称)　Ver1.00 PreviewRelese"));
    window.show();
    return app.exec();
}
