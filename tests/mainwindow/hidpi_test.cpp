// The real window on screens of 1, 1.5 and 2 device pixels to each pixel: its
// toolbar pictures, its logo, its window icon and the list's play mark on the
// screen are the drawings made at that ratio, not 1x pictures scaled up or
// pictures placed between two device pixels.
//
// A screen's ratio is fixed when the program's QApplication is made, so each
// row of the table runs this program again with the row's setting, and the
// program checks the screen it is given (KINORU_EXPECTED_RATIO names its
// ratio). On Wayland the compositor's output scale gives the ratio
// (tests/desktop/window_tests_on_wayland.sh).
#include "fixtures/ScreenGrab.h"
#include "fixtures/TestMedia.h"
#include "mainwindow/Composition.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Pictures.h"
#include "playlist/PlaylistModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

namespace kinoru {
namespace {

constexpr int kTimeoutMs = 10000;
constexpr char kExpectedRatio[] = "KINORU_EXPECTED_RATIO";
constexpr char kMovedRatio[] = "KINORU_MOVED_RATIO";

// The drawing's pixel laid over the background, as the screen shows it.
QRgb over(QRgb drawn, QRgb background)
{
    const int a = qAlpha(drawn);
    const auto mix = [a](int d, int b) { return (d * a + b * (255 - a)) / 255; };
    return qRgb(mix(qRed(drawn), qRed(background)), mix(qGreen(drawn), qGreen(background)),
                mix(qBlue(drawn), qBlue(background)));
}

// The shot's most frequent colour: what a picture is drawn over.
QRgb background(const QImage& shot)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    return std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The mean difference per colour channel between the drawing, laid over the
// shot's background, and the shot, at the place where the drawing fits best:
// 0 where the screen shows exactly that drawing.
double bestDifference(const QImage& shot, const QImage& drawing)
{
    // Both as ARGB32, the drawing laid over the background once.
    const QImage seen = shot.convertToFormat(QImage::Format_ARGB32);
    QImage want = drawing.convertToFormat(QImage::Format_ARGB32);
    const QRgb under = background(seen);
    for (int y = 0; y < want.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(want.scanLine(y));
        for (int x = 0; x < want.width(); ++x)
            line[x] = over(line[x], under);
    }
    double best = 255;
    for (int oy = 0; oy + want.height() <= seen.height(); ++oy)
        for (int ox = 0; ox + want.width() <= seen.width(); ++ox) {
            qint64 sum = 0;
            for (int y = 0; y < want.height(); ++y) {
                const QRgb* w = reinterpret_cast<const QRgb*>(want.constScanLine(y));
                const QRgb* s = reinterpret_cast<const QRgb*>(seen.constScanLine(oy + y)) + ox;
                for (int x = 0; x < want.width(); ++x)
                    sum += std::abs(qRed(w[x]) - qRed(s[x])) + std::abs(qGreen(w[x]) - qGreen(s[x]))
                        + std::abs(qBlue(w[x]) - qBlue(s[x]));
            }
            best = std::min(best, double(sum) / (3.0 * want.width() * want.height()));
        }
    return best;
}

QImage deviceImage(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The 1x picture scaled up to the ratio, as a picture drawn at 1x shows.
QImage scaledUp(const QPixmap& picture, qreal ratio)
{
    const QSize device(qCeil(picture.width() * ratio), qCeil(picture.height() * ratio));
    return deviceImage(picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Where `part` is in a shot of `window`'s client area, in device pixels, one
// device pixel wider on every side than the part.
QImage partOf(const QImage& shot, const QWidget* window, const QWidget* part, const QRect& inPart, qreal ratio)
{
    const QRectF logical(QRect(part->mapTo(window, inPart.topLeft()), inPart.size()));
    const QRectF device(logical.topLeft() * ratio, logical.size() * ratio);
    return shot.copy(device.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(shot.rect()));
}

void save(const QImage& image, const QString& name, qreal ratio)
{
    const QString dir = test::testOutputDir() + QStringLiteral("/hidpi");
    QDir().mkpath(dir);
    image.save(QStringLiteral("%1/%2-%3x.png").arg(dir, name).arg(ratio));
}

// Shows the program's window with its one entry, a sound in the folder,
// playing, so that its line carries the mark. The list's font makes the mark
// an odd number of pixels high: at 1.5, a whole number and a half of device pixels.
void showPlaying(Composition& program, const QTemporaryDir& folder)
{
    ASSERT_TRUE(folder.isValid());
    const QString sound = folder.filePath(QStringLiteral("a.wav"));
    ASSERT_TRUE(test::writeWav(sound, 30, 8000, 1));  // plays for the whole test
    Form1& form = program.form();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kTimeoutMs));
    // The list draws its focus frame once the window has the keyboard focus,
    // which a Wayland compositor hands over a moment after it shows the window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, kTimeoutMs));
    QListView* list = form.List1();
    QFont font = list->font();
    for (int pixels = 12; (QFontMetrics(font).height() - 2) % 2 == 0; ++pixels)
        font.setPixelSize(pixels);
    list->setFont(font);
    program.playlist().ListAdd(sound);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }, kTimeoutMs));
    for (QAction* action : form.Toolbar2()->actions())
        if (action->property("imageKey").toString() == u"next")
            action->trigger();
    const QModelIndex line = list->model()->index(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.data(PlaylistModel::kCurrentRole).toBool(); }, kTimeoutMs));
    QTest::qWait(300);
}

// Every toolbar picture, the logo, the play mark of the playing line and the
// window icon, in the client area as `grab` gives it, against the drawings
// at the ratio.
void expectPicturesDrawnAt(Form1& form, qreal ratio, const std::function<QImage()>& grab, const QString& shots)
{
    const auto save = [&](const QImage& image, const QString& name, qreal at) { kinoru::save(image, shots + name, at); };
    QWidget* client = form.clientArea();
    QImage shot = grab();
    ASSERT_FALSE(shot.isNull());
    save(shot, QStringLiteral("window"), ratio);
    // At the device's resolution (a client area that starts between two device
    // pixels takes one more).
    ASSERT_NEAR(shot.width(), client->width() * ratio, 1.0);
    ASSERT_NEAR(shot.height(), client->height() * ratio, 1.0);

    const QStyle* style = QApplication::style();
    for (QToolBar* toolbar : {form.Toolbar1(), form.Toolbar2()}) {
        const QSize iconSize = toolbar->iconSize();
        for (QAction* action : toolbar->actions()) {
            const QString key = action->property("imageKey").toString();
            QWidget* button = toolbar->widgetForAction(action);
            if (key.isEmpty() || !button || !button->isVisible())
                continue;
            SCOPED_TRACE(key.toStdString());
            const QImage seen = partOf(shot, client, button, button->rect(), ratio);
            save(seen, QStringLiteral("button-") + key, ratio);
            // A disabled button shows the style's disabled form of the picture.
            const auto shown = [&](const QPixmap& picture) {
                QStyleOption option;
                option.initFrom(button);
                return action->isEnabled() ? picture : style->generatedIconPixmap(QIcon::Disabled, picture, &option);
            };
            const double sharp = bestDifference(seen, deviceImage(shown(toolbarPicture(key, iconSize, ratio))));
            EXPECT_LT(sharp, 1.0);
            if (ratio != 1.0 && action->isEnabled()) {
                EXPECT_GT(bestDifference(seen, scaledUp(toolbarPicture(key, iconSize), ratio)), sharp + 1.0);
            }
        }
    }

    {
        SCOPED_TRACE("logo");
        QLabel* logo = form.Picture1();
        const QImage seen = partOf(shot, client, logo, logo->rect(), ratio);
        save(seen, QStringLiteral("logo"), ratio);
        EXPECT_LT(bestDifference(seen, deviceImage(logoPicture(ratio))), 1.0);
    }

    // The mark on its own line and on the selected line, which Qt tints.
    QListView* list = form.List1();
    const QModelIndex line = list->model()->index(0, 0);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected play mark" : "play mark");
        if (selected) {
            list->selectionModel()->select(line, QItemSelectionModel::ClearAndSelect);
            QTest::qWait(300);
            shot = grab();
            ASSERT_FALSE(shot.isNull());
        }
        const QRect row = list->visualRect(line);
        // The mark stands at the line's start, as high as its text less two pixels.
        const int side = list->fontMetrics().height() - 2;
        const QImage seen = partOf(shot, client, list->viewport(), QRect(row.topLeft(), QSize(side + 8, row.height())), ratio);
        save(seen, selected ? QStringLiteral("play-mark-selected") : QStringLiteral("play-mark"), ratio);
        const auto shown = [&](const QPixmap& picture) {
            QStyleOptionViewItem option;
            option.initFrom(list);
            return selected ? style->generatedIconPixmap(QIcon::Selected, picture, &option) : picture;
        };
        const double sharp = bestDifference(seen, deviceImage(shown(toolbarPicture(u"play", QSize(side, side), ratio))));
        EXPECT_LT(sharp, 1.0);
        if (ratio != 1.0) {
            EXPECT_GT(bestDifference(seen, scaledUp(shown(toolbarPicture(u"play", QSize(side, side))), ratio)),
                      sharp + 1.0);
        }
    }

    // Each of the window icon's sizes has its picture drawn at the ratio.
    const QIcon icon = form.windowIcon();
    for (int side : kWindowIconSizes) {
        SCOPED_TRACE(side);
        const QImage given = deviceImage(icon.pixmap(QSize(side, side), ratio));
        QPixmap drawn(QSize(qCeil(side * ratio), qCeil(side * ratio)));
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.scale(ratio, ratio);
        drawWindowIcon(painter, side);
        painter.end();
        EXPECT_EQ(given, deviceImage(drawn));
    }
}

// The window at the screen's ratio, as the screen shows it.
TEST(PicturesOnThisScreen, AreTheDrawingsAtItsRatio)
{
    if (!qEnvironmentVariableIsSet(kExpectedRatio))
        GTEST_SKIP() << "run by the table of screen scales, with " << kExpectedRatio;
    const qreal expected = qEnvironmentVariable(kExpectedRatio).toDouble();

    QTemporaryDir folder;
    Composition program;
    Form1& form = program.form();
    showPlaying(program, folder);
    if (testing::Test::HasFatalFailure())
        return;
    const qreal ratio = form.devicePixelRatioF();
    ASSERT_DOUBLE_EQ(ratio, expected);

    // On Wayland the window is found on the output by its content. An older
    // frame, without the play mark just drawn or the selection just made,
    // matches that content as well: there the screen is read again until the
    // playing line shows as the list now draws it.
    QListView* list = form.List1();
    expectPicturesDrawnAt(form, ratio, [&] {
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QImage line = list->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
        const QRectF logical(QRect(list->viewport()->mapTo(form.clientArea(), row.topLeft()), row.size()));
        const QRect onShot = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
        QImage grabbed;
        // Once the wait has run out, the drawings' comparison judges the last read.
        static_cast<void>(QTest::qWaitFor([&] {
            grabbed = test::onScreen(form.clientArea());
            return !grabbed.isNull() && (!test::onWayland() || grabbed.copy(onShot) == line);
        }, kTimeoutMs));
        return grabbed.convertToFormat(QImage::Format_ARGB32);
    }, QString());
    program.playback().MediaClose();
}

// The window moved from a screen of ratio 1 to one of another ratio draws its
// pictures again at the new ratio. No display server here has two screens of
// different scales, so Qt's offscreen platform gives them (a configuration of
// two screens, each with its own QT_SCREEN_SCALE_FACTORS entry): the move and
// the screen change are Qt's own, and the window is read as it paints itself.
TEST(PicturesAfterAMove, AreDrawnAgainAtTheNewScreensRatio)
{
    if (!qEnvironmentVariableIsSet(kMovedRatio))
        GTEST_SKIP() << "run by the screen move's case, with " << kMovedRatio;
    const qreal expected = qEnvironmentVariable(kMovedRatio).toDouble();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);

    QTemporaryDir folder;
    Composition program;
    Form1& form = program.form();
    form.move(screens.at(0)->geometry().topLeft() + QPoint(20, 20));
    showPlaying(program, folder);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), 1.0);

    form.move(screens.at(1)->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.devicePixelRatioF() == expected; }, kTimeoutMs));
    QTest::qWait(300);
    expectPicturesDrawnAt(form, expected, [&] {
        return form.clientArea()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }, QStringLiteral("moved-"));
    program.playback().MediaClose();
}

// One way of setting a screen's scale, and the ratio it gives.
struct ScreenScale {
    const char* variable;
    const char* value;
    const char* ratio;
};

void PrintTo(const ScreenScale& scale, std::ostream* out)
{
    *out << scale.variable << "=" << scale.value;
}

class ScreenScales : public testing::TestWithParam<ScreenScale> {};

// Runs this program again with the environment changed, for the tests the filter names.
void runChild(const QHash<QString, QString>& changes, const QString& filter)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        environment.remove(QString::fromLatin1(variable));
    for (auto change = changes.constKeyValueBegin(); change != changes.constKeyValueEnd(); ++change)
        environment.insert(change->first, change->second);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

TEST_P(ScreenScales, ShowThePicturesDrawnAtTheirRatio)
{
    const ScreenScale scale = GetParam();
    runChild({{QString::fromLatin1(scale.variable), QString::fromLatin1(scale.value)},
              {QString::fromLatin1(kExpectedRatio), QString::fromLatin1(scale.ratio)}},
             QStringLiteral("PicturesOnThisScreen.*"));
}

TEST(ScreenMove, ShowsThePicturesDrawnAtTheNewScreensRatio)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1400, "height": 900, "logicalDpi": 96},
        {"name": "right", "x": 1400, "y": 0, "width": 2800, "height": 1800, "logicalDpi": 96}]})");
    screens.close();
    runChild({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName()},
              {QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("left=1;right=2")},
              {QString::fromLatin1(kMovedRatio), QStringLiteral("2")}},
             QStringLiteral("PicturesAfterAMove.*"));
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenScales,
                         testing::Values(ScreenScale{"QT_SCALE_FACTOR", "1", "1"},
                                         ScreenScale{"QT_SCALE_FACTOR", "1.5", "1.5"},
                                         ScreenScale{"QT_SCREEN_SCALE_FACTORS", "1.5", "1.5"},
                                         ScreenScale{"QT_SCALE_FACTOR", "2", "2"}),
                         [](const testing::TestParamInfo<ScreenScale>& info) {
                             std::string name = std::string(info.param.variable) + "_" + info.param.value;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace kinoru
