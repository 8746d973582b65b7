#pragma once
// Form1: the program's one window. It holds the menu bar, the two toolbars, the
// status bar, the playlist List1, the splitter Label1, the banner Text1, the
// player MediaPlayer1 and the logo Picture1, each at its rectangle in twips of
// the client area. Its events go to the CommandDispatcher set on it; its layout
// pass and splitter are WindowLayout's arithmetic over the controls' rectangles.
#include "Commands.h"
#include "ControlRect.h"
#include "ImageList.h"
#include "SizeTypeActions.h"
#include "WindowLayout.h"
#include "platform/Twips.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <memory>

class QDropEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStatusBar;
class QToolBar;

namespace kinoru {

class CommandDispatcher;
class MediaPlayerWidget;
class PlaylistModel;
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

    // The rectangles the layout reads and writes, in twips, by control name.
    const ControlRect& rect(QStringView name) const;
    WindowLayout& layout() { return *m_layout; }
    const Twips& twips() const { return m_twips; }
    // The window's outer size in twips (frame, caption and menu bar included).
    QSizeF outerSize() const;

    void setPlaylistModel(PlaylistModel* model);
    void setDispatcher(CommandDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

signals:
    // The window has closed; the program ends with it.
    void unloaded();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void Form_Load();
    void addButtons(QToolBar* toolbar, const ImageList& images, std::span<const ToolbarButton> buttons);
    void ButtonClick(QToolBar* toolbar, const QString& caption);
    void applyColors(const QPalette& desktop);
    void dockBars();
    void Form_KeyDown(QObject* watched, QEvent* event);
    bool isMenuShortcut(QObject* watched, const QKeyEvent& key) const;
    // Delete and Return in the list; true when the key was one of them.
    bool List1_KeyDown(const QKeyEvent& key);
    void List1_DragDrop(QDropEvent& drop);
    void clipLogo();
    void stackLogo();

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
    QList<QKeySequence> m_menuShortcuts;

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

    CommandDispatcher* m_dispatcher = nullptr;
    // What the player's area shows, as the player last said: the logo stands
    // above it only while it shows neither.
    bool m_videoShown = false;
    bool m_messageShown = false;
};

} // namespace kinoru
