/*
 * Builds the main window and keeps its section area within the screen it is shown on. The
 * constructor stacks the title strip over the content, places the sidebar and its buttons in the
 * section host, and gives the host a callback that reports the available room. Moves, activation,
 * showing and a change of screen lead to roomMayHaveChanged, which asks for a new layout only when
 * the frame or the screen's free area differs from last time. Once a quit action is set, the
 * window also filters the events of the whole application to hand that action to dialogs.
 */
#include "App/ZRMainWindow.h"

#include "Views/ZRColoredView.h"

#include "App/ZRSectionHost.h"
#include "App/ZRShellGeometry.h"
#include "App/ZRTitleBarView.h"
#include "Model/ZRText.h"
#include "Views/ZRImageButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kSectionButtonWidth = 52;
constexpr int kSectionButtonHeight = 46;
constexpr int kSectionButtonTop = 14;
// The distance from one button's top to the next, leaving 52 - 46 = 6 between buttons. Index 9
// starts at 14 + 9 * 52 = 482 and ends at 528, inside the least section height of 14 + 520 + 20 =
// 554 set in the constructor. Another visible button needs that height raised too.
constexpr int kSectionButtonStep = 52;

QWidget *makeSidebarView(QWidget *parent)
{
    return new ZRDashboardSidebarView(parent);
}

} // namespace

ZRMainWindow::ZRMainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Kavlo"));
    resize(kDefaultSize);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleBar = new ZRTitleBarView(central);
    column->addWidget(m_titleBar);

    m_windowContent = new QWidget(central);
    m_windowContent->setObjectName(QStringLiteral("windowContent"));
    auto *contentLayout = new QVBoxLayout(m_windowContent);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_mainView = new ZRSectionHost(m_windowContent);
    // At least the sidebar's buttons; the window's minimum follows its layout, so it also keeps
    // the room the shown section needs.
    m_mainView->setLeastSize(QSize(960, kSectionButtonTop + 10 * kSectionButtonStep + 20));
    // A section that needs more than the screen holds (the Items screen on a 1024-wide one) is
    // squeezed: a window grown past the screen's edge took the strip's right-hand buttons with it.
    m_mainView->setRoomLimit([this] { return sectionRoom(); });
    contentLayout->addWidget(m_mainView);
    // With stretch 1 the content takes all spare height while it shows; the spacer after it has
    // stretch 0 and gets the height only when the content is hidden.
    column->addWidget(m_windowContent, 1);
    // Takes the room of the hidden content, so the strip stays at the top.
    column->addStretch(0);
    setCentralWidget(central);

    // Has to exist before the makeSectionButton calls below, which make the buttons its children.
    m_sidebar = makeSidebarView(m_mainView);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_mainView->setSidebar(m_sidebar, kSidebarWidth);

    m_contentView = new QWidget(m_mainView);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_mainView->pin(m_contentView, Qt::LeftEdge, ZRShellGeometry::kSectionLeftInset);
    m_mainView->pin(m_contentView, Qt::RightEdge, 0);
    m_mainView->pin(m_contentView, Qt::TopEdge, 0);
    m_mainView->pin(m_contentView, Qt::BottomEdge, 0);

    sbDashboardBtn = makeSectionButton(QStringLiteral("sbDashboardBtn"), 0);
    sbCategoryBtn = makeSectionButton(QStringLiteral("sbCategoryBtn"), 1);
    sbLCategoryBtn = makeSectionButton(QStringLiteral("sbLCategoryBtn"), 2);
    sbTagsBtn = makeSectionButton(QStringLiteral("sbTagsBtn"), 3);
    sbPhotoBtn = makeSectionButton(QStringLiteral("sbPhotoBtn"), 4);
    sbLineBtn = makeSectionButton(QStringLiteral("sbLineBtn"), 5);
    sbLocationBtn = makeSectionButton(QStringLiteral("sbLocationBtn"), 6);
    sbReportBtn = makeSectionButton(QStringLiteral("sbReportBtn"), 7);
    sbCollectionsBtn = makeSectionButton(QStringLiteral("sbCollectionsBtn"), 8);
    sbContactsBtn = makeSectionButton(QStringLiteral("sbContactsBtn"), 9);
    // Slot 10 would run from 534 to 580, past the least height of 554, so this button is hidden as
    // soon as it is made.
    sbPieBtn = makeSectionButton(QStringLiteral("sbPieBtn"), 10);
    sbPieBtn->hide();

    m_mainMenu = new QMenu(this);
    m_mainMenu->setObjectName(QStringLiteral("mainMenu"));
    m_mainMenuButton = new ZRImageButton;
    m_mainMenuButton->setObjectName(QStringLiteral("mainMenuButton"));
    m_mainMenuButton->setImageName(QStringLiteral("MenuN"));
    m_mainMenuButton->setActiveImageName(QStringLiteral("MenuN"));
    m_mainMenuButton->setRolloverImageName(QStringLiteral("MenuR"));
    m_mainMenuButton->setPressedImageName(QStringLiteral("MenuH"));
    m_mainMenuButton->setToolTip(zrText("Menu"));
    m_mainMenuButton->setSendsActionOnMouseDown(true);
    m_mainMenuButton->setAction([this] {
        // popup() returns at once, unlike exec(), so the button's action ends while the menu is
        // still open. The menu's corner lies 4 below the button's lower edge.
        m_mainMenu->popup(m_mainMenuButton->mapToGlobal(QPoint(0, m_mainMenuButton->height() + 4)));
    });
    // Over the sidebar's column, in line with the section buttons.
    m_titleBar->addView(m_mainMenuButton,
                        ZRShellGeometry::titleBarFrame((kSidebarWidth - 23) / 2, 9, 23, 23), false);
}

void ZRMainWindow::addMainMenuAction(QAction *action, QMenu *submenu)
{
    (submenu ? submenu : m_mainMenu)->addAction(action);
    addAction(action);
}

ZRImageButton *ZRMainWindow::makeSectionButton(const QString &objectName, int index)
{
    auto *button = new ZRImageButton(m_sidebar);
    button->setObjectName(objectName);
    // The buttons are placed by hand, without a layout, and centred across the sidebar: (72 - 52)
    // / 2 = 10 on either side.
    button->setGeometry((kSidebarWidth - kSectionButtonWidth) / 2, kSectionButtonTop + index * kSectionButtonStep,
                        kSectionButtonWidth, kSectionButtonHeight);
    return button;
}

QList<ZRImageButton *> ZRMainWindow::sectionButtons() const
{
    // In the order of the sidebar slots, with the hidden sbPieBtn last, so a caller that loops
    // over the list also gets a button that is not on screen.
    return {sbDashboardBtn, sbCategoryBtn, sbLCategoryBtn, sbTagsBtn, sbPhotoBtn, sbLineBtn,
            sbLocationBtn, sbReportBtn, sbCollectionsBtn, sbContactsBtn, sbPieBtn};
}

void ZRMainWindow::setContentHidden(bool hidden)
{
    m_windowContent->setVisible(!hidden);
}

bool ZRMainWindow::isContentHidden() const
{
    // isHidden() reports only the content's own hiding. isVisible() would also be false while the
    // window itself is not shown yet.
    return m_windowContent->isHidden();
}

void ZRMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // A move can take the window to another screen, and it can also be the first event after the
    // window manager has added its frame, so both checks run here.
    roomMayHaveChanged();
    fitToScreenIfFramed();
}

void ZRMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Gives the pending fit another chance if no move event followed the framing.
    if (event->type() == QEvent::ActivationChange) {
        roomMayHaveChanged();
        fitToScreenIfFramed();
    }
}

void ZRMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The QWindow does not exist before the native window is created, so the connection cannot be
    // made in the constructor. UniqueConnection keeps later shows, after the window was closed and
    // reopened, from connecting again.
    if (QWindow *handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &ZRMainWindow::roomMayHaveChanged, Qt::UniqueConnection);
    roomMayHaveChanged();
}

QSize ZRMainWindow::leastSize() const
{
    // Asks the section area directly, because the window's own layout leaves hidden widgets out
    // and would report too little while the content is hidden.
    const QSize sections = m_mainView->minimumSizeHint();
    return QSize(std::max(sections.width(), m_titleBar->minimumSizeHint().width()),
                 ZRShellGeometry::kTitleBarHeight + sections.height());
}

QSize ZRMainWindow::sectionRoom() const
{
    const QScreen *shownOn = screen();
    // Without a screen there is nothing to fit into, so the room is unlimited.
    if (!shownOn)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Zero until the window manager has framed the window. For example, a free area of 1024 by 768
    // and a frame adding 2 by 30 leave 1022 by 738, less the title strip's height.
    const QSize frame = frameGeometry().size() - geometry().size();
    return shownOn->availableGeometry().size() - frame - QSize(0, ZRShellGeometry::kTitleBarHeight);
}

void ZRMainWindow::roomMayHaveChanged()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    // Move events come in quick succession during a drag, and a new layout for each would be
    // wasted. The first call gets past this test, since a default QSize is -1 by -1 and no
    // measured frame equals that.
    if (frame == m_frameMargins && room == m_screenRoom)
        return;
    m_frameMargins = frame;
    m_screenRoom = room;
    // Makes the layouts ask the section area for its size limits again, as they would otherwise
    // keep the ones they have cached.
    m_mainView->updateGeometry();
}

void ZRMainWindow::fitToScreenIfFramed()
{
    // The window manager's frame shows as a frame geometry larger than the window's own.
    if (!m_fitToScreenWhenFramed || frameGeometry() == geometry() || !screen())
        return;
    // Cleared before setGeometry, which can deliver a move event at once and so re-enter this
    // method. The early return above leaves the flag set, so the request waits until a frame
    // appears.
    m_fitToScreenWhenFramed = false;
    const QRect fitted = ZRShellGeometry::fittedFramedWindow(frameGeometry(), geometry(), screen()->availableGeometry());
    if (fitted != geometry())
        setGeometry(fitted);
}

void ZRMainWindow::setQuitAction(QAction *quit)
{
    // Tests the old value, so it has to come before the assignment. A filter on the application
    // object sees the events of dialogs whatever their parent.
    if (!m_quitAction)
        QCoreApplication::instance()->installEventFilter(this);
    m_quitAction = quit;
}

bool ZRMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog is polished once, as it is first shown; from then on it carries the quit command.
    // Dialogs only: a menu would list the command among its own.
    if (event->type() == QEvent::Polish && m_quitAction)
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && !dialog->actions().contains(m_quitAction))
            dialog->addAction(m_quitAction);
    // The event is passed on, not consumed, so the dialog is still polished as usual.
    return QMainWindow::eventFilter(watched, event);
}

void ZRMainWindow::closeEvent(QCloseEvent *event)
{
    // An accepted close only hides the window and the object stays alive. Quitting is left to
    // whoever receives the signal.
    event->accept();
    if (m_closeButtonQuits)
        Q_EMIT quitRequestedByClose();
}
