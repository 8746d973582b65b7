#include "LazyStandardIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <optional>

namespace kinoru {

namespace {

// An icon that asks the base style for the real one the first time it is
// drawn, measured or asked what it holds, and answers from it ever after.
class BaseStyleIconEngine : public QIconEngine {
public:
    BaseStyleIconEngine(QStyle* baseStyle, QStyle::StandardPixmap which) : m_baseStyle(baseStyle), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("kinoru.BaseStyleIcon"); }
    QIconEngine* clone() const override { return new BaseStyleIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = m_baseStyle ? m_baseStyle->standardIcon(m_which) : QIcon();
        return *m_icon;
    }

    // The style may go before the icon (at the program's end): then the icon is empty.
    QPointer<QStyle> m_baseStyle;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

} // namespace

LazyStandardIconStyle::LazyStandardIconStyle(const QString& baseKey) : QProxyStyle(baseKey)
{
}

LazyStandardIconStyle::LazyStandardIconStyle(QStyle* base) : QProxyStyle(base)
{
}

QIcon LazyStandardIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                          const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new BaseStyleIconEngine(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace kinoru
