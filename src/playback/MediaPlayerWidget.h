#pragma once
// MediaPlayer1: the player component as a widget of the main window, playing
// through libmpv's render API. libmpv and the OpenGL surface are created when
// the component is first given a file, so start-up stays as light as a bare window.
#include "PlayerComponent.h"

#include <QWidget>

namespace kinoru {

class MediaPlayerWidget : public QWidget, public PlayerComponent {
    Q_OBJECT
public:
    explicit MediaPlayerWidget(QWidget* parent = nullptr);
    ~MediaPlayerWidget() override;

    void setFileName(const QString& path) override;
    void play() override;
    void stop() override;
    void close() override;
    qint32 displaySize() const override;
    void setDisplaySize(qint32 size) override;
    QString text() const override;
    void setEndOfMediaHandler(EndOfMediaHandler handler) override;

    // True while a video picture is shown (the host stacks the logo by it).
signals:
    void videoShownChanged(bool shown);

private:
    qint32 m_displaySize = kSize100;
    EndOfMediaHandler m_endOfMedia;
};

} // namespace kinoru
