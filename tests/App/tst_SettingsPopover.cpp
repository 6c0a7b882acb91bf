// The settings popover as the user meets it: the password fields and their messages, the custom
// field labels and weight unit written into the data set as they are typed, the save behind it
// (and a failed save that keeps the popover open), the switches, and the Settings button.

#include "App/AppDelegate.h"
#include "App/PasswordOverlayWindowController.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSettingsViewController.h"
#include "Model/ZRData.h"
#include "ScreenFixture.h"
#include "ShellFixture.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Reports/ReportsViewController.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRSegmentedControl.h"

#include <QAction>
#include <QApplication>
#include "TextFit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using kavlo::test::saveShot;

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

class SettingsPopoverTest : public QObject, protected ShellFixture
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<KWTPopover> m_popover;
    ZRMemoryKeychain *m_keychain = nullptr;

    QString dataFile() const { return m_store->dataFilePath(); }
    QString keychainEntry(const QString &account) const { return m_keychain->entries.value(account); }
    void storePassword(const QString &password, const QString &hint)
    {
        QVERIFY(!ZRLockPasswords::setPassword(password));
        QVERIFY(!ZRLockPasswords::setPasswordHint(hint));
        m_keychain->writes = 0;
    }

    // The form in a popover over a small window, as the Settings button shows it.
    ZRSettingsViewController *openForm(AppDelegate *delegate = nullptr)
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(100, 100, 500, 300);
        m_host->show();
        auto *form = new ZRSettingsViewController(*m_store, delegate);
        m_popover = std::make_unique<KWTPopover>(form);
        m_popover->setAnimates(false);
        m_popover->setBehavior(KWTPopoverBehaviorTransient);
        m_popover->setCanBecomeKey(true);
        m_popover->showRelativeToRect(QRectF(), m_host.get(), KWTPopoverEdgeBelow);
        return form;
    }

    // A click on a control of the form, scrolled into sight first when the screen is too small
    // for the whole form (the offscreen test screen is).
    void click(QWidget *control)
    {
        if (auto *scroller = qobject_cast<QScrollArea *>(m_popover ? m_popover->scrollArea() : nullptr))
            scroller->ensureWidgetVisible(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // A store over a data file it cannot read, so that every save of it fails; the saves' message.
    std::optional<QString> useUnreadableDataFile(const QString &folder)
    {
        QDir().mkpath(folder);
        QFile garbage(folder + "/appdatafile.json");
        if (!garbage.open(QIODevice::WriteOnly))
            return std::nullopt;
        garbage.write("{ not json");
        garbage.close();
        replaceStore(std::make_unique<ZRData>(folder));
        if (!m_store->getApplicationData())
            return std::nullopt;
        return m_store->notLoadedReason();
    }

    static QColor textColour(QLabel *label) { return label->palette().color(QPalette::WindowText); }

private Q_SLOTS:
    void init()
    {
        m_keychain = &resetShell();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!m_store->getApplicationData());
    }

    void cleanup()
    {
        m_popover.reset();
        m_host.reset();
        dropShell();
    }

    void passwordMessages_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");

        QTest::newRow("empty password") << true << "" << "" << "a hint" << "Please enter a password." << false;
        QTest::newRow("differ in case only") << true << "Secret" << "secret" << "a hint" << "Passwords don't match!"
                                             << false;
        QTest::newRow("empty hint") << true << "pw" << "pw" << "" << "Please enter a password hint." << false;
        QTest::newRow("blank hint") << true << "pw" << "pw" << "  " << "Password information saved successfully."
                                    << true;
        QTest::newRow("switched off") << false << "" << "" << "" << "Password information saved successfully."
                                      << true;
    }
    void passwordMessages()
    {
        QFETCH(bool, switchOn);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        storePassword("old", "old hint");

        ZRSettingsViewController *form = openForm();
        QVERIFY(form->pwdCheck->isChecked());
        if (!switchOn)
            click(form->pwdCheck);
        QTest::keyClicks(form->passwordCtl, password);
        QTest::keyClicks(form->password2Ctl, again);
        form->hintCtl->clear();
        QTest::keyClicks(form->hintCtl, hint);
        click(form->saveButton);

        QCOMPARE(form->errorCtl->text(), message);
        if (!stored) {
            QCOMPARE(textColour(form->errorCtl), QColor(Qt::red));
            QCOMPARE(m_keychain->writes, 0);
            QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), QString("old"));
            // Nothing was saved and the popover stays for a correction.
            QVERIFY(kavlo::test::backgroundWorkDone(form));
            QVERIFY(!QFile::exists(dataFile()));
            QVERIFY(m_popover->isShown());
            // The keyboard is in the field to mend; typing there takes the message away.
            QLineEdit *atFault = message == "Please enter a password." ? form->passwordCtl
                                 : message == "Passwords don't match!" ? form->password2Ctl
                                                                       : form->hintCtl;
            QCOMPARE(form->focusWidget(), atFault);
            QTest::keyClicks(atFault, "x");
            QVERIFY(form->errorCtl->text().isEmpty());
            return;
        }
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), switchOn ? password : QString(""));
        QCOMPARE(keychainEntry(ZRLockPasswords::kHintAccount), switchOn ? hint : QString(""));
        QCOMPARE(ZRLockPasswords::passwordStoredSetting(), switchOn); // the Lock button follows
        KAVLO_TRY_VERIFY(QFile::exists(dataFile()));
        KAVLO_TRY_VERIFY(!m_popover->isShown());
    }

    void storedPasswordIsNeverShown()
    {
        storePassword("hunter2", "the usual");
        ZRSettingsViewController *form = openForm();

        QVERIFY(form->pwdCheck->isChecked());
        QVERIFY(form->passwordCtl->text().isEmpty());
        QVERIFY(form->password2Ctl->text().isEmpty());
        QCOMPARE(form->hintCtl->text(), QString("the usual"));
        QVERIFY(form->passwordCtl->isEnabled());

        // Save without typing: refused, nothing stored, nothing saved.
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("Please enter a password."));
        QCOMPARE(m_keychain->writes, 0);
        QVERIFY(!QFile::exists(dataFile()));
    }

    void unreadableKeychainKeepsTheSwitchOn()
    {
        storePassword("hunter2", "the usual");
        m_keychain->readError = QString("the keyring is locked");
        ZRSettingsViewController *form = openForm();
        QVERIFY(form->pwdCheck->isChecked());
        QVERIFY(form->hintCtl->text().isEmpty());
        // The reason comes with what it stopped.
        QCOMPARE(form->errorCtl->text(),
                 QString("The password could not be read from the keyring: the keyring is locked."));
    }

    void passwordSwitchEnablesTheFields()
    {
        ZRSettingsViewController *form = openForm();
        QVERIFY(!form->pwdCheck->isChecked());
        for (QLineEdit *field : {form->passwordCtl, form->password2Ctl, form->hintCtl})
            QVERIFY(!field->isEnabled());
        const QColor grey = textColour(form->pwdLabel);

        QTest::keyClicks(form->hintCtl, "ignored while disabled");
        click(form->pwdCheck);
        for (QLineEdit *field : {form->passwordCtl, form->password2Ctl, form->hintCtl})
            QVERIFY(field->isEnabled());
        QVERIFY(textColour(form->pwdLabel) != grey);
        QCOMPARE(textColour(form->hintLabel), textColour(form->pwdLabel));

        // Off again: texts stay, fields and captions grey out.
        QTest::keyClicks(form->passwordCtl, "abc");
        click(form->pwdCheck);
        QVERIFY(!form->passwordCtl->isEnabled());
        QCOMPARE(form->passwordCtl->text(), QString("abc"));
        QCOMPARE(textColour(form->pwd2Label), grey);
    }

    void keychainWriteFailureIsShown()
    {
        storePassword("old", "old hint");
        m_keychain->writeError = QString("the secret store is locked");
        ZRSettingsViewController *form = openForm();
        click(form->pwdCheck);
        click(form->saveButton); // switch off: removes the lock
        QCOMPARE(form->errorCtl->text(), QString("The password lock was not removed: the secret store is locked."));
        QCOMPARE(textColour(form->errorCtl), QColor(Qt::red));
        QVERIFY(kavlo::test::backgroundWorkDone(form));
        QVERIFY(m_popover->isShown());
        QVERIFY(!QFile::exists(dataFile()));
    }

    // The message line shows a failure whole, also one naming a D-Bus error, which has no blank
    // to wrap at.
    void aLongFailureIsShownWhole()
    {
        storePassword("old", "old hint");
        const QString failure("the keyring reported an error "
                              "(org.freedesktop.DBus.Error.InteractiveAuthorizationRequired)");
        m_keychain->writeError = failure;
        ZRSettingsViewController *form = openForm();
        click(form->pwdCheck);
        click(form->saveButton);
        QVERIFY(kavlo::test::backgroundWorkDone(form));
        QCOMPARE(kavlo::test::shownText(form->errorCtl).remove(QChar(0x200B)),
                 "The password lock was not removed: " + failure + ".");
        QCOMPARE(kavlo::test::cutTexts(form), QStringList());
    }

    // The password and its hint change together or not at all: a new password kept beside the
    // old hint, under a message that the change failed, would be asked for at the next lock
    // while the user still believes in the old one.
    void aHintThatCannotBeStoredLeavesTheOldPassword()
    {
        storePassword("old", "old hint");
        m_keychain->writeError = QString("the secret store is locked");
        m_keychain->writeErrorAccount = ZRLockPasswords::kHintAccount;
        ZRSettingsViewController *form = openForm();
        form->passwordCtl->setText("new");
        form->password2Ctl->setText("new");
        form->hintCtl->setText("new hint");
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("The password was not changed: the secret store is locked."));
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), QString("old"));
        QCOMPARE(keychainEntry(ZRLockPasswords::kHintAccount), QString("old hint"));

        // Switched off, the lock stays as it was too.
        click(form->pwdCheck);
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("The password lock was not removed: the secret store is locked."));
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), QString("old"));
        QVERIFY(ZRLockPasswords::readLockState().locks());
    }

    // Whatever password the form takes, pasted whole into the lock screen, opens it: a long one
    // (a passphrase from a password manager) as well as one in other scripts.
    void everyPasswordTheFormStoresOpensTheLock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("other scripts") << QString("ключ 鍵 🔑 مفتاح");
        QTest::newRow("longer than a line edit holds") << QString("Passphrase ").repeated(4000);
        QTest::newRow("long in letters of two units") << QString("🔑").repeated(20000);
    }
    void everyPasswordTheFormStoresOpensTheLock()
    {
        QFETCH(QString, password);
        ZRSettingsViewController *form = openForm();
        click(form->pwdCheck);
        form->passwordCtl->insert(password);
        form->password2Ctl->insert(password);
        form->hintCtl->insert("the long one");
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("Password information saved successfully."));
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), password);
        KAVLO_TRY_VERIFY(!m_popover->isShown());

        PasswordOverlayWindowController screen;
        screen.setLockState(ZRLockPasswords::readLockState());
        QList<bool> told;
        screen.completion = [&](bool right) { told << right; };
        screen.setFocusOnPasswordField();
        screen.pwdEditCtl->insert(password);
        screen.unlockBtnPress();
        KAVLO_TRY_COMPARE(told, QList<bool>{true});
    }

    // The same while the keyring cannot give the password in force back (it is locked for
    // reading): there would be nothing to put back when the hint fails, so nothing is changed.
    void aLockTheKeyringCannotReadIsNotChangedHalfway()
    {
        storePassword("old", "old hint");
        m_keychain->readError = QString("the keyring is locked");
        m_keychain->writeError = QString("the secret store is locked");
        m_keychain->writeErrorAccount = ZRLockPasswords::kHintAccount;
        ZRSettingsViewController *form = openForm();
        QVERIFY(form->pwdCheck->isChecked());
        form->passwordCtl->setText("new");
        form->password2Ctl->setText("new");
        form->hintCtl->setText("new hint");
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("The password was not changed: the keyring is locked."));
        QCOMPARE(textColour(form->errorCtl), QColor(Qt::red));
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), QString("old"));

        // Switched off: the lock is not taken away behind a message that it failed.
        click(form->pwdCheck);
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("The password lock was not removed: the keyring is locked."));
        QCOMPARE(keychainEntry(ZRLockPasswords::kPasswordAccount), QString("old"));
        QVERIFY(m_popover->isShown());
    }

    // A desktop without a secret store: every keyring call fails. With no lock ever set, Save
    // leaves the keyring alone and the labels reach the data file.
    void withoutAKeyringTheLabelsStillSave()
    {
        m_keychain->readError = QString("The name org.freedesktop.secrets was not provided by any .service files");
        m_keychain->writeError = m_keychain->readError;
        ZRSettingsViewController *form = openForm();
        QVERIFY(!form->pwdCheck->isChecked());
        form->cAName->selectAll();
        QTest::keyClicks(form->cAName, "Insured by");
        m_keychain->writes = 0;
        click(form->saveButton);
        QCOMPARE(m_keychain->writes, 0);
        QCOMPARE(form->errorCtl->text(), QString("Password information saved successfully."));
        KAVLO_TRY_VERIFY(QFile::exists(dataFile()));
        QCOMPARE(readJson(dataFile()).value("custom_a").toString(), QString("Insured by"));
        KAVLO_TRY_VERIFY(!m_popover->isShown());

        // The same with a keyring that works and holds no lock: still nothing written to it.
        m_keychain->readError.reset();
        m_keychain->writeError.reset();
        form = openForm();
        click(form->saveButton);
        QCOMPARE(m_keychain->writes, 0);
        KAVLO_TRY_VERIFY(!m_popover->isShown());
    }

    void labelsChangeTheDataSetAsTyped()
    {
        ZRSettingsViewController *form = openForm();
        QCOMPARE(form->cBName->text(), QString("Custom B")); // no label in the data set yet
        form->cBName->selectAll();
        QString typed;
        for (const QChar c : QString("Serial")) {
            QTest::keyClick(form->cBName, c.toLatin1());
            typed += c;
            QCOMPARE(m_store->appData->customB, typed);
        }
        form->weightUnit->selectAll();
        QTest::keyClicks(form->weightUnit, "st");
        QCOMPARE(m_store->appData->weightUnit, QString("st"));
        QVERIFY(m_store->appData->customA.isNull()); // untouched fields stay absent
        QVERIFY(!QFile::exists(dataFile()));          // memory only until a save

        click(form->saveButton);
        ZRProgressOverlay *overlay = ZRProgressOverlay::overlayFor(form);
        QVERIFY(overlay);
        QCOMPARE(overlay->label(), QString("Saving ..."));
        KAVLO_TRY_VERIFY(QFile::exists(dataFile()));
        const QJsonObject saved = readJson(dataFile());
        QCOMPARE(saved.value("custom_b").toString(), QString("Serial"));
        QCOMPARE(saved.value("weight_unit").toString(), QString("st"));
    }

    // Labels typed and the popover closed without Save (Escape, a click outside) were kept in
    // memory only, and quitting lost them.
    void labelsTypedReachTheFileWhenThePopoverCloses()
    {
        // Opened and closed untouched: nothing is written.
        openForm();
        m_popover->close();
        KAVLO_TRY_VERIFY(!m_popover->isShown());
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(dataFile()));

        ZRSettingsViewController *form = openForm();
        form->cDName->selectAll();
        QTest::keyClicks(form->cDName, "Room");
        QTest::keyClick(form->cDName, Qt::Key_Escape);
        KAVLO_TRY_VERIFY(!m_popover->isShown());
        KAVLO_TRY_VERIFY(QFile::exists(dataFile()));
        QCOMPARE(readJson(dataFile()).value("custom_d").toString(), QString("Room"));
        m_popover.reset();

        // A save that fails says so where the popover was shown, the popover being gone; the
        // unreadable data file is left as it is.
        const QString folder = m_dir->path() + "/broken";
        const std::optional<QString> failure = useUnreadableDataFile(folder);
        QVERIFY(failure);
        form = openForm();
        form->weightUnit->selectAll();
        QTest::keyClicks(form->weightUnit, "st");
        m_popover->close();
        auto alertShown = [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *alert = top->findChild<SimpleAlertViewController *>(); alert && alert->isVisible())
                    return alert->alertCtl->text();
            return QString();
        };
        KAVLO_TRY_COMPARE(alertShown(), *failure);
        QCOMPARE(readJson(folder + "/appdatafile.json"), QJsonObject());
    }

    // Quitting with the popover still open: what was typed reaches the file before the program ends.
    void labelsTypedReachTheFileWhenQuittingWithThePopoverOpen()
    {
        AppDelegate &delegate = launch();
        delegate.showPreferences();
        ZRSettingsViewController *form = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = top->findChild<ZRSettingsViewController *>(); found && found->isVisible())
                form = found;
        QVERIFY(form);
        form->cAName->selectAll();
        QTest::keyClicks(form->cAName, "Insurer");
        delegate.applicationTerminating();
        QCOMPARE(readJson(dataFile()).value("custom_a").toString(), QString("Insurer"));
    }

    void formShowsTheDataSetsLabels_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("storedUnit");
        QTest::addColumn<QString>("shownUnit");
        QTest::newRow("metric, none stored") << QLocale(QLocale::German, QLocale::Germany) << QString() << "kg";
        QTest::newRow("US, none stored") << QLocale(QLocale::English, QLocale::UnitedStates) << QString() << "lb";
        QTest::newRow("US, empty stored") << QLocale(QLocale::English, QLocale::UnitedStates) << QString("") << "lb";
        QTest::newRow("British, none stored") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QString() << "kg";
        QTest::newRow("stored wins") << QLocale(QLocale::German, QLocale::Germany) << QString("oz") << "oz";
    }
    void formShowsTheDataSetsLabels()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, storedUnit);
        QFETCH(QString, shownUnit);
        QLocale::setDefault(locale);
        m_store->appData->weightUnit = storedUnit;
        m_store->appData->customC = "Insurer";

        ZRSettingsViewController *form = openForm();
        QCOMPARE(form->weightUnit->text(), shownUnit);
        QCOMPARE(m_store->appData->weightUnit, storedUnit); // showing the default stores nothing
        QCOMPARE(form->cCName->text(), QString("Insurer"));
        QCOMPARE(form->cAName->text(), QString("Custom A"));
    }

    // The item details on the Items screen follow a weight unit changed here once the popover
    // has saved it, by Save or by closing; they kept showing the old unit until another item was
    // chosen.
    void itemDetailsFollowTheWeightUnit_data()
    {
        QTest::addColumn<bool>("bySave");
        QTest::newRow("Save") << true;
        QTest::newRow("closed") << false;
    }

    void itemDetailsFollowTheWeightUnit()
    {
        QFETCH(bool, bySave);
        m_store->appData = std::make_shared<ZRM_Model>();
        m_store->appData->assetscat.makePresent();
        QDir().mkpath(m_store->dataFolder());
        const QV_InventoryItemPtr item = m_store->insertNewAssetCategory("Kettlebell", "Cast iron");
        item->weight = 12;
        QVERIFY(!m_store->saveData(false));
        InventoryViewController screen(*m_store);
        QVERIFY(kavlo::test::showExposed(screen, QSize(1280, 820)));
        KAVLO_TRY_COMPARE(screen.selectedInventoryItem, item);
        auto *details = screen.findChild<ZRItemDetailPanel *>();
        QVERIFY(details);
        QCOMPARE(details->weightLabel->text(), QString("12 lb"));

        ZRSettingsViewController *form = openForm();
        form->weightUnit->selectAll();
        QTest::keyClicks(form->weightUnit, "st");
        if (bySave)
            click(form->saveButton);
        else
            m_popover->close();
        KAVLO_TRY_VERIFY(!m_popover->isShown());
        KAVLO_TRY_COMPARE(readJson(dataFile()).value("weight_unit").toString(), QString("st"));
        KAVLO_TRY_COMPARE(details->weightLabel->text(), QString("12 st"));
    }

    // The Reports screen's custom field choice names the fields by the labels given here; it kept
    // the old names while it stayed on screen.
    void reportsFollowTheFieldLabels()
    {
        m_store->appData = std::make_shared<ZRM_Model>();
        m_store->appData->customB = "Replacement cost";
        QDir().mkpath(m_store->dataFolder());
        QVERIFY(!m_store->saveData(false));
        ReportsViewController reports(*m_store);
        QVERIFY(kavlo::test::showExposed(reports, QSize(1280, 820)));
        auto *field = reports.findChild<ZRSegmentedControl *>("r1_customFieldSegment");
        QVERIFY(field);
        QCOMPARE(field->label(1), QString("B - Replacement cost"));

        ZRSettingsViewController *form = openForm();
        form->cBName->selectAll();
        QTest::keyClicks(form->cBName, "Shelf");
        m_popover->close();
        KAVLO_TRY_COMPARE(readJson(dataFile()).value("custom_b").toString(), QString("Shelf"));
        KAVLO_TRY_COMPARE(field->label(1), QString("B - Shelf"));
    }

    // The item editor names the custom fields and the weight unit as they were typed here, also
    // when they read like markup; "<u>Insured</u> value" showed as an underlined "Insured value".
    void itemEditorShowsTheLabelsAsTyped()
    {
        m_store->appData = std::make_shared<ZRM_Model>();
        m_store->appData->assetscat.makePresent();
        QDir().mkpath(m_store->dataFolder());
        const QV_InventoryItemPtr item = m_store->insertNewAssetCategory("Kettlebell", "Cast iron");
        const QString label = "<u>Insured</u> value";
        const QString unit = "<small>st";
        ZRSettingsViewController *form = openForm();
        form->cAName->selectAll();
        QTest::keyClicks(form->cAName, label);
        form->weightUnit->selectAll();
        QTest::keyClicks(form->weightUnit, unit);
        m_popover->close();
        KAVLO_TRY_COMPARE(readJson(dataFile()).value("weight_unit").toString(), unit);

        EditAssetCategoryViewController editor(*m_store);
        editor.setAssetRecord(item);
        editor.setValues();
        QCOMPARE(kavlo::test::shownText(editor.aFieldName), label);
        QCOMPARE(kavlo::test::shownText(editor.weightUnitLabel), unit);
    }

    // A save that fails used to flash its message just before the popover closed.
    void failedSaveKeepsThePopoverOpen()
    {
        const QString folder = m_dir->path() + "/broken";
        const std::optional<QString> failure = useUnreadableDataFile(folder);
        QVERIFY(failure);

        ZRSettingsViewController *form = openForm();
        click(form->saveButton);
        QCOMPARE(form->errorCtl->text(), QString("Password information saved successfully."));
        KAVLO_TRY_COMPARE(form->errorCtl->text(), *failure);
        QCOMPARE(textColour(form->errorCtl), QColor(Qt::red));
        QVERIFY(m_popover->isShown());
        QVERIFY(form->saveButton->isEnabled());
        // The success message's clean-up, two seconds on, leaves the failure in place.
        QPointer<QTimer> clearing = form->findChild<QTimer *>("savedMessageTimer");
        QVERIFY(clearing && clearing->isActive());
        QCOMPARE(clearing->interval(), 2000);
        clearing->start(0);
        KAVLO_TRY_VERIFY(!clearing);
        QCOMPARE(form->errorCtl->text(), *failure);
        QCOMPARE(readJson(folder + "/appdatafile.json"), QJsonObject()); // the unreadable file is kept
    }

    void switchesStoreTheirSettingsAtOnce()
    {
        AppDelegate &delegate = launch();
        QSettings().setValue(ZRSettingsViewController::kShowStartFormKey, false);
        QSettings().setValue(AppDelegate::kDontNotifyOnUpdateKey, true);
        ZRSettingsViewController *form = openForm(&delegate);
        // Nothing checks for updates or sends usage data: their switches say so and take no click.
        for (QCheckBox *inert : {form->notifyOnUpdateCheck, form->collectDataCheck}) {
            QVERIFY(!inert->isChecked());
            QVERIFY(!inert->isEnabled());
            QVERIFY(inert->toolTip().startsWith("Kavlo "));
        }
        QVERIFY(form->showWelcomeScreenButton->isChecked() == false); // "hideOnboarding" is set
        QVERIFY(!form->showWelcomePage->isChecked());
        QVERIFY(form->syncCheck->isChecked());

        const int checks = delegate.softwareUpdater().backgroundChecksRequested();
        click(form->notifyOnUpdateCheck);
        click(form->collectDataCheck);
        QCOMPARE(QSettings().value(AppDelegate::kDontNotifyOnUpdateKey).toBool(), true);
        QVERIFY(!QSettings().contains(ZRCrashReporter::kMetricsOffKey));
        QCOMPARE(delegate.softwareUpdater().backgroundChecksRequested(), checks);

        click(form->showWelcomeScreenButton);
        QCOMPARE(QSettings().value(AppDelegate::kHideOnboardingKey).toBool(), false);
        click(form->showWelcomePage);
        QCOMPARE(QSettings().value(ZRSettingsViewController::kShowStartFormKey).toBool(), true);

        // Sync off stops serving at once; on starts it again.
        QVERIFY(delegate.syncServer()->isListening());
        click(form->syncCheck);
        QCOMPARE(QSettings().value(QVBonjourServer::kSyncEnabledKey).toBool(), false);
        QVERIFY(!delegate.syncServer()->isListening());
        click(form->syncCheck);
        QVERIFY(QVBonjourServer::syncEnabled());
        QVERIFY(delegate.syncServer()->isListening());
    }

    // A read-only home or config folder: the switch holds for this run, and the form says that
    // it will be back as it was at the next start.
    void switchesSayWhenTheSettingsFileCannotTakeThem()
    {
        AppDelegate &delegate = launch();
        // A folder where the settings file goes: no file can take its place, even for root.
        const QString file = QSettings().fileName();
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));
        const auto unblock = qScopeGuard([&file] { QDir(file).removeRecursively(); });
        ZRSettingsViewController *form = openForm(&delegate);
        for (QCheckBox *box : {form->syncCheck, form->showWelcomeScreenButton, form->showWelcomePage}) {
            form->errorCtl->clear();
            click(box);
            // Less the breaks the line may add to a long path.
            const QString shown = form->errorCtl->text().remove(QChar(0x200B));
            QVERIFY2(shown.contains(QDir::toNativeSeparators(file)), qPrintable(shown));
            QVERIFY2(shown.endsWith("The setting is kept only until Kavlo quits."), qPrintable(shown));
            QCOMPARE(textColour(form->errorCtl), QColor(Qt::red));
        }
        QVERIFY(!delegate.syncServer()->isListening());

        // Stored again once the file can be written: no message.
        QDir(file).removeRecursively();
        form->errorCtl->clear();
        click(form->syncCheck);
        QVERIFY(delegate.syncServer()->isListening());
        QCOMPARE(form->errorCtl->text(), QString());
    }

    void privacyNoteToggles()
    {
        ZRSettingsViewController *form = openForm();
        click(form->collectDataHelpButton);
        QVERIFY(form->privacyPolicyPopover && form->privacyPolicyPopover->isShown());
        click(form->collectDataHelpButton);
        QVERIFY(!form->privacyPolicyPopover);
    }

    void settingsButtonTogglesThePopover()
    {
        AppDelegate &delegate = launch();
        QTest::mousePress(delegate.settingsButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.settingsButton, Qt::LeftButton);
        QVERIFY(delegate.settingsPopover() && delegate.settingsPopover()->isShown());
        QVERIFY(qobject_cast<ZRSettingsViewController *>(delegate.settingsPopover()->contentViewController()));
        QPointer<KWTPopover> first = delegate.settingsPopover();

        delegate.showPreferences();
        QVERIFY(!delegate.settingsPopover());
        KAVLO_TRY_VERIFY(!first); // closed, then let go of

        // A new one each time: it shows the values of that moment.
        QSettings().setValue(ZRSettingsViewController::kShowStartFormKey, false);
        delegate.showPreferences();
        auto *form = qobject_cast<ZRSettingsViewController *>(delegate.settingsPopover()->contentViewController());
        QVERIFY(!form->showWelcomePage->isChecked());
        delegate.showPreferences();

        delegate.pwdWinDisplayed = true;
        delegate.showPreferences();
        QVERIFY(!delegate.settingsPopover());
    }

    // The popover is a window of its own; the quit key must work there as in the main window.
    void quitKeyWorksFromThePopover()
    {
        AppDelegate &delegate = launch();
        auto *quit = delegate.window()->findChild<QAction *>(QStringLiteral("quitAction"));
        QVERIFY(quit);
        // The desktop's quit key; the offscreen platform binds none.
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QSignalSpy triggered(quit, &QAction::triggered);
        delegate.showPreferences();
        QVERIFY(delegate.settingsPopover() && delegate.settingsPopover()->isShown());
        QWidget *popoverWindow = delegate.settingsPopover()->popoverWindow();
        QApplication::setActiveWindow(popoverWindow);
        QCOMPARE(QApplication::activeWindow(), popoverWindow);
        QTest::keyClick(popoverWindow, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
    }

    void screenshot()
    {
        m_store->appData->customA = "Serial number";
        m_store->appData->customB = "Insurer";
        storePassword("pw", "the usual");
        ZRSettingsViewController *form = openForm();
        QTest::keyClicks(form->passwordCtl, "pw");
        click(form->saveButton);
        QVERIFY(kavlo::test::backgroundWorkDone(form));
        saveShot(m_popover->popoverWindow(), "settings-popover.png");
    }
};

KAVLO_TEST_MAIN(SettingsPopoverTest)
#include "tst_SettingsPopover.moc"
