#include "ViewControllers/Organisers/EditContact.h"

#include "Imaging/ZRContactPhoto.h"
#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRText.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"
#include "Views/DXAvatarImageView.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRAccessibleParts.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRFileDialog.h"
#include "Views/ZRFormWidgets.h"
#include "Views/ZRImages.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRWorkspace.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <utility>

namespace {

// The largest address book read whole: a vCard file of many people with photos stays far below.
constexpr qint64 kMaxAddressBookBytes = 64 * 1024 * 1024;

// A picture for the photo, from a file, a drop or an address book, is read upright by its
// orientation tag, as a phone stores its photos. The photo is cut to a square of kSide, so a bound
// ten times that keeps detail for any ordinary shape, and a large photo decodes small rather than
// past the image reader's memory limit.
const QSize kPhotoReadBound(10 * zrcontactphoto::kSide, 10 * zrcontactphoto::kSide);

QImage readPhoto(QImageReader &reader)
{
    return ZRImage::readUprightWithin(reader, kPhotoReadBound);
}

} // namespace

EditContact::EditContact(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store), m_unsaved(this, store)
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(16);

    // The form.
    auto *form = new QVBoxLayout;
    form->setSpacing(8);
    titleLabel = zrFormTitle(this);
    form->addWidget(titleLabel);

    auto *top = new QHBoxLayout;
    auto *photoColumn = new QVBoxLayout;
    photoCtl = new DXAvatarImageView(this);
    photoCtl->setObjectName(QStringLiteral("photoCtl"));
    photoCtl->setFixedSize(72, 72);
    photoCtl->setBorderWidth(2.0f);
    photoCtl->setBorderColor(QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f));
    photoCtl->setAllowDrag(false);
    // A dropped or picked file is read once, by the photo.
    photoCtl->setDropReadBound(kPhotoReadBound);
    photoCtl->setToolTip(zrText("Click to choose a photo, or drop one here"));
    // A screen reader meets the photo as the button it is, read by its tooltip.
    zraccess::describeControl(photoCtl, QAccessible::Button, [this] { imageClick(); });
    zraccess::nameAfterToolTip(photoCtl);
    photoColumn->addWidget(photoCtl, 0, Qt::AlignHCenter);
    deleteImageButton = new QPushButton(zrText("Remove"), this);
    deleteImageButton->setObjectName(QStringLiteral("deleteImageButton"));
    deleteImageButton->setFlat(true);
    photoColumn->addWidget(deleteImageButton, 0, Qt::AlignHCenter);
    top->addLayout(photoColumn);
    auto *names = new QVBoxLayout;
    categoryNameCtl = zrFormField(QStringLiteral("categoryNameCtl"), this, zrText("Name"));
    categoryDescCtl = zrFormField(QStringLiteral("categoryDescCtl"), this, zrText("Notes"));
    names->addWidget(categoryNameCtl);
    names->addWidget(categoryDescCtl);
    photoCtl->setFocusPolicy(Qt::TabFocus); // Space chooses a photo as a click does
    names->addStretch(1);
    top->addLayout(names, 1);
    form->addLayout(top);

    phoneCtl = zrFormField(QStringLiteral("phoneCtl"), this, zrText("Phone"));
    emailCtl = zrFormField(QStringLiteral("emailCtl"), this, zrText("E-mail"));
    form->addWidget(phoneCtl);
    form->addWidget(emailCtl);
    addressCtl = new QPlainTextEdit(this);
    addressCtl->setObjectName(QStringLiteral("addressCtl"));
    addressCtl->setPlaceholderText(zrText("Address"));
    addressCtl->setAccessibleName(addressCtl->placeholderText());
    addressCtl->setTabChangesFocus(true);
    addressCtl->setFixedHeight(5 * addressCtl->fontMetrics().lineSpacing() + 12);
    form->addWidget(addressCtl);

    const auto footer = ZREditorFooter::make(this, 3);
    errorLabel = footer.errorLabel;
    cancelButton = footer.cancelButton;
    saveButton = footer.saveButton;
    footer.addBelow(form);

    auto *formBox = new QWidget(this);
    formBox->setFixedWidth(340);
    formBox->setLayout(form);
    form->setContentsMargins(0, 0, 0, 0);
    root->addWidget(formBox);

    // The address book.
    auto *book = new QVBoxLayout;
    book->setSpacing(6);
    auto *bookTitle = new QLabel(zrText("Address book"), this);
    bookTitle->setFont(titleLabel->font());
    book->addWidget(bookTitle);
    openBookButton = new QPushButton(zrText("Open vCard file ..."), this);
    openBookButton->setObjectName(QStringLiteral("openBookButton"));
    book->addWidget(openBookButton);
    bookLabel = new QLabel(this);
    bookLabel->setObjectName(QStringLiteral("bookLabel"));
    bookLabel->setStyleSheet(QStringLiteral("color: #6a6a6a;"));
    bookLabel->setTextFormat(Qt::PlainText);
    book->addWidget(bookLabel);
    searchField = zrFormField(QStringLiteral("searchField"), this, zrText("Search first or last name"));
    searchField->setClearButtonEnabled(true);
    searchField->setEnabled(false); // until a file is open
    book->addWidget(searchField);
    contactsTableView = new QListWidget(this);
    contactsTableView->setObjectName(QStringLiteral("contactsTableView"));
    contactsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    book->addWidget(contactsTableView, 1);
    transferBtn = new QPushButton(zrText("Copy to the form"), this);
    transferBtn->setObjectName(QStringLiteral("transferBtn"));
    transferBtn->hide();
    QSizePolicy keepButton = transferBtn->sizePolicy();
    keepButton.setRetainSizeWhenHidden(true);
    transferBtn->setSizePolicy(keepButton);
    book->addWidget(transferBtn);
    auto *bookBox = new QWidget(this);
    bookBox->setFixedWidth(240);
    bookBox->setLayout(book);
    book->setContentsMargins(0, 0, 0, 0);
    root->addWidget(bookBox);

    connect(saveButton, &QPushButton::clicked, this, &EditContact::saveButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &EditContact::cancelButtonClick);
    connect(deleteImageButton, &QPushButton::clicked, this, &EditContact::deleteImageClick);
    connect(photoCtl, &DXAvatarImageView::clickAction, this, [this] { imageClick(); });
    connect(photoCtl, &DXAvatarImageView::dropComplete, this, &EditContact::takeDroppedPhoto);
    connect(openBookButton, &QPushButton::clicked, this, &EditContact::openAddressBookClick);
    connect(searchField, &QLineEdit::textChanged, this, &EditContact::searchAction);
    connect(contactsTableView, &QListWidget::itemSelectionChanged, this,
            [this] { transferBtn->setVisible(!contactsTableView->selectedItems().isEmpty()); });
    connect(contactsTableView, &QListWidget::itemDoubleClicked, this, [this] { transferContactInfo(); });
    // Return in the address book is meant for it: in the list it copies the chosen person, as a
    // double-click does; in the search field it does nothing (the list follows the typing). The
    // popover would otherwise take it for Save and store the form half filled.
    contactsTableView->installEventFilter(this);
    searchField->installEventFilter(this);
    connect(transferBtn, &QPushButton::clicked, this, &EditContact::transferContactInfo);

    showPlaceholderPhoto();
    adjustSize();
}

void EditContact::setValues()
{
    m_photoChanged = false;
    m_startInName = true;
    if (objectRecord) {
        titleLabel->setText(zrText("Edit contact"));
        categoryNameCtl->setText(objectRecord->name);
        categoryDescCtl->setText(objectRecord->notes);
        emailCtl->setText(objectRecord->email);
        phoneCtl->setText(objectRecord->phone);
        addressCtl->setPlainText(objectRecord->address);
        // A text longer than its field shows from its start, not scrolled to its end.
        for (QLineEdit *field : {categoryNameCtl, categoryDescCtl, emailCtl, phoneCtl})
            field->setCursorPosition(0);
        photoCtl->setImage(QImage());
        const QImage photo = zrcontactphoto::decode(objectRecord->photo);
        if (photo.isNull())
            showPlaceholderPhoto();
        else
            showPhoto(photo);
        originalCategoryName = objectRecord->name;
    } else {
        titleLabel->setText(zrText("Add a new contact"));
        for (QLineEdit *field : {categoryNameCtl, categoryDescCtl, emailCtl, phoneCtl})
            field->setText(QString());
        addressCtl->setPlainText(QString());
        originalCategoryName = QString();
    }
}

void EditContact::showError(const QString &text)
{
    ZREditorFooter::showMessage(errorLabel, text);
}

void EditContact::showPlaceholderPhoto()
{
    // What the photo shows now replaces a drop still being read.
    photoCtl->cancelDropReading();
    photoCtl->setAVImage(QImage(), true);
    photoCtl->setAVImage(ZRImages::image(QStringLiteral("UnknownContact")), true);
    // Nothing of the contact's own to remove; the keyboard that pressed Remove stays at the photo.
    zrkeyboard::setEnabled(deleteImageButton, false, photoCtl);
}

void EditContact::showPhoto(const QImage &image)
{
    photoCtl->cancelDropReading();
    photoCtl->setAVImage(QImage(), true);
    photoCtl->setAVImage(image, false);
    zrkeyboard::setEnabled(deleteImageButton, true, photoCtl);
}

void EditContact::saveButtonClick()
{
    errorLabel->hide();
    const QString name = categoryNameCtl->text();
    // The contact's own name is no clash, also the one a failed save left in memory.
    const QString ownName = objectRecord ? objectRecord->name : originalCategoryName;
    if (const auto message = zrrecordeditor::nameMessage(name, ownName, m_store.haveContactWithName(name),
                                                         QT_TRANSLATE_NOOP("zrpromac", "A contact name cannot be empty!"),
                                                         QT_TRANSLATE_NOOP("zrpromac", "A contact with the same name already exists!"))) {
        ZREditorFooter::refuse(errorLabel, *message, categoryNameCtl);
        return;
    }
    const QString notes = categoryDescCtl->text();
    // A stored photo this computer cannot show (damaged, or in a format without a reader here) is
    // the contact's all the same: it is kept unless the user changed the photo. A contact with no
    // photo at all is written with the empty text, as a new one is.
    const bool writePhoto = !objectRecord || m_photoChanged || objectRecord->photo.isEmpty();
    ZRM_Contact &contact = m_unsaved.recordForSave(objectRecord, &ZRM_Model::contacts,
                                                   [&] { return m_store.insertNewContact(name, notes); });
    // Kept as typed: only the checks look at the name trimmed.
    contact.name = name;
    contact.notes = notes;
    contact.phone = phoneCtl->text();
    contact.email = emailCtl->text();
    contact.address = addressCtl->toPlainText();
    if (writePhoto)
        contact.photo = zrcontactphoto::encode(photoCtl->avImage());

    zrrecordeditor::saveAndPost(m_unsaved, ZRNotification::ContactsSave, errorLabel);
}

void EditContact::cancelButtonClick()
{
    m_unsaved.cancel([this] {
        if (QWidget *popover = window(); popover && popover != this)
            popover->close();
    });
}

void EditContact::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window it is shown in made the keys' order its own: the photo and its Remove button
    // come after the name and notes, and a form just filled opens with the keyboard in the name
    // (shown again after the lock, the keyboard stays where it was).
    QWidget::setTabOrder(categoryDescCtl, photoCtl);
    QWidget::setTabOrder(photoCtl, deleteImageButton);
    if (std::exchange(m_startInName, false))
        categoryNameCtl->setFocus(Qt::OtherFocusReason);
}

bool EditContact::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == contactsTableView || watched == searchField)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == contactsTableView)
                transferContactInfo();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditContact::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_unsaved.editorHidden(event);
}

void EditContact::imageClick()
{
    auto *dialog = new ZRFileDialog(this, zrText("Select a photo"));
    dialog->setDirectory(ZRWorkspace::chooserFolder(QStandardPaths::PicturesLocation));
    dialog->setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    dialog->setNameFilter(zrText("Pictures") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<EditContact> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->takePhotoFile(path);
    });
    dialog->open();
}

void EditContact::takePhotoFile(const QString &path)
{
    // A camera photo takes a while to decode: the photo reads it on a worker, to the bound it reads
    // drops to. The file replaces a drop or pick still being read, also when it is no picture. The
    // photo's reader goes with the editor, and with it what it still reads.
    photoCtl->readPickedPicture(path, [this, path](const QImage &picture) {
        if (picture.isNull())
            tellNoPhotoIn(path);
        else
            takePhoto(picture);
    });
}

void EditContact::takePhoto(const QImage &image)
{
    errorLabel->hide();
    showPhoto(ZRImage::resizedToSize(image, QSizeF(zrcontactphoto::kSide, zrcontactphoto::kSide), 2));
    m_photoChanged = true;
}

void EditContact::tellNoPhotoIn(const QString &path)
{
    // Named as it is: a file removed before it was dropped, or a folder, is not called no picture.
    const QFileInfo file(path);
    if (!file.exists())
        showError(zrText("The file \"%1\" could not be found.").arg(file.fileName()));
    else if (file.isDir())
        showError(zrText("\"%1\" is a folder: drop a picture file, or click to choose one.").arg(file.fileName()));
    else
        showError(zrText("The file \"%1\" is not a picture.").arg(file.fileName()));
}

void EditContact::takeDroppedPhoto(const QString &path)
{
    // The photo read the dropped file already, to the photo's bound: it is not read again. A
    // picture dragged from a web page or another program comes without a file of its own.
    const QImage dropped = photoCtl->droppedPicture();
    if (!dropped.isNull())
        takePhoto(dropped);
    else if (!path.isEmpty())
        tellNoPhotoIn(path);
    else
        showError(zrText("Only a picture can be dropped here: drop a picture file, or click to choose one."));
}

void EditContact::deleteImageClick()
{
    showPlaceholderPhoto();
    m_photoChanged = true;
}

void EditContact::openAddressBookClick()
{
    const QString path = ZRFileDialog::chooseFile(
        this, zrText("Open an address book"), QFileDialog::AcceptOpen,
        QStandardPaths::writableLocation(QStandardPaths::HomeLocation),
        {zrText("vCard files") + QStringLiteral(" (*.vcf *.vcard *.VCF)"), zrText("All files") + QStringLiteral(" (*)")});
    if (!path.isEmpty())
        loadAddressBook(path);
}

bool EditContact::loadAddressBook(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    // A named pipe's opening would wait for a writer, and a device's reading never end; a missing
    // file or a folder is named by the opening below.
    if (zrfile::isSpecialFile(path)) {
        showError(zrText("\"%1\" could not be opened: %2").arg(fileName, zrfile::notRegularFileReason()));
        return false;
    }
    QFile file(path);
    if (QFileInfo(path).size() > kMaxAddressBookBytes) {
        showError(zrText("\"%1\" is too large to be an address book.").arg(fileName));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(zrText("\"%1\" could not be opened: %2").arg(fileName, file.errorString()));
        return false;
    }
    const zrvcard::ParseResult result = zrvcard::parse(file.read(kMaxAddressBookBytes));
    if (!result.ok()) {
        showError(zrText("\"%1\" could not be read as a vCard file. %2").arg(fileName, result.error));
        return false;
    }
    errorLabel->hide();
    m_addressBook = result.people;
    bookLabel->setText(m_addressBook.size() == 1 ? zrText("%1: 1 person").arg(fileName)
                                              : zrText("%1: %2 people").arg(fileName, QString::number(m_addressBook.size())));
    searchField->setEnabled(true);
    {
        const QSignalBlocker blocker(searchField);
        searchField->clear();
    }
    searchAction(QString());
    return true;
}

void EditContact::searchAction(const QString &text)
{
    transferBtn->hide();
    getMatchingContacts(text);
}

void EditContact::getMatchingContacts(const QString &text)
{
    // The people come from a file the user picked: with no text, all of them are offered.
    m_contactSearch.clear();
    for (const zrvcard::Person &person : std::as_const(m_addressBook))
        if (text.isEmpty() || zrvcard::matches(person, text))
            m_contactSearch << person;
    contactsTableView->clear();
    for (const zrvcard::Person &person : std::as_const(m_contactSearch))
        contactsTableView->addItem(person.displayName.isEmpty() ? zrText("(no name)") : person.displayName);
}

void EditContact::clearAll()
{
    for (QLineEdit *field : {categoryNameCtl, categoryDescCtl, phoneCtl, emailCtl})
        field->clear();
    addressCtl->clear();
    errorLabel->clear();
    errorLabel->hide();
    showPlaceholderPhoto();
}

void EditContact::transferContactInfo()
{
    int row = contactsTableView->currentRow();
    if (const QList<QListWidgetItem *> selected = contactsTableView->selectedItems(); !selected.isEmpty())
        row = contactsTableView->row(selected.first());
    if (row < 0 || row >= m_contactSearch.size())
        return;
    const zrvcard::Person &person = m_contactSearch.at(row);
    clearAll();
    m_photoChanged = true;
    const zrvcard::ContactFields fields = zrvcard::contactFields(person);
    categoryNameCtl->setText(fields.name);
    QImage picture;
    if (!person.photo.isEmpty()) {
        QBuffer photo;
        photo.setData(person.photo);
        photo.open(QIODevice::ReadOnly);
        QImageReader reader(&photo);
        picture = readPhoto(reader);
    }
    if (!picture.isNull())
        showPhoto(ZRImage::resizedToSize(picture, QSizeF(zrcontactphoto::kSide, zrcontactphoto::kSide), 1));
    addressCtl->setPlainText(fields.address);
    phoneCtl->setText(fields.phone);
    emailCtl->setText(fields.email);
}
