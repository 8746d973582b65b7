#include "Pictures.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <utility>

namespace kinoru {

namespace {

const QColor kInk(40, 48, 64);
const QColor kPlayGreen(34, 139, 34);
const QColor kStopRed(192, 32, 32);
const QColor kFolderYellow(230, 180, 40);
const QColor kPaperWhite(250, 250, 250);
const QColor kAccentBlue(40, 90, 200);

QPolygonF triangle(qreal x, qreal y, qreal w, qreal h, bool pointsRight)
{
    if (pointsRight)
        return QPolygonF({QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h)});
    return QPolygonF({QPointF(x + w, y), QPointF(x, y + h / 2), QPointF(x + w, y + h)});
}

void drawFolder(QPainter& p, qreal x, qreal y)
{
    p.setPen(QPen(kInk, 0.6));
    p.setBrush(kFolderYellow);
    QPainterPath path;
    path.moveTo(x, y + 2);
    path.lineTo(x + 4, y + 2);
    path.lineTo(x + 5, y + 3);
    path.lineTo(x + 11, y + 3);
    path.lineTo(x + 11, y + 10);
    path.lineTo(x, y + 10);
    path.closeSubpath();
    p.drawPath(path);
}

void drawCross(QPainter& p, qreal x, qreal y, qreal s)
{
    p.setPen(QPen(kStopRed, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, y), QPointF(x + s, y + s));
    p.drawLine(QPointF(x + s, y), QPointF(x, y + s));
}

// Draws in a 16 x 16 unit box.
void drawGlyph(QPainter& p, QStringView key)
{
    p.setPen(Qt::NoPen);
    if (key == u"open") {
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(kPaperWhite);
        p.drawRect(QRectF(2, 1, 9, 13));
        p.setPen(QPen(kPlayGreen, 2.0));
        p.drawLine(QPointF(12, 8), QPointF(12, 15));
        p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
    } else if (key == u"many") {
        drawFolder(p, 1, 0);
        drawFolder(p, 4, 4);
    } else if (key == u"del") {
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(kPaperWhite);
        p.drawRect(QRectF(2, 1, 9, 13));
        drawCross(p, 8, 8, 6);
    } else if (key == u"del2") {
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(kPaperWhite);
        p.drawRect(QRectF(1, 1, 8, 11));
        p.drawRect(QRectF(4, 3, 8, 11));
        drawCross(p, 9, 9, 5.5);
    } else if (key == u"play") {
        p.setBrush(kPlayGreen);
        p.drawPolygon(triangle(4, 2, 10, 12, true));
    } else if (key == u"stop") {
        p.setBrush(kStopRed);
        p.drawRect(QRectF(3, 3, 10, 10));
    } else if (key == u"close") {
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14, 9), QPointF(2, 9)}));
        p.drawRect(QRectF(2, 11, 12, 2.5));
    } else if (key == u"next") {
        p.setBrush(kAccentBlue);
        p.drawPolygon(triangle(1, 3, 6, 10, true));
        p.drawPolygon(triangle(7, 3, 6, 10, true));
        p.drawRect(QRectF(13, 3, 2, 10));
    } else if (key == u"back") {
        p.setBrush(kAccentBlue);
        p.drawRect(QRectF(1, 3, 2, 10));
        p.drawPolygon(triangle(3, 3, 6, 10, false));
        p.drawPolygon(triangle(9, 3, 6, 10, false));
    } else if (key == u"dis") {
        p.setPen(QPen(kInk, 1.0));
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(QRectF(1.5, 2.5, 13, 9));
        p.setBrush(kInk);
        p.drawRect(QRectF(6, 12, 4, 1.5));
        p.drawRect(QRectF(4, 13.5, 8, 1.2));
    } else if (key == u"vol") {
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(5, 6), QPointF(9, 2), QPointF(9, 14), QPointF(5, 10),
                                 QPointF(2, 10)}));
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
        p.drawArc(QRectF(6, 2.5, 9, 11), -60 * 16, 120 * 16);
    } else if (key == u"propa") {
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(kPaperWhite);
        p.drawRect(QRectF(2, 1, 10, 14));
        p.setPen(QPen(kAccentBlue, 1.2));
        for (qreal y : {4.0, 7.0, 10.0, 13.0})
            p.drawLine(QPointF(4, y), QPointF(10, y));
    }
}

// A pixmap of `size` on the screen at `ratio` device pixels to each, of whole
// device pixels (19.5 becomes 20, as Qt rounds the sizes it asks for); a
// painter on it draws in screen pixels.
QPixmap pixmapFor(QSize size, qreal ratio)
{
    QPixmap pixmap(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// An icon drawn by toolbarPicture at the size and ratio each use asks for,
// and put on whole device pixels where it is painted: a picture placed between
// two device pixels, or stretched by a fraction of one, shows soft.
class DrawnPictureIconEngine : public QIconEngine {
public:
    explicit DrawnPictureIconEngine(QString key) : m_key(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Device pixels to each of the painter's: the screen's ratio, times
        // any scale of the painter's own.
        const QTransform toDevice = painter->deviceTransform();
        const bool evenScale = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0
            && qFuzzyCompare(toDevice.m11(), toDevice.m22());
        if (!evenScale) {
            painter->drawPixmap(rect, drawn(rect.size(), painter->device()->devicePixelRatio(), mode));
            return;
        }
        const QPixmap picture = drawn(rect.size(), toDevice.m11(), mode);
        // The device pixel nearest the rectangle's corner, in the painter's terms.
        const QPointF corner = toDevice.map(QPointF(rect.topLeft()));
        const QPointF aligned(qRound(corner.x()), qRound(corner.y()));
        painter->drawPixmap(toDevice.inverted().map(aligned), picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override { return drawn(size, 1.0, mode); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Qt asks in device pixels, for a picture of size / scale on the screen.
        return drawn((QSizeF(size) / scale).toSize(), scale, mode);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QString key() const override { return QStringLiteral("kinoru.DrawnPicture"); }
    QIconEngine* clone() const override { return new DrawnPictureIconEngine(m_key); }

private:
    // The last picture asked for is kept: a list repaints its lines often.
    QPixmap drawn(QSize size, qreal ratio, QIcon::Mode mode)
    {
        if (m_picture.isNull() || m_size != size || m_ratio != ratio || m_mode != mode) {
            m_picture = toolbarPicture(m_key, size, ratio);
            // The other modes as Qt makes them from a picture it was given
            // (a selected line's, a disabled list's).
            if (mode != QIcon::Normal)
                m_picture = QIcon(m_picture).pixmap(size, ratio, mode);
            m_size = size;
            m_ratio = ratio;
            m_mode = mode;
        }
        return m_picture;
    }

    QString m_key;
    QPixmap m_picture;
    QSize m_size;
    qreal m_ratio = 0;
    QIcon::Mode m_mode = QIcon::Normal;
};

} // namespace

QPixmap toolbarPicture(QStringView key, QSize size, qreal ratio)
{
    QPixmap pixmap = pixmapFor(size, ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // In device pixels: square glyphs fill a whole number of them, centred on
    // whole ones in pictures that are not square (28 x 26).
    p.scale(1.0 / ratio, 1.0 / ratio);
    const int width = pixmap.width();
    const int height = pixmap.height();
    const int side = qMin(width, height);
    p.translate((width - side) / 2, (height - side) / 2);
    p.scale(side / 16.0, side / 16.0);
    drawGlyph(p, key);
    return pixmap;
}

QIcon toolbarIcon(QStringView key)
{
    return QIcon(new DrawnPictureIconEngine(key.toString()));
}

QPixmap logoPicture(qreal ratio)
{
    QPixmap pixmap = pixmapFor(kLogoSize, ratio);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Stars from a fixed sequence, so the logo is the same on every start.
    quint32 seed = 20061220u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const qreal x = next() % kLogoSize.width();
        const qreal y = next() % kLogoSize.height();
        const int light = 120 + int(next() % 136);
        const qreal r = (next() % 4 == 0) ? 1.1 : 0.6;
        p.setBrush(QColor(light, light, qMin(255, light + 20)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    const QColor lettering(235, 240, 255);
    QFont name(QStringLiteral("Sans Serif"));
    name.setPixelSize(52);
    name.setBold(true);
    p.setFont(name);
    p.setPen(lettering);
    p.drawText(QRect(0, 18, kLogoSize.width(), 70), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Kinoru"));
    QFont line(QStringLiteral("Sans Serif"));
    line.setPixelSize(14);
    p.setFont(line);
    p.setPen(QColor(200, 210, 235));
    p.drawText(QRect(0, 96, kLogoSize.width(), 30), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("プレイリストで楽しむメディアプレーヤー"));
    return pixmap;
}

void drawWindowIcon(QPainter& p, qreal side)
{
    // Four of the sixteen classic palette colours: black, navy, white, yellow.
    p.save();
    p.scale(side / 16.0, side / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(0.5, 2, 15, 12));
    p.setBrush(QColor(255, 255, 255));
    for (qreal x = 1.5; x < 15; x += 3) {
        p.drawRect(QRectF(x, 2.8, 1.5, 1.2));
        p.drawRect(QRectF(x, 12, 1.5, 1.2));
    }
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(triangle(6, 5.2, 5, 5.6, true));
    p.restore();
}

QPixmap windowIconPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawWindowIcon(p, side);
    return pixmap;
}

QIcon windowIcon(qreal ratio)
{
    QIcon icon;
    for (int side : kWindowIconSizes) {
        icon.addPixmap(windowIconPicture(side));
        if (ratio != 1.0) {
            QPixmap scaled = pixmapFor(QSize(side, side), ratio);
            scaled.fill(Qt::transparent);
            QPainter p(&scaled);
            drawWindowIcon(p, side);
            p.end();
            icon.addPixmap(scaled);
        }
    }
    return icon;
}

} // namespace kinoru
