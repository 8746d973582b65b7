// Build-time tool: draws the window icon with the program's own drawing and
// writes the desktop's copies of it, so the installed icons never drift from
// the one the window shows.
//   make_icons OUTPUT_FOLDER NAME
// writes OUTPUT_FOLDER/hicolor/<N>x<N>/apps/NAME.png for every window icon size
// and OUTPUT_FOLDER/hicolor/scalable/apps/NAME.svg.
#include "mainwindow/Pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

using namespace kinoru;

namespace {

bool writePng(const QString& folder, const QString& name, int side)
{
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(side);
    if (!QDir().mkpath(dir))
        return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawWindowIcon(painter, side);
    painter.end();
    return image.save(dir + u'/' + name + QStringLiteral(".png"));
}

bool writeSvg(const QString& folder, const QString& name)
{
    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    QSvgGenerator svg;
    svg.setFileName(dir + u'/' + name + QStringLiteral(".svg"));
    svg.setTitle(QStringLiteral("Kinoru"));
    svg.setSize(QSize(16, 16));
    svg.setViewBox(QRect(0, 0, 16, 16));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    drawWindowIcon(painter, 16);
    return painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    // No application object: the icon is shapes only, drawn into images, so
    // the tool needs no display and no platform plugin.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER NAME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int side : kWindowIconSizes) {
        if (!writePng(folder, name, side)) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", side, side);
            return 1;
        }
    }
    if (!writeSvg(folder, name)) {
        std::fprintf(stderr, "make_icons: cannot write the SVG icon\n");
        return 1;
    }
    return 0;
}
