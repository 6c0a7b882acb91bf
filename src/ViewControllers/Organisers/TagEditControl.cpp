/*
 * Adds a row of eight checkable colour buttons to the shared record editor and translates between
 * the lit button and the colour name kept in the tag. m_buttons pairs each button with its name,
 * and both directions go through it: filling turns hexColorString into a lit button, saving asks
 * getColorName for the name. The buttons do not exclude one another by themselves, so each change
 * clears all of them first and then lights one.
 */
#include "ViewControllers/Organisers/TagEditControl.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRItemFilterBox.h"
#include "Views/HHRoundedBox.h"
#include "Views/ZRAccessibleNames.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

TagEditControl::TagEditControl(ZRData &store, QWidget *parent)
    : ZRRecordEditor(store,
                     {QT_TRANSLATE_NOOP("zrpromac", "Edit inventory tag"),
                      QT_TRANSLATE_NOOP("zrpromac", "Add a new inventory tag"),
                      QT_TRANSLATE_NOOP("zrpromac", "A tag name name cannot be empty!"),
                      QT_TRANSLATE_NOOP("zrpromac", "A tag with the same name already exists!"),
                      ZRNotification::TagRecordSave, "tagNameCtl", "tagDescCtl", nullptr},
                     parent)
{
    setObjectName(QStringLiteral("TagEditControl"));

    colorBox = new HHRoundedBox(this);
    colorBox->setObjectName(QStringLiteral("colorBox"));
    colorBox->setBorderWidth(0.5);
    colorBox->setBorderRadius(3);
    colorBox->setBorderColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.2f));
    colorBox->setTitleColor(Qt::white);
    colorBox->setGradientStartColor(Qt::white);
    colorBox->setGradientEndColor(Qt::white);
    colorBox->setBackgroundColor(Qt::white);
    colorBox->setDrawsTitle(false);
    colorBox->setDrawsFullTitleBar(false);
    colorBox->setSelected(false);
    colorBox->setDrawsGradientBackground(true);
    colorBox->setNoiseOpacity(0);
    auto *row = new QHBoxLayout(colorBox);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);

    auto makeButton = [this, row](const char *objectName, const char *colour) {
        auto *button = new QToolButton(colorBox);
        button->setObjectName(QLatin1String(objectName));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIconSize(QSize(24, 24));
        // One word serves twice: "RED" is the source text of the tool tip and, in lower case, the
        // image stem, giving "redBtnN" for the button off and "redBtnS" for it on.
        const QString stem = QString::fromLatin1(colour).toLower();
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(zrFilterImage(stem + QStringLiteral("BtnN"))), QIcon::Normal, QIcon::Off);
        icon.addPixmap(QPixmap::fromImage(zrFilterImage(stem + QStringLiteral("BtnS"))), QIcon::Normal, QIcon::On);
        button->setIcon(icon);
        button->setToolTip(zrText(colour));
        zraccess::nameAfterToolTip(button);
        // The group is radio-like: a click always leaves the clicked colour on.
        connect(button, &QToolButton::clicked, this, [this, button] { colorButtonClick(button); });
        row->addWidget(button);
        return button;
    };
    whiteButton = makeButton("whiteButton", "WHITE");
    redButton = makeButton("redButton", "RED");
    orangeButton = makeButton("orangeButton", "ORANGE");
    yellowButton = makeButton("yellowButton", "YELLOW");
    greenButton = makeButton("greenButton", "GREEN");
    blueButton = makeButton("blueButton", "BLUE");
    pinkButton = makeButton("pinkButton", "PINK");
    grayButton = makeButton("grayButton", "GRAY");
    row->addStretch(1);
    // These names are what tags store. Renaming one here would leave tags that carry the old name
    // without a matching button.
    m_buttons = {{redButton, QStringLiteral("RED")},       {blueButton, QStringLiteral("BLUE")},
                 {greenButton, QStringLiteral("GREEN")},   {grayButton, QStringLiteral("GRAY")},
                 {pinkButton, QStringLiteral("PINK")},     {yellowButton, QStringLiteral("YELLOW")},
                 {orangeButton, QStringLiteral("ORANGE")}, {whiteButton, QStringLiteral("WHITE")}};

    // Under the description field.
    if (auto *root = qobject_cast<QVBoxLayout *>(layout()))
        root->insertWidget(static_cast<QLayout *>(root)->indexOf(descCtl) + 1, colorBox);
    footerLastInTabOrder(grayButton);
    // A new tag is never filled from a record, so its starting colour is set here.
    allButtonsOff();
    whiteButton->setChecked(true);
    adjustSize();
}

void TagEditControl::allButtonsOff()
{
    for (const ColorButton &entry : std::as_const(m_buttons))
        entry.button->setChecked(false);
}

// The button has already flipped its own check mark when this runs, so a second click on the lit
// colour would leave it off; clearing all and lighting the sender again undoes that. White, or a
// sender outside the row, matches nothing in the loop and ends at the last line.
void TagEditControl::colorButtonClick(QObject *sender)
{
    allButtonsOff();
    for (const ColorButton &entry : std::as_const(m_buttons)) {
        if (entry.button == sender && entry.button != whiteButton) {
            entry.button->setChecked(true);
            return;
        }
    }
    whiteButton->setChecked(true);
}

void TagEditControl::setButtonForColor(const QString &colorName)
{
    allButtonsOff();
    for (const ColorButton &entry : std::as_const(m_buttons)) {
        // The comparison is exact, case included: "red" lights nothing, and getColorName would
        // then answer WHITE at the next save.
        if (entry.name == colorName) {
            entry.button->setChecked(true);
            return;
        }
    }
}

QString TagEditControl::getColorName() const
{
    for (const ColorButton &entry : m_buttons)
        if (entry.button != whiteButton && entry.button->isChecked())
            return entry.name;
    return QStringLiteral("WHITE");
}

bool TagEditControl::nameTaken(const QString &name) const
{
    return m_store.haveTagWithName(name);
}

void TagEditControl::writeRecord(const QString &name, const QString &desc, const QString &)
{
    // Noted before recordForSave, which is handed tagRecord and may set it; afterwards a new tag
    // could not be told from an edited one.
    const bool made = !tagRecord;
    ZRM_Tags &tag = m_unsaved.recordForSave(tagRecord, &ZRM_Model::tags,
                                            [&] { return m_store.insertNewTag(name, desc, getColorName()); });
    // Only a tag made by this save needs its ID taken off the items again. The callback keeps a
    // copy of the ID, not a reference to the tag, and removes each matching entry, duplicates
    // included.
    if (made)
        itemsForgetWhenTakenBack(
            [id = tag.ID](QV_InventoryItem &item) { item.tags.removeIf([&id](const QString &t) { return zrstore::sameText(t, id); }); });
    // For an edited tag this is where the changes land; a new one was already inserted with the
    // same three values.
    tag.name = name;
    tag.desc = desc;
    tag.hexColorString = getColorName();
}

// Requires tagRecord to be set, since it reads the colour straight from it.
void TagEditControl::willFill()
{
    setButtonForColor(tagRecord->hexColorString);
}
