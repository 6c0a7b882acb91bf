/*
 * Builds a confirm question from one row of a table: the row decides the texts, whether a name
 * label exists, what OK posts and whether OK closes. The constructor writes the texts the row
 * supplies; those it leaves null are copied from the opener's formTitle and formDescription at the
 * first polish, so they must be set before then. A name reaches the label through nameRecord,
 * which repeats it at each showing, or through setPropertiesWithNotificationName. OK leads to a
 * post on the default ZRNotificationCenter, Cancel to KWTPopover::closePopoverShowing.
 */
#include "Views/KWTConfirmPopoverVC.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverContent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// clang-format off
const KWTConfirmTraits Kinds[] = {
    // kind, class, posts, title, question, name field, tracks confirmed, OK needs a name,
    // OK title, OK closes
    {KWTConfirmKind::PackingList, "PackingAskDeleteControl", &ZRNotification::PListDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete packing list"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected packing list. "
                                   "Its items are kept:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::InventoryItem, "KWTAskDeleteCategoryViewController", &ZRNotification::CategoryDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete item"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected item. Its photos and "
                                   "documents with their files, its journal entries, loans and events, and its "
                                   "values in the value records are deleted with it:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::Journal, "KWTAskDeleteJournalViewController", &ZRNotification::JournalDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete journal entry"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected journal entry:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::Event, "KWTAskDeleteEventViewController", &ZRNotification::EventsDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete event"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected event:"),
     "itemName", false, false, nullptr, false},
    {KWTConfirmKind::Loan, "KWTAskDeleteLoanVC", &ZRNotification::LoanDeleteRequest,
     QT_TRANSLATE_NOOP("zrpromac", "Delete loan"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected loan:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::Location, "LocAskDeleteControl", &ZRNotification::LocDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete location"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected location. Its items "
                                   "are kept and will no longer have a location:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::Tag, "TagAskDeleteControl", &ZRNotification::TagDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete tag"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected tag. It is taken off "
                                   "every item that carries it:"),
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::ValueRecord, "AskDeleteContentViewController", &ZRNotification::zrRecordDelete,
     QT_TRANSLATE_NOOP("zrpromac", "Delete value record"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected value record:"),
     "itemsNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::ImageEditClose, "ImageEditAskClose", &ZRNotification::ImageCLoseConfirm,
     QT_TRANSLATE_NOOP("zrpromac", "Close without saving?"),
     QT_TRANSLATE_NOOP("zrpromac", "The changes made to the image will be lost."),
     nullptr, false, false, nullptr, false},
    {KWTConfirmKind::Record, "KWTAskDeleteItemVC", nullptr, nullptr, nullptr,
     "itemNameCtl", false, false, nullptr, false},
    {KWTConfirmKind::File, "KWTAskDeleteFileViewController", nullptr,
     QT_TRANSLATE_NOOP("zrpromac", "Delete file"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the file:"),
     "itemNameCtl", true, true, nullptr, false},
    {KWTConfirmKind::Document, "KWTAskDeleteDocumentViewController", nullptr,
     QT_TRANSLATE_NOOP("zrpromac", "Delete document"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected document:"),
     "itemNameCtl", true, false, nullptr, false},
    {KWTConfirmKind::DeleteAllData, "AskDeleteAllData", &ZRNotification::DeleteAllZRPROData,
     QT_TRANSLATE_NOOP("zrpromac", "Confirm deleting of all application data"),
     QT_TRANSLATE_NOOP("zrpromac", "This action will delete all of your records. They cannot be brought back "
                                   "unless you have saved them to a backup file."),
     nullptr, false, false, QT_TRANSLATE_NOOP("zrpromac", "Delete All"), true},
    {KWTConfirmKind::RestoreAllData, "AskDeleteAllData", &ZRNotification::RestoreAllZRPROData,
     QT_TRANSLATE_NOOP("zrpromac", "Confirm restoring of all application data"),
     QT_TRANSLATE_NOOP("zrpromac", "This action will delete all of your current records and replace them with "
                                   "records saved in a previously saved backup file."),
     nullptr, false, false, QT_TRANSLATE_NOOP("zrpromac", "Restore"), true},
    {KWTConfirmKind::SampleData, "AskSampleData", &ZRNotification::LoadSampleData,
     QT_TRANSLATE_NOOP("zrpromac", "Use the sample data?"),
     QT_TRANSLATE_NOOP("zrpromac", "The sample data set will replace all of your current records. "
                                   "Make a backup first if you want to keep them."),
     nullptr, false, false, QT_TRANSLATE_NOOP("zrpromac", "Use Sample Data"), true},
    {KWTConfirmKind::PrivacyNote, "PrivacyPolicyVC", nullptr,
     QT_TRANSLATE_NOOP("zrpromac", "Usage data"),
     QT_TRANSLATE_NOOP("zrpromac", "Kavlo collects no usage data: it counts nothing about how you use it, so this "
                                   "switch stays off. Nothing goes over the network but the sync with the phone "
                                   "app on your local network, and a web search when you ask for one."),
     nullptr, false, false, nullptr, true},
};
// clang-format on

// The name as the question shows it. A word longer than the column (a long compound, a serial
// number, a file name) may break anywhere, or the column cuts it off mid-letter with nothing to
// show that it goes on. A name of thousands of characters shows its start only: whole, it made
// the question taller than the screen, its buttons scrolled out of sight.
QString shownName(const QString &name)
{
    constexpr qsizetype mostCharacters = 240;
    // A limit on characters alone would not bound the height: fifty one-letter lines are 99
    // characters with their line breaks, far below 240, yet fifty lines tall.
    constexpr qsizetype mostLines = 6;
    return kwtcontent::breakableText(zrstring::boundedText(name, mostCharacters, mostLines));
}

// Shared by the title, the question and the name. The labels take no text interaction, so unlike
// the message popovers their text cannot be selected.
QLabel *makeLabel(QWidget *parent, const QString &objectName, bool bold)
{
    QLabel *label = kwtcontent::wrappedLabel(parent, objectName, Qt::NoTextInteraction);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

// Returns a reference into the static table, so the pointer kept in m_traits stays valid for the
// whole run. The first row with the kind wins.
const KWTConfirmTraits &KWTConfirmPopoverVC::traitsFor(KWTConfirmKind kind)
{
    for (const KWTConfirmTraits &traits : Kinds) {
        if (traits.kind == kind)
            return traits;
    }
    // Reached only by a kind without a row. It would get the packing list texts and post
    // PListDelete, so a new enumerator needs its own row in Kinds.
    return Kinds[0];
}

// Needs a non-null popover. A further call replaces the earlier name, and with it whatever
// willShowBlock the opener had set.
void KWTConfirmPopoverVC::nameRecord(KWTPopover *popover, const QString &name)
{
    // The shortened text is captured by value, but the label is looked up at each run: if the
    // popover by then holds other content, or a kind without a name, nothing is written.
    const auto putName = [text = shownName(name)](KWTPopover *shown) {
        if (auto *ask = qobject_cast<KWTConfirmPopoverVC *>(shown->contentViewController()))
            if (ask->itemNameCtl)
                ask->itemNameCtl->setText(text);
    };
    // At once as well, so that the first showing is sized for the name.
    putName(popover);
    // showRelativeToRect measures the content before it runs this block, so the block alone would
    // write the name too late for that measuring.
    popover->willShowBlock = putName;
}

KWTConfirmPopoverVC::KWTConfirmPopoverVC(KWTConfirmKind kind, QWidget *parent)
    : QWidget(parent)
    , m_traits(&traitsFor(kind))
{
    setObjectName(QString::fromLatin1(m_traits->className));

    formTitleCtl = makeLabel(this, QStringLiteral("formTitleCtl"), true);
    formDescCtl = makeLabel(this, QStringLiteral("formDescCtl"), false);
    // Must be settled in this constructor: subclasses such as KWTAskDeleteEventViewController copy
    // the pointer into a const member of their own right after it. It stays null for rows without
    // a name field, so each use checks it.
    itemNameCtl = m_traits->nameFieldName ? makeLabel(this, QString::fromLatin1(m_traits->nameFieldName), true) : nullptr;

    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &KWTConfirmPopoverVC::cancelButtonClick);
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // Cancel is created first and so precedes OK in the focus chain. As the default button, OK is
    // still the one focusDefaultButtonFirst gives the keyboard to, and the one Return clicks
    // unless the user tabbed to Cancel.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &KWTConfirmPopoverVC::okButtonClick);
    // Writes to both labels and the OK button, so it has to come after all three are created.
    applyTexts();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);

    QVBoxLayout *layout = kwtcontent::columnLayout(this, 6);
    layout->addWidget(formTitleCtl);
    layout->addWidget(formDescCtl);
    if (itemNameCtl)
        layout->addWidget(itemNameCtl);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // The height follows the texts, so a long name wraps instead of being cut.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Writes just the texts the row has and leaves null ones to viewDidLoad. The table holds
// untranslated literals, merely marked for translation, so zrText is applied here. For Record only
// the button changes, to "OK"; for DeleteAllData the title, the question and "Delete All" are all
// set.
void KWTConfirmPopoverVC::applyTexts()
{
    if (m_traits->title)
        formTitleCtl->setText(zrText(m_traits->title));
    if (m_traits->question)
        formDescCtl->setText(zrText(m_traits->question));
    okButton->setText(zrText(m_traits->okTitle ? m_traits->okTitle : "OK"));
}

// The object name and the name label stay as the constructor made them, so this suits a switch
// between kinds that agree in both, as DeleteAllData and RestoreAllData do.
void KWTConfirmPopoverVC::setKind(KWTConfirmKind kind)
{
    m_traits = &traitsFor(kind);
    applyTexts();
    // Before the first polish the pending load will do this work. Afterwards it has to be
    // repeated, or a label hidden for an empty text would stay hidden under the new kind.
    if (m_loaded)
        viewDidLoad();
}

bool KWTConfirmPopoverVC::event(QEvent *event)
{
    // The first polish is this view's "loaded" moment: the popover polishes its content before
    // measuring it, and showing does too.
    if (event->type() == QEvent::Polish && !m_loaded) {
        // Set before the call, so that a polish arriving during the load cannot start it again.
        // Later polishes skip it too, which is why a formTitle changed after loading does not
        // reach the label.
        m_loaded = true;
        viewDidLoad();
    }
    return QWidget::event(event);
}

// Completes the labels from the opener's strings where the row has none, then hides the empty ones
// so that the layout leaves no gap for them. A Record question with a formTitle but no
// formDescription shows its title and name alone.
void KWTConfirmPopoverVC::viewDidLoad()
{
    if (!m_traits->title)
        formTitleCtl->setText(formTitle);
    if (!m_traits->question)
        formDescCtl->setText(formDescription);
    formTitleCtl->setVisible(!formTitleCtl->text().isEmpty());
    formDescCtl->setVisible(!formDescCtl->text().isEmpty());
}

void KWTConfirmPopoverVC::setPropertiesWithNotificationName(const QString &name, const QString &fileDisplayName,
                                                            const QList<QUrl> &)
{
    // Cleared for each showing, or an OK from an earlier question would still count as the answer
    // to this one.
    confirmed = false;
    notificationName = name;
    // If nameRecord was used on the same popover, its block runs at the next showing and replaces
    // this name.
    if (itemNameCtl)
        itemNameCtl->setText(fileDisplayName.isNull() ? QString() : shownName(fileDisplayName));
}

// The row's notification takes precedence; the opener's notificationName is used only where the
// row has none, as for File, Document and Record.
void KWTConfirmPopoverVC::okButtonClick()
{
    const QString name = m_traits->notificationName ? *m_traits->notificationName : notificationName;
    // File and Document differ here: with an empty name, File returns with `confirmed` still
    // false, while Document sets it to true and posts nothing.
    if (m_traits->okNeedsNotificationName && name.isEmpty())
        return;
    // Set before the post, so that an observer reading `confirmed` already sees the answer.
    if (m_traits->tracksConfirmed)
        confirmed = true;
    if (!name.isEmpty())
        ZRNotificationCenter::defaultCenter().post(name);
    // Comes after the post, so the opener's close blocks run once the notification has been sent.
    // PrivacyNote with no name set posts nothing and just closes.
    if (m_traits->okCloses)
        KWTPopover::closePopoverShowing(this);
}

// Posts nothing and leaves `confirmed` as it was, which is false unless OK was pressed since the
// last setPropertiesWithNotificationName.
void KWTConfirmPopoverVC::cancelButtonClick()
{
    KWTPopover::closePopoverShowing(this);
}
