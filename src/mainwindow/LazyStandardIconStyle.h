#pragma once
// The application's style with the extension buttons' icons (the chevron a
// menu bar or toolbar shows when its entries overflow) read from the base
// style only when first drawn. The base style reads them from image files, and
// the first image file loads every image-format plug-in: work a window that
// fits its bars never needs, and that would otherwise come before its map.
#include <QProxyStyle>

namespace kinoru {

class LazyStandardIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of the given key (as QStyleFactory names it); ownership of the
    // base stays with this style.
    explicit LazyStandardIconStyle(const QString& baseKey);
    explicit LazyStandardIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kinoru
