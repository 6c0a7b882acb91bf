// The lock's password and hint in the keychain, the setting that keeps the lock closed when the
// keychain cannot be read, and the password screen's tries, over an in-memory keychain.

#include "App/PasswordOverlayWindowController.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRPasswordLock.h"
#include "ShownText.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using Kind = ZRLockPasswords::LockState::Kind;

class PasswordLockTest : public QObject
{
    Q_OBJECT

    ZRMemoryKeychain *keychain = nullptr;

    // The keychain as a user left it; `stored` is the plain setting.
    void given(std::optional<QString> password, std::optional<QString> hint, bool stored)
    {
        keychain->entries.clear();
        if (password)
            keychain->entries.insert(ZRLockPasswords::kPasswordAccount, *password);
        if (hint)
            keychain->entries.insert(ZRLockPasswords::kHintAccount, *hint);
        QSettings settings;
        if (stored)
            settings.setValue(ZRLockPasswords::kPasswordStoredKey, true);
        else
            settings.remove(ZRLockPasswords::kPasswordStoredKey);
    }

private slots:
    void init()
    {
        auto memory = std::make_unique<ZRMemoryKeychain>();
        keychain = memory.get();
        ZRLockPasswords::setKeychain(std::move(memory));
        QSettings().clear();
    }

    void readLockState_data()
    {
        QTest::addColumn<QVariant>("password"); // null: no entry
        QTest::addColumn<bool>("storedSetting");
        QTest::addColumn<QString>("readError"); // empty: the keychain answers
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("storedAfter");

        QTest::newRow("stored password") << QVariant("s3cret") << true << "" << int(Kind::Password) << true;
        QTest::newRow("password the setting forgot") << QVariant("s3cret") << false << "" << int(Kind::Password) << true;
        QTest::newRow("no entry") << QVariant() << false << "" << int(Kind::NoPassword) << false;
        QTest::newRow("entry removed behind our back") << QVariant() << true << "" << int(Kind::NoPassword) << false;
        QTest::newRow("empty password") << QVariant("") << true << "" << int(Kind::NoPassword) << false;
        QTest::newRow("read error after a password was stored")
            << QVariant("s3cret") << true << "the keyring is locked" << int(Kind::Unreadable) << true;
        QTest::newRow("read error, never a password (no secret store)")
            << QVariant() << false << "no keyring service is available" << int(Kind::NoPassword) << false;
    }

    void readLockState()
    {
        QFETCH(QVariant, password);
        QFETCH(bool, storedSetting);
        QFETCH(QString, readError);
        QFETCH(int, kind);
        QFETCH(bool, storedAfter);

        given(password.isNull() ? std::nullopt : std::optional<QString>(password.toString()), QStringLiteral("pet"),
              storedSetting);
        if (!readError.isEmpty())
            keychain->readError = readError;

        const auto state = ZRLockPasswords::readLockState();
        QCOMPARE(int(state.kind), kind);
        QCOMPARE(ZRLockPasswords::passwordStoredSetting(), storedAfter);
        if (state.kind == Kind::Password) {
            QCOMPARE(state.password, password.toString());
            QCOMPARE(state.hint, QStringLiteral("pet"));
        }
        if (state.kind == Kind::Unreadable)
            QCOMPARE(state.error, readError);
        // getThePassword never hands out a password it could not read.
        QCOMPARE(ZRLockPasswords::getThePassword(), state.kind == Kind::Password ? password.toString() : QString());
    }

    void writesSetAndClearTheStoredSetting()
    {
        QVERIFY(!ZRLockPasswords::setPassword(QStringLiteral("Open Sesame")));
        QVERIFY(!ZRLockPasswords::setPasswordHint(QStringLiteral("a cave")));
        QVERIFY(ZRLockPasswords::passwordStoredSetting());
        QCOMPARE(ZRLockPasswords::getThePassword(), QStringLiteral("Open Sesame"));
        QCOMPARE(ZRLockPasswords::getThePasswordHint(), QStringLiteral("a cave"));

        // Switching the lock off stores empty texts: no lock, and a later read error opens.
        QVERIFY(!ZRLockPasswords::setPassword(QString()));
        QVERIFY(!ZRLockPasswords::setPasswordHint(QString()));
        QVERIFY(!ZRLockPasswords::passwordStoredSetting());
        QCOMPARE(ZRLockPasswords::getThePassword(), QString());
        QCOMPARE(ZRLockPasswords::getThePasswordHint(), QString());
        keychain->readError = QStringLiteral("stopped");
        QCOMPARE(int(ZRLockPasswords::readLockState().kind), int(Kind::NoPassword));
    }

    void failedWriteIsReportedAndChangesNothing()
    {
        given(QStringLiteral("old"), QStringLiteral("old hint"), true);
        keychain->writeError = QStringLiteral("access to the keyring was refused");

        QCOMPARE(ZRLockPasswords::setPassword(QStringLiteral("new")), keychain->writeError);
        QCOMPARE(ZRLockPasswords::setPasswordHint(QStringLiteral("new hint")), keychain->writeError);
        // Clearing that fails must not forget that a password is still stored.
        QCOMPARE(ZRLockPasswords::setPassword(QString()), keychain->writeError);
        QVERIFY(ZRLockPasswords::passwordStoredSetting());
        keychain->writeError.reset();
        QCOMPARE(ZRLockPasswords::getThePassword(), QStringLiteral("old"));
        QCOMPARE(ZRLockPasswords::getThePasswordHint(), QStringLiteral("old hint"));
    }

    void wrongTwiceShowsTheHint()
    {
        ZRPasswordLock lock([] { return ZRLockPasswords::LockState(); });
        lock.setLockState({Kind::Password, QStringLiteral("Tulip"), QStringLiteral("a flower"), QString()});

        QCOMPARE(lock.unlockAttempt(QStringLiteral("tulip")), ZRPasswordLock::Attempt::Wrong); // case counts
        QCOMPARE(lock.unlockAttempt(QStringLiteral("Tulip ")), ZRPasswordLock::Attempt::WrongWithHint);
        QCOMPARE(lock.unlockAttempt(QString()), ZRPasswordLock::Attempt::WrongWithHint);
        QCOMPARE(lock.passwordErrorCount(), 3);
        QCOMPARE(lock.hintText(), QStringLiteral("Password hint: a flower"));

        QCOMPARE(lock.unlockAttempt(QStringLiteral("Tulip")), ZRPasswordLock::Attempt::Right);
        QCOMPARE(lock.passwordErrorCount(), 0);
        // The next showing starts over: one wrong try only shakes.
        QCOMPARE(lock.unlockAttempt(QStringLiteral("x")), ZRPasswordLock::Attempt::Wrong);
    }

    void unreadableKeychainKeepsTheLockClosedUntilItAnswers()
    {
        given(QStringLiteral("Tulip"), QString(), true);
        keychain->readError = QStringLiteral("the keyring is locked");
        ZRPasswordLock lock;
        lock.setLockState(ZRLockPasswords::readLockState());
        QVERIFY(lock.isUnreadable());
        QVERIFY(lock.unreadableText().contains(QStringLiteral("the keyring is locked")));

        // Nothing typed opens it while the keychain cannot say what the password is.
        QCOMPARE(lock.unlockAttempt(QString()), ZRPasswordLock::Attempt::Unreadable);
        QCOMPARE(lock.unlockAttempt(QStringLiteral("Tulip")), ZRPasswordLock::Attempt::Unreadable);

        // Once it answers, each try is checked against what it holds.
        keychain->readError.reset();
        QCOMPARE(lock.unlockAttempt(QStringLiteral("wrong")), ZRPasswordLock::Attempt::Wrong);
        QVERIFY(!lock.isUnreadable());
        QCOMPARE(lock.unlockAttempt(QStringLiteral("Tulip")), ZRPasswordLock::Attempt::Right);
    }

    void unreadableKeychainThatAnswersEmptyOpens()
    {
        given(std::nullopt, std::nullopt, true);
        keychain->readError = QStringLiteral("stopped");
        ZRPasswordLock lock;
        lock.setLockState(ZRLockPasswords::readLockState());
        QVERIFY(lock.isUnreadable());
        keychain->readError.reset();
        QCOMPARE(lock.unlockAttempt(QStringLiteral("anything")), ZRPasswordLock::Attempt::Right);
    }

    // The screen, driven by keys and the mouse.
    void screenChecksOnReturnAndOnMouseDown()
    {
        PasswordOverlayWindowController screen;
        screen.setLockState({Kind::Password, QStringLiteral("Tulip"), QStringLiteral("a flower"), QString()});
        QList<bool> told;
        screen.completion = [&](bool right) { told << right; };
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.setFocusOnPasswordField();
        QVERIFY(screen.hintLabel->isHidden());
        // The empty field shows its whole placeholder, "Enter Your Password".
        QCOMPARE(kavlo::test::cutTexts(&screen), QStringList());

        QTest::keyClicks(screen.pwdEditCtl, QStringLiteral("tulip"));
        QTest::keyClick(screen.pwdEditCtl, Qt::Key_Return);
        QCOMPARE(told, QList<bool>{false});
        QVERIFY(screen.hintLabel->isHidden());
        QCOMPARE(screen.pwdEditCtl->text(), QStringLiteral("tulip")); // the field keeps what was typed

        QTest::keyClick(screen.pwdEditCtl, Qt::Key_Enter);
        QCOMPARE(told, (QList<bool>{false, false}));
        QVERIFY(screen.hintLabel->isVisible());
        QCOMPARE(screen.hintLabel->text(), QStringLiteral("Password hint: a flower"));
        // A screen reader, in the field, hears the hint as the field's description.
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(screen.pwdEditCtl);
        QCOMPARE(field->text(QAccessible::Description), QStringLiteral("Password hint: a flower"));

        // The check runs on the press, before any release.
        screen.pwdEditCtl->setText(QStringLiteral("Tulip"));
        QTest::mousePress(screen.customUnlockButton, Qt::LeftButton);
        QVERIFY(screen.customUnlockButton->showsOpenLock());
        KAVLO_TRY_COMPARE(told, (QList<bool>{false, false, true}));
        QTest::mouseRelease(screen.customUnlockButton, Qt::LeftButton);
        QVERIFY(!screen.customUnlockButton->showsOpenLock());

        // A new showing empties the field and hides the hint.
        screen.setFocusOnPasswordField();
        QVERIFY(screen.pwdEditCtl->text().isEmpty());
        QVERIFY(screen.hintLabel->isHidden());
        QVERIFY(!field->text(QAccessible::Description).contains(QStringLiteral("flower")));
    }

    // A hint is shown as the user typed it, also when it reads like markup.
    void screenShowsTheHintAsTyped()
    {
        const QString hint = QStringLiteral("<small> key box & <b>lue door");
        PasswordOverlayWindowController screen;
        screen.setLockState({Kind::Password, QStringLiteral("Tulip"), hint, QString()});
        screen.pwdEditCtl->setText(QStringLiteral("wrong"));
        screen.unlockBtnPress();
        screen.unlockBtnPress();
        QVERIFY(!screen.hintLabel->isHidden());
        QCOMPARE(kavlo::test::shownText(screen.hintLabel), QStringLiteral("Password hint: ") + hint);
    }

    void screenMakesRoomForALongHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::newRow("sentence") << QStringLiteral(
            "The colour of the door of the house where we lived in 1999, then the name of the street it stood "
            "in, then the year the garden wall was built, all in small letters, without blanks between them");
        // No blank to wrap at: a line of its own would run out of the screen.
        QTest::newRow("one long word") << QStringLiteral("DoorColourOfTheHouseWeLivedIn1999ThenTheStreetNameThenTheWallYear");
        QTest::newRow("long word among short ones")
            << QStringLiteral("mum's maiden name + Grandmother'sFavouriteFlowerInTheGardenBehindTheHouse + 42");
    }

    // A long hint, or the keyring's reason the lock cannot open, is shown whole: the screen grows
    // for it instead of cutting it off and pushing the field over the lock picture.
    void screenMakesRoomForALongHint()
    {
        QFETCH(QString, hint);
        PasswordOverlayWindowController screen;
        screen.setLockState({Kind::Password, QStringLiteral("Tulip"), hint, QString()});
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.setFocusOnPasswordField();
        const int emptyHeight = screen.height();
        screen.pwdEditCtl->setText(QStringLiteral("wrong"));
        screen.unlockBtnPress();
        screen.unlockBtnPress();
        QVERIFY(screen.hintLabel->isVisible());
        // Only breaks were added: the letters are the hint's own.
        QCOMPARE(kavlo::test::shownText(screen.hintLabel).remove(QChar(0x200B)), QStringLiteral("Password hint: ") + hint);
        QCOMPARE(kavlo::test::cutTexts(&screen), QStringList());
        QVERIFY(!screen.safeLockImage->geometry().intersects(screen.pwdEditCtl->geometry()));

        // The next showing hides the hint and the screen has its first size again.
        screen.setFocusOnPasswordField();
        QCOMPARE(screen.height(), emptyHeight);

        given(QStringLiteral("Tulip"), QString(), true);
        keychain->readError = QStringLiteral("the keyring is locked: ") + hint;
        screen.setLockState(ZRLockPasswords::readLockState());
        QVERIFY(screen.hintLabel->isVisible());
        QCOMPARE(kavlo::test::cutTexts(&screen), QStringList());
        QVERIFY(!screen.safeLockImage->geometry().intersects(screen.pwdEditCtl->geometry()));
    }

    void screenSaysWhyItCannotOpen()
    {
        PasswordOverlayWindowController screen;
        screen.setFocusOnPasswordField();
        given(QStringLiteral("Tulip"), QString(), true);
        keychain->readError = QStringLiteral("the keyring is locked");
        screen.setLockState(ZRLockPasswords::readLockState());
        QVERIFY(!screen.hintLabel->isHidden());
        QVERIFY(screen.hintLabel->text().contains(QStringLiteral("the keyring is locked")));

        QList<bool> told;
        screen.completion = [&](bool right) { told << right; };
        screen.pwdEditCtl->setText(QStringLiteral("Tulip"));
        screen.unlockBtnPress();
        QCOMPARE(told, QList<bool>{false});
        QVERIFY(screen.hintLabel->text().contains(QStringLiteral("stays locked")));
    }
};

KAVLO_TEST_MAIN(PasswordLockTest)
#include "tst_PasswordLock.moc"
