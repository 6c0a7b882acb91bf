/*
 * Builds and fills a read-only card for one item: a two-column grid of captions and values,
 * wrapped name, description and notes, and three buttons. The constructor makes the widgets once
 * and leaves them cleared. From then on a selection runs through setSelectedInventoryItem to
 * setInventoryDetails, which turns the item into display texts and writes each of them with
 * setValue. The held item decides whether the buttons show, and the web button reads it at the
 * moment of the click. Editing and value history only leave the panel as signals.
 */
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"

#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRShownText.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRWorkspace.h"
#include "Views/ZRWrappedTextLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QSettings>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

const QColor kCaptionColour(125, 125, 125);

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default; plain text keeps a caption from being read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kCaptionColour);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

ZRCellLabel *valueField(const char *name, QWidget *parent)
{
    auto *field = new ZRCellLabel(parent);
    // The object name repeats the member's name, so the field can be found by it among the panel's
    // children.
    field->setObjectName(QLatin1String(name));
    QFont font = field->font();
    font.setPixelSize(13);
    field->setFont(font);
    return field;
}

// Long values end in "…" in their field; the text shows as its tooltip. A one-line value is
// handed no more than it can show; the name, the description and the notes wrap, and are
// selected and copied whole.
void setValue(QLabel *field, const QString &text)
{
    // The field's class decides: turning a field into a ZRCellLabel also sends its text through
    // shownInLine, while other labels get it uncut.
    field->setText(qobject_cast<ZRCellLabel *>(field) ? zrstring::shownInLine(text) : text);
    field->setToolTip(zrPlainToolTip(text));
}

} // namespace

ZRItemDetailPanel::ZRItemDetailPanel(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    // Comes before build(), which already names a picture for the value-history button.
    ZRImages::initResources();
    build();
    // Starts in the state of no selected item, with the buttons hidden.
    clearInventoryDetails();
}

// Runs once, from the constructor: a second call would make a second set of widgets, and the panel
// can hold only one layout.
void ZRItemDetailPanel::build()
{
    setObjectName(QStringLiteral("itemDetailPanel"));

    // The panel is the parent and deletes its widgets; the QPointer members only watch them and
    // turn null when they go.
    nameCtl = new ZRWrappedTextLabel(this);
    nameCtl->setObjectName(QStringLiteral("nameCtl"));
    // The name is the user's own text: with "<b>" in it, it must show as typed and not as bold
    // type. The description and the notes are set up the same way.
    nameCtl->setTextFormat(Qt::PlainText);
    nameCtl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont title = nameCtl->font();
    title.setPixelSize(18);
    title.setWeight(QFont::DemiBold);
    nameCtl->setFont(title);

    descriptionCtl = new ZRWrappedTextLabel(this);
    descriptionCtl->setObjectName(QStringLiteral("descriptionCtl"));
    descriptionCtl->setTextFormat(Qt::PlainText);
    descriptionCtl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette secondary = descriptionCtl->palette();
    secondary.setColor(QPalette::WindowText, QColor(90, 90, 90));
    descriptionCtl->setPalette(secondary);

    quantityCtl = valueField("quantityCtl", this);
    serialCtl = valueField("serialCtl", this);
    yearmadeCtl = valueField("yearmadeCtl", this);
    conditionCtl = valueField("conditionCtl", this);
    makeCtl = valueField("makeCtl", this);
    modelCtl = valueField("modelCtl", this);
    materialLabel = valueField("materialLabel", this);
    weightLabel = valueField("weightLabel", this);
    purchasepriceCtl = valueField("purchasepriceCtl", this);
    purchaseDateCtl = valueField("purchaseDateCtl", this);
    purchasedFromCtl = valueField("purchasedFromCtl", this);
    warrantyIssuerCtl = valueField("warrantyIssuerCtl", this);
    warrantyTermCtl = valueField("warrantyTermCtl", this);
    warrantyContractCtl = valueField("warrantyContractCtl", this);
    heirLabel = valueField("heirLabel", this);
    roomCtl = valueField("roomCtl", this);
    collectionCtl = valueField("collectionCtl", this);
    locationCtl = valueField("locationCtl", this);

    noteCtl = new ZRWrappedTextLabel(this);
    noteCtl->setObjectName(QStringLiteral("noteCtl"));
    noteCtl->setTextFormat(Qt::PlainText);
    noteCtl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteCtl->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Shows the item's flag; the item editor is where it changes, so it does not look like a box
    // to tick here.
    trackValue = new QCheckBox(zrText("Track value"), this);
    trackValue->setObjectName(QStringLiteral("trackValue"));
    trackValue->setEnabled(false);
    trackValue->setFocusPolicy(Qt::NoFocus);

    editButton = new QPushButton(zrText("Edit"), this);
    editButton->setObjectName(QStringLiteral("editButton"));
    editButton->setToolTip(zrText("Edit selected inventory item"));
    // The click is passed on as the panel's own signal; opening an editor is left to whoever
    // listens.
    connect(editButton, &QPushButton::clicked, this, &ZRItemDetailPanel::editButtonClicked);

    openInSafariBtn = new QPushButton(zrText("Search the web"), this);
    openInSafariBtn->setObjectName(QStringLiteral("openInSafariBtn"));
    openInSafariBtn->setToolTip(zrText("Look up this item on the web"));
    connect(openInSafariBtn, &QPushButton::clicked, this, [this] {
        if (!m_item)
            return;
        // A launcher that finds no browser tells so later: the panel may be gone by then.
        const QUrl address = webSearchUrl(*m_item);
        // The callback carries its own copy of the address, because the local one is gone once the
        // click handler returns.
        ZRWorkspace::openAddress(address, [panel = QPointer<ZRItemDetailPanel>(this), address] {
            if (panel)
                zrsave::showMessage(panel->m_messagePopover, panel->openInSafariBtn, panel,
                                    ZRWorkspace::noWebBrowserText(address));
        });
    });

    assetLogsButton = new ZRImageButton(this);
    assetLogsButton->setObjectName(QStringLiteral("assetLogsButton"));
    assetLogsButton->setImageName(QStringLiteral("ValueHistoryN"));
    assetLogsButton->setFixedSize(23, 23);
    assetLogsButton->setToolTip(zrText("Value history"));
    connect(assetLogsButton, &ZRImageButton::actionSent, this, &ZRItemDetailPanel::showAssetLogsClicked);

    // Two columns of caption and value: what the item is on the left, where it came from and
    // where it belongs on the right.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    // The two lists are read side by side, so entry n of one shares a grid row with entry n of the
    // other.
    const QList<QPair<QString, QLabel *>> left{
        {zrText("Quantity"), quantityCtl},   {zrText("Serial #"), serialCtl},   {zrText("Year made"), yearmadeCtl},
        {zrText("Condition"), conditionCtl}, {zrText("Make"), makeCtl},         {zrText("Model"), modelCtl},
        {zrText("Material"), materialLabel}, {zrText("Weight"), weightLabel},   {zrText("Heir"), heirLabel},
    };
    const QList<QPair<QString, QLabel *>> right{
        {zrText("Purchase price"), purchasepriceCtl},   {zrText("Purchase date"), purchaseDateCtl},
        {zrText("Purchased from"), purchasedFromCtl},   {zrText("Warranty issuer"), warrantyIssuerCtl},
        {zrText("Warranty term"), warrantyTermCtl},     {zrText("Warranty contract"), warrantyContractCtl},
        {zrText("Category"), roomCtl},                  {zrText("Collection"), collectionCtl},
        {zrText("Location"), locationCtl},
    };
    // Only the left list is counted, so both must have the same length, nine now: a shorter right
    // list would be read past its end, and extra entries in it would not be placed. Row 0 becomes
    // "Quantity", quantityCtl, "Purchase price", purchasepriceCtl.
    for (int row = 0; row < left.size(); ++row) {
        grid->addWidget(caption(left.at(row).first, this), row, 0);
        grid->addWidget(left.at(row).second, row, 1);
        grid->addWidget(caption(right.at(row).first, this), row, 2);
        grid->addWidget(right.at(row).second, row, 3);
    }
    // The two value columns share the spare width evenly; the caption columns do not stretch.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 110);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // The stretch gives the name all the spare width, which keeps the buttons at the right edge.
    // Hidden buttons take no room, so the name then has the whole row.
    header->addWidget(nameCtl, 1);
    header->addWidget(assetLogsButton);
    header->addWidget(openInSafariBtn);
    header->addWidget(editButton);

    auto *notes = new QHBoxLayout;
    notes->setSpacing(8);
    auto *notesCaption = caption(zrText("Notes"), this);
    // Notes may run over several lines, so their caption stands level with the first line instead
    // of the middle that caption() sets.
    notesCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    notes->addWidget(notesCaption, 0, Qt::AlignTop);
    notes->addWidget(noteCtl, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(descriptionCtl);
    layout->addLayout(grid);
    layout->addLayout(notes);
    layout->addWidget(trackValue);
}

// The fields that clearInventoryDetails empties. A new value field belongs both here and in
// setInventoryDetails: left out here, it would go on showing the last item's text once nothing is
// selected.
QList<QLabel *> ZRItemDetailPanel::textFields() const
{
    return {nameCtl,          descriptionCtl,    quantityCtl,       serialCtl,           yearmadeCtl,
            conditionCtl,     purchaseDateCtl,   makeCtl,           modelCtl,            purchasedFromCtl,
            purchasepriceCtl, warrantyIssuerCtl, warrantyTermCtl,   warrantyContractCtl, noteCtl,
            roomCtl,          collectionCtl,     locationCtl,       heirLabel,           weightLabel,
            materialLabel};
}

void ZRItemDetailPanel::setSelectedInventoryItem(const QV_InventoryItemPtr &item)
{
    // Stored first, because setInventoryDetails reads the member. The same item is not skipped
    // when it is set again, so a changed item shows its new texts.
    m_item = item;
    setInventoryDetails();
}

// Touches the widgets only. The held item stays, so selectedInventoryItem still returns it and
// setInventoryDetails can fill the panel again.
void ZRItemDetailPanel::clearInventoryDetails()
{
    for (QLabel *field : textFields())
        setValue(field, QString());
    trackValue->setChecked(false);
    editButton->hide();
    openInSafariBtn->hide();
    assetLogsButton->hide();
}

void ZRItemDetailPanel::setInventoryDetails()
{
    // Every field is set below: a text that stays (the same item shown again after a search's
    // letter or a save) is not emptied first, which would make a long description be measured
    // and laid out anew.
    if (!m_item) {
        clearInventoryDetails();
        return;
    }
    // Undoes the hiding done by clearInventoryDetails when the panel last had no item.
    editButton->show();
    openInSafariBtn->show();
    assetLogsButton->show();

    // The texts are made anew on each call from the item and the current data set, so calling this
    // again is enough to show changes in either.
    const ZRItemDetailTexts texts = ZRItemDetailTexts::forItem(*m_item, m_store.appData.get());
    trackValue->setChecked(texts.trackValue);
    setValue(nameCtl, texts.name);
    setValue(descriptionCtl, texts.description);
    setValue(quantityCtl, texts.quantity);
    setValue(serialCtl, texts.serial);
    setValue(yearmadeCtl, texts.yearMade);
    setValue(conditionCtl, texts.condition);
    setValue(purchasepriceCtl, texts.purchasePrice);
    setValue(purchaseDateCtl, texts.purchaseDate);
    setValue(makeCtl, texts.make);
    setValue(modelCtl, texts.model);
    setValue(materialLabel, texts.material);
    setValue(weightLabel, texts.weight);
    setValue(purchasedFromCtl, texts.purchasedFrom);
    setValue(warrantyIssuerCtl, texts.warrantyIssuer);
    setValue(warrantyTermCtl, texts.warrantyTerm);
    setValue(warrantyContractCtl, texts.warrantyContract);
    setValue(noteCtl, texts.notes);
    setValue(heirLabel, texts.heir);
    setValue(roomCtl, texts.room);
    setValue(collectionCtl, texts.collection);
    setValue(locationCtl, texts.location);
}

// Joins the distinct, trimmed parts into one search text: name " Lamp ", make "Oak" and model
// "Lamp" give "Lamp Oak". The comparison covers whole parts and respects case, so "lamp" beside
// "Lamp" would stay. An item with all three blank gives an empty query value.
QUrl ZRItemDetailPanel::webSearchUrl(const QV_InventoryItem &item)
{
    QStringList words;
    for (const QString &part : {item.Name, item.make, item.model})
        if (!part.trimmed().isEmpty() && !words.contains(part.trimmed()))
            words << part.trimmed();
    // The search engine is a setting; only a web address is taken, anything else is the default.
    QUrl url = zrstring::settingUrl(QSettings().value(kWebSearchAddressKey));
    // A setting without a host, or with another scheme such as "file", falls back to the default.
    // QUrl keeps schemes in lower case, so "HTTPS" passes too.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        url = QUrl(QString::fromLatin1(kDefaultWebSearchAddress));
    QUrlQuery query(url);
    // Other query items in the setting are kept, while its own "q" goes so that the address
    // carries just one: "a=1&q=old" becomes "a=1" before the item's words are added.
    query.removeAllQueryItems(QStringLiteral("q"));
    // The item's texts travel as one query value, never as part of the address.
    // QUrlQuery takes "%" as the start of an escape and the far side reads "+" as a space: both
    // go percent-encoded so the text arrives as typed.
    QString value = words.join(QLatin1Char(' '));
    // The percent sign has to go first: the other way round, the "%" of a fresh "%2B" would be
    // escaped again into "%252B". As written, "50% A+B" becomes "50%25 A%2BB".
    value.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('+'), QStringLiteral("%2B"));
    query.addQueryItem(QStringLiteral("q"), value);
    url.setQuery(query);
    return url;
}

// Draws the card's background; the child widgets paint over it afterwards.
void ZRItemDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp and
    // inside the widget: at a width of 200 the card runs from 0.5 to 199.5.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // Filled before the outline is drawn, since the fill would otherwise cover the inner half of
    // the line.
    painter.fillPath(card, Qt::white);
    painter.setPen(QColor(218, 218, 218));
    painter.drawPath(card);
}
