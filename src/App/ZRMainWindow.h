#pragma once
// The main window as its interface definition lays it out: the title strip on top, and below it
// the window's content: the section area (mainView) with the sidebar of section buttons in its
// left 72 points and, until the first section shows, the empty placeholder (contentView).
// AppDelegate configures and fills it.

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class ZRImageButton;
class ZRSectionHost;
class ZRTitleBarView;

class ZRMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kSidebarWidth = 72;
    static constexpr QSize kDefaultSize{1180, 760};

    explicit ZRMainWindow(QWidget *parent = nullptr);

    ZRTitleBarView *titleBar() const { return m_titleBar; }
    QWidget *windowContent() const { return m_windowContent; }
    ZRSectionHost *mainView() const { return m_mainView; }
    QWidget *contentView() const { return m_contentView; }
    QWidget *sidebar() const { return m_sidebar; }

    // The program's menu, opened from the button in the strip's left corner (there is no menu
    // bar: the strip is the top of the window). Its commands are added with addMainMenuAction.
    QMenu *mainMenu() const { return m_mainMenu; }
    ZRImageButton *mainMenuButton() const { return m_mainMenuButton; }
    // Adds a command to the menu (or to `submenu`) and to the window, so its key works while the
    // menu is closed.
    void addMainMenuAction(QAction *action, QMenu *submenu = nullptr);
    // The command that quits. A sheet or chooser (the welcome screen, the about sheet, a file
    // chooser, a message) is modal, and a window so blocked answers none of its keys, so the
    // command goes with every dialog of the program as it is first shown, whatever its parent (this
    // window, a popover, a panel or none): its key then quits while a dialog is open.
    void setQuitAction(QAction *quit);

    // The section buttons (outlets); sbPieBtn has no place in the sidebar and stays hidden.
    ZRImageButton *sbDashboardBtn = nullptr;
    ZRImageButton *sbCategoryBtn = nullptr;
    ZRImageButton *sbLCategoryBtn = nullptr;
    ZRImageButton *sbTagsBtn = nullptr;
    ZRImageButton *sbPhotoBtn = nullptr;
    ZRImageButton *sbLineBtn = nullptr;
    ZRImageButton *sbLocationBtn = nullptr;
    ZRImageButton *sbReportBtn = nullptr;
    ZRImageButton *sbCollectionsBtn = nullptr;
    ZRImageButton *sbContactsBtn = nullptr;
    ZRImageButton *sbPieBtn = nullptr;
    QList<ZRImageButton *> sectionButtons() const;

    // Hides or shows everything below the title strip.
    void setContentHidden(bool hidden);
    bool isContentHidden() const;

    // Closing hides the window and leaves the program running, unless this is set (once the
    // lock has been shown in a run, the close button quits).
    void setCloseButtonQuits(bool quits) { m_closeButtonQuits = quits; }
    bool closeButtonQuits() const { return m_closeButtonQuits; }

    // Asks for the framed window to be fitted to its screen's free area once the window manager
    // has put its frame round it (known at the latest when the window is first activated): a
    // size that fits the screen without the frame (the default one on a 768-high screen) would
    // put the bottom bars below the screen's edge. Done once.
    void fitToScreenOnceFramed() { m_fitToScreenWhenFramed = true; }

    // The size the layout holds the window to once its content shows (the strip above the
    // section area at its least), also while the content is still hidden at start.
    QSize leastSize() const;

Q_SIGNALS:
    void quitRequestedByClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void showEvent(QShowEvent *event) override;

private:
    ZRImageButton *makeSectionButton(const QString &objectName, int index);
    // The room the section area has on the window's screen, below the title strip and inside the
    // window manager's frame.
    QSize sectionRoom() const;
    // The screen or the frame changed: the section area's room with it.
    void roomMayHaveChanged();
    void fitToScreenIfFramed();

    ZRTitleBarView *m_titleBar = nullptr;
    QWidget *m_windowContent = nullptr;
    ZRSectionHost *m_mainView = nullptr;
    QWidget *m_contentView = nullptr;
    QWidget *m_sidebar = nullptr;
    QMenu *m_mainMenu = nullptr;
    ZRImageButton *m_mainMenuButton = nullptr;
    QPointer<QAction> m_quitAction;
    bool m_closeButtonQuits = false;
    bool m_fitToScreenWhenFramed = false;
    QSize m_frameMargins;
    QRect m_screenRoom;
};
