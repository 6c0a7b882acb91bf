/*
 * Builds the loan form with its borrower picker and shared calendar, and writes the checked input
 * into a loan record. The chosen borrower lives in m_borrowerName and borrowerID, not in the
 * button, whose text may be shortened; setValues, the picker and the clear button set them, and
 * saveButtonClick reads them. Picker outcomes arrive as notifications, so the handlers first check
 * that the picker is this editor's own. A save of an existing loan also leaves an undo that
 * returns each written field only while nobody else has changed it.
 */
#include "ViewControllers/Activity/EditLoanCtl.h"

#include "Imaging/ZRContactPhoto.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRGiveBack.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRFormWidgets.h"
#include "Views/ZRImages.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRPickerPopover.h"
#include "Views/ZRPlainToolTip.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fields the editor writes, each given back while it still holds what the editor wrote.
void giveBackLoanFields(ZRM_Loan &loan, const ZRM_Loan &kept, const ZRM_Loan &written)
{
    // The list must cover the fields saveButtonClick writes; one left out would keep its new value
    // after a cancelled save. Example: the editor wrote returned = false and the loan's screen set
    // it to true meanwhile, so the present value differs from the written one and true stays.
    zrgiveback::fieldsIfUnchanged(loan, kept, written, &ZRM_Loan::name, &ZRM_Loan::loanedToID, &ZRM_Loan::itemID,
                                  &ZRM_Loan::note, &ZRM_Loan::loanDate, &ZRM_Loan::returnDateSet,
                                  &ZRM_Loan::returnDate, &ZRM_Loan::numItemsLoaned, &ZRM_Loan::returned,
                                  &ZRM_Loan::numItemsReturned);
}

// recordForSave gives nothing back by itself: giveBackLoanFields does, knowing what was written.
void givenBackAfterTheWrite(ZRM_Loan &, const ZRM_Loan &) {}

// The tags tell the shared calendar popup which date field receives the picked day.
const QString kLoanTag = QStringLiteral("LOAN");
const QString kReturnTag = QStringLiteral("RETURN");

QColor borderColour()
{
    return QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f);
}

QDateTime keptOrMidnight(const QDate &day, const QDateTime &stored)
{
    // A stored 3 May 14:20 stays whole while the form says 3 May; with 4 May it becomes 4 May
    // 00:00. An invalid stored moment also gives midnight.
    return stored.isValid() && stored.date() == day ? stored : zrdate::localDateTime(day);
}

} // namespace

EditLoanCtl::EditLoanCtl(ZRData &store, QWidget *parent)
    : ZRActivityEditor(store, QStringLiteral("EditLoanCtl"), 420, parent)
{
    QVBoxLayout *root = column();

    // The borrower: photo, name button, and the control that clears them.
    auto *borrower = new QHBoxLayout;
    borrower->setSpacing(10);
    photoCtl = new DXAvatarImageView(this);
    photoCtl->setObjectName(QStringLiteral("photoCtl"));
    photoCtl->setFixedSize(56, 56);
    photoCtl->setCursor(Qt::PointingHandCursor);
    photoCtl->setToolTip(zrText("Select the borrower"));
    nameButton = new QPushButton(this);
    nameButton->setObjectName(QStringLiteral("nameButton"));
    nameButton->setFlat(true);
    nameButton->setCursor(Qt::PointingHandCursor);
    nameButton->setToolTip(zrText("Select the borrower"));
    nameButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-size: 15px; padding: 2px 4px; }"));
    nameButton->setMinimumWidth(200);
    // The button's width decides how much of a long name it shows.
    nameButton->installEventFilter(this);
    deleteImageButton = new QToolButton(this);
    deleteImageButton->setObjectName(QStringLiteral("deleteImageButton"));
    deleteImageButton->setText(QStringLiteral("✕"));
    deleteImageButton->setAutoRaise(true);
    deleteImageButton->setToolTip(zrText("Clear the borrower"));
    zraccess::nameAfterToolTip(deleteImageButton);
    borrower->addWidget(photoCtl);
    borrower->addWidget(nameButton, 1);
    borrower->addWidget(deleteImageButton);
    root->addLayout(borrower);

    using zractivityform::makeCalendarButton;
    categoryDescCtl = zrFormField(QStringLiteral("categoryDescCtl"), this, zrText("Note"));
    dateCtl = zrFormField(QStringLiteral("dateCtl"), this, ZRCalendarPopup::dateFormat());
    dateEditButton = makeCalendarButton(this, "dateEditButton");
    returnByCheck = new QCheckBox(zrText("Return by:"), this);
    returnByCheck->setObjectName(QStringLiteral("returnByCheck"));
    returnByDateCtl = zrFormField(QStringLiteral("returnByDateCtl"), this, ZRCalendarPopup::dateFormat());
    returnDateCalendarIcon = makeCalendarButton(this, "returnDateCalendarIcon");
    itemReturnedCtl = new QCheckBox(zrText("The item was returned"), this);
    itemReturnedCtl->setObjectName(QStringLiteral("itemReturnedCtl"));
    auto *grid = zractivityform::makeGrid();
    zrAddFormRow(grid, 0, 0, zrText("Note:"), categoryDescCtl, 2);
    zrAddFormRow(grid, 1, 0, zrText("Loaned on:"), dateCtl);
    grid->addWidget(dateEditButton, 1, 2);
    grid->addWidget(returnByCheck, 2, 0);
    grid->addWidget(returnByDateCtl, 2, 1);
    grid->addWidget(returnDateCalendarIcon, 2, 2);
    grid->addWidget(itemReturnedCtl, 3, 1, 1, 2);
    finishForm(grid);

    connect(returnDateCalendarIcon, &QToolButton::clicked, this, &EditLoanCtl::returnDateEditButtonHandler);
    connect(returnByCheck, &QCheckBox::toggled, this, &EditLoanCtl::returnByCheckChanged);
    connect(nameButton, &QPushButton::clicked, this, &EditLoanCtl::nameButtonClick);
    connect(deleteImageButton, &QToolButton::clicked, this, &EditLoanCtl::deleteImageClick);
    connect(photoCtl, &DXAvatarImageView::clickAction, this, [this] { imageClick(); });

    photoCtl->setBorderWidth(2.0f);
    photoCtl->setBorderColor(borderColour());
    photoCtl->setAVImage(ZRImages::image(QStringLiteral("UnknownContact")), true);
    photoCtl->setAllowDrag(false);
    photoCtl->setAllowDrop(false);
    // The box starts off and has sent no signal yet, so the return date and its calendar button
    // are disabled by a direct call.
    returnByCheckChanged();
    setBorrowerName(QString());

    // The outcomes are observed for the editor's whole life, not per picker; the destructor ends
    // it.
    zrObservePickerOutcomes(this, &EditLoanCtl::genericSelectSelected, &EditLoanCtl::genericSelectClosed);
    adjustSize();
}

EditLoanCtl::~EditLoanCtl()
{
    // Observing ends before the popover is released, so an outcome posted during the release
    // cannot reach an editor that is being destroyed.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    KWTPopover::release(m_selectContactPopover);
}

void EditLoanCtl::setValues()
{
    const QDate today = ZRClock::today();
    if (objectRecord) {
        const ZRM_Loan &loan = *objectRecord;
        titleLabel->setText(zrText("Edit item's loan record"));
        setBorrowerName(loan.name);
        categoryDescCtl->setText(loan.note);
        // A loan without a valid date shows today, and so does a missing return date below.
        dateCtl->setText(ZRCalendarPopup::dateText(loan.loanDate.isValid() ? loan.loanDate.date() : today));
        returnByCheck->setChecked(loan.returnDateSet);
        returnByDateCtl->setText(ZRCalendarPopup::dateText(loan.returnDate.isValid() ? loan.returnDate.date() : today));
        itemReturnedCtl->setChecked(loan.returned);
        // The name shown comes from the loan itself and only the photo from the contact, so a loan
        // whose contact is gone still names its borrower, with the placeholder picture.
        if (!loan.loanedToID.isNull()) {
            borrowerID = loan.loanedToID;
            const ZRM_ContactPtr contact = m_store.getHeirFromID(loan.loanedToID);
            showBorrowerPhoto(contact ? zrcontactphoto::decode(contact->photo) : QImage());
        }
    } else {
        titleLabel->setText(zrText("Add a new loan record"));
        setBorrowerName(QString());
        categoryDescCtl->clear();
        dateCtl->setText(ZRCalendarPopup::dateText(today));
        returnByDateCtl->setText(ZRCalendarPopup::dateText(today));
    }
    // Called directly because setChecked sends no signal when the box already has that state, as
    // with a loan that has no return-by date.
    returnByCheckChanged();
    showTextsFromTheirStart();
}

void EditLoanCtl::showBorrowerPhoto(const QImage &photo)
{
    photoCtl->setAVImage(QImage(), true);
    // A null photo, from a contact without a readable one or from no contact at all, gives the
    // placeholder, and the second argument is true for that placeholder only.
    photoCtl->setAVImage(photo.isNull() ? ZRImages::image(QStringLiteral("UnknownContact")) : photo, photo.isNull());
    photoCtl->setBorderWidth(2.0f);
    photoCtl->setBorderColor(borderColour());
}

void EditLoanCtl::setBorrowerName(const QString &name)
{
    // The whole name is kept here, because the button's text may be cut and have its "&" doubled;
    // Save and each redraw start from this member.
    m_borrowerName = name;
    const bool none = name.trimmed().isEmpty();
    nameButton->setProperty("placeholder", none);
    QPalette palette = nameButton->palette();
    palette.setColor(QPalette::ButtonText, none ? QColor(0x8a, 0x8a, 0x8a) : QColor(0x2a, 0x2a, 0x2a));
    nameButton->setPalette(palette);
    showBorrowerName();
}

void EditLoanCtl::showBorrowerName()
{
    // With no one chosen yet the button says what a click does.
    const QString name = m_borrowerName.trimmed().isEmpty() ? zrText("Choose the borrower ...") : m_borrowerName;
    // A button draws what does not fit cut off mid-letter: a name wider than the button ends in
    // "…" instead, and the tooltip names it whole.
    nameButton->ensurePolished();
    // The room for text is what the style leaves inside the button after the sheet's padding.
    // ensurePolished comes first so that the sheet's 15px font is in force when the text is
    // measured.
    QStyleOptionButton option;
    option.initFrom(nameButton);
    const int room = nameButton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, nameButton).width();
    // Shortened before the "&" is doubled, so the extra marks, which are not drawn, do not count
    // towards the width: "Smith & Sons" is measured as it stands and then set as "Smith && Sons".
    // A negative room counts as 0.
    const QString shown = nameButton->fontMetrics().elidedText(name, Qt::ElideRight, std::max(room, 0));
    // A button takes "&" for the mark of a shortcut key: the name's own are doubled to show.
    nameButton->setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    // Equal texts mean that nothing was cut, so the tooltip is free to say what a click does.
    nameButton->setToolTip(shown == name ? zrText("Select the borrower") : zrPlainToolTip(name));
}

bool EditLoanCtl::eventFilter(QObject *watched, QEvent *event)
{
    // The button already has its new size when the resize event arrives, so the text can be fitted
    // at once. The event is passed on and not swallowed.
    if (watched == nameButton && event->type() == QEvent::Resize)
        showBorrowerName();
    return ZRActivityEditor::eventFilter(watched, event);
}

void EditLoanCtl::returnByCheckChanged()
{
    const bool on = returnByCheck->isChecked();
    // Switching off only greys the date out: its text stays, and Save still stores it if it can be
    // read.
    returnByDateCtl->setEnabled(on);
    returnDateCalendarIcon->setEnabled(on);
}

void EditLoanCtl::deleteImageClick()
{
    photoCtl->setAVImage(ZRImages::image(QStringLiteral("UnknownContact")), true);
    // ID and name are cleared together, so that a loan cannot keep the ID of a borrower no longer
    // shown. Save asks for a name, so another borrower has to be chosen first.
    borrowerID = QString();
    setBorrowerName(QString());
}

// --- Borrower picker ------------------------------------------------------------------------

QList<ZRM_ContactPtr> EditLoanCtl::contactsByName(const ZRData &store)
{
    // Null contacts are left out, which lets the comparison below dereference both sides. The
    // sorting works on this list of pointers, so the data set keeps its own order.
    QList<ZRM_ContactPtr> contacts;
    if (store.appData)
        for (const ZRM_ContactPtr &contact : store.appData->contacts)
            if (contact)
                contacts.append(contact);
    // A stable sort keeps contacts of the same name in the order the data set has them.
    std::stable_sort(contacts.begin(), contacts.end(), [](const ZRM_ContactPtr &a, const ZRM_ContactPtr &b) {
        return zrstring::compareNames(a->name, b->name) < 0;
    });
    return contacts;
}

void EditLoanCtl::nameButtonClick()
{
    imageClick();
}

void EditLoanCtl::imageClick()
{
    // The photo gives a little under the click and springs back; the picker follows.
    const QRect rest = photoCtl->geometry();
    // The photo of 56 by 56 shrinks to 52 by 52 (56 * 0.93 = 52.08, rounded), about the same
    // centre, and ends on the geometry it started from.
    QRect pressed(QPoint(0, 0), rest.size() * 0.93);
    pressed.moveCenter(rest.center());
    auto *spring = new QPropertyAnimation(photoCtl, "geometry", this);
    spring->setDuration(ZRAnimation::durationMs(280));
    spring->setStartValue(rest);
    spring->setKeyValueAt(0.35, pressed);
    spring->setEndValue(rest);
    spring->setEasingCurve(QEasingCurve::OutBack);
    // A guarded pointer, as the editor may be deleted before the queued call below runs; it then
    // reads as null.
    QPointer<EditLoanCtl> self(this);
    // Closed while the photo sprang back, the editor opens no picker of its own.
    const auto stillOpen = [self] { return self && self->isVisible(); };
    // Whether the editor is open is asked twice: when the animation ends, and again when the
    // queued call runs, since it may close in between. Queuing lets the animation finish its own
    // signal before the picker opens.
    connect(spring, &QPropertyAnimation::finished, this, [self, stillOpen] {
        if (stillOpen())
            QMetaObject::invokeMethod(
                self, [self, stillOpen] { if (stillOpen()) self->selectBorrower(self->photoCtl); },
                Qt::QueuedConnection);
    });
    // The animation deletes itself when it stops, so repeated clicks do not pile up finished ones
    // under the editor.
    spring->start(QAbstractAnimation::DeleteWhenStopped);
}

void EditLoanCtl::selectBorrower(QWidget *sender)
{
    // A second click closes the picker without choosing anyone.
    if (KWTPopover::toggleOff(m_selectContactPopover))
        return;
    ZRPickerSettings picker;
    // The rows are built anew at each opening, so contacts added or renamed since the last one
    // appear. A contact whose photo cannot be decoded has a null image.
    picker.records =
        zrSelectionRows(contactsByName(m_store), &ZRM_Contact::name, &ZRM_Contact::email,
                        [](const ZRM_ContactPtr &contact, GenericSelectionRecord &row) {
                            row.image = zrcontactphoto::decode(contact->photo);
                        });
    picker.unknownImageName = QStringLiteral("UnknownContact");
    picker.title = zrText("Select the borrower");
    m_selectContactPopover = zrPickerPopover(picker, this);
    if (sender)
        m_selectContactPopover->showRelativeToRect(QRectF(), sender, KWTPopoverEdgeRight);
}

void EditLoanCtl::dropPicker()
{
    KWTPopover::release(m_selectContactPopover);
}

void EditLoanCtl::genericSelectSelected(const QVariant &object)
{
    // Every open editor hears the outcome of any picker; null here means that it belongs to
    // another one, and neither this form nor its popover is touched.
    GenericSelectionVC *picker = zrOwnPicker(object, m_selectContactPopover);
    if (!picker)
        return;
    // An outcome with nothing selected keeps the present borrower and merely drops the picker.
    if (!picker->selectedRecords.isEmpty()) {
        const GenericSelectionRecordPtr chosen = picker->selectedRecords.first();
        setBorrowerName(chosen->name);
        showBorrowerPhoto(chosen->image);
        // Name, photo and ID change together, all from the same row, so the loan saved refers to
        // the contact shown.
        borrowerID = chosen->ID;
        // The borrower the message missed is there now.
        if (emptyRefusalShows())
            errorLabel->hide();
    }
    // Comes last, since the selection is read from the picker that this releases.
    dropPicker();
}

void EditLoanCtl::genericSelectClosed(const QVariant &object)
{
    // Closing without a choice leaves the borrower as it is and frees the popover, so the next
    // click opens a new picker.
    if (zrOwnPicker(object, m_selectContactPopover))
        dropPicker();
}

// --- Calendar --------------------------------------------------------------------------------

void EditLoanCtl::showCalendar(const QString &tag, QWidget *anchor)
{
    // One popup, made at first use and owned by the editor, serves both dates. The handler reads
    // the tag when a day is picked, not when it is connected, so a single connection is enough.
    if (!m_calendar) {
        m_calendar = new ZRCalendarPopup(this);
        connect(m_calendar, &ZRCalendarPopup::datePicked, this, [this](const QDate &day) {
            (m_calendar->tag == kReturnTag ? returnByDateCtl : dateCtl)->setText(ZRCalendarPopup::dateText(day));
        });
    }
    // Set before the popup shows, or a picked day could go into the field of the previous opening.
    m_calendar->tag = tag;
    // Both open on the loan date: a return is due some time after it.
    m_calendar->showFor(ZRCalendarPopup::readDate(dateCtl->text()).value_or(QDate()), anchor);
}

void EditLoanCtl::dateEditButtonHandler()
{
    showCalendar(kLoanTag, dateEditButton);
}

void EditLoanCtl::returnDateEditButtonHandler()
{
    // Only the tag and the anchor differ from the loan date's handler; the popup itself is shared.
    showCalendar(kReturnTag, returnDateCalendarIcon);
}

// --- Save ------------------------------------------------------------------------------------

void EditLoanCtl::saveButtonClick()
{
    // Taken from the member and not from the button, which shows a prompt when no borrower is
    // chosen.
    const QString name = m_borrowerName;
    if (!beginSave(name, zrText("Loan record cannot be empty!"), nameButton))
        return;
    const std::optional<QDate> loanDay = readDay(dateCtl);
    if (!loanDay)
        return;
    // The return-by date is written also while its box is off; only a date in use must read.
    if (returnByCheck->isChecked() && !readDay(returnByDateCtl))
        return;
    // Empty when the text is not a date, which gets this far only with the box off; the stored
    // return date is then left alone below.
    const std::optional<QDate> returnDay = ZRCalendarPopup::readDate(returnByDateCtl->text().trimmed());
    // Due back before it went out would make the loan overdue from its first day.
    if (returnByCheck->isChecked() && *returnDay < *loanDay) {
        // The same day passes: a loan of 10 May may be due on 10 May, while 9 May is refused.
        refuse(returnByDateCtl, zrText("The return-by date cannot be before the loan date."));
        return;
    }

    if (!stillInDataSet(objectRecord, &ZRM_Model::loans,
                        zrText("This loan has been deleted; the changes cannot be saved."),
                        zrText("The item of this loan has been deleted; the loan cannot be saved.")))
        return;
    // A day left as it was keeps the moment stored; a new or changed day is that day at midnight.
    const QDateTime storedLoanDate = objectRecord ? objectRecord->loanDate : QDateTime();
    // Both stored moments are copied before recordForSave. Afterwards objectRecord is also set for
    // a new loan, made with the present moment, and its time of day could be kept in place of
    // midnight.
    const QDateTime storedReturnDate = objectRecord ? objectRecord->returnDate : QDateTime();
    const QString note = categoryDescCtl->text();
    // A cancelled change gives back each field the editor writes while it still holds what was
    // written: the loan may be marked returned on its screen meanwhile, and that stays.
    const ZRM_LoanPtr edited = objectRecord;
    // A copy by value of the loan before the first write; a pointer would see the new values. For
    // a new loan it stays an empty record that is not used.
    const ZRM_Loan kept = edited ? *edited : ZRM_Loan();
    // From here on objectRecord is set for a new loan too, so `edited`, copied above, is what
    // still tells an existing loan from a new one.
    ZRM_Loan &loan = recordForSave(
        objectRecord, &ZRM_Model::loans,
        [&] { return m_store.insertNewLoan(name, note, ZRClock::now(), inventoryItemID, ZRNumber(0)); },
        &givenBackAfterTheWrite);
    loan.name = name;
    loan.loanedToID = borrowerID;
    loan.itemID = inventoryItemID;
    loan.note = note;
    loan.loanDate = keptOrMidnight(*loanDay, storedLoanDate);
    loan.returnDateSet = returnByCheck->isChecked();
    // A readable date is stored even with the box off, so switching the box on later finds it
    // again; returnDateSet alone says whether it applies.
    if (returnDay)
        loan.returnDate = keptOrMidnight(*returnDay, storedReturnDate);
    // A loan made here covers a single item, so the returned count is 1 with the box ticked and 0
    // without, in step with the `returned` flag.
    loan.numItemsLoaned = qint64(1);
    loan.returned = itemReturnedCtl->isChecked();
    loan.numItemsReturned = qint64(loan.returned ? 1 : 0);
    // Must follow the last field written: `written` copies the loan as it stands now, and a field
    // set later would look changed by someone else and not be given back. A new loan has no
    // earlier state to return to.
    if (edited)
        keepUndo([edited, kept, written = loan] { giveBackLoanFields(*edited, kept, written); });

    const ZRM_LoanPtr saved = objectRecord;
    // The callback holds the loan by its shared pointer, so LoansUpdated can carry the record
    // without reaching into the editor.
    saveChanges([saved] {
        ZRNotificationCenter::postNotification(ZRNotification::LoanCategorySave);
        ZRNotificationCenter::postNotification(ZRNotification::LoansUpdated, QVariant::fromValue(saved));
    });
}
