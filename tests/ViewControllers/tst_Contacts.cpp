// The Contacts screen and the contact editor as a user meets them: the list (order, search),
// the items on open loans, the editor's checks, photo and address-book import, deleting a
// contact, and the screen in the shell with the sample data, with screenshots.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "EndsWithin.h"
#include "FileChoosers.h"
#include "ForeignPictureDrag.h"
#include "HeldWorkers.h"
#include "Imaging/ZRContactPhoto.h"
#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/ContactsVC.h"
#include "ViewControllers/Organisers/EditContact.h"
#include "Views/DXAvatarImageView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRProgressOverlay.h"
#include "Views/ZRThumbnailCache.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QCheckBox>
#include <QImageReader>
#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>

#include <sys/stat.h>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QAccessible>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using kavlo::test::PostRecorder;
using kavlo::test::saveShot;

const QByteArray kTwoPeople = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lindqvist;Maja;;;\r\nFN:Maja Lindqvist\r\n"
                              "TEL;TYPE=CELL:+46 70 123 45 67\r\nTEL;TYPE=WORK:08-555 01 02\r\n"
                              "EMAIL:maja@example.org\r\n"
                              "ADR;TYPE=WORK:;;Kungsgatan 1;Stockholm;;111 43;Sweden\r\n"
                              "ADR;TYPE=HOME:;;Storgatan 5;Uppsala;;753 20;Sweden\r\n"
                              "END:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Jonas;;;\r\nFN:Jonas Berg\r\nEND:VCARD\r\n";

// Upright 200 x 300: red above, blue below.
QImage redOverBlue()
{
    QImage upright(200, 300, QImage::Format_RGB32);
    upright.fill(Qt::red);
    for (int y = 150; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            upright.setPixel(x, y, qRgb(0, 0, 255));
    return upright;
}

} // namespace

class ContactsTest : public QObject, public ShellFixture, public OrganiserFixture<ContactsVC>
{
    Q_OBJECT

    ZRM_ContactPtr addContact(const QString &name, const QString &notes = QString())
    {
        auto contact = std::make_shared<ZRM_Contact>();
        contact->ID = QStringLiteral("C-") + name.toUpper();
        contact->name = name;
        contact->notes = notes;
        model().contacts.append(contact);
        return contact;
    }

    ZRM_LoanPtr lend(const QString &itemID, const ZRM_ContactPtr &to, bool returned = false)
    {
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = QStringLiteral("L%1").arg(model().loans.size());
        loan->itemID = itemID;
        loan->loanedToID = to->ID;
        loan->returned = returned;
        model().loans.append(loan);
        return loan;
    }

    // As the shell makes it: sorted by name, never reordered.
    ContactsVC &show()
    {
        return OrganiserFixture::show([](ContactsVC &screen) {
            screen.setCanSort(true);
            screen.setCanReorder(false);
        });
    }

    // The photo at the left of a contact's row takes its own clicks: click beside it.
    static void clickRow(ZRViewBasedTableView *table, int row) { OrganiserFixture::clickRow(table, row, Qt::NoModifier, 80); }

    EditContact *editor() const { return recordEditorOf<EditContact>(); }

    // The editor opened on the first row's contact.
    EditContact *editFirstRow(ContactsVC &contacts)
    {
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        return editor();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // `path` picked for the editor's photo, back once the photo read it (on a worker).
    static void pickPhoto(EditContact *edit, const QString &path)
    {
        edit->takePhotoFile(path);
        (void)kavlo::test::waitUntil([edit] { return !edit->photoCtl->isReadingDrop(); });
    }

    // The `photo` of the contact named `name` as the data file holds it.
    QJsonValue storedPhoto(const QString &name)
    {
        const QJsonObject file = QJsonDocument::fromJson(kavlo::test::fileBytes(data().dataFilePath())).object();
        for (const QJsonValue &contact : file.value("contacts").toArray())
            if (contact.toObject().value("name").toString() == name)
                return contact.toObject().value("photo");
        return QJsonValue(QJsonValue::Undefined);
    }

private Q_SLOTS:
    void init() { setUpStore(); }
    void cleanup() { tearDownScreen(); }

    // --- The list ------------------------------------------------------------------------------

    void theListIsSortedAsACopyAndTheSettingsAreWritten()
    {
        addContact("bob");
        addContact("Cid");
        addContact("anna");
        ContactsVC &contacts = show();
        QCOMPARE(shownNames(), QStringList({"anna", "bob", "Cid"}));
        // The store's list is not reordered under a save that may be running.
        QCOMPARE(model().contacts.first()->name, QString("bob"));
        QSettings settings;
        QCOMPARE(settings.value("ContactsVC_vcSortOrderKey").toBool(), true);
        QCOMPARE(settings.value("ContactsVC_vcSearchAllKey").toBool(), false);
        QCOMPARE(settings.value("ContactsVC_vcItemsSortOrderKey").toBool(), true);
        QTest::mouseClick(contacts.sortOrderButton, Qt::LeftButton);
        QCOMPARE(shownNames(), QStringList({"Cid", "bob", "anna"}));
        QCOMPARE(model().contacts.first()->name, QString("bob"));
    }

    void searchAllLooksAtTheContactsTextsNotItsDescription()
    {
        auto ann = addContact("Ann O'Neil", "neighbour");
        ann->email = "ann@example.org";
        auto emil = addContact(QString::fromUtf8("Émile Roux"));
        emil->phone = "+33 1 23 45 67";
        emil->address = "12 rue Lepic\nParis";
        addContact("Jo Name");
        ContactsVC &contacts = show();
        struct Case { const char *text; bool all; QStringList names; };
        const Case cases[] = {
            {"em", false, {QString::fromUtf8("Émile Roux")}},
            {"ann o'", false, {"Ann O'Neil"}},
            {"name", false, {}},                       // only further in the name
            {"name", true, {"Jo Name"}},               // not every record's field names
            {"example.org", true, {"Ann O'Neil"}},
            {"45 67", true, {QString::fromUtf8("Émile Roux")}},
            {"paris", true, {QString::fromUtf8("Émile Roux")}},
            {"neighbour", true, {"Ann O'Neil"}},
            {"photo", true, {}},
            {"", true, {"Ann O'Neil", QString::fromUtf8("Émile Roux"), "Jo Name"}},
        };
        for (const Case &c : cases) {
            contacts.searchAllCheckbox->setChecked(c.all);
            contacts.searchField->setText(QString::fromUtf8(c.text));
            QVERIFY2(shownNames() == c.names, c.text);
        }
    }

    void theDetailListHasOneRowPerOpenLoan()
    {
        auto jonas = addContact("Jonas");
        auto maria = addContact("Maria");
        const auto drill = addItem("drill");
        const auto bike = addItem("Bike");
        const auto tent = addItem("tent");
        lend(drill->ID, jonas);
        lend(drill->ID, jonas);
        lend(bike->ID, jonas);
        lend(tent->ID, jonas, true);       // returned
        lend("ITEM-GONE", jonas);          // its item was deleted
        lend(tent->ID, maria);
        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QVERIFY(contacts.background()->RecordSelected());
        QCOMPARE(shownItems(), QStringList({"Bike", "drill", "drill"}));
        // The loan corner names the borrower of the open loan.
        auto *cell = qobject_cast<ZRCategoryCellView *>(contacts.itemsTableView->viewAtColumn(0, 1, true));
        QVERIFY(cell && cell->loanTagView);
        QCOMPARE(cell->loanTagView->toolTip(), QString("Item loaned to Jonas"));

        // A loan saved elsewhere shows at once.
        const auto loan = lend(tent->ID, jonas);
        ZRNotificationCenter::postNotification(ZRNotification::LoansUpdated, QVariant::fromValue(loan->ID));
        QCOMPARE(shownItems(), QStringList({"Bike", "drill", "drill", "tent"}));
    }

    // --- The editor ------------------------------------------------------------------------------

    void theEditorRefusesBlankAndTakenNamesAndSavesAsTyped()
    {
        addContact("Ann");
        addContact("Bob");
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->titleLabel->text(), QString("Add a new contact"));
        struct Case { const char *name; const char *error; };
        for (const Case &c : {Case{"   ", "A contact name cannot be empty!"},
                              Case{"Ann", "A contact with the same name already exists!"}}) {
            edit->categoryNameCtl->setText(c.name);
            QTest::mouseClick(edit->saveButton, Qt::LeftButton);
            QCOMPARE(edit->errorLabel->text(), QString(c.error));
            QVERIFY(!edit->errorLabel->isHidden());
            QCOMPARE(edit->focusWidget(), edit->categoryNameCtl);
        }
        edit->categoryNameCtl->setText("Bea");
        QVERIFY(edit->errorLabel->isHidden());
        QCOMPARE(model().contacts.size(), 2);

        edit->categoryNameCtl->setText("ann ");
        edit->phoneCtl->setText("123");
        edit->addressCtl->setPlainText("1 Road\nTown");
        PostRecorder posted;
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, ZRNotification::ContactsSave}));
        QCOMPARE(shownNames(), QStringList({"Ann", "ann ", "Bob"}));
        const ZRM_ModelPtr stored = reread();
        QVERIFY(stored);
        const auto added = stored->contacts.last();
        QCOMPARE(added->name, QString("ann "));
        QCOMPARE(added->address, QString("1 Road\nTown"));
        QCOMPARE(added->photo, QString(""));
        // The data file holds the empty text for a contact without a photo, not null.
        QCOMPARE(storedPhoto("ann "), QJsonValue(""));

        // Editing keeps its own name; taking another's is refused.
        clickRow(contacts.mainTableView, 2);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        edit = editor();
        QCOMPARE(edit->titleLabel->text(), QString("Edit contact"));
        QCOMPARE(edit->categoryNameCtl->text(), QString("Bob"));
        edit->categoryNameCtl->setText("Ann");
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QCOMPARE(edit->errorLabel->text(), QString("A contact with the same name already exists!"));
        edit->categoryNameCtl->setText("Bob");
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        // Stored with no photo at all, saved without one: the empty text as well.
        QCOMPARE(storedPhoto("Bob"), QJsonValue(""));
    }

    // The photo was chosen only by a click on it; Tab now reaches it after the name and notes,
    // and Space opens the choice of a photo.
    void theKeyboardReachesThePhoto()
    {
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QWidget *window = edit->window();
        KAVLO_TRY_COMPARE(window->focusWidget(), edit->categoryNameCtl);
        edit->categoryDescCtl->setFocus();
        QTest::keyClick(edit->categoryDescCtl, Qt::Key_Tab);
        QCOMPARE(window->focusWidget(), edit->photoCtl);
        QTest::keyClick(edit->photoCtl, Qt::Key_Space);
        auto *dialog = edit->findChild<QFileDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->reject();
    }

    // A screen reader meets the photo as a button read by its tooltip, and its press opens the
    // choice of a photo as Space does.
    void aScreenReaderMeetsThePhotoAsAButton()
    {
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QAccessibleInterface *photo = QAccessible::queryAccessibleInterface(edit->photoCtl);
        QCOMPARE(photo->role(), QAccessible::Button);
        QCOMPARE(photo->text(QAccessible::Name), QStringLiteral("Click to choose a photo, or drop one here"));
        photo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        auto *dialog = edit->findChild<QFileDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->reject();
    }

    // The choice of a photo opens in the Pictures folder; on a desktop without one it opened in
    // the home folder with "Pictures" typed in as the name of a file to open.
    void thePhotoChoiceOpensInAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("picturesFolder");
        QTest::newRow("no Pictures folder") << false;
        QTest::newRow("a Pictures folder") << true;
    }
    void thePhotoChoiceOpensInAFolderThatIsThere()
    {
        QFETCH(bool, picturesFolder);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QDir(pictures).removeRecursively();
        if (picturesFolder)
            QVERIFY(QDir().mkpath(pictures));
        const auto removeFolder = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QTest::keyClick(edit->photoCtl, Qt::Key_Space);
        auto *dialog = edit->findChild<QFileDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        QCOMPARE(dialog->directory().absolutePath(), picturesFolder ? pictures : QDir::homePath());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
    }

    // A photo whose file name holds double quotes can be chosen: Qt's own chooser read the name as
    // a list of names and refused it.
    void thePhotoChoiceTakesANameWithQuotes()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(QDir().mkpath(pictures));
        const auto removeFolder = qScopeGuard([&] { QDir(pictures).removeRecursively(); });
        QVERIFY(kavlo::test::filledImage(Qt::green, QSize(40, 40))
                    .save(QDir(pictures).filePath(QStringLiteral("my \"cat\".png"))));
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QTest::keyClick(edit->photoCtl, Qt::Key_Space);
        kavlo::test::typeIntoChooser(edit->findChild<QFileDialog *>(), QStringLiteral("my \"cat\".png"));
        KAVLO_TRY_VERIFY(!edit->photoCtl->isReadingDrop());
        QVERIFY(kavlo::test::colorNear(edit->photoCtl->avImage().pixelColor(50, 50), Qt::green, 30));
    }

    void aPhotoIsKeptAsTiffOf100By100InOneLine()
    {
        auto ann = addContact("Ann");
        ann->photo = "not base64 at all!";
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString picturePath = m_folder->filePath("face.png");
        QVERIFY(picture.save(picturePath));
        const QString notPicture = writeFile("notes.txt", "hello");

        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        // An undecodable photo shows the stand-in and is not the contact's own: nothing to remove.
        QVERIFY(edit->photoCtl->avImage().isNull());
        QVERIFY(!edit->deleteImageButton->isEnabled());
        pickPhoto(edit, notPicture);
        QVERIFY(edit->errorLabel->isVisible());
        QVERIFY(edit->photoCtl->avImage().isNull());
        QVERIFY(!edit->deleteImageButton->isEnabled());
        pickPhoto(edit, picturePath);
        QVERIFY(!edit->photoCtl->avImage().isNull());
        QVERIFY(edit->deleteImageButton->isEnabled());
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());

        const ZRM_ModelPtr stored = reread();
        QVERIFY(stored);
        const QString photo = stored->contacts.first()->photo;
        QVERIFY(!photo.contains('\n') && !photo.contains('\r'));
        const QByteArray bytes = QByteArray::fromBase64(photo.toLatin1());
        QVERIFY(bytes.startsWith("II*") || bytes.startsWith("MM"));
        QCOMPARE(zrcontactphoto::decode(photo).size(), QSize(100, 100));

        // Removed, it is stored as "".
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        edit = editor();
        QVERIFY(!edit->photoCtl->avImage().isNull());
        QVERIFY(edit->deleteImageButton->isEnabled());
        QTest::mouseClick(edit->deleteImageButton, Qt::LeftButton);
        QVERIFY(!edit->deleteImageButton->isEnabled());
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        QCOMPARE(model().contacts.first()->photo, QString(""));
        QCOMPARE(storedPhoto("Ann"), QJsonValue(""));
    }

    // What is dropped on the photo well either becomes the photo or is told about: a picture
    // dragged from a web page comes as pixels without a file, and a file may be no picture.
    void aDroppedPhotoIsTakenOrRefusedWithAMessage()
    {
        addContact("Ann");
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        const QString picturePath = m_folder->filePath("face.png");
        QVERIFY(picture.save(picturePath));
        const QString notPicture = writeFile("notes.jpg", "hello");
        const QString emptyFile = writeFile("empty.png", QByteArray());
        const QString folderPath = m_folder->filePath("photos");
        QVERIFY(QDir().mkpath(folderPath));
        const QString pipePath = m_folder->filePath("pipe.jpg");
        QVERIFY(::mkfifo(QFile::encodeName(pipePath).constData(), 0600) == 0);

        struct Case
        {
            const char *what;
            std::function<void(QMimeData &)> fill;
            bool taken;
            const char *message; // part of the message shown when refused
        };
        const Case cases[] = {
            {"picture file", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(picturePath)}); }, true, nullptr},
            {"pixels from a web page",
             [&](QMimeData &m) {
                 m.setImageData(picture);
                 m.setUrls({QUrl(QStringLiteral("https://example.org/face.png"))});
             },
             true, nullptr},
            {"text file named .jpg", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(notPicture)}); }, false,
             "\"notes.jpg\" is not a picture"},
            {"zero-byte file", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(emptyFile)}); }, false,
             "\"empty.png\" is not a picture"},
            {"plain text", [](QMimeData &m) { m.setText(QStringLiteral("Ann")); }, false, "a picture"},
            // Not called no picture: the file is not there, or is none.
            {"file removed before the drop",
             [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(m_folder->filePath("gone.png"))}); }, false,
             "\"gone.png\" could not be found"},
            {"folder", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(folderPath)}); }, false,
             "\"photos\" is a folder"},
            // Its opening waited for a writer that never came, the window frozen.
            {"named pipe", [&](QMimeData &m) { m.setUrls({QUrl::fromLocalFile(pipePath)}); }, false,
             "\"pipe.jpg\" is not a picture"},
        };

        ContactsVC &contacts = show();
        for (const Case &c : cases) {
            EditContact *edit = editFirstRow(contacts);
            QVERIFY2(edit, c.what);
            QVERIFY(edit->photoCtl->avImage().isNull());
            QMimeData mime;
            c.fill(mime);
            {
                const MustEndWithin watch(20, c.what);
                kavlo::test::sendDrop(edit->photoCtl, mime);
            }
            KAVLO_TRY_VERIFY(!edit->photoCtl->isReadingDrop());
            if (c.taken) {
                QVERIFY2(!edit->photoCtl->avImage().isNull(), c.what);
                QVERIFY2(edit->errorLabel->isHidden(), c.what);
                QTest::mouseClick(edit->saveButton, Qt::LeftButton);
                KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
                QCOMPARE(zrcontactphoto::decode(model().contacts.first()->photo).size(), QSize(100, 100));
                model().contacts.first()->photo = QString();
            } else {
                QVERIFY2(edit->photoCtl->avImage().isNull(), c.what);
                QVERIFY2(edit->errorLabel->isVisible(), c.what);
                QVERIFY2(edit->errorLabel->text().contains(QString::fromUtf8(c.message)),
                         qPrintable(edit->errorLabel->text()));
                QTest::mouseClick(contacts.editButtonL, Qt::LeftButton); // closes the editor
                KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
            }
        }
    }

    // A dropped photo is read once, on a worker behind the overlay: with every worker held busy
    // the drop returns with the photo as it was. What the user does meanwhile comes after it and
    // wins: a second drop (read sooner than the larger first), or Remove.
    void aDroppedPhotoIsReadOffTheMainThreadAndALaterChoiceWins()
    {
        addContact("Ann");
        const QString firstPath = m_folder->filePath("first.png");
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(2400, 2400)).save(firstPath));
        const QString secondPath = m_folder->filePath("second.png");
        QVERIFY(kavlo::test::filledImage(Qt::blue, QSize(300, 200)).save(secondPath));
        QMimeData first;
        first.setUrls({QUrl::fromLocalFile(firstPath)});
        QMimeData second;
        second.setUrls({QUrl::fromLocalFile(secondPath)});

        struct Case
        {
            const char *what;
            std::function<void(EditContact &)> then;
            QColor photo; // invalid: no photo
        };
        const Case cases[] = {
            {"nothing", [](EditContact &) {}, Qt::red},
            {"a second drop", [&](EditContact &edit) { kavlo::test::sendDrop(edit.photoCtl, second); }, Qt::blue},
            {"Remove", [](EditContact &edit) { edit.deleteImageClick(); }, QColor()},
        };
        ContactsVC &contacts = show();
        for (const Case &c : cases) {
            EditContact *edit = editFirstRow(contacts);
            QVERIFY2(edit, c.what);
            {
                HeldWorkers held;
                kavlo::test::sendDrop(edit->photoCtl, first);
                QVERIFY2(edit->photoCtl->avImage().isNull(), c.what);
                QVERIFY2(edit->photoCtl->isReadingDrop(), c.what);
                QVERIFY2(ZRProgressOverlay::overlayFor(edit->photoCtl), c.what);
                c.then(*edit);
            }
            QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
            KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(edit->photoCtl));
            const QImage photo = edit->photoCtl->avImage();
            QCOMPARE(photo.isNull(), !c.photo.isValid());
            if (c.photo.isValid()) {
                QVERIFY2(kavlo::test::colorNear(photo.pixelColor(photo.rect().center()), c.photo, 8), c.what);
                QVERIFY2(edit->errorLabel->isHidden(), c.what);
            }
            QTest::mouseClick(contacts.editButtonL, Qt::LeftButton); // closes the editor, unsaved
            KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        }
        QVERIFY(model().contacts.first()->photo.isEmpty());
    }

    // A picture carried by another program's drag (its bytes, not a file) is decoded on a worker
    // behind the overlay as well: with every worker held busy the drop returns with nothing decoded,
    // and the drag's data may go. The photo is the one the whole picture makes: the picture is
    // fitted within the photo's read bound first, which keeps all the photo shows.
    void aPictureCarriedByAnotherProgramIsDecodedOffTheMainThread()
    {
        addContact("Ann");
        QImage picture = kavlo::test::filledImage(Qt::red, QSize(2400, 1600));
        {
            QPainter painter(&picture);
            painter.fillRect(1200, 0, 1200, 1600, Qt::blue);
            painter.fillRect(0, 0, 2400, 400, Qt::green);
        }
        const QImage expected =
            ZRImage::resizedToSize(picture, QSizeF(zrcontactphoto::kSide, zrcontactphoto::kSide), 2).convertToFormat(QImage::Format_RGB32);
        ContactsVC &contacts = show();
        EditContact *edit = editFirstRow(contacts);
        QVERIFY(edit);
        {
            auto mime = std::make_unique<kavlo::test::ForeignPictureDrag>(picture);
            HeldWorkers held;
            kavlo::test::sendDrop(edit->photoCtl, *mime);
            QVERIFY(!mime->decodedOnMainThread());
            mime.reset();
            QVERIFY(edit->photoCtl->avImage().isNull());
            QVERIFY(edit->photoCtl->isReadingDrop());
            QVERIFY(ZRProgressOverlay::overlayFor(edit->photoCtl));
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
        KAVLO_TRY_VERIFY(!edit->photoCtl->isReadingDrop());
        QVERIFY(edit->errorLabel->isHidden());
        const QImage photo = edit->photoCtl->avImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(photo.size(), expected.size());
        // Away from where the colours meet, which smooth scaling blurs a little either way.
        for (int y = 5; y < photo.height(); y += 10)
            for (int x = 5; x < photo.width(); x += 10)
                QVERIFY2(kavlo::test::colorNear(photo.pixelColor(x, y), expected.pixelColor(x, y), 12),
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        QCOMPARE(zrcontactphoto::decode(model().contacts.first()->photo).size(), QSize(100, 100));
    }

    // A picked photo is read as a dropped one is, on a worker behind the overlay: with every worker
    // held busy the pick returns with the photo as it was. Picks and drops count in the order the
    // user made them, the last winning over a larger one still being read, and a file that is no
    // picture is told about whatever came before it.
    void aPickedPhotoIsReadOffTheMainThreadAndTheLastPickOrDropWins()
    {
        addContact("Ann");
        // The large one is read last: only the order of the choices keeps it from winning.
        const QString redPath = m_folder->filePath("red.png");
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(2400, 2400)).save(redPath));
        const QString bluePath = m_folder->filePath("blue.png");
        QVERIFY(kavlo::test::filledImage(Qt::blue, QSize(300, 200)).save(bluePath));
        const QString notPicture = writeFile("notes.jpg", "hello");
        QMimeData red;
        red.setUrls({QUrl::fromLocalFile(redPath)});
        QMimeData blue;
        blue.setUrls({QUrl::fromLocalFile(bluePath)});

        using Act = std::function<void(EditContact &)>;
        const auto pick = [](const QString &path) -> Act { return [path](EditContact &edit) { edit.takePhotoFile(path); }; };
        const auto drop = [](QMimeData &mime) -> Act {
            return [&mime](EditContact &edit) { kavlo::test::sendDrop(edit.photoCtl, mime); };
        };
        const Act nothing = [](EditContact &) {};
        const char *const noPicture = "\"notes.jpg\" is not a picture";
        struct Case
        {
            const char *what;
            Act first;
            Act then;
            QColor photo;        // invalid: no photo
            const char *message; // part of the message shown; none: no message
        };
        const Case cases[] = {
            {"a pick", pick(redPath), nothing, Qt::red, nullptr},
            {"a pick, then a second pick", pick(redPath), pick(bluePath), Qt::blue, nullptr},
            {"a pick, then a drop", pick(redPath), drop(blue), Qt::blue, nullptr},
            {"a drop, then a pick", drop(red), pick(bluePath), Qt::blue, nullptr},
            {"a pick, then Remove", pick(redPath), [](EditContact &edit) { edit.deleteImageClick(); }, QColor(), nullptr},
            {"a pick of no picture", pick(notPicture), nothing, QColor(), noPicture},
            {"a drop, then a pick of no picture", drop(red), pick(notPicture), QColor(), noPicture},
            {"a pick of no picture, then a pick", pick(notPicture), pick(bluePath), Qt::blue, nullptr},
        };
        ContactsVC &contacts = show();
        for (const Case &c : cases) {
            EditContact *edit = editFirstRow(contacts);
            QVERIFY2(edit, c.what);
            {
                HeldWorkers held;
                c.first(*edit);
                QVERIFY2(edit->photoCtl->avImage().isNull(), c.what);
                QVERIFY2(edit->photoCtl->isReadingDrop(), c.what);
                QVERIFY2(ZRProgressOverlay::overlayFor(edit->photoCtl), c.what);
                c.then(*edit);
                QVERIFY2(edit->errorLabel->isHidden(), c.what);
            }
            QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
            KAVLO_TRY_VERIFY(!ZRProgressOverlay::overlayFor(edit->photoCtl));
            KAVLO_TRY_VERIFY(!edit->photoCtl->isReadingDrop());
            const QImage photo = edit->photoCtl->avImage();
            QVERIFY2(photo.isNull() == !c.photo.isValid(), c.what);
            if (c.photo.isValid())
                QVERIFY2(kavlo::test::colorNear(photo.pixelColor(photo.rect().center()), c.photo, 8), c.what);
            QVERIFY2(edit->errorLabel->isVisible() == bool(c.message), c.what);
            if (c.message)
                QVERIFY2(edit->errorLabel->text().contains(QString::fromUtf8(c.message)),
                         qPrintable(edit->errorLabel->text()));
            QTest::mouseClick(contacts.editButtonL, Qt::LeftButton); // closes the editor, unsaved
            KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        }
        QVERIFY(model().contacts.first()->photo.isEmpty());
    }

    // A photo still being read when its editor closes goes with the editor: the editor opened
    // next on the same contact shows none of it, and nothing reaches the one gone.
    void aPhotoStillBeingReadGoesWithItsEditor()
    {
        addContact("Ann");
        const QString path = m_folder->filePath("red.png");
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(2400, 2400)).save(path));
        const QString notPicture = writeFile("notes.jpg", "hello");
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(path)});
        struct Case
        {
            const char *what;
            std::function<void(EditContact &)> choose;
        };
        const Case cases[] = {
            {"a pick", [&](EditContact &edit) { edit.takePhotoFile(path); }},
            {"a pick of no picture", [&](EditContact &edit) { edit.takePhotoFile(notPicture); }},
            {"a drop", [&](EditContact &edit) { kavlo::test::sendDrop(edit.photoCtl, dropped); }},
        };
        ContactsVC &contacts = show();
        for (const Case &c : cases) {
            QPointer<EditContact> closed = editFirstRow(contacts);
            QVERIFY2(closed, c.what);
            EditContact *next = nullptr;
            {
                HeldWorkers held;
                c.choose(*closed);
                QVERIFY2(closed->photoCtl->isReadingDrop(), c.what);
                QTest::mouseClick(contacts.editButtonL, Qt::LeftButton); // closes the editor
                KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
                KAVLO_TRY_VERIFY(!closed);
                next = editFirstRow(contacts);
                QVERIFY2(next, c.what);
            }
            QVERIFY(QThreadPool::globalInstance()->waitForDone(-1));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY2(next->photoCtl->avImage().isNull(), c.what);
            QVERIFY2(next->errorLabel->isHidden(), c.what);
            QVERIFY2(!ZRProgressOverlay::overlayFor(next->photoCtl), c.what);
            QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
            KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        }
        QVERIFY(model().contacts.first()->photo.isEmpty());
    }

    // A row's photo only shows the contact's picture: a picture or file dragged onto it is
    // refused, not taken as a copy that changes nothing.
    void aRowsPhotoTakesNoDrop()
    {
        addContact("Ann");
        ContactsVC &contacts = show();
        auto *cell = qobject_cast<ZRContactCellView *>(contacts.mainTableView->viewAtColumn(0, 0, true));
        QVERIFY(cell && cell->photoField);
        const QString picturePath = m_folder->filePath("face.png");
        QVERIFY(kavlo::test::filledImage(Qt::darkMagenta, QSize(30, 30)).save(picturePath));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picturePath)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell->photoField, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!cell->photoField->highlight());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell->photoField, &drop);
        QVERIFY(!drop.isAccepted());
        QVERIFY(cell->photoField->image().isNull());
        QVERIFY(model().contacts.first()->photo.isEmpty());
    }

    // A photo this computer cannot show (a format without a reader here, or damaged) stays the
    // contact's when only the texts are edited; only a photo change of the user replaces it.
    void aPhotoIsReplacedOnlyByAPhotoChange()
    {
        auto ann = addContact("Ann");
        const QString unreadable = QString::fromLatin1(QByteArray("\0\0\0\x18" "ftypheic", 12).toBase64());
        ann->photo = unreadable;
        auto bo = addContact("Bo");
        QImage picture(100, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        bo->photo = zrcontactphoto::encode(picture).replace(10, 0, "\n"); // as older files wrap it
        const QString boPhoto = bo->photo;

        ContactsVC &contacts = show();
        for (int row : {0, 1}) {
            clickRow(contacts.mainTableView, row);
            QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
            editor()->phoneCtl->setText("555 0100");
            QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
            KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        }
        const ZRM_ModelPtr stored = reread();
        QVERIFY(stored);
        for (const ZRM_ContactPtr &contact : stored->contacts)
            QCOMPARE(contact->phone, QStringLiteral("555 0100"));
        QCOMPARE(stored->contacts.at(0)->name, QStringLiteral("Ann"));
        QCOMPARE(stored->contacts.at(0)->photo, unreadable);
        QCOMPARE(stored->contacts.at(1)->photo, boPhoto);

        // Taken from the address book, the person's (missing) picture is a change.
        const QString book = writeFile("book.vcf", kTwoPeople);
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        QVERIFY(editor()->loadAddressBook(book));
        editor()->contactsTableView->setCurrentRow(1);
        editor()->transferContactInfo();
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        QCOMPARE(model().contacts.at(0)->name, QStringLiteral("Jonas Berg"));
        QCOMPARE(model().contacts.at(0)->photo, QString(""));
    }

    // A phone's photo stored sideways with an orientation tag shows, and is kept, upright.
    void aTaggedPhotoIsTakenUpright()
    {
        addContact("Ann");
        // Cut to the middle square, red stays on top.
        const QImage upright = redOverBlue();
        const QString path = m_folder->filePath("phone.jpg");
        QVERIFY(kavlo::test::writeTaggedSidewaysJpeg(path, upright));

        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        pickPhoto(edit, path);
        const QImage shown = edit->photoCtl->avImage();
        QCOMPARE(shown.size(), QSize(100, 100));
        // Read sideways, the red would be on the left and the blue on the right instead.
        for (const QPoint &at : {QPoint(15, 15), QPoint(85, 15)})
            QVERIFY2(kavlo::test::colorNear(shown.pixelColor(at), Qt::red, 60), qPrintable(shown.pixelColor(at).name()));
        for (const QPoint &at : {QPoint(15, 85), QPoint(85, 85)})
            QVERIFY2(kavlo::test::colorNear(shown.pixelColor(at), Qt::blue, 60), qPrintable(shown.pixelColor(at).name()));

        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        const QImage kept = zrcontactphoto::decode(model().contacts.first()->photo);
        QVERIFY(kavlo::test::colorNear(kept.pixelColor(50, 10), Qt::red, 60));
        QVERIFY(kavlo::test::colorNear(kept.pixelColor(50, 90), Qt::blue, 60));
    }

    // A photo too large to read whole within the image reader's memory limit (a 108-megapixel
    // phone photo passes the usual 256 MB) is read at a smaller size, not refused as no picture.
    void aPhotoLargerThanTheReadersMemoryLimitIsTaken()
    {
        addContact("Ann");
        const QString path = m_folder->filePath("huge.jpg");
        QVERIFY(kavlo::test::filledImage(Qt::darkCyan, QSize(2400, 2400)).save(path, "JPEG"));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(8); // MB: the photo needs 23 read whole
        const auto restoreLimit = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });

        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        pickPhoto(edit, path);
        QCOMPARE(edit->photoCtl->avImage().size(), QSize(100, 100));
        QVERIFY(kavlo::test::colorNear(edit->photoCtl->avImage().pixelColor(50, 50), Qt::darkCyan, 20));
    }

    // The picture inside a vCard is read as a picture file is: upright by its orientation tag,
    // and at a smaller size when it is too large to read whole.
    void anAddressBookPhotoIsTakenUprightAndAtAnySize()
    {
        // Stored sideways with its tag, as a phone does.
        const QImage upright = redOverBlue();
        const QString sideways = m_folder->filePath("sideways.jpg");
        QVERIFY(kavlo::test::writeTaggedSidewaysJpeg(sideways, upright));
        const QString huge = m_folder->filePath("huge.jpg");
        QVERIFY(kavlo::test::filledImage(Qt::darkCyan, QSize(2400, 2400)).save(huge, "JPEG"));
        auto card = [](const QString &name, const QString &photoPath) {
            QFile photo(photoPath);
            if (!photo.open(QIODevice::ReadOnly))
                return QByteArray();
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name.toUtf8() + "\r\nPHOTO;ENCODING=b;TYPE=JPEG:"
                   + photo.readAll().toBase64() + "\r\nEND:VCARD\r\n";
        };
        const QString book = writeFile("photos.vcf", card("Sideways", sideways) + card("Huge", huge));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(8); // MB: the huge photo needs 23 read whole
        const auto restoreLimit = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });

        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit->loadAddressBook(book));
        edit->contactsTableView->setCurrentRow(0);
        edit->transferContactInfo();
        QCOMPARE(edit->categoryNameCtl->text(), QString("Sideways"));
        QImage shown = edit->photoCtl->avImage();
        QCOMPARE(shown.size(), QSize(100, 100));
        // Fitted whole, upright it stands in the middle, red above blue. Read sideways it would lie
        // across the middle, red on the left and blue on the right, with nothing above or below.
        QVERIFY2(kavlo::test::colorNear(shown.pixelColor(50, 10), Qt::red, 60), qPrintable(shown.pixelColor(50, 10).name()));
        QVERIFY2(kavlo::test::colorNear(shown.pixelColor(50, 90), Qt::blue, 60), qPrintable(shown.pixelColor(50, 90).name()));

        edit->contactsTableView->setCurrentRow(1);
        edit->transferContactInfo();
        QCOMPARE(edit->categoryNameCtl->text(), QString("Huge"));
        shown = edit->photoCtl->avImage();
        QCOMPARE(shown.size(), QSize(100, 100));
        QVERIFY(kavlo::test::colorNear(shown.pixelColor(50, 50), Qt::darkCyan, 20));
        edit->cancelButton->click();
    }

    void theAddressBookFillsTheFormAndABrokenFileChangesNothing()
    {
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(!edit->searchField->isEnabled());
        QVERIFY(edit->loadAddressBook(writeFile("people.vcf", kTwoPeople)));
        QCOMPARE(edit->contactsTableView->count(), 2);
        QTest::keyClicks(edit->searchField, "lind");
        QCOMPARE(edit->contactsTableView->count(), 1);
        QVERIFY(edit->transferBtn->isHidden());
        edit->contactsTableView->setCurrentRow(0);
        QVERIFY(!edit->transferBtn->isHidden());
        edit->categoryDescCtl->setText("typed before");
        QTest::mouseClick(edit->transferBtn, Qt::LeftButton);
        QCOMPARE(edit->categoryNameCtl->text(), QString("Maja Lindqvist"));
        QCOMPARE(edit->phoneCtl->text(), QString("+46 70 123 45 67; 08-555 01 02"));
        QCOMPARE(edit->emailCtl->text(), QString("maja@example.org"));
        QCOMPARE(edit->addressCtl->toPlainText(), QString("Storgatan 5\nUppsala\n753 20\nSweden\n"));
        QCOMPARE(edit->categoryDescCtl->text(), QString());
        // Typing hides the transfer button until a result is chosen.
        QTest::keyClick(edit->searchField, 'x');
        QVERIFY(edit->transferBtn->isHidden());
        QCOMPARE(edit->contactsTableView->count(), 0);

        // A broken file: a clear message, the list and the form as they were.
        edit->searchField->clear();
        QCOMPARE(edit->contactsTableView->count(), 2);
        QVERIFY(!edit->loadAddressBook(writeFile("broken.vcf", "BEGIN:VCARD\nFN:Half\n")));
        QVERIFY(!edit->errorLabel->isHidden());
        QCOMPARE(edit->errorLabel->text(),
                 QString("\"broken.vcf\" could not be read as a vCard file. Line 1: this card is never ended "
                         "(END:VCARD is missing)."));
        QCOMPARE(edit->contactsTableView->count(), 2);
        QCOMPARE(edit->categoryNameCtl->text(), QString("Maja Lindqvist"));
        QVERIFY(!edit->loadAddressBook(m_folder->filePath("missing.vcf")));
        QVERIFY(edit->errorLabel->text().startsWith("\"missing.vcf\" could not be opened"));
        // A named pipe's opening waited for a writer; /dev/zero, whose size reads 0, was read.
        const QString pipe = m_folder->filePath("pipe.vcf");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
            bool loaded = true;
            {
                const QByteArray what = path.toUtf8();
                const MustEndWithin watch(20, what.constData());
                loaded = edit->loadAddressBook(path);
            }
            QVERIFY(!loaded);
            QCOMPARE(edit->errorLabel->text(),
                     QString("\"%1\" could not be opened: It is not a regular file.").arg(QFileInfo(path).fileName()));
        }
        QCOMPARE(edit->contactsTableView->count(), 2);
        QCOMPARE(model().contacts.size(), 0);
    }

    // Return in the address book is the address book's: in the list it copies the chosen person
    // (as a double-click does), in the search field it does nothing; neither saves the form.
    void returnInTheAddressBookCopiesThePersonAndNeverSaves()
    {
        ContactsVC &contacts = show();
        QTest::mouseClick(contacts.addButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        QVERIFY(edit->loadAddressBook(writeFile("people.vcf", kTwoPeople)));
        edit->categoryNameCtl->setText("Half typed");
        edit->searchField->setFocus();
        QTest::keyClicks(edit->searchField, "lind");
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(edit->searchField, key);
        QCOMPARE(edit->categoryNameCtl->text(), QString("Half typed"));
        QCOMPARE(model().contacts.size(), 0);

        edit->contactsTableView->setFocus();
        edit->contactsTableView->setCurrentRow(0);
        QTest::keyClick(edit->contactsTableView, Qt::Key_Return);
        QCOMPARE(edit->categoryNameCtl->text(), QString("Maja Lindqvist"));
        QCOMPARE(edit->phoneCtl->text(), QString("+46 70 123 45 67; 08-555 01 02"));
        // A save would have taken the contact into the data set at once.
        QCOMPARE(model().contacts.size(), 0);
        QVERIFY(contacts.editObjectPopover() && contacts.editObjectPopover()->isShown());

        // Return in the form's own fields still saves.
        QTest::keyClick(edit->categoryNameCtl, Qt::Key_Return);
        KAVLO_TRY_VERIFY(!contacts.editObjectPopover());
        QCOMPARE(model().contacts.size(), 1);
        QCOMPARE(model().contacts.first()->name, QString("Maja Lindqvist"));
    }

    // A contact's texts longer than their fields open at their start, where the name begins.
    void longTextsOpenAtTheirStart()
    {
        const QString longText = QStringLiteral("Begins here ") + QString(200, QLatin1Char('x'));
        auto contact = addContact(longText, longText);
        contact->email = longText;
        contact->phone = longText;
        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.editButtonL, Qt::LeftButton);
        EditContact *edit = editor();
        QVERIFY(edit);
        for (QLineEdit *field : {edit->categoryNameCtl, edit->categoryDescCtl, edit->emailCtl, edit->phoneCtl}) {
            QCOMPARE(field->text(), longText);
            QCOMPARE(field->cursorPosition(), 0);
        }
        edit->cancelButton->click();
    }

    // --- Deleting --------------------------------------------------------------------------------

    void deletingAContactKeepsItsLoansAndSaysSo()
    {
        auto jonas = addContact("Jonas");
        const auto drill = addItem("drill");
        drill->heirID = jonas->ID;
        lend(drill->ID, jonas);
        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.deleteButtonL, Qt::LeftButton);
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(contacts.askDeletePopover()->contentViewController());
        QVERIFY(question);
        QVERIFY(!question->formDescription.contains("remove it from all assigned items"));
        QVERIFY(question->formDescription.contains("loans"));
        PostRecorder posted;
        QTest::mouseClick(question->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        QCOMPARE(shownNames(), QStringList());
        const ZRM_ModelPtr stored = reread();
        QVERIFY(stored);
        QCOMPARE(stored->contacts.size(), 0);
        QCOMPARE(stored->loans.first()->loanedToID, jonas->ID);
        QCOMPARE(stored->assetscat.first()->heirID, jonas->ID);
    }

    void aFailedSaveAfterADeleteIsShown()
    {
        addContact("Jonas");
        ContactsVC &contacts = show();
        clickRow(contacts.mainTableView, 0);
        QTest::mouseClick(contacts.deleteButtonL, Qt::LeftButton);
        auto *question = qobject_cast<KWTConfirmPopoverVC *>(contacts.askDeletePopover()->contentViewController());
        checkFailedSaveIsShown(contacts, [question] { QTest::mouseClick(question->okButton, Qt::LeftButton); }, true);
        QCOMPARE(shownNames(), QStringList{"Jonas"});
        QVERIFY(!data().saveData(false));
        QCOMPARE(reread()->contacts.size(), 1);
    }

    // --- In the shell, with the sample data ------------------------------------------------------

    void theContactsScreenInTheShellWithTheSampleData()
    {
        resetShell();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        AppDelegate &shell = launch();
        auto *screen = showSectionWithMostItems<ContactsVC>(shell, &ZRMainWindow::sbContactsBtn, 80);
        QVERIFY(screen);
        QVERIFY(saveShot(shell.window(), "contacts_screen.png"));

        QTest::mouseClick(screen->editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen->editObjectPopover() && screen->editObjectPopover()->isShown());
        auto *edit = qobject_cast<EditContact *>(screen->editObjectPopover()->contentViewController());
        QVERIFY(edit->loadAddressBook(writeFile("people.vcf", kTwoPeople)));
        QCoreApplication::processEvents();
        QVERIFY(saveShot(edit->window(), "contact_editor.png"));
        screen->editObjectPopover()->close();
        shell.applicationWillTerminate();
        dropShell();
    }
};

KAVLO_TEST_MAIN(ContactsTest)
#include "tst_Contacts.moc"
