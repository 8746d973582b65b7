#include "MediaPlayerWidget.h"

// Placeholder until the libmpv component lands: keeps the interface and plays nothing.
namespace kinoru {

MediaPlayerWidget::MediaPlayerWidget(QWidget* parent) : QWidget(parent) {}
MediaPlayerWidget::~MediaPlayerWidget() = default;
void MediaPlayerWidget::setFileName(const QString&) {}
void MediaPlayerWidget::play() {}
void MediaPlayerWidget::stop() {}
void MediaPlayerWidget::close() {}
qint32 MediaPlayerWidget::displaySize() const { return m_displaySize; }
void MediaPlayerWidget::setDisplaySize(qint32 size) { m_displaySize = size; }
QString MediaPlayerWidget::text() const { return {}; }
void MediaPlayerWidget::setEndOfMediaHandler(EndOfMediaHandler handler) { m_endOfMedia = std::move(handler); }

} // namespace kinoru
