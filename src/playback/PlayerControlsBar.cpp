#include "PlayerControlsBar.h"

#include "ClockText.h"
#include "MuteButton.h"
#include "PlayPauseButton.h"
#include "PlayerSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <climits>
#include <cmath>

namespace kinoru {

namespace {

const QColor kBackground(28, 30, 36);
const QColor kText(220, 226, 238);
constexpr int kVolumeWidth = 80;
constexpr int kMargin = 8;
constexpr int kSpacing = 8;
// The position bar is given up last, and keeps at least this length while anything else shows.
constexpr int kLeastPositionWidth = 60;
constexpr int kStepMs = 5 * 1000;
constexpr int kPageMs = 60 * 1000;

QString unknownTime()
{
    return QStringLiteral("-:--");
}

// Seconds as whole milliseconds for the slider, within its int range.
int toMs(double seconds)
{
    return int(std::clamp(std::llround(seconds * 1000.0), 0LL, qint64(INT_MAX)));
}

// A length or position as the host reports it; nothing usable becomes 0.
double usableSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

} // namespace

PlayerControlsBar::PlayerControlsBar(QWidget* parent) : QWidget(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, kText);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, kText.darker(150));
    setPalette(colours);
    setAutoFillBackground(true);

    m_playPause = new PlayPauseButton(this);
    m_playPause->setObjectName(QStringLiteral("playPause"));

    m_position = new PlayerSlider(this);
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setAccessibleName(QStringLiteral("再生位置"));
    m_position->setToolTip(QStringLiteral("再生位置"));
    // A drag seeks once, where the handle is let go.
    m_position->setTracking(false);
    m_position->setSingleStep(kStepMs);
    m_position->setPageStep(kPageMs);
    // The bar decides what fits; the position bar takes what is left.
    m_position->setMinimumWidth(0);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_time->setToolTip(QStringLiteral("経過時間 / 全体の時間"));

    m_mute = new MuteButton(this);
    m_mute->setObjectName(QStringLiteral("mute"));
    m_mute->setAccessibleName(QStringLiteral("消音"));

    m_volume = new PlayerSlider(this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setAccessibleName(QStringLiteral("音量"));
    m_volume->setToolTip(QStringLiteral("音量"));
    m_volume->setRange(0, 100);
    m_volume->setSingleStep(5);
    m_volume->setPageStep(20);
    m_volume->setValue(100);
    m_volume->setFixedWidth(kVolumeWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 3, kMargin, 3);
    row->setSpacing(kSpacing);
    row->addWidget(m_playPause);
    row->addWidget(m_position, 1);
    row->addWidget(m_time);
    row->addWidget(m_mute);
    row->addWidget(m_volume);

    connect(m_position, &PlayerSlider::chosen, this, [this](int ms) { emit seekRequested(ms / 1000.0); });
    // The time follows the handle while it is dragged.
    connect(m_position, &PlayerSlider::sliderMoved, this, &PlayerControlsBar::showTime);
    connect(m_volume, &PlayerSlider::chosen, this, &PlayerControlsBar::volumeChanged);
    connect(m_mute, &MuteButton::clicked, this, &PlayerControlsBar::muteToggled);
    connect(m_playPause, &PlayPauseButton::clicked, this, &PlayerControlsBar::playPauseClicked);

    clear();
}

int PlayerControlsBar::preferredHeight() const
{
    return sizeHint().height();
}

int PlayerControlsBar::leastWidth() const
{
    return 2 * kMargin + m_playPause->sizeHint().width() + kSpacing + kLeastPositionWidth + kSpacing
        + timeWidth(false) + kSpacing + m_mute->sizeHint().width();
}

void PlayerControlsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitParts();
}

void PlayerControlsBar::fitParts()
{
    // Each part given up in turn, until the rest fits with a usable position bar.
    const int play = 2 * kMargin + m_playPause->sizeHint().width() + kSpacing + kLeastPositionWidth;
    const int mute = kSpacing + m_mute->sizeHint().width();
    const int volume = kSpacing + kVolumeWidth;
    const int width = this->width();
    const bool withVolume = play + kSpacing + timeWidth(true) + mute + volume <= width;
    const bool withTotal = play + kSpacing + timeWidth(true) + mute <= width;
    const bool withTime = play + kSpacing + timeWidth(false) + mute <= width;
    const bool withMute = play + mute <= width;
    m_volume->setVisible(withVolume);
    m_mute->setVisible(withMute);
    m_time->setVisible(withTime);
    if (withTotal != m_showsTotal) {
        m_showsTotal = withTotal;
        showTime();
    }
}

int PlayerControlsBar::timeWidth(bool withTotal) const
{
    // As wide as the widest time this length can show, so the row does not
    // shift while the seconds count up.
    const bool withHours = std::max(m_seconds, m_duration) >= kSecondsPerHour;
    QString widest = m_duration > 0 ? clockText(m_duration, withHours)
                                    : (m_hasPosition ? clockText(m_seconds, withHours) : unknownTime());
    for (QChar& c : widest)
        if (c.isDigit() || c == u'-')
            c = u'0';
    const QString text = withTotal ? widest + QStringLiteral(" / ") + widest : widest;
    return m_time->fontMetrics().horizontalAdvance(text) + 2 * m_time->margin();
}

void PlayerControlsBar::setDuration(double seconds)
{
    m_duration = usableSeconds(seconds);
    m_position->setRange(0, toMs(m_duration));
    // A position reported before the length was known stands at its place now.
    if (!m_position->isSliderDown())
        m_position->setValue(toMs(m_seconds));
    showTime();
    fitParts();  // a longer length takes a wider time
}

void PlayerControlsBar::setPosition(double seconds)
{
    if (m_position->isSliderDown())
        return;
    m_hasPosition = true;
    m_seconds = usableSeconds(seconds);
    m_position->setValue(toMs(m_seconds));
    showTime();
}

void PlayerControlsBar::setVolume(int percent)
{
    m_volume->setValue(std::clamp(percent, 0, 100));
}

void PlayerControlsBar::setMuted(bool muted)
{
    m_mute->setChecked(muted);
}

void PlayerControlsBar::setSeekable(bool seekable)
{
    if (!seekable) {
        m_position->cancelDrag();
        // A disabled widget hands its focus on to the next one, the mute button,
        // where a Space would mute: the bar holds it meanwhile and gives it back.
        if (m_position->isEnabled() && window()->focusWidget() == m_position) {
            setFocus(Qt::OtherFocusReason);
            m_holdsPositionFocus = true;
        }
    }
    m_position->setEnabled(seekable);
    if (seekable && m_holdsPositionFocus) {
        m_holdsPositionFocus = false;
        if (window()->focusWidget() == this)
            m_position->setFocus(Qt::OtherFocusReason);
    }
}

void PlayerControlsBar::clear()
{
    m_hasPosition = false;
    m_seconds = 0;
    m_duration = 0;
    m_position->setRange(0, 0);
    setSeekable(false);  // and ends a drag of the file that went
    showTime();
}

void PlayerControlsBar::setPlaying(bool playing)
{
    m_playPause->setPlaying(playing);
}

void PlayerControlsBar::stepVolume(int steps)
{
    const int before = m_volume->value();
    m_volume->setValue(std::clamp(before + steps * m_volume->singleStep(), 0, 100));
    if (m_volume->value() != before)
        emit volumeChanged(m_volume->value());
}

void PlayerControlsBar::showTime()
{
    const double shown = m_position->isSliderDown() ? m_position->sliderPosition() / 1000.0 : m_seconds;
    const bool withHours = std::max(shown, m_duration) >= kSecondsPerHour;
    const QString elapsed = m_hasPosition ? clockText(shown, withHours) : unknownTime();
    const QString total = m_duration > 0 ? clockText(m_duration, withHours) : unknownTime();
    // A narrow bar shows the elapsed time alone.
    m_time->setMinimumWidth(timeWidth(m_showsTotal));
    // QLabel draws nothing when given the text it shows already.
    m_time->setText(m_showsTotal ? elapsed + QStringLiteral(" / ") + total : elapsed);
}

} // namespace kinoru
