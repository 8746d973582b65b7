#include "Form1.h"

#include "AccessibleRole.h"
#include "CommandDispatcher.h"
#include "DesignRects.h"
#include "Pictures.h"
#include "PlaylistDelegate.h"
#include "WidgetControl.h"
#include "WindowTexts.h"
#include "common/KinoruError.h"
#include "playback/MediaPlayerWidget.h"
#include "platform/NativePath.h"
#include "platform/SystemColors.h"
#include "platform/UriList.h"
#include "playlist/PlaylistModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegion>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace kinoru {

namespace {

// A placeholder button is an empty gap of this many pixels.
constexpr int kPlaceholderWidth = 8;

qint16 virtualKeyCode(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape)
        return kKeyEscape;
    // Letters and digits have the same codes as their upper-case characters.
    return (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_Z) ? qint16(key.key()) : 0;
}

qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    qint16 state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

void setRoleColor(QWidget* widget, QPalette::ColorRole role, int systemIndex, const QPalette& desktop)
{
    QPalette palette = widget->palette();
    palette.setColor(role, systemColor(systemIndex, desktop));
    widget->setPalette(palette);
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent), m_twips(Twips::forWidget(this)), m_imageList1(QSize(16, 16)),
      m_imageList2(QSize(28, 26)), m_toolbar1Rect(kDesignToolbar1),
      m_toolbar2Rect(kDesignToolbar2), m_statusBarRect(kDesignStatusBar1)
{
    setWindowTitle(kStartCaption.toString());
    // The drawn icon, not QWidget::windowIcon(), which a bare call here would name.
    setWindowIcon(kinoru::windowIcon(devicePixelRatioF()));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);

    buildMenus();
    buildControls();
    Form_Load();
    applyColors(QApplication::palette());

    resize(m_twips.toPixels(kDesignClientWidth),
           m_twips.toPixels(kDesignClientHeight) + menuBar()->sizeHint().height());
    // One application-wide filter: key preview (the window sees every key before
    // the control with the focus), the splitter's mouse, the list's double-click.
    qApp->installEventFilter(this);
}

Form1::~Form1()
{
    qApp->removeEventFilter(this);
}

void Form1::buildMenus()
{
    std::vector<QMenu*> open;  // open[d] is the menu that rows of depth d + 1 belong to
    for (const MenuItem& item : kMenuTree) {
        open.resize(item.depth);
        QMenu* parent = item.depth > 0 ? open.back() : nullptr;
        const QString name = item.name.toString();
        switch (item.kind) {
        case MenuKind::Menu: {
            QMenu* menu = parent ? parent->addMenu(item.caption.toString())
                                 : menuBar()->addMenu(item.caption.toString());
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // A reader names an open menu by its title, as the menu bar shows it.
            menu->setAccessibleName(QString(item.caption.toString()).remove(u'&'));
            open.push_back(menu);
            break;
        }
        case MenuKind::Separator:
            parent->addSeparator()->setObjectName(name);
            break;
        case MenuKind::Entry: {
            QAction* action = parent->addAction(item.caption.toString());
            action->setObjectName(name);
            action->setProperty("index", item.index);
            if (!item.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(item.shortcut.toString(), QKeySequence::PortableText));
                m_menuShortcuts.append(action->shortcut());
            }
            if (item.operation == Operation::SizeType) {
                action->setCheckable(true);
                action->setChecked(item.checked);
                m_sizeType.setAction(item.index, action);
            }
            connect(action, &QAction::triggered, this, [this, action, &item](bool checked) {
                // Only the size handler sets check marks: undo the action's own toggle.
                if (action->isCheckable())
                    action->setChecked(!checked);
                if (m_dispatcher)
                    m_dispatcher->menuClick(item);
            });
            break;
        }
        }
    }
}

void Form1::buildControls()
{
    m_list1 = new QListView(m_client);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list1->setUniformItemSizes(true);
    m_list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list1->setAccessibleName(kPlaylistName.toString());
    m_list1->setItemDelegate(new PlaylistDelegate(m_list1));
    // Files and folders dropped from a file manager are added to the list.
    m_list1->viewport()->setAcceptDrops(true);

    m_label1 = new QLabel(m_client);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setCursor(Qt::SizeHorCursor);
    m_label1->setMouseTracking(true);  // moves count during a drag with or without a button held
    m_label1->setAutoFillBackground(true);
    m_label1->setAccessibleName(kSplitterName.toString());

    m_text1 = new QLineEdit(kBannerText.toString(), m_client);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setCursorPosition(0);

    m_mediaPlayer1 = new MediaPlayerWidget(m_client);
    m_mediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    // The role first: naming a widget already makes its accessible interface.
    setAccessibleRole(m_mediaPlayer1, QAccessible::Animation);
    m_mediaPlayer1->setAccessibleName(kPlayerName.toString());
    connect(m_mediaPlayer1, &MediaPlayerWidget::videoShownChanged, this, [this](bool shown) {
        m_videoShown = shown;
        stackLogo();
    });
    connect(m_mediaPlayer1, &MediaPlayerWidget::messageShownChanged, this, [this](bool shown) {
        m_messageShown = shown;
        stackLogo();
    });

    m_picture1 = new QLabel(m_client);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setPixmap(logoPicture(devicePixelRatioF()));
    m_picture1->setAutoFillBackground(true);
    m_picture1->setAccessibleName(kLogoName.toString());

    // Created last, so the docked bars stand above the panes.
    m_toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), m_client);
    m_toolbar2 = new QToolBar(QStringLiteral("Toolbar2"), m_client);
    for (QToolBar* toolbar : {m_toolbar1, m_toolbar2}) {
        toolbar->setObjectName(toolbar->windowTitle());
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        // Flat bars with a thin margin: both fit above the list at its design top.
        toolbar->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 1px; spacing: 1px; }"));
    }
    // A reader names a toolbar by its title.
    m_toolbar1->setWindowTitle(kToolbar1Name.toString());
    m_toolbar2->setWindowTitle(kToolbar2Name.toString());
    // Captions beside the small pictures; under the large ones, so that all ten
    // buttons of the lower toolbar fit the design width.
    m_toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_statusBar1 = new QStatusBar(m_client);
    m_statusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusText = new QLabel(kStatusText.toString(), m_statusBar1);
    m_statusBar1->addWidget(m_statusText, 1);

    m_list1Rect = std::make_unique<WidgetControl>(m_list1, m_twips, kDesignList1);
    m_label1Rect = std::make_unique<WidgetControl>(m_label1, m_twips, kDesignLabel1);
    m_text1Rect = std::make_unique<WidgetControl>(m_text1, m_twips, kDesignText1);
    m_playerRect = std::make_unique<WidgetControl>(m_mediaPlayer1, m_twips, kDesignMediaPlayer1);
    // The picture box sizes itself to its picture.
    const DesignRect pictureRect{kDesignPicture1Left, kDesignPicture1Top, m_twips.fromPixels(kLogoSize.width()),
                                 m_twips.fromPixels(kLogoSize.height())};
    m_pictureRect = std::make_unique<WidgetControl>(m_picture1, m_twips, pictureRect);
    stackLogo();

    m_layout = std::make_unique<WindowLayout>(
        LayoutControls{*m_list1Rect, *m_label1Rect, *m_text1Rect, *m_playerRect, *m_pictureRect, m_statusBarRect,
                       m_toolbar1Rect},
        [this] { return outerSize(); });

    const QList<QWidget*> tabOrder{m_statusBar1, m_toolbar1, m_mediaPlayer1, m_toolbar2,
                                   m_list1,      m_label1,   m_picture1,     m_text1};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget* widget : tabOrder) {
        if (widget->focusPolicy() & Qt::TabFocus) {
            widget->setFocus();
            break;
        }
    }
}

void Form1::Form_Load()
{
    for (QStringView key : kImageList1Keys)
        m_imageList1.add(key.toString(), toolbarPicture(key, m_imageList1.pictureSize(), devicePixelRatioF()));
    m_toolbar1->setIconSize(m_imageList1.pictureSize());
    addButtons(m_toolbar1, m_imageList1, kToolbar1Buttons);

    for (QStringView key : kImageList2Keys)
        m_imageList2.add(key.toString(), toolbarPicture(key, m_imageList2.pictureSize(), devicePixelRatioF()));
    m_toolbar2->setIconSize(m_imageList2.pictureSize());
    addButtons(m_toolbar2, m_imageList2, kToolbar2Buttons);
}

void Form1::addButtons(QToolBar* toolbar, const ImageList& images, std::span<const ToolbarButton> buttons)
{
    for (const ToolbarButton& button : buttons) {
        QAction* action = nullptr;
        if (button.style == ButtonStyle::Placeholder) {
            auto* gap = new QWidget(toolbar);
            gap->setFixedWidth(kPlaceholderWidth);
            setAccessibleRole(gap, QAccessible::Separator);
            action = toolbar->addWidget(gap);
        } else {
            action = toolbar->addAction(QIcon(images.picture(button.pictureKey.toString())),
                                        button.caption.toString());
            // A button is known only by its caption: that is what is routed.
            connect(action, &QAction::triggered, this, [this, toolbar, action] { ButtonClick(toolbar, action->text()); });
        }
        if (button.style == ButtonStyle::DropDown) {
            m_sizeDropDown = new QMenu(this);
            for (QStringView entry : kSizeDropDownEntries)
                m_sizeDropDown->addAction(entry.toString());
            connect(m_sizeDropDown, &QMenu::triggered, this, [this](QAction* entry) {
                if (m_dispatcher)
                    m_dispatcher->Toolbar2_ButtonMenuClick(entry->text());
            });
            action->setMenu(m_sizeDropDown);
            if (auto* toolButton = qobject_cast<QToolButton*>(toolbar->widgetForAction(action)))
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        action->setProperty("buttonStyle", int(button.style));
        action->setProperty("buttonKey", QString());
        action->setProperty("imageKey", button.pictureKey.toString());
    }
}

void Form1::ButtonClick(QToolBar* toolbar, const QString& caption)
{
    if (!m_dispatcher)
        return;
    if (toolbar == m_toolbar1)
        m_dispatcher->Toolbar1_ButtonClick(caption);
    else
        m_dispatcher->Toolbar2_ButtonClick(caption);
}

void Form1::applyColors(const QPalette& desktop)
{
    if (!m_picture1)
        return;  // the controls are not made yet
    setRoleColor(m_client, QPalette::Window, kColorActiveBorder, desktop);
    // The list's colours are inverted: menu-text background, window-coloured text.
    setRoleColor(m_list1, QPalette::Base, kColorMenuText, desktop);
    setRoleColor(m_list1, QPalette::Text, kColorWindow, desktop);
    setRoleColor(m_label1, QPalette::Window, kColorActiveBorder, desktop);
    setRoleColor(m_text1, QPalette::Base, kColorWindowFrame, desktop);
    setRoleColor(m_text1, QPalette::Text, kColorWindow, desktop);
    setRoleColor(m_picture1, QPalette::Window, kColorWindow, desktop);
    setRoleColor(m_picture1, QPalette::WindowText, kColorWindowText, desktop);
}

void Form1::dockBars()
{
    const int width = m_client->width();
    const int height = m_client->height();
    const int toolbar1 = m_toolbar1->sizeHint().height();
    const int toolbar2 = m_toolbar2->sizeHint().height();
    const int statusBar = m_statusBar1->sizeHint().height();
    m_toolbar1->setGeometry(0, 0, width, toolbar1);
    m_toolbar2->setGeometry(0, toolbar1, width, toolbar2);
    m_statusBar1->setGeometry(0, height - statusBar, width, statusBar);
    const auto tw = [this](int pixels) { return m_twips.fromPixels(pixels); };
    m_toolbar1Rect.move(0, 0, tw(width), tw(toolbar1));
    m_toolbar2Rect.move(0, tw(toolbar1), tw(width), tw(toolbar2));
    m_statusBarRect.move(0, tw(height - statusBar), tw(width), tw(statusBar));
}

QSizeF Form1::outerSize() const
{
    const QSize outer = frameGeometry().size();
    return QSizeF(m_twips.fromPixels(outer.width()), m_twips.fromPixels(outer.height()));
}

void Form1::setPlaylistModel(PlaylistModel* model)
{
    m_list1->setModel(model);
    m_list1->setSelectionModel(model->selectionModel());
}

QAction* Form1::menuAction(QStringView name, int index) const
{
    for (QAction* action : findChildren<QAction*>(name.toString())) {
        if (action->property("index").toInt() == index)
            return action;
    }
    return nullptr;
}

const ControlRect& Form1::rect(QStringView name) const
{
    if (name == u"List1")
        return *m_list1Rect;
    if (name == u"Label1")
        return *m_label1Rect;
    if (name == u"Text1")
        return *m_text1Rect;
    if (name == u"MediaPlayer1")
        return *m_playerRect;
    if (name == u"Picture1")
        return *m_pictureRect;
    if (name == u"Toolbar1")
        return m_toolbar1Rect;
    if (name == u"Toolbar2")
        return m_toolbar2Rect;
    if (name == u"StatusBar1")
        return m_statusBarRect;
    throw KinoruError(QStringLiteral("「%1」というコントロールはありません。").arg(name));
}

bool Form1::event(QEvent* event)
{
    // The desktop's colour scheme changed: take the system colours afresh.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyColors(QApplication::palette());
    return QMainWindow::event(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A menu shortcut acts as its entry whatever control has the focus: the
        // banner's line edit would otherwise take Ctrl+A, Ctrl+C, Ctrl+U, Ctrl+V.
        if (isMenuShortcut(watched, *static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress:
        Form_KeyDown(watched, event);
        if (watched == m_list1 && List1_KeyDown(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (watched == m_list1->viewport()) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasFormat(kUriListFormat)) {
                drag->acceptProposedAction();
                return true;
            }
        }
        break;
    case QEvent::Drop:
        if (watched == m_list1->viewport()) {
            List1_DragDrop(*static_cast<QDropEvent*>(event));
            return true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (event->type() == QEvent::Resize && watched == m_client)
            dockBars();
        if (watched == m_picture1 || watched == m_mediaPlayer1)
            clipLogo();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_label1)
            m_layout->beginDrag();
        break;
    case QEvent::MouseMove:
        if (watched == m_label1) {
            const float x = float(static_cast<QMouseEvent*>(event)->position().x()) * m_twips.perPixel();
            m_layout->dragTo(x);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_label1)
            m_layout->endDrag();
        break;
    case QEvent::MouseButtonDblClick:
        // The press before it has already selected the line.
        if (watched == m_list1->viewport() && m_dispatcher)
            m_dispatcher->List1_DblClick();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::Form_KeyDown(QObject* watched, QEvent* event)
{
    // A key press travels from the focused control up to the window; preview it
    // once, where it first arrives. A key forwarded to the window itself (by the
    // full-screen picture, which has the focus in its own window) counts too.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool firstArrival = widget == focus || (widget == this && (!focus || focus->window() != this));
    if (!firstArrival || !m_dispatcher)
        return;
    const auto* key = static_cast<QKeyEvent*>(event);
    m_dispatcher->Form1_KeyDown(virtualKeyCode(*key), shiftState(key->modifiers()));
}

bool Form1::isMenuShortcut(QObject* watched, const QKeyEvent& key) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    return m_menuShortcuts.contains(QKeySequence(key.keyCombination()));
}

bool Form1::List1_KeyDown(const QKeyEvent& key)
{
    if (!m_dispatcher || key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Delete:
        // As the menu entry ファイルを削除.
        for (const MenuItem& item : kMenuTree) {
            if (item.operation == Operation::ListRemove)
                m_dispatcher->menuClick(item);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_dispatcher->List1_DblClick();
        return true;
    default:
        return false;
    }
}

void Form1::List1_DragDrop(QDropEvent& drop)
{
    const QByteArray uriList = drop.mimeData()->data(kUriListFormat);
    if (uriList.isEmpty())
        return;
    drop.acceptProposedAction();
    const UriListPaths dropped = localPathsOfUriList(uriList);
    QStringList paths;
    for (const QByteArray& nativePath : dropped.paths)
        paths.append(fromNativePath(nativePath));
    if (m_dispatcher)
        m_dispatcher->List1_DragDrop(paths, dropped.notLocal);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    dockBars();
    m_layout->layOut();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising and restoring are size changes too.
    if (event->type() == QEvent::WindowStateChange && m_layout)
        m_layout->layOut();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Unload: nothing asks, nothing refuses.
    event->accept();
    emit unloaded();
}

void Form1::clipLogo()
{
    // The logo keeps its own size, centred on the player, but shows only inside
    // the player's area: where that area is narrower or lower than the logo, the
    // list, the splitter and the banner stay in sight and take their own presses.
    // While the player shows a picture or a message, none of the logo shows: the
    // two are native windows once libmpv draws, and a native window keeps its
    // place in the stack whatever the widgets' order says.
    const bool playerShows = m_videoShown || m_messageShown;
    const QRect shown = playerShows ? QRect() : m_picture1->geometry().intersected(m_mediaPlayer1->geometry());
    // An empty region would lift the mask; a point outside the logo hides it all.
    m_picture1->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown.translated(-m_picture1->pos())));
}

void Form1::stackLogo()
{
    // The logo stands above the player until a video picture or a message is shown.
    if (m_videoShown || m_messageShown)
        m_picture1->stackUnder(m_mediaPlayer1);
    else
        m_mediaPlayer1->stackUnder(m_picture1);
    clipLogo();
}

} // namespace kinoru
