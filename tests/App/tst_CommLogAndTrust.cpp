// The communication log sheet (its line colours, clearing, a server without a log) and the
// question about a phone the sync server does not know yet, answered through the real server.

#include "App/AppDelegate.h"
#include "App/CommLogWindowController.h"
#include "App/DXTestView.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "App/ZRSyncTrustPrompt.h"
#include "Model/ZRData.h"
#include "QuietPeer.h"
#include "ShellFixture.h"
#include "Sync/Formats/SYNC_Records.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImageView.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

using kavlo::test::saveShot;

// Runs the program's shell and checks its communication log sheet and the question it asks about
// an unknown phone. The log cases put lines into the server's commLogArray, open the sheet through
// the menu action and compare its text and character formats with the colours below. The trust
// cases connect a QTcpSocket to the sync server on the loopback address, wait until the delegate
// lists a prompt, then answer it, lock the program or hang up. The outcome is read from the bytes
// the phone got, its socket state and trustedPeers(). launch() must come first in such a case,
// since the server and the window are taken from the delegate it returns.
const QColor kOrange = QColor::fromRgbF(1.0, 0.5, 0.0);
const QColor kGreen = QColor::fromRgbF(0.05, 0.97, 0.04);
const QColor kPlainBlue = QColor::fromRgbF(0.11, 0.49, 0.98);
const QColor kLightGrey = QColor::fromRgbF(0.9, 0.91, 0.89);

// The character format at the start of block `index`.
QTextCharFormat formatOfLine(QTextEdit *view, int index)
{
    // charFormat() describes the character before the cursor, so the cursor steps over the block's
    // first character to report that one's format.
    QTextCursor cursor(view->document()->findBlockByNumber(index));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

// Encodes a number as the eight little-endian bytes used for lengths and commands on the wire: 258
// becomes 02 01 00 00 00 00 00 00. The array gets its full size first because qToLittleEndian
// writes straight into its buffer.
QByteArray le64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

// ShellFixture supplies launch(), m_store and the reset and drop steps. QObject has to stay the
// first base class, as moc requires.
class CommLogAndTrustTest : public QObject, protected ShellFixture
{
    Q_OBJECT


private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // the four trustPrompt rows all start from their own resetShell().
    void init()
    {
        resetShell();
    }

    void cleanup()
    {
        // Runs after a failed case too. A failing QVERIFY returns from the test function at once,
        // so teardown placed at the end of a case would be skipped.
        dropShell();
    }

    // The rows fix the text colour, background and size for each kind of line, and which kind wins
    // when a line fits two. QColor() as background stands for no background at all, which is not
    // the same as white.
    void lineStyles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("size");
        QTest::newRow("banner") << "==== didAcceptNewSocket =====\n" << QColor(Qt::white) << kOrange << 11;
        QTest::newRow("disconnect") << "    Disconnecting ... 2\n" << QColor(Qt::white) << kOrange << 11;
        // This line holds both the row of equals signs and the publication words. Expecting white
        // on orange means the banner test has to come before the publication test.
        QTest::newRow("banner wins over publication")
            << "===== Bonjour Service Published\n" << QColor(Qt::white) << kOrange << 11;
        QTest::newRow("publication") << "Bonjour Service Published: domain(local.)\n" << QColor(Qt::blue)
                                     << kLightGrey << 11;
        // The one kind of line set at 12 pixels instead of 11.
        QTest::newRow("acknowledged item") << "    Wrote Payload ACK\n" << kGreen << QColor(Qt::white) << 12;
        // The same words as the row above in lower case get the plain style, so the match must
        // stay case-sensitive.
        QTest::newRow("case matters") << "    wrote payload ack\n" << kPlainBlue << QColor() << 11;
        QTest::newRow("anything else") << "Reading header\n" << kPlainBlue << QColor() << 11;
    }
    void lineStyles()
    {
        QFETCH(QString, line);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(int, size);
        const ZRCommLogLineStyle style = zrCommLogLineStyle(line);
        QCOMPARE(style.text, text);
        // An invalid QColor does not equal white, so a style that filled in white for plain lines
        // would fail here.
        QCOMPARE(style.background, background);
        QCOMPARE(style.fontPixelSize, size);
    }

    // Follows one sheet through showing, clearing, closing and reopening, then through the loss of
    // the server's log. The later steps build on the state the earlier ones leave, so their order
    // matters.
    void sheetShowsClearsAndKeepsItsText()
    {
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        // commLogArray can be empty, as the end of this case shows, so it is tested before it is
        // dereferenced.
        QVERIFY(server && server->commLogArray);
        *server->commLogArray = QStringList{"==== didAcceptNewSocket ==========================================\n",
                                            "Bonjour Service Published: domain(local.) type(_dx_collection_kavlo._tcp.) "
                                            "name(Kavlo) port(50123)\n",
                                            "    Reading item 1\n", "    Wrote Payload ACK\n",
                                            "    Disconnecting ... 2\n"};

        delegate.window()->findChild<QAction *>("communicationLogAction")->trigger();
        CommLogWindowController *sheet = delegate.commLogSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QTextEdit *view = sheet->commLogTextView;
        // Each entry brings its own newline and the entries are joined with nothing between them.
        // Entry 3 is therefore text block 3, and the indexes passed to formatOfLine below match
        // those of the array.
        QCOMPARE(view->toPlainText(), server->commLogArray->join(QString()));
        QCOMPARE(formatOfLine(view, 0).background().color(), kOrange);
        QCOMPARE(formatOfLine(view, 1).foreground().color(), QColor(Qt::blue));
        QCOMPARE(formatOfLine(view, 2).foreground().color(), kPlainBlue);
        // A brush built from an invalid colour would still have a solid pattern. The format must
        // therefore carry no background brush, which checking the colour alone would not show.
        QCOMPARE(formatOfLine(view, 2).background().style(), Qt::NoBrush);
        QCOMPARE(formatOfLine(view, 3).foreground().color(), kGreen);
        QCOMPARE(formatOfLine(view, 3).font().pixelSize(), 12);
        // The expected family is asked of the system, because the fixed font differs from one
        // desktop to another.
        QCOMPARE(formatOfLine(view, 3).font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        saveShot(sheet, "communication-log-sheet.png");

        // Not refreshed while open.
        server->logMessage("later line");
        QVERIFY(!view->toPlainText().contains("later line"));

        QTest::mouseClick(sheet->clearButton, Qt::LeftButton);
        QVERIFY(view->toPlainText().isEmpty());
        // Clear has to empty the server's log as well as the view; otherwise the old lines would
        // return when the sheet is next displayed.
        QVERIFY(server->commLogArray->isEmpty());
        QVERIFY(sheet->isVisible());
        QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());

        delegate.displayCommunicationLog();
        // Displaying the log again reuses the same sheet object, which also keeps the `view`
        // pointer taken above valid for the rest of the case.
        QCOMPARE(delegate.commLogSheet(), sheet);
        QVERIFY(view->toPlainText().isEmpty());
        delegate.closeCommLogSheet();

        // A server without a log leaves the earlier text in place; Clear only empties the view.
        server->logMessage("kept");
        delegate.displayCommunicationLog();
        server->commLogArray.reset();
        delegate.closeCommLogSheet();
        delegate.displayCommunicationLog();
        // logMessage() added the newline. The first display copied the line into the view, and the
        // second found no log and left that text alone.
        QCOMPARE(view->toPlainText(), QString("kept\n"));
        delegate.clearCommLogSheet();
        QVERIFY(view->toPlainText().isEmpty());
        // Clearing must not create a log where the server has none.
        QVERIFY(!server->commLogArray);
    }

    void testPopoverScalesNamedImages()
    {
        AppDelegate &delegate = launch();
        delegate.showTestView();
        QVERIFY(delegate.testingPopover() && delegate.testingPopover()->isShown());
        auto *test = qobject_cast<DXTestView *>(delegate.testingPopover()->contentViewController());
        QVERIFY(test);
        QCOMPARE(test->textCtl->text(), QString("1"));
        QCOMPARE(test->homeDir, QDir::homePath() + "/test/");

        // No image of that name: nothing shown, zero sizes.
        QTest::mouseClick(test->test2Button, Qt::LeftButton);
        QVERIFY(!test->imageView->hasImage());
        QCOMPARE(test->logCtl->text(), QString("W = 0  H = 0"));

        // A name that does resolve. The first button shows the picture, and the other two then
        // report the size they scaled it to.
        test->textCtl->setText("ShareImage"); // 512 x 512
        QTest::mouseClick(test->test1Button, Qt::LeftButton);
        QVERIFY(test->imageView->hasImage());
        QTest::mouseClick(test->test2Button, Qt::LeftButton);
        QCOMPARE(test->logCtl->text(), QString("W = 300  H = 300"));
        QTest::mouseClick(test->test3Button, Qt::LeftButton);
        // The source is square, yet the result is 700 by 500: the picture is stretched to the
        // requested size and its proportions are not kept.
        QCOMPARE(test->logCtl->text(), QString("W = 700  H = 500"));

        delegate.showTestView();
        // A second call closes the popover that the first one opened. With pwdWinDisplayed set,
        // the call below must open none.
        QVERIFY(!delegate.testingPopover());
        delegate.pwdWinDisplayed = true;
        delegate.showTestView();
        QVERIFY(!delegate.testingPopover());
    }

    // `served` says whether the phone receives data, `remembered` whether its address is in the
    // trusted list afterwards. Only "always allow" gives both, and closing the prompt without an
    // answer must count as a denial.
    void trustPrompt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("allow once") << "allowOnceButton" << true << false;
        QTest::newRow("always allow") << "alwaysAllowButton" << true << true;
        QTest::newRow("deny") << "denyButton" << false << false;
        QTest::newRow("closed unanswered") << "" << false << false;
    }
    void trustPrompt()
    {
        QFETCH(QString, button);
        QFETCH(bool, served);
        QFETCH(bool, remembered);
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        QVERIFY(server && server->isListening());

        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(phone.waitForConnected(5000));
        // The phone's side can connect while the connection still waits in the listen queue, so
        // the prompt is awaited rather than expected at once.
        KAVLO_TRY_COMPARE(delegate.syncTrustPrompts().size(), 1);
        ZRSyncTrustPrompt *prompt = delegate.syncTrustPrompts().first();
        QVERIFY(prompt->isVisible());
        QVERIFY(!prompt->isModal());
        QCOMPARE(prompt->questionLabel->text(), QString("Allow 127.0.0.1 to sync with Kavlo?"));
        QVERIFY(kavlo::test::staysQuiet(phone, *server)); // nothing before the answer

        if (button.isEmpty())
            prompt->close();
        else
            QTest::mouseClick(prompt->findChild<QPushButton *>(button), Qt::LeftButton);
        KAVLO_TRY_VERIFY(delegate.syncTrustPrompts().isEmpty());
        if (served)
            KAVLO_TRY_VERIFY(phone.bytesAvailable() >= 8); // the packet's length comes first
        else
            KAVLO_TRY_COMPARE(phone.state(), QAbstractSocket::UnconnectedState);
        // "Allow once" has to serve the phone without leaving its address behind, so this is
        // checked for the served rows as well as the refused ones.
        QCOMPARE(QVBonjourServer::trustedPeers().contains("127.0.0.1"), remembered);
    }

    // The log sheet is modal to the main window; a question that came meanwhile showed over it
    // with buttons that took no click, so the phone could only time out.
    void trustPromptAnswerableWhileASheetIsOpen()
    {
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        delegate.window()->findChild<QAction *>("communicationLogAction")->trigger();
        CommLogWindowController *sheet = delegate.commLogSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        // Confirms that the sheet really is the active modal widget. Without that, the click below
        // would prove nothing about answering a prompt over a modal sheet.
        QVERIFY(QApplication::activeModalWidget() == sheet);

        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(phone.waitForConnected(5000));
        KAVLO_TRY_COMPARE(delegate.syncTrustPrompts().size(), 1);
        ZRSyncTrustPrompt *prompt = delegate.syncTrustPrompts().first();
        // windowHandle() is null until the prompt has a native window, and the button's place is
        // settled only after layout, so both have to be ready before the click.
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        // Clicked as the window system delivers it, where a modal sheet would hold it back.
        QPushButton *allow = prompt->allowOnceButton;
        // The click goes to the window and not to the button, so the button's centre is converted
        // to the prompt's coordinates.
        QTest::mouseClick(prompt->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          allow->mapTo(prompt, allow->rect().center()));
        KAVLO_TRY_VERIFY(delegate.syncTrustPrompts().isEmpty());
        KAVLO_TRY_VERIFY(phone.bytesAvailable() >= 8); // served: the packet's length comes first
        QVERIFY(sheet->isVisible());
    }

    // Only the flag is set here, with no lock window shown, so the refusal must follow from
    // pwdWinDisplayed itself.
    void newPhoneRefusedBehindTheLock()
    {
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        delegate.pwdWinDisplayed = true; // as after the Lock button
        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(phone.waitForConnected(5000));
        KAVLO_TRY_COMPARE(phone.state(), QAbstractSocket::UnconnectedState);
        // Bytes received before a disconnect stay readable, so zero here means that nothing was
        // sent before the connection ended.
        QCOMPARE(phone.bytesAvailable(), 0);
        QVERIFY(delegate.syncTrustPrompts().isEmpty());
        QVERIFY(QVBonjourServer::trustedPeers().isEmpty());
    }

    // A question open when the lock comes up used to stay answerable behind it.
    void openTrustPromptRefusedWhenTheLockComesUp()
    {
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(phone.waitForConnected(5000));
        KAVLO_TRY_COMPARE(delegate.syncTrustPrompts().size(), 1);
        // A QPointer turns null when its object is destroyed, which lets the case watch the prompt
        // go without touching a deleted one.
        QPointer<ZRSyncTrustPrompt> prompt = delegate.syncTrustPrompts().first();

        // The result tests false when the password was stored, hence the negation.
        QVERIFY(!ZRLockPasswords::setPassword("secret"));
        QVERIFY(!ZRLockPasswords::setPasswordHint("the usual"));
        delegate.showPwdWindow();
        QVERIFY(delegate.isLockShown());
        // The list must be empty as soon as the lock is up. The prompt object itself may be
        // destroyed later by the event loop, so that is awaited on the next line.
        QVERIFY(delegate.syncTrustPrompts().isEmpty());
        KAVLO_TRY_VERIFY(!prompt);
        KAVLO_TRY_COMPARE(phone.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(phone.bytesAvailable(), 0);
        QVERIFY(QVBonjourServer::trustedPeers().isEmpty());
    }

    // An exchange open when Lock is pressed ends; the item the phone sends after it is not stored.
    void lockEndsTheOpenExchange()
    {
        // With loopback trusted, the phone is served without a question, and the case can go
        // straight to an open exchange.
        QSettings().setValue(QVBonjourServer::kTrustLoopbackKey, true);
        AppDelegate &delegate = launch();
        QVERIFY(!ZRLockPasswords::setPassword("secret"));
        QVERIFY(!ZRLockPasswords::setPasswordHint("the usual"));
        QVBonjourServer *server = delegate.syncServer();
        QVERIFY(server && server->isListening());

        QTcpSocket phone;
        phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(phone.waitForConnected(5000));
        KAVLO_TRY_VERIFY(phone.bytesAvailable() >= 8);
        const quint64 length = qFromLittleEndian<quint64>(phone.read(8).constData());
        KAVLO_TRY_VERIFY(phone.bytesAvailable() >= qint64(length));
        // The first packet has to be read to its end. Bytes left over from it would be taken for
        // the acknowledgement below.
        phone.read(qint64(length));
        phone.write(le64(QVBonjourServer::bjCmdSendNew));
        KAVLO_TRY_VERIFY(phone.bytesAvailable() >= 8);
        // The acknowledgement shows that the server took the command, so the exchange is open when
        // the lock comes up.
        QCOMPARE(qFromLittleEndian<quint64>(phone.read(8).constData()), QVBonjourServer::bjAck);

        QTest::mousePress(delegate.lockButton, Qt::LeftButton);
        QTest::mouseRelease(delegate.lockButton, Qt::LeftButton);
        QVERIFY(delegate.isLockShown());
        BACKSYNC_InventoryItem item;
        item.ID = "AFTER-LOCK";
        item.Name = "Sent behind the lock";
        const QByteArray message = item.toJSON();
        // An item travels as its length followed by its JSON: a message of 300 bytes is preceded
        // by 2C 01 00 00 00 00 00 00.
        phone.write(le64(quint64(message.size())) + message);
        KAVLO_TRY_COMPARE(phone.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(phone.bytesAvailable(), 0);
        // Ended by the lock itself, not only refused when the item came.
        QVERIFY(server->commLogArray->contains("    The app is locked: Disconnecting ...\n"));

        QFile dataFile(m_store->dataFolder() + "/appdatafile.json");
        // The data file need not exist, so failing to open it is no error. The records in memory
        // are checked either way.
        if (dataFile.open(QIODevice::ReadOnly))
            QVERIFY(!dataFile.readAll().contains("AFTER-LOCK"));
        for (const auto &stored : m_store->appData->assetscat)
            QVERIFY(stored->ID != "AFTER-LOCK");
    }

    void trustPromptWithdrawnWhenThePhoneLeaves()
    {
        AppDelegate &delegate = launch();
        QVBonjourServer *server = delegate.syncServer();
        QPointer<ZRSyncTrustPrompt> prompt;
        {
            // The inner block is what makes the phone leave: its closing brace destroys the
            // socket, which drops the connection. The QPointer is declared outside so that it can
            // be checked afterwards.
            QTcpSocket phone;
            phone.connectToHost(QHostAddress::LocalHost, server->serverPort());
            QVERIFY(phone.waitForConnected(5000));
            KAVLO_TRY_COMPARE(delegate.syncTrustPrompts().size(), 1);
            prompt = delegate.syncTrustPrompts().first();
            QVERIFY(QTest::qWaitForWindowExposed(prompt));
            saveShot(prompt, "sync-trust-prompt.png");
        }
        KAVLO_TRY_VERIFY(!prompt);
        QVERIFY(delegate.syncTrustPrompts().isEmpty());
        QVERIFY(QVBonjourServer::trustedPeers().isEmpty());
    }
};

// The .moc file included below is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
KAVLO_TEST_MAIN(CommLogAndTrustTest)
#include "tst_CommLogAndTrust.moc"
