#include "Form1.h"

#include "AccessibleRole.h"
#include "DesignRects.h"
#include "DoubleClickFilter.h"
#include "PictureFit.h"
#include "FirstExposeFilter.h"
#include "KeyPreviewFilter.h"
#include "LogoPlacement.h"
#include "Pictures.h"
#include "PlaylistDelegate.h"
#include "ResizeFilter.h"
#include "SplitterDragFilter.h"
#include "UriDropFilter.h"
#include "SplitterGrip.h"
#include "ToolbarButtonLook.h"
#include "WidgetControl.h"
#include "WindowTexts.h"
#include "common/KinoruError.h"
#include "playback/MediaPlayerWidget.h"
#include "playback/PlayerControlsBar.h"
#include "platform/SystemColors.h"
#include "playlist/PlaylistModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <vector>

namespace kinoru {

namespace {

// A placeholder button is an empty gap of this many pixels.
constexpr int kPlaceholderWidth = 8;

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
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);

    buildMenus();
    buildControls();
    Form_Load();
    installFilters();
    applyColors(QApplication::palette());

    resize(m_twips.toPixels(kDesignClientWidth),
           m_twips.toPixels(kDesignClientHeight) + menuBar()->sizeHint().height());
}

Form1::~Form1() = default;

void Form1::buildMenus()
{
    QList<QKeySequence> shortcuts;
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
                shortcuts.append(action->shortcut());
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
                emit menuClicked(item);
            });
            break;
        }
        }
    }
    m_menuShortcuts = std::move(shortcuts);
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

    m_picture1 = new QLabel(m_client);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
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
    // The splitter is taken hold of a little beyond the bar: over the list's
    // edge and the window's background between the panes.
    m_label1Grip = new SplitterGrip(*m_label1, *m_list1, {m_list1->viewport(), m_list1->verticalScrollBar(), m_client});
    m_text1Rect = std::make_unique<WidgetControl>(m_text1, m_twips, kDesignText1);
    m_playerRect = std::make_unique<WidgetControl>(m_mediaPlayer1, m_twips, kDesignMediaPlayer1);
    // The picture box sizes itself to its picture.
    const DesignRect pictureRect{kDesignPicture1Left, kDesignPicture1Top, m_twips.fromPixels(kLogoSize.width()),
                                 m_twips.fromPixels(kLogoSize.height())};
    m_pictureRect = std::make_unique<WidgetControl>(m_picture1, m_twips, pictureRect);
    m_logoPlacement = std::make_unique<LogoPlacement>(*m_picture1, *m_mediaPlayer1);
    // The logo stands in the picture's place: the picture's mouse is its too.
    m_mediaPlayer1->takePictureMouseOver(m_picture1);
    connect(m_mediaPlayer1, &MediaPlayerWidget::videoShownChanged, m_logoPlacement.get(),
            &LogoPlacement::setVideoShown);
    connect(m_mediaPlayer1, &MediaPlayerWidget::messageShownChanged, m_logoPlacement.get(),
            &LogoPlacement::setMessageShown);
    connect(m_mediaPlayer1, &MediaPlayerWidget::fullScreenChanged, m_logoPlacement.get(),
            &LogoPlacement::setFullScreen);

    m_layout = std::make_unique<WindowLayout>(
        LayoutControls{*m_list1Rect, *m_label1Rect, *m_text1Rect, *m_playerRect, *m_pictureRect, m_statusBarRect,
                       m_toolbar1Rect},
        [this] { return outerSize(); });
    // The splitter leaves the player room for its controls bar.
    m_layout->setLeastPlayerWidth(m_twips.fromPixels(m_mediaPlayer1->controlsBar()->leastWidth()));
    // A chosen size shows the picture at that size: the window grows or shrinks
    // by what the picture's area lacks or has over, within the screen's free area.
    connect(m_mediaPlayer1, &MediaPlayerWidget::pictureAreaWanted, this, &Form1::fitPictureArea);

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
        m_imageList1.add(key.toString(), toolbarIcon(key));
    m_toolbar1->setIconSize(m_imageList1.pictureSize());
    addButtons(m_toolbar1, m_imageList1, kToolbar1Buttons);

    for (QStringView key : kImageList2Keys)
        m_imageList2.add(key.toString(), toolbarIcon(key));
    m_toolbar2->setIconSize(m_imageList2.pictureSize());
    addButtons(m_toolbar2, m_imageList2, kToolbar2Buttons);
    alignCaptions(*m_toolbar2);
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
            action = toolbar->addAction(images.picture(button.pictureKey.toString()),
                                        button.caption.toString());
            // A button is known only by its caption: that is what is routed.
            connect(action, &QAction::triggered, this, [this, toolbar, action] {
                if (toolbar == m_toolbar1)
                    emit toolbar1ButtonClicked(action->text());
                else
                    emit toolbar2ButtonClicked(action->text());
            });
        }
        if (button.style == ButtonStyle::DropDown) {
            m_sizeDropDown = new QMenu(this);
            for (QStringView entry : kDisplaySizeCaptions)
                m_sizeDropDown->addAction(entry.toString());
            connect(m_sizeDropDown, &QMenu::triggered, this,
                    [this](QAction* entry) { emit toolbar2ButtonMenuClicked(entry->text()); });
            action->setMenu(m_sizeDropDown);
            if (auto* toolButton = qobject_cast<QToolButton*>(toolbar->widgetForAction(action))) {
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
                restAfterDropDown(*toolButton, *m_sizeDropDown);
            }
        }
        action->setProperty("buttonStyle", int(button.style));
        action->setProperty("buttonKey", QString());
        action->setProperty("imageKey", button.pictureKey.toString());
    }
}

void Form1::installFilters()
{
    // Key preview, application-wide: the one filter that sees keys; the key table decides what they do.
    m_keyPreview = std::make_unique<KeyPreviewFilter>(*this, *m_list1);
    m_keyPreview->setMenuShortcuts(std::move(m_menuShortcuts));
    connect(m_keyPreview.get(), &KeyPreviewFilter::keyDown, this, &Form1::keyDown);
    connect(m_keyPreview.get(), &KeyPreviewFilter::keyCommand, this, &Form1::keyCommand);

    m_listDrops = std::make_unique<UriDropFilter>();
    m_list1->viewport()->installEventFilter(m_listDrops.get());
    connect(m_listDrops.get(), &UriDropFilter::dropped, this, &Form1::list1Dropped);
    // A drag over any other control ends at the window, the first of its
    // parents that takes drops; the banner, which takes text, hands it on too.
    setAcceptDrops(true);
    m_windowDrops = std::make_unique<UriDropFilter>();
    installEventFilter(m_windowDrops.get());
    m_text1->installEventFilter(m_windowDrops.get());
    connect(m_windowDrops.get(), &UriDropFilter::dropped, this, &Form1::list1Dropped);

    // A double-click on the splitter's grab margin is the splitter's.
    m_listDoubleClicks = std::make_unique<DoubleClickFilter>(
        [this](const QMouseEvent& click) { return m_label1Grip->inGrip(click); });
    m_list1->viewport()->installEventFilter(m_listDoubleClicks.get());
    connect(m_listDoubleClicks.get(), &DoubleClickFilter::doubleClicked, this, &Form1::list1DoubleClicked);

    m_splitterDrag = std::make_unique<SplitterDragFilter>(*m_layout, m_twips);
    m_label1->installEventFilter(m_splitterDrag.get());

    m_clientResize = std::make_unique<ResizeFilter>([this] { dockBars(); });
    m_client->installEventFilter(m_clientResize.get());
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

void Form1::fitPictureArea(QSize wanted)
{
    if (isMaximized() || isFullScreen() || isMinimized() || !screen())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize largest = screen()->availableGeometry().size() - frame;
    // Never so narrow that the player's controls bar gives up more than its volume and total time.
    wanted = wanted.expandedTo(QSize(m_mediaPlayer1->controlsBar()->leastWidth(), 0));
    const QSize grown = windowSizeForPictureArea(size(), m_mediaPlayer1->pictureAreaSize(), wanted, largest);
    if (grown != size())
        resize(grown);  // the layout pass follows from the resize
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

const ControlRect& Form1::layoutRect(QStringView controlName) const
{
    if (controlName == u"List1")
        return *m_list1Rect;
    if (controlName == u"Label1")
        return *m_label1Rect;
    if (controlName == u"Text1")
        return *m_text1Rect;
    if (controlName == u"MediaPlayer1")
        return *m_playerRect;
    if (controlName == u"Picture1")
        return *m_pictureRect;
    if (controlName == u"Toolbar1")
        return m_toolbar1Rect;
    if (controlName == u"Toolbar2")
        return m_toolbar2Rect;
    if (controlName == u"StatusBar1")
        return m_statusBarRect;
    throw KinoruError(QStringLiteral("「%1」というコントロールはありません。").arg(controlName));
}

bool Form1::event(QEvent* event)
{
    // The desktop's colour scheme changed: take the system colours afresh.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyColors(QApplication::palette());
    return QMainWindow::event(event);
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

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstExpose || !windowHandle())
        return;
    m_firstExpose = std::make_unique<FirstExposeFilter>([this] { finishFirstFrame(); });
    windowHandle()->installEventFilter(m_firstExpose.get());
    // On a screen of another scale the pictures are drawn again at its ratio
    // (the toolbars' and the list's are drawn at each paint's).
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        if (!m_picture1->pixmap().isNull())
            drawPicturesForScreen();
    });
}

void Form1::finishFirstFrame()
{
    // The logo, the window icon's six sizes and the splitter's pointer (the first
    // pointer shape loads the cursor theme) are made once the window is mapped,
    // before its first frame is painted: the frame shows them as before.
    drawPicturesForScreen();
    m_label1->setCursor(Qt::SizeHorCursor);
}

void Form1::drawPicturesForScreen()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_picture1->pixmap().isNull() && m_picture1->pixmap().devicePixelRatio() == ratio)
        return;
    m_picture1->setPixmap(logoPicture(ratio));
    // The drawn icon, not QWidget::windowIcon(), which a bare call here would name.
    setWindowIcon(kinoru::windowIcon(ratio));
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Unload: nothing asks, nothing refuses.
    event->accept();
    emit unloaded();
}

} // namespace kinoru
