// The smaller sheets and popovers of AppDelegate: onboarding, settings, exchange rates, the about
// sheet, help, sharing and the support e-mails, the communication log, the developer's test
// popover, and the question the sync server asks about a phone it does not know.

#include "App/AppDelegate.h"

#include "App/AboutWindow.h"
#include "App/CommLogWindowController.h"
#include "App/DXTestView.h"
#include "App/ExchangerateVC.h"
#include "App/OnboardingWinCtl.h"
#include "App/ZRAppLinks.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSettingsViewController.h"
#include "App/ZRSupportMail.h"
#include "App/ZRSyncTrustPrompt.h"
#include "Model/ZRData.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRSlideShowView.h"
#include "Views/ZRTrackedHyperlinkView.h"
#include "Views/ZRWorkspace.h"

#include <spdlog/spdlog.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A switch of the welcome sheet stored at once; a settings file that cannot take it is told at
// the switch, since the setting would be back as it was at the next start.
void storeSheetSwitch(const QString &key, bool value, QWidget *control)
{
    // The result is empty on success and otherwise holds the failure text, which goes to the log
    // and to the user alike.
    const std::optional<QString> failure = zrwrite::storeSetting(key, value);
    if (!failure)
        return;
    spdlog::error("A setting could not be stored: {}", failure->toStdString());
    // One static pointer serves all switches that store through here, so they share a single
    // message slot. As a QPointer it turns null when the popover is destroyed, so no dangling
    // pointer is left for the next failure.
    static QPointer<KWTPopover> message;
    zrsave::showMessage(message, control, control ? control->window() : nullptr, *failure);
}

// Opens a mailto: address with the desktop's mail program. Without one the command would do
// nothing at all, so a message at the window's menu button says so and where to write instead.
void openMail(const QUrl &url, ZRMainWindow *window)
{
    // Held weakly, so that the callback finds null instead of a dangling pointer if the window is
    // destroyed before it runs.
    QPointer<ZRMainWindow> target(window);
    ZRWorkspace::openAddress(url, [url, target] {
        spdlog::warn("No mail program took the address {}", url.toString().toStdString());
        static QPointer<KWTPopover> message;
        // With the window gone there is nowhere to show the message, and the log line above is all
        // that remains.
        if (target)
            zrsave::showMessage(message, target->mainMenuButton(), target,
                                zrText("No mail program could open the e-mail. Please write to %1.")
                                    .arg(ZRAppLinks::supportAddresses().join(QStringLiteral(", "))));
    });
}

// Opens a web address in the browser. Without one, a message at `anchor` says so and names it.
void openWebPage(const QUrl &url, QWidget *anchor, ZRMainWindow *window)
{
    QPointer<QWidget> at(anchor);
    QPointer<ZRMainWindow> target(window);
    ZRWorkspace::openAddress(url, [url, at, target] {
        spdlog::warn("No web browser took the address {}", url.toString().toStdString());
        static QPointer<KWTPopover> message;
        // A living window is enough, even if the anchor is null or gone. Without the window the
        // anchor must still be visible, and it then also stands in as the window argument. If
        // neither holds, only the log line is written.
        if (target || (at && at->isVisible()))
            zrsave::showMessage(message, at, target ? static_cast<QWidget *>(target) : at.data(),
                                ZRWorkspace::noWebBrowserText(url));
    });
}

} // namespace

// --- Menu commands ------------------------------------------------------------------------------

void AppDelegate::addPanelMenuCommands()
{
    ZRImages::initResources();
    QMenu *menu = m_window->mainMenu();
    // Looked up by object name, so renaming that action moves the entries. With a null result Qt
    // appends each entry at the end of the menu instead of placing it before the quit action.
    QAction *quit = m_window->findChild<QAction *>(QStringLiteral("quitAction"));
    const auto add = [this, menu, quit](const char *objectName, const QString &title, void (AppDelegate::*command)()) {
        auto *action = new QAction(title, m_window);
        action->setObjectName(QString::fromLatin1(objectName));
        // The member pointer is captured by value, so one lambda serves every entry. Having the
        // delegate as context object ends the connection when the delegate is destroyed.
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        menu->insertAction(quit, action);
        // The action belongs to the window as well as to the menu, so a shortcut given to it would
        // also work while the menu is closed.
        m_window->addAction(action);
        return action;
    };
    // Each entry is inserted directly before the quit action, so the menu shows them in the order
    // of these calls. The two separators go in the same way: one divides the program's own panels
    // from the web and e-mail entries, the other sets those apart from quitting.
    add("welcomeAction", zrText("Welcome Screen ..."), &AppDelegate::showOnboardingViewMenuCommand);
    add("exchangeRatesAction", zrText("Exchange Rates ..."), &AppDelegate::showExchangeRates);
    add("communicationLogAction", zrText("Communication Log ..."), &AppDelegate::displayCommunicationLog);
#ifndef NDEBUG
    // A developer's tool: only in builds made for debugging.
    add("testViewAction", zrText("Image Scaling Test ..."), &AppDelegate::showTestView);
#endif
    menu->insertSeparator(quit);
    add("webPageAction", zrText("Kavlo Web Page"), &AppDelegate::helpClick);
    add("reportIssueAction", zrText("Report an Issue ..."), &AppDelegate::reportAnIssue);
    add("feedbackAction", zrText("Send Feedback ..."), &AppDelegate::sendFeedbackMenuCommand);
    menu->insertSeparator(quit);
}

// --- Onboarding ---------------------------------------------------------------------------------

void AppDelegate::showOnboardingView()
{
    // Without a main window on screen there is nothing to hang the sheet on.
    if (!m_window || !m_window->isVisible())
        return;
    ZRImages::initResources();
    // Read before the sheet is built, because the block below sets the pointer and the slides at
    // the end of the method need the same answer.
    const bool firstLoad = !m_onboardingSheet;
    if (firstLoad) {
        auto *sheet = new OnboardingWinCtl(m_window);
        m_onboardingSheet = sheet;
        connect(sheet->closeButton, &QPushButton::clicked, this, &AppDelegate::closeOnboardingSheet);
        // These connections use clicked and not toggled: clicked comes only from the user, whereas
        // the setChecked() call further down would emit toggled and write the setting back each
        // time the sheet is shown.
        connect(sheet->hideWelcomeWindow, &QCheckBox::clicked, this, &AppDelegate::onboardingHideAction);
        connect(sheet->notifyOnUpdatesCheck, &QCheckBox::clicked, this, &AppDelegate::notifyOnUpdatesChanged);
        connect(sheet->collectDataCheck, &QCheckBox::clicked, this, &AppDelegate::collectDataChenged);
        connect(sheet->collectDataHelpButton, &QToolButton::clicked, this, &AppDelegate::collectDataHelpClicked);
        // The delegate keeps its own pointer to this button, which is a widget of the sheet and
        // not the delegate's to delete.
        useSampleDataBtn = sheet->useSampleDataBtn;
        connect(sheet->useSampleDataBtn, &QPushButton::clicked, this, &AppDelegate::useSampleDataClickHandler);
        // Closed, the sheet hands the keyboard back to the window's first button in the tab
        // order (the sidebar's); the section on show is where the user goes on working.
        connect(sheet, &QDialog::finished, this, [this] {
            // The focus moves only if it lies outside the section on show. A user who was in a
            // field of that section keeps that field, while a null focus widget counts as outside
            // and sends the focus to the section.
            QWidget *keyboard = m_window ? m_window->focusWidget() : nullptr;
            if (m_currentView && m_currentView != keyboard && !m_currentView->isAncestorOf(keyboard))
                m_currentView->setFocus(Qt::OtherFocusReason);
        });
    }
    OnboardingWinCtl *sheet = m_onboardingSheet;
    // Modality has to be set before the sheet is shown, as Qt does not apply a change to a visible
    // window. open() returns at once, so the lines below fill a sheet that is already open.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();

    const qreal ratio = sheet->devicePixelRatioF();
    sheet->onboardSliderView->setDotImages(ZRImages::pixmap(QStringLiteral("SliderDotN"), QSize(8, 8), ratio),
                                           ZRImages::pixmap(QStringLiteral("SliderDotH"), QSize(8, 8), ratio));

    QSettings settings;
    // The stored value means hide, but a ticked box means show, so it is inverted. With no stored
    // value the default false gives a ticked box. This is read again at each opening.
    sheet->hideWelcomeWindow->setChecked(!settings.value(kHideOnboardingKey, false).toBool());
    ZRPlatform::showServiceSwitchesInert(sheet->notifyOnUpdatesCheck, sheet->collectDataCheck);

    sheet->onboardingtextCtl->setText(
        zrText("Welcome to Kavlo, the easy way to keep track of everything you own. ") +
        zrText("To start with a sample dataset please click on the \n 'Use Sample Data' button. "));

    // The slides go in once per process, so the show always holds exactly these five.
    if (firstLoad) {
        // Measured after open(), once the layout has given the view its size. The strip for the
        // dots is taken off the height so that a slide does not reach into it.
        const QSize slideSize = sheet->onboardSliderView->size() - QSize(0, ZRSlideShowView::kDotStripHeight);
        // The number forms both the object name and the image name, from Slide_1 to Slide_5, so
        // the images must keep this numbering.
        for (int i = 1; i <= 5; ++i) {
            auto *slide = new QLabel;
            slide->setObjectName(QStringLiteral("Slide_%1").arg(i));
            slide->setAlignment(Qt::AlignCenter);
            slide->setPixmap(ZRImages::pixmap(QStringLiteral("Slide_%1").arg(i), slideSize, ratio));
            sheet->onboardSliderView->addSlide(slide);
        }
    }
}

void AppDelegate::onboardingHideAction()
{
    // The inverse of what showOnboardingView() reads: unticking the box stores true, and the next
    // opening turns that true back into an unticked box.
    if (m_onboardingSheet)
        storeSheetSwitch(kHideOnboardingKey, !m_onboardingSheet->hideWelcomeWindow->isChecked(),
                         m_onboardingSheet->hideWelcomeWindow);
}

void AppDelegate::closeOnboardingSheet()
{
    // done() hides the sheet and emits finished, which runs the focus handler connected when the
    // sheet was built. Hiding it by other means, such as hide(), would skip that handler.
    if (m_onboardingSheet)
        m_onboardingSheet->done(QDialog::Accepted);
}

void AppDelegate::sendFeedbackMenuCommand()
{
    // An unknown version leaves the subject empty, since a subject with a gap where the number
    // belongs would tell the reader nothing.
    const QString version = ZRSupportMail::shortVersionString();
    const QString subject = version.isEmpty() ? QString() : QStringLiteral("Kavlo %1 feedback").arg(version);
    openMail(ZRSupportMail::mailtoUrl(ZRAppLinks::supportAddresses(), subject, QString()), m_window);
}

// --- Settings -----------------------------------------------------------------------------------

void AppDelegate::showPreferences()
{
    // Nothing opens while the lock is shown, as the popover would put the store's settings in
    // front of it.
    if (isLockShown())
        return;
    // A true result ends the command here, so a click on the button while the popover is open does
    // not go on to build a second one.
    if (KWTPopover::toggleOff(m_settingsPopover))
        return;
    // Built anew for each opening and parented to the delegate, so the controller starts from the
    // store as it is now.
    auto *popover = KWTPopover::makeWhite(new ZRSettingsViewController(m_store, this), this);
    m_settingsPopover = popover;
    // Title-bar buttons count from the top, so their minimum-Y edge is the one below them.
    popover->showRelativeToRect(QRectF(), settingsButton ? static_cast<QWidget *>(settingsButton) : m_window,
                                KWTPopoverEdgeBelow);
}

void AppDelegate::setNotificationUpdater(bool automaticChecks)
{
    // The flag is set first and then read back, so a check starts only if the updater has kept the
    // setting. Switching it off starts nothing.
    m_softwareUpdater.automaticallyChecksForUpdates = automaticChecks;
    if (m_softwareUpdater.automaticallyChecksForUpdates)
        m_softwareUpdater.checkForUpdatesInBackground();
}

void AppDelegate::notifyOnUpdatesChanged()
{
    if (!m_onboardingSheet)
        return;
    const bool on = m_onboardingSheet->notifyOnUpdatesCheck->isChecked();
    // The key says do not notify, so the box is inverted: a ticked box stores false.
    storeSheetSwitch(kDontNotifyOnUpdateKey, !on, m_onboardingSheet->notifyOnUpdatesCheck);
    // Applied whether or not the setting could be stored, so the running program follows the
    // switch even when the next start will not.
    setNotificationUpdater(on);
}

void AppDelegate::collectDataChenged()
{
    if (!m_onboardingSheet)
        return;
    // The key and the reporter both count in terms of off, so one inverted value serves the two
    // calls: an unticked box gives true.
    const bool metricsOff = !m_onboardingSheet->collectDataCheck->isChecked();
    storeSheetSwitch(ZRCrashReporter::kMetricsOffKey, metricsOff, m_onboardingSheet->collectDataCheck);
    m_crashReporter.setMetricsDisabled(metricsOff);
}

void AppDelegate::collectDataHelpClicked()
{
    // Tested before the sheet, so that an open popover can still be closed when there is no sheet
    // to anchor a new one.
    if (KWTPopover::toggleOff(m_privacyPolicyPopover))
        return;
    if (!m_onboardingSheet)
        return;
    m_privacyPolicyPopover = makePrivacyPolicyPopover();
    // makePrivacyPolicyPopover() returns a popover without a parent, so each caller has to take
    // ownership. Here the delegate adopts it.
    m_privacyPolicyPopover->setParent(this);
    m_privacyPolicyPopover->showRelativeToRect(QRectF(), m_onboardingSheet->collectDataHelpButton, KWTPopoverEdgeAbove);
}

KWTPopover *AppDelegate::makePrivacyPolicyPopover()
{
    return KWTPopover::makeWhite(new PrivacyPolicyVC, nullptr);
}

// --- Exchange rates -----------------------------------------------------------------------------

void AppDelegate::showExchangeRates()
{
    if (isLockShown())
        return;
    // The same open-or-close step as in showPreferences(); it comes after the lock test, so behind
    // the lock the button does neither.
    if (KWTPopover::toggleOff(m_exchangeRatesPopover))
        return;
    m_exchangeRatesPopover = KWTPopover::makeWhite(new ExchangerateVC(m_store), this);
    m_exchangeRatesPopover->showRelativeToRect(
        QRectF(), settingsButton ? static_cast<QWidget *>(settingsButton) : m_window, KWTPopoverEdgeAbove);
}

// --- About sheet --------------------------------------------------------------------------------

void AppDelegate::infoABoutButtonHandler()
{
    // The sheet is built and connected once, then reused. Connecting at each opening would make
    // one click on a link open its page several times.
    if (!m_aboutSheet) {
        auto *sheet = new AboutWindow(m_window);
        m_aboutSheet = sheet;
        connect(sheet->closeButton, &QPushButton::clicked, this, &AppDelegate::closeAboutSheet);
        connect(sheet->aboutTabSelection, &ZRSegmentedControl::activated, this,
                &AppDelegate::aboutTabSelectionChanged);
        // A copy of the list: the two extra links must not enter the sheet's own list, because
        // setHyperlinkWithTextField() uses positions in that list to choose a component.
        QList<ZRTrackedHyperlinkView *> links = sheet->components;
        links << sheet->dunmereHyperlink << sheet->privacyPolicyHyperlink;
        for (ZRTrackedHyperlinkView *link : links)
            connect(link, &QLabel::linkActivated, this, [this, link](const QString &address) {
                openWebPage(QUrl(address), link, m_window);
            });
    }
    AboutWindow *sheet = m_aboutSheet;
    sheet->aboutTabSelection->show();
    sheet->privacyPolicyHyperlink->show();
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    // Only possible once m_aboutSheet is set, as the method recognises a field by comparing it
    // with the members of that sheet.
    setHyperlinkWithTextField(sheet->dunmereHyperlink);
    setHyperlinkWithTextField(sheet->privacyPolicyHyperlink);
    for (ZRTrackedHyperlinkView *component : sheet->components)
        setHyperlinkWithTextField(component);
    sheet->versionNumberTextCtl->setText(ZRSupportMail::shortVersionString());
}

void AppDelegate::setHyperlinkWithTextField(QLabel *field)
{
    if (!field)
        return;
    field->setTextFormat(Qt::RichText);
    // Makes links react to mouse and keyboard. With external opening switched off below, QLabel
    // emits linkActivated instead, and the handler connected in infoABoutButtonHandler() passes
    // the address to openWebPage().
    field->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The sheet opens its links itself, so that a desktop without a browser is told.
    field->setOpenExternalLinks(false);
    // Stays empty for a field that matches nothing, and the last line then clears the field's
    // text.
    QString link;
    if (m_aboutSheet) {
        if (field == m_aboutSheet->dunmereHyperlink) {
            link = zrstring::hyperlinkFromString(ZRAppLinks::makerName(), ZRAppLinks::makerProductPage());
        } else if (field == m_aboutSheet->privacyPolicyHyperlink) {
            link = zrstring::hyperlinkFromString(zrText("Privacy policy"), ZRAppLinks::privacyPolicyPage());
        } else {
            // Compared as labels: the field need not be a link view, so it is never cast down to one.
            qsizetype index = -1;
            // The match is by position: the field at index 2 of the sheet's list shows entry 2 of
            // the acknowledged components. The two lists must therefore keep the same order.
            for (qsizetype i = 0; i < m_aboutSheet->components.size(); ++i)
                if (static_cast<QLabel *>(m_aboutSheet->components.at(i)) == field)
                    index = i;
            const QList<ZRAppLinks::Component> components = ZRAppLinks::acknowledgedComponents();
            // A field beyond the end of the component list stays blank. With six fields and five
            // components, the field at index 5 fails the test 5 < 5 and gets the empty text.
            if (index >= 0 && index < components.size())
                link = zrstring::hyperlinkFromString(components[index].name, components[index].projectPage);
        }
    }
    field->setText(link);
}

void AppDelegate::aboutTabSelectionChanged()
{
    if (!m_aboutSheet)
        return;
    const int segment = m_aboutSheet->aboutTabSelection->selectedSegment();
    // Segment numbers serve directly as page indexes, so segments and pages must be in the same
    // order. A number outside the pages leaves the current page on show.
    if (segment >= 0 && segment < m_aboutSheet->aboutTabView->count())
        m_aboutSheet->aboutTabView->setCurrentIndex(segment);
}

void AppDelegate::closeAboutSheet()
{
    if (m_aboutSheet)
        m_aboutSheet->done(QDialog::Accepted);
}

// --- Sharing, support e-mails and help ----------------------------------------------------------

QString AppDelegate::shareText()
{
    // The space and the address are added outside the translated text, so a translation cannot
    // lose or alter them.
    return zrText("#Kavlo app for Linux from @Dunmere.") + QLatin1Char(' ') +
           ZRAppLinks::sharedProductPage().toString();
}

void AppDelegate::shareButtonHandler()
{
    ZRImages::initResources();
    // Linux has no sharing-service picker: the menu copies the text and picture, and offers the
    // program's own two entries.
    if (m_shareMenu)
        m_shareMenu->deleteLater();
    auto *menu = new QMenu(m_window);
    menu->setObjectName(QStringLiteral("shareMenu"));
    // Closing the menu destroys it, which is why each click on the share button builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_shareMenu = menu;

    QAction *copy = menu->addAction(zrText("Copy"));
    copy->setObjectName(QStringLiteral("shareCopyAction"));
    // Captures nothing, which works only because shareText() is static and the rest needs no
    // delegate state.
    connect(copy, &QAction::triggered, this, [] {
        // Text and picture travel in one data object, so the program that receives the paste can
        // take the form it supports. If the picture cannot be loaded, the text is still copied.
        // The clipboard takes ownership in setMimeData(), so the object must not be deleted here.
        auto *data = new QMimeData;
        data->setText(shareText());
        const QPixmap picture = ZRImages::pixmap(QStringLiteral("ShareImage"), QSize(512, 512));
        if (!picture.isNull())
            data->setImageData(picture.toImage());
        QGuiApplication::clipboard()->setMimeData(data);
    });
    menu->addSeparator();
    const qreal ratio = m_window->devicePixelRatioF();
    QAction *issue = menu->addAction(QIcon(ZRImages::pixmap(QStringLiteral("BugN"), QSize(16, 16), ratio)),
                                     zrText("Report an Issue ..."));
    issue->setObjectName(QStringLiteral("shareReportIssueAction"));
    QPointer<AppDelegate> self(this);
    connect(issue, &QAction::triggered, this, [self] {
        if (self)
            self->reportingAnIssue();
    });
    QAction *feature = menu->addAction(QIcon(ZRImages::pixmap(QStringLiteral("EmailN"), QSize(16, 16), ratio)),
                                       zrText("Feature request"));
    feature->setObjectName(QStringLiteral("shareFeatureRequestAction"));
    connect(feature, &QAction::triggered, this, &AppDelegate::featureRequest);

    QWidget *anchor = shareButton ? static_cast<QWidget *>(shareButton) : m_window;
    // Opens just under the anchor's left edge with a gap of 4: for a button 28 high the local
    // point is (0, 32), which is then mapped to the screen. popup() returns at once, so the menu
    // has to live on the heap.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

void AppDelegate::reportingAnIssue()
{
    // Gathered at the moment of the report, so the e-mail describes the screen the window is on
    // now. Without a window the screen is passed as null.
    const ZRDiagnostics diagnostics = ZRDiagnostics::current(m_window ? m_window->screen() : nullptr);
    openMail(ZRSupportMail::mailtoUrl(ZRAppLinks::supportAddresses(),
                                      ZRSupportMail::issueReportSubject(ZRSupportMail::shortVersionString()),
                                      ZRSupportMail::issueReportBody(diagnostics)),
             m_window);
}

void AppDelegate::featureRequest()
{
    // Unlike the issue report, this one leaves the body empty for the user to write and sends no
    // diagnostics along.
    openMail(ZRSupportMail::mailtoUrl(ZRAppLinks::supportAddresses(),
                                      ZRSupportMail::featureRequestSubject(ZRSupportMail::shortVersionString()),
                                      QString()),
             m_window);
}

void AppDelegate::helpButtonHandler()
{
    if (KWTPopover::toggleOff(m_manualPopover))
        return;
    m_manualPopover = KWTPopover::makeWhite(new AskManualDownload, this);
    m_manualPopover->showRelativeToRect(QRectF(), helpButton ? static_cast<QWidget *>(helpButton) : m_window,
                                        KWTPopoverEdgeBelow);
}

void AppDelegate::helpClick()
{
    // Both the anchor and the window may be null here. openWebPage() still tries the address then,
    // and a failure goes to the log alone.
    openWebPage(ZRAppLinks::productWebPage(), m_window ? m_window->mainMenuButton() : nullptr, m_window);
}

// --- Communication log --------------------------------------------------------------------------

void AppDelegate::displayCommunicationLog()
{
    // Built and connected once and reused afterwards, which is also what lets the sheet keep its
    // earlier text.
    if (!m_commLogSheet) {
        auto *sheet = new CommLogWindowController(m_window);
        m_commLogSheet = sheet;
        connect(sheet->closeButton, &QPushButton::clicked, this, &AppDelegate::closeCommLogSheet);
        connect(sheet->clearButton, &QPushButton::clicked, this, &AppDelegate::clearCommLogSheet);
    }
    m_commLogSheet->setWindowModality(Qt::WindowModal);
    m_commLogSheet->open();
    // Before the server has a log, the sheet keeps what it showed last.
    if (!m_syncServer || !m_syncServer->commLogArray)
        return;
    // The view is filled from the server's array on each opening, after open(), so lines logged
    // since the last time appear when the sheet is shown again.
    CommLogWindowController::showLines(m_commLogSheet->commLogTextView, *m_syncServer->commLogArray);
}

void AppDelegate::closeCommLogSheet()
{
    if (m_commLogSheet)
        m_commLogSheet->done(QDialog::Accepted);
}

void AppDelegate::clearCommLogSheet()
{
    // View and array are cleared together. Emptying only the view would bring the old lines back
    // at the next opening, since displayCommunicationLog() fills it from the array.
    if (m_commLogSheet)
        m_commLogSheet->commLogTextView->clear();
    if (m_syncServer && m_syncServer->commLogArray)
        m_syncServer->commLogArray->clear();
}

// --- Test popover -------------------------------------------------------------------------------

void AppDelegate::showTestView()
{
    if (isLockShown())
        return;
    if (KWTPopover::toggleOff(m_testingPopover))
        return;
    m_testingPopover = KWTPopover::makeWhite(new DXTestView, this);
    m_testingPopover->showRelativeToRect(QRectF(), lockButton ? static_cast<QWidget *>(lockButton) : m_window,
                                         KWTPopoverEdgeBelow);
}

// --- Sync trust ---------------------------------------------------------------------------------

void AppDelegate::watchSyncTrustRequests()
{
    // Needs an existing server and must run once for each one: a second call would connect both
    // signals again and put up two prompts for the same request.
    connect(m_syncServer, &QVBonjourServer::peerTrustRequested, this, &AppDelegate::showSyncTrustPrompt);
    connect(m_syncServer, &QVBonjourServer::peerTrustRequestEnded, this, [this](quint64 requestId) {
        // take() removes the entry before the prompt is withdrawn, so the request no longer counts
        // as open. For an unknown id, or a prompt already destroyed, it yields null and nothing
        // happens.
        if (ZRSyncTrustPrompt *prompt = m_trustPrompts.take(requestId))
            prompt->withdraw();
    });
}

void AppDelegate::showSyncTrustPrompt(quint64 requestId, const QString &address)
{
    // Behind the lock nobody may let a new phone in: it can ask again once the lock is gone.
    if (isLockShown()) {
        // The request is answered with a denial instead of being ignored, so the server is not
        // left with an open question that no prompt will settle.
        if (m_syncServer)
            m_syncServer->answerPeerTrust(requestId, QVBonjourServer::PeerTrust::Deny);
        return;
    }
    // A window of its own: a sheet that is modal to the main window (the communication log, the
    // welcome screen) must not hold back the answer while the phone waits.
    auto *prompt = new ZRSyncTrustPrompt(requestId, address);
    // Registered by request id before it is shown, so that an ended request or a rising lock can
    // find it. The entries are QPointers and turn null when a prompt is destroyed.
    m_trustPrompts.insert(requestId, prompt);
    connect(prompt, &ZRSyncTrustPrompt::answered, this, [this](quint64 id, QVBonjourServer::PeerTrust answer) {
        // The entry goes first, so a prompt that has its answer is no longer in the list of open
        // ones when the server acts on it. The server is tested again because it may have gone
        // while the question stood open.
        m_trustPrompts.remove(id);
        if (m_syncServer)
            m_syncServer->answerPeerTrust(id, answer);
    });
    prompt->show();
    // Raised and activated so that the question comes to the front of the program's other windows,
    // though the desktop may decline to hand over the keyboard.
    prompt->raise();
    prompt->activateWindow();
}

void AppDelegate::denySyncTrustPrompts()
{
    // A question still open when the lock comes up would let a phone in from behind it.
    const QList<ZRSyncTrustPrompt *> prompts = syncTrustPrompts();
    // Runs over a separate list, because an answered signal sent during reject() removes entries
    // from m_trustPrompts and would disturb a loop over that container itself.
    for (ZRSyncTrustPrompt *prompt : prompts)
        prompt->reject();
}

QList<ZRSyncTrustPrompt *> AppDelegate::syncTrustPrompts() const
{
    QList<ZRSyncTrustPrompt *> prompts;
    // Entries whose prompt has been destroyed are skipped, so callers get no null pointers. The
    // list is a snapshot and does not follow later changes.
    for (const QPointer<ZRSyncTrustPrompt> &prompt : m_trustPrompts)
        if (prompt)
            prompts << prompt;
    return prompts;
}

// --- Accessors -------------------------------------------------------------------------------

OnboardingWinCtl *AppDelegate::onboardingSheet() const
{
    // Null until showOnboardingView() has built the sheet. A non-null result does not mean that it
    // is visible, since closing only hides it.
    return m_onboardingSheet;
}

KWTPopover *AppDelegate::settingsPopover() const
{
    return m_settingsPopover;
}

KWTPopover *AppDelegate::privacyPolicyPopover() const
{
    return m_privacyPolicyPopover;
}

KWTPopover *AppDelegate::exchangeRatesPopover() const
{
    return m_exchangeRatesPopover;
}

AboutWindow *AppDelegate::aboutSheet() const
{
    return m_aboutSheet;
}

QMenu *AppDelegate::shareMenu() const
{
    // Refers to the menu of the latest share click, which destroys itself on closing, so callers
    // should not hold on to the pointer.
    return m_shareMenu;
}

KWTPopover *AppDelegate::manualPopover() const
{
    return m_manualPopover;
}

CommLogWindowController *AppDelegate::commLogSheet() const
{
    // Null before the first displayCommunicationLog(); afterwards the same sheet is returned
    // whether it is open or closed.
    return m_commLogSheet;
}

KWTPopover *AppDelegate::testingPopover() const
{
    return m_testingPopover;
}
