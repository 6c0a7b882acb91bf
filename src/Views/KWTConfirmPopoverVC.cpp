#include "KWTConfirmPopoverVC.h"

#include "KWTPopover.h"
#include "ZRNotificationCenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

const int ContentWidth = 300;
const int Margin = 14;

// clang-format off
const KWTConfirmTraits Kinds[] = {
    // kind, class, posts, title, question, name field, tracks confirmed, OK needs a name
    {KWTConfirmKind::PackingList, "PackingAskDeleteControl", "PListDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete packing list"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected packing list:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::InventoryItem, "KWTAskDeleteCategoryViewController", "CategoryDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete item"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected item:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::Journal, "KWTAskDeleteJournalViewController", "JournalDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete journal entry"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected journal entry:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::Event, "KWTAskDeleteEventViewController", "EventsDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete event"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected event:"),
     "itemName", false, false},
    {KWTConfirmKind::Loan, "KWTAskDeleteLoanVC", "LoanDeleteRequest",
     QT_TRANSLATE_NOOP("zrpromac", "Delete loan"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected loan:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::Location, "LocAskDeleteControl", "LocDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete location"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected location:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::Tag, "TagAskDeleteControl", "TagDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete tag"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected tag:"),
     "itemNameCtl", false, false},
    {KWTConfirmKind::ValueRecord, "AskDeleteContentViewController", "zrRecordDelete",
     QT_TRANSLATE_NOOP("zrpromac", "Delete value record"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected value record:"),
     "itemsNameCtl", false, false},
    {KWTConfirmKind::ImageEditClose, "ImageEditAskClose", "ImageCLoseConfirm",
     QT_TRANSLATE_NOOP("zrpromac", "Close without saving?"),
     QT_TRANSLATE_NOOP("zrpromac", "The changes made to the image will be lost."),
     nullptr, false, false},
    {KWTConfirmKind::Record, "KWTAskDeleteItemVC", nullptr, nullptr, nullptr,
     "itemNameCtl", false, false},
    {KWTConfirmKind::File, "KWTAskDeleteFileViewController", nullptr,
     QT_TRANSLATE_NOOP("zrpromac", "Delete file"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the file:"),
     "itemNameCtl", true, true},
    {KWTConfirmKind::Document, "KWTAskDeleteDocumentViewController", nullptr,
     QT_TRANSLATE_NOOP("zrpromac", "Delete document"),
     QT_TRANSLATE_NOOP("zrpromac", "Please confirm that you want to delete the selected document:"),
     "itemNameCtl", true, false},
};
// clang-format on

QString zrText(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}

QLabel *makeLabel(QWidget *parent, const QString &objectName, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFixedWidth(ContentWidth - 2 * Margin); // a wrapped label needs a width to size by
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

const KWTConfirmTraits &KWTConfirmPopoverVC::traitsFor(KWTConfirmKind kind)
{
    for (const KWTConfirmTraits &traits : Kinds) {
        if (traits.kind == kind)
            return traits;
    }
    return Kinds[0];
}

KWTConfirmPopoverVC::KWTConfirmPopoverVC(KWTConfirmKind kind, QWidget *parent)
    : QWidget(parent)
    , m_traits(traitsFor(kind))
{
    setObjectName(QString::fromLatin1(m_traits.className));

    formTitleCtl = makeLabel(this, QStringLiteral("formTitleCtl"), true);
    formDescCtl = makeLabel(this, QStringLiteral("formDescCtl"), false);
    itemNameCtl = m_traits.nameFieldName ? makeLabel(this, QString::fromLatin1(m_traits.nameFieldName), true) : nullptr;
    if (m_traits.title)
        formTitleCtl->setText(zrText(m_traits.title));
    if (m_traits.question)
        formDescCtl->setText(zrText(m_traits.question));

    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &KWTConfirmPopoverVC::cancelButtonClick);
    okButton = new QPushButton(zrText("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &KWTConfirmPopoverVC::okButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin - 2);
    layout->setSpacing(6);
    layout->addWidget(formTitleCtl);
    layout->addWidget(formDescCtl);
    if (itemNameCtl)
        layout->addWidget(itemNameCtl);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // The height follows the texts, so a long name wraps instead of being cut.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool KWTConfirmPopoverVC::event(QEvent *event)
{
    // The first polish is this view's "loaded" moment: the popover polishes its content before
    // measuring it, and showing does too.
    if (event->type() == QEvent::Polish && !m_loaded) {
        m_loaded = true;
        viewDidLoad();
    }
    return QWidget::event(event);
}

void KWTConfirmPopoverVC::viewDidLoad()
{
    if (!m_traits.title)
        formTitleCtl->setText(formTitle);
    if (!m_traits.question)
        formDescCtl->setText(formDescription);
    formTitleCtl->setVisible(!formTitleCtl->text().isEmpty());
    formDescCtl->setVisible(!formDescCtl->text().isEmpty());
}

void KWTConfirmPopoverVC::setPropertiesWithNotificationName(const QString &name, const QString &fileDisplayName,
                                                            const QList<QUrl> &)
{
    confirmed = false;
    notificationName = name;
    if (itemNameCtl)
        itemNameCtl->setText(fileDisplayName.isNull() ? QString() : fileDisplayName);
}

void KWTConfirmPopoverVC::okButtonClick()
{
    const QString name = m_traits.notificationName ? QString::fromLatin1(m_traits.notificationName) : notificationName;
    if (m_traits.okNeedsNotificationName && name.isEmpty())
        return;
    if (m_traits.tracksConfirmed)
        confirmed = true;
    if (!name.isEmpty())
        ZRNotificationCenter::defaultCenter().post(name);
}

void KWTConfirmPopoverVC::cancelButtonClick()
{
    KWTPopover::closePopoverShowing(this);
}
