#pragma once
// Form1: the program's one window. It holds the menu bar, the two toolbars, the
// status bar, the playlist List1, the splitter Label1, the banner Text1, the
// player MediaPlayer1 and the logo Picture1, each at its rectangle in twips of
// the client area. Its commands leave it as signals, which the composition
// connects to the command dispatcher; its layout pass and splitter are
// WindowLayout's arithmetic over the controls' rectangles. Each of its event
// filters has one job: key preview (with the key table behind it), drops,
// double-clicks, the splitter's drag, the logo's place, the docked bars.
#include "Commands.h"
#include "ControlRect.h"
#include "ImageList.h"
#include "SizeTypeActions.h"
#include "WindowLayout.h"
#include "platform/Twips.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStatusBar;
class QToolBar;

namespace kinoru {

class DoubleClickFilter;
class FirstExposeFilter;
class KeyPreviewFilter;
class LogoPlacement;
class MediaPlayerWidget;
class PlaylistModel;
class ResizeFilter;
class SplitterDragFilter;
class UriDropFilter;
class SplitterGrip;
class WidgetControl;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The controls, by name.
    QWidget* clientArea() const { return m_client; }
    QToolBar* Toolbar1() const { return m_toolbar1; }
    QToolBar* Toolbar2() const { return m_toolbar2; }
    QStatusBar* StatusBar1() const { return m_statusBar1; }
    QLabel* statusText() const { return m_statusText; }
    QListView* List1() const { return m_list1; }
    QLabel* Label1() const { return m_label1; }
    QLineEdit* Text1() const { return m_text1; }
    MediaPlayerWidget& MediaPlayer1() const { return *m_mediaPlayer1; }
    QLabel* Picture1() const { return m_picture1; }
    const ImageList& ImageList1() const { return m_imageList1; }
    const ImageList& ImageList2() const { return m_imageList2; }
    SizeTypeMenu& sizeTypeMenu() { return m_sizeType; }
    QMenu* sizeDropDown() const { return m_sizeDropDown; }
    // The menu action of a menu-tree entry, by name (and index for size_type).
    QAction* menuAction(QStringView name, int index = 0) const;

    // The rectangle of a control as the layout reads and writes it, in twips, by the control's name.
    const ControlRect& layoutRect(QStringView controlName) const;
    WindowLayout& layout() { return *m_layout; }
    const Twips& twips() const { return m_twips; }
    // The window's outer size in twips (frame, caption and menu bar included).
    QSizeF outerSize() const;

    void setPlaylistModel(PlaylistModel* model);
    void setCaption(const QString& caption) { setWindowTitle(caption); }

signals:
    // A menu entry, by its click or its shortcut; also Delete in the list, as ファイルを削除.
    void menuClicked(const kinoru::MenuItem& entry);
    // A button of the upper or the lower toolbar, known by its caption.
    void toolbar1ButtonClicked(const QString& caption);
    void toolbar2ButtonClicked(const QString& caption);
    // An entry of the drop-down of 表示サイズ, by its text.
    void toolbar2ButtonMenuClicked(const QString& entryText);
    // Every key pressed in the window, before the control with the focus sees it
    // (keyCode as the window system's virtual key, 27 is Escape).
    void keyDown(qint16 keyCode, qint16 shift);
    // A key the key table took (a player's, a media or a list key), right after keyDown.
    void keyCommand(kinoru::Operation operation, double seconds);
    // A double-click on a line of the list, or Return in the list.
    void list1DoubleClicked();
    // Files and folders dropped onto the window (the list, the picture, any
    // place of it), as local paths in the order dropped; notLocal counts the
    // dropped items that name no local file.
    void list1Dropped(const QStringList& paths, qint32 notLocal);
    // The window has closed; the program ends with it.
    void unloaded();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void Form_Load();
    void addButtons(QToolBar* toolbar, const ImageList& images, std::span<const ToolbarButton> buttons);
    void installFilters();
    void applyColors(const QPalette& desktop);
    void dockBars();
    // What the first frame shows but the window system does not need to map the window.
    void finishFirstFrame();
    // The logo and the window icon, drawn at the window's device pixel ratio.
    void drawPicturesForScreen();
    // Resizes the window so that the player's picture area gets this size, or
    // as near as the screen's free area allows.
    void fitPictureArea(QSize wanted);

    Twips m_twips;
    QWidget* m_client = nullptr;
    QToolBar* m_toolbar1 = nullptr;
    QToolBar* m_toolbar2 = nullptr;
    QStatusBar* m_statusBar1 = nullptr;
    QLabel* m_statusText = nullptr;
    QListView* m_list1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_text1 = nullptr;
    MediaPlayerWidget* m_mediaPlayer1 = nullptr;
    QLabel* m_picture1 = nullptr;
    QMenu* m_sizeDropDown = nullptr;
    ImageList m_imageList1;
    ImageList m_imageList2;
    SizeTypeActions m_sizeType;

    std::unique_ptr<WidgetControl> m_list1Rect;
    std::unique_ptr<WidgetControl> m_label1Rect;
    SplitterGrip* m_label1Grip = nullptr;  // owned by Label1
    std::unique_ptr<WidgetControl> m_text1Rect;
    std::unique_ptr<WidgetControl> m_playerRect;
    std::unique_ptr<WidgetControl> m_pictureRect;
    ControlRect m_toolbar1Rect;
    ControlRect m_toolbar2Rect;
    ControlRect m_statusBarRect;
    std::unique_ptr<WindowLayout> m_layout;

    // After the layout, which the splitter's filter drives: they go first.
    std::unique_ptr<KeyPreviewFilter> m_keyPreview;
    QList<QKeySequence> m_menuShortcuts;  // until the key preview takes them
    std::unique_ptr<UriDropFilter> m_listDrops;
    // Drops anywhere else in the window, the picture in full screen included.
    std::unique_ptr<UriDropFilter> m_windowDrops;
    std::unique_ptr<DoubleClickFilter> m_listDoubleClicks;
    std::unique_ptr<SplitterDragFilter> m_splitterDrag;
    std::unique_ptr<FirstExposeFilter> m_firstExpose;
    std::unique_ptr<LogoPlacement> m_logoPlacement;
    std::unique_ptr<ResizeFilter> m_clientResize;
};

} // namespace kinoru
