#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"

#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRTagItems.h"
#include "Model/ZRText.h"
#include "ViewControllers/Inventory/ZRItemEditorImages.h"
#include "ViewControllers/Inventory/ZRTagPicker.h"
#include "Views/CustomizableTabView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRColorUtilities.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRFormWidgets.h"
#include "Views/ZRPickerOutcomes.h"
#include "Views/ZRRecordPopup.h"
#include "Views/ZRTagImages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// Selects the entry that holds the record with `id`, making it the pending record; an ID that
// names no record leaves the first entry and no pending record.
template<class R>
void selectRecord(QComboBox *popup, const ZRRecordList<R> *records, const QString &id, std::shared_ptr<R> &pending)
{
    if (id.isNull())
        return;
    pending.reset();
    if (records) {
        for (const auto &record : *records) {
            if (record && record->ID == id) {
                pending = record;
                break;
            }
        }
    }
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(0);
    if (!pending)
        return;
    for (int i = 1; i < popup->count(); ++i) {
        if (popup->itemData(i).value<std::shared_ptr<R>>() == pending) {
            popup->setCurrentIndex(i);
            return;
        }
    }
}

// A page of the editor's tabs: a grid of captions and fields.
QGridLayout *newFormPage(QWidget *page, const char *name)
{
    page->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A custom field's caption wraps beyond about this many letters.
constexpr int kLongestCaptionLetters = 22;

// The tab view's height when the tags take one line.
constexpr int kTabViewHeight = 316;

// The tab view's least size: the usual one, or more where its pages need it (with a large desktop
// font), as the tab view sizes itself by none of its pages.
QSize leastTabViewSize(const CustomizableTabView &tabs)
{
    QSize pages(0, 0);
    for (int i = 0; i < tabs.numberOfTabViewItems(); ++i)
        if (const QWidget *page = tabs.tabViewItem(i))
            pages = pages.expandedTo(page->minimumSizeHint());
    return tabs.sizeForPageSize(pages).expandedTo(QSize(600, kTabViewHeight));
}

QComboBox *newPopup(const QString &name, QWidget *parent)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(name);
    popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    popup->setMinimumContentsLength(16);
    return popup;
}

} // namespace

EditAssetCategoryViewController::EditAssetCategoryViewController(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_unsaved(this, store)
{
    setObjectName(QStringLiteral("EditAssetCategoryViewController"));
    purchaseTS = ZRClock::now();
    assignedDocuments = ZRRecordList<ZRM_CategoryDocument>::emptyList();
    buildForm();

    zrObservePickerOutcomes(this, &EditAssetCategoryViewController::genericSelect_Selected,
                            &EditAssetCategoryViewController::genericSelect_Closed);

    fillMenus();

    // Labels renamed, or a weight unit changed, in the settings while the editor is open (or a
    // data set restored under it): the form names its fields as the data set now does. What the
    // user typed stays.
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this, [this](const QVariant &) {
        const ZRM_ModelPtr data = m_store.appData;
        showFieldNames(data ? *data : ZRM_Model());
        // A record renamed, added or deleted on the organiser screen beside the editor: chosen by
        // its old name from a stale menu, a tag would make a token with no tag behind it, which
        // the save drops.
        refreshRecordMenus();
        if (isVisible())
            makeRoomForLines();
    });
}

EditAssetCategoryViewController::~EditAssetCategoryViewController()
{
    ZRNotificationCenter::defaultCenter().removeObserver(this);
    if (KWTSelectionPopover)
        KWTSelectionPopover->close();
    delete KWTSelectionPopover.data();
}

KWTPopover *EditAssetCategoryViewController::newEditorPopover(ZRData &store, const QV_InventoryItemPtr &item, QObject *parent)
{
    auto *editor = new EditAssetCategoryViewController(store);
    auto *popover = zrEditorPopover(editor, parent);
    editor->setAssetRecord(item);
    popover->willShowBlock = [item](KWTPopover *shown) {
        if (auto *content = qobject_cast<EditAssetCategoryViewController *>(shown->contentViewController())) {
            content->setAssetRecord(item);
            content->setValues();
        }
    };
    return popover;
}

// --- Building the form ----------------------------------------------------------------------

void EditAssetCategoryViewController::buildForm()
{
    setAutoFillBackground(false);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(8);

    titleLabel = new QLabel(zrText("Add a new Inventory Item"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 4);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleLabel->setAlignment(Qt::AlignCenter);
    root->addWidget(titleLabel);

    tabView = new CustomizableTabView(this);
    tabView->setObjectName(QStringLiteral("tabView"));
    tabView->setMinimumSize(600, kTabViewHeight);
    root->addWidget(tabView, 1);

    // Page 1: what the item is and where it belongs.
    auto *general = new QWidget;
    QGridLayout *g = newFormPage(general, "generalTab");
    g->setColumnStretch(3, 1);
    categoryNameCtl = zrFormField(QStringLiteral("categoryNameCtl"), general);
    categoryNameCtl->setPlaceholderText(zrText("Name"));
    categoryDescCtl = zrFormField(QStringLiteral("categoryDescCtl"), general);
    categoryDescCtl->setPlaceholderText(zrText("Description"));
    zrAddFormRow(g, 0, 0, zrText("Name:"), categoryNameCtl, 3);
    zrAddFormRow(g, 1, 0, zrText("Description:"), categoryDescCtl, 3);

    tokenField = new TKNTokenField(general);
    tokenField->setObjectName(QStringLiteral("tokenField"));
    tokenField->setDelegate(this);
    tokenField->setMinimumHeight(26);
    selectTagsBtn = new QPushButton(zrText("Select tags"), general);
    selectTagsBtn->setObjectName(QStringLiteral("selectTagsBtn"));
    auto *tagRow = zrFieldWithTrailer(tokenField, selectTagsBtn);
    zrAddFormRow(g, 2, 0, zrText("Tags:"), tagRow, 3);

    tokenNamesPopup = newPopup(QStringLiteral("tokenNamesPopup"), general);
    addTokenButton = new QPushButton(zrText("Add tag"), general);
    addTokenButton->setObjectName(QStringLiteral("addTokenButton"));
    auto *addTagRow = zrFieldWithTrailer(tokenNamesPopup, addTokenButton);
    g->addLayout(addTagRow, 3, 1, 1, 3);

    roomNamesPopup = newPopup(QStringLiteral("roomNamesPopup"), general);
    collectionNamesPopup = newPopup(QStringLiteral("collectionNamesPopup"), general);
    locNamesPopup = newPopup(QStringLiteral("locNamesPopup"), general);
    heirNamesPopup = newPopup(QStringLiteral("heirNamesPopup"), general);
    zrAddFormRow(g, 4, 0, zrText("Category:"), roomNamesPopup);
    zrAddFormRow(g, 4, 2, zrText("Collection:"), collectionNamesPopup);
    zrAddFormRow(g, 5, 0, zrText("Location:"), locNamesPopup);
    zrAddFormRow(g, 5, 2, zrText("Heir:"), heirNamesPopup);

    serialNumber = zrFormField(QStringLiteral("serialNumber"), general);
    notes = zrFormField(QStringLiteral("notes"), general);
    zrAddFormRow(g, 6, 0, zrText("Serial number:"), serialNumber, 3);
    zrAddFormRow(g, 7, 0, zrText("Notes:"), notes, 3);
    g->setRowStretch(8, 1);
    tabView->addTabViewItem(general, zrText("General"), QStringLiteral("general"));

    // Page 2: purchase, warranty and value.
    auto *purchase = new QWidget;
    QGridLayout *p = newFormPage(purchase, "purchaseTab");
    purchasePriceCtl = zrFormField(QStringLiteral("purchasePriceCtl"), purchase);
    purchasePriceCtl->setMinimumWidth(150);
    foreignCurrencyCheck = new QCheckBox(zrText("Foreign currency"), purchase);
    foreignCurrencyCheck->setObjectName(QStringLiteral("foreignCurrencyCheck"));
    currencyCombo = newPopup(QStringLiteral("currencyCombo"), purchase);
    currencyCombo->setEnabled(false);
    flagImageView = new QLabel(purchase);
    flagImageView->setObjectName(QStringLiteral("flagImageView"));
    flagImageView->setFixedSize(32, 20);
    currencyCombo->setMinimumContentsLength(24);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(purchasePriceCtl);
    priceRow->addStretch(1);
    zrAddFormRow(p, 0, 0, zrText("Purchase price:"), priceRow);
    auto *currencyRow = new QHBoxLayout;
    currencyRow->addWidget(foreignCurrencyCheck);
    currencyRow->addWidget(currencyCombo);
    currencyRow->addWidget(flagImageView);
    currencyRow->addStretch(1);
    p->addLayout(currencyRow, 1, 1);

    purchaseDateCtl = zrFormField(QStringLiteral("purchaseDateCtl"), purchase);
    // The date comes from the calendar; typing could not change it, so the field takes none.
    purchaseDateCtl->setReadOnly(true);
    dateButton = new QPushButton(zrText("Date"), purchase);
    dateButton->setObjectName(QStringLiteral("dateButton"));
    auto *dateRow = zrFieldWithTrailer(purchaseDateCtl, dateButton);
    zrAddFormRow(p, 2, 0, zrText("Purchase date:"), dateRow);

    purchasedFrom = zrFormField(QStringLiteral("purchasedFrom"), purchase);
    warrantyIssuer = zrFormField(QStringLiteral("warrantyIssuer"), purchase);
    warrantyContract = zrFormField(QStringLiteral("warrantyContract"), purchase);
    warrantyTerm = zrFormField(QStringLiteral("warrantyTerm"), purchase);
    zrAddFormRow(p, 3, 0, zrText("Purchased from:"), purchasedFrom);
    zrAddFormRow(p, 4, 0, zrText("Warranty issuer:"), warrantyIssuer);
    zrAddFormRow(p, 5, 0, zrText("Warranty contract:"), warrantyContract);
    auto *termRow = new QHBoxLayout;
    termRow->addWidget(warrantyTerm);
    termRow->addWidget(new QLabel(zrText("months"), purchase));
    termRow->addStretch(1);
    zrAddFormRow(p, 6, 0, zrText("Warranty term:"), termRow);

    trackValues = new QCheckBox(zrText("Track the value of this item"), purchase);
    trackValues->setObjectName(QStringLiteral("trackValues"));
    depreciableCtl = new QCheckBox(zrText("Depreciable"), purchase);
    depreciableCtl->setObjectName(QStringLiteral("depreciableCtl"));
    depLabel = new QLabel(zrText("Rate per year:"), purchase);
    depLabel->setObjectName(QStringLiteral("depLabel"));
    percentCtl = zrFormField(QStringLiteral("percentCtl"), purchase);
    percentCtl->setMaximumWidth(80);
    auto *depRow = new QHBoxLayout;
    depRow->addWidget(depreciableCtl);
    depRow->addSpacing(12);
    depRow->addWidget(depLabel);
    depRow->addWidget(percentCtl);
    depRow->addStretch(1);
    p->addWidget(trackValues, 7, 1);
    p->addLayout(depRow, 8, 1);
    p->setRowStretch(9, 1);
    tabView->addTabViewItem(purchase, zrText("Purchase"), QStringLiteral("purchase"));

    // Page 3: the item's particulars and the custom fields.
    auto *details = new QWidget;
    QGridLayout *d = newFormPage(details, "detailsTab");
    d->setColumnStretch(3, 1);
    quantity = zrFormField(QStringLiteral("quantity"), details);
    weight = zrFormField(QStringLiteral("weight"), details);
    weightUnitLabel = new QLabel(details);
    weightUnitLabel->setObjectName(QStringLiteral("weightUnitLabel"));
    weightUnitLabel->setTextFormat(Qt::PlainText); // the unit as typed in the settings
    // Made in the order they stand, row by row, which is the order Tab takes.
    make = zrFormField(QStringLiteral("make"), details);
    model = zrFormField(QStringLiteral("model"), details);
    materialType = zrFormField(QStringLiteral("materialType"), details);
    condition = zrFormField(QStringLiteral("condition"), details);
    yearMade = zrFormField(QStringLiteral("yearMade"), details);
    zrAddFormRow(d, 0, 0, zrText("Quantity:"), quantity);
    auto *weightRow = zrFieldWithTrailer(weight, weightUnitLabel);
    zrAddFormRow(d, 0, 2, zrText("Weight:"), weightRow);
    zrAddFormRow(d, 1, 0, zrText("Make:"), make);
    zrAddFormRow(d, 1, 2, zrText("Model:"), model);
    zrAddFormRow(d, 2, 0, zrText("Material:"), materialType);
    zrAddFormRow(d, 2, 2, zrText("Condition:"), condition);
    zrAddFormRow(d, 3, 0, zrText("Year made:"), yearMade);

    aField = zrFormField(QStringLiteral("aField"), details);
    bField = zrFormField(QStringLiteral("bField"), details);
    cField = zrFormField(QStringLiteral("cField"), details);
    dField = zrFormField(QStringLiteral("dField"), details);
    aFieldName = zrAddFormRow(d, 4, 0, zrText("Custom field A"), aField, 3);
    bFieldName = zrAddFormRow(d, 5, 0, zrText("Custom field B"), bField, 3);
    cFieldName = zrAddFormRow(d, 6, 0, zrText("Custom field C"), cField, 3);
    dFieldName = zrAddFormRow(d, 7, 0, zrText("Custom field D"), dField, 3);
    aFieldName->setObjectName(QStringLiteral("aFieldName"));
    bFieldName->setObjectName(QStringLiteral("bFieldName"));
    cFieldName->setObjectName(QStringLiteral("cFieldName"));
    dFieldName->setObjectName(QStringLiteral("dFieldName"));
    // The custom captions are the user's own words, of any length: they wrap at the width of a
    // long caption instead of widening the captions' column until the page's other fields have
    // no room left. They keep to their fields in any script: a label in Hebrew or Arabic would
    // otherwise take its own direction for the alignment and stand at the column's far side.
    for (QLabel *caption : {aFieldName, bFieldName, cFieldName, dFieldName}) {
        caption->setWordWrap(true);
        caption->setAlignment((caption->layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) |
                              Qt::AlignAbsolute | Qt::AlignVCenter);
        caption->setMaximumWidth(caption->fontMetrics().averageCharWidth() * kLongestCaptionLetters);
    }
    d->setRowStretch(8, 1);
    tabView->addTabViewItem(details, zrText("Details"), QStringLiteral("details"));
    tabView->selectTabViewItemAtIndex(0);
    tabView->setMinimumSize(leastTabViewSize(*tabView));

    // The message line and the buttons.
    const auto footer = ZREditorFooter::make(this);
    errorLabel = footer.errorLabel;
    cancelButton = footer.cancelButton;
    saveButton = footer.saveButton;
    for (QPushButton *button : {cancelButton, saveButton}) {
        button->setMinimumWidth(96);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(errorLabel, 1);
    buttons->addStretch(0);
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    root->addLayout(buttons);

    // Number fields take typing of any form; what does not read is reported on Save.
    for (QLineEdit *number : {quantity, weight, warrantyTerm})
        number->setAlignment(Qt::AlignRight);

    // A new item shows track values on and the depreciation check box beside it, off.
    trackValues->setChecked(true);
    depLabel->hide();
    percentCtl->hide();

    connect(saveButton, &QPushButton::clicked, this, &EditAssetCategoryViewController::saveButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &EditAssetCategoryViewController::cancelButtonClick);
    connect(locNamesPopup, &QComboBox::activated, this, &EditAssetCategoryViewController::locationChange);
    connect(roomNamesPopup, &QComboBox::activated, this, &EditAssetCategoryViewController::roomChange);
    connect(heirNamesPopup, &QComboBox::activated, this, &EditAssetCategoryViewController::heirChange);
    connect(collectionNamesPopup, &QComboBox::activated, this, &EditAssetCategoryViewController::collectionChange);
    connect(dateButton, &QPushButton::clicked, this, &EditAssetCategoryViewController::datButtonClick);
    connect(trackValues, &QCheckBox::clicked, this, &EditAssetCategoryViewController::trackValuesChanged);
    connect(depreciableCtl, &QCheckBox::clicked, this, &EditAssetCategoryViewController::depreciableChange);
    connect(percentCtl, &QLineEdit::editingFinished, this, &EditAssetCategoryViewController::deprChange);
    connect(foreignCurrencyCheck, &QCheckBox::clicked, this, &EditAssetCategoryViewController::foreignCurrencyClick);
    connect(currencyCombo, &QComboBox::activated, this, &EditAssetCategoryViewController::currencyChange);
    connect(addTokenButton, &QPushButton::clicked, this, &EditAssetCategoryViewController::addTokenCLick);
    connect(selectTagsBtn, &QPushButton::clicked, this, &EditAssetCategoryViewController::selectTagsHandler);
    // A token the user removes takes its tag out of the field's tags too: the tag picker ticks
    // those, and confirming it must not bring the removed tag back.
    connect(tokenField, &TKNTokenField::objectValueChanged, this, [this] {
        updateTagFieldValues();
        tokenField->setCategoryTags(tokenObjectArray);
    });
}

void EditAssetCategoryViewController::fillMenus()
{
    ZRData &store = m_store;
    const ZRM_ModelPtr data = store.appData;

    // Tag names. Two tags may share a name: each entry carries its tag's ID, so the entry chosen
    // adds its own tag.
    {
        const QSignalBlocker blocker(tokenNamesPopup);
        tokenNamesPopup->clear();
        if (data)
            for (const auto &tag : data->tags)
                if (tag)
                    tokenNamesPopup->addItem(tag->name, tag->ID);
    }
    // Without a tag there is nothing to add.
    addTokenButton->setEnabled(tokenNamesPopup->count() > 0);
    tokenObjectArray = ZRRecordList<ZRM_Tags>::emptyList();
    tokenFieldArray.clear();
    tokenField->setObjectValue({});

    const ZRM_Model empty;
    const ZRM_Model &model = data ? *data : empty;
    zrrecordpopup::fill(locNamesPopup, zrText(" - location undefined -"), model.locationsArray);
    zrrecordpopup::fill(roomNamesPopup, zrText(" - category undefined -"), model.rooms);
    zrrecordpopup::fill(heirNamesPopup, zrText(" - heir undefined -"), model.contacts);
    zrrecordpopup::fill(collectionNamesPopup, zrText(" - collection undefined -"), model.collections);

    // Currencies, by full name.
    QList<ZRM_CurrencyPtr> currencies = store.supportedCurrencies.values();
    std::stable_sort(currencies.begin(), currencies.end(),
                     [](const ZRM_CurrencyPtr &a, const ZRM_CurrencyPtr &b) { return a->FullName < b->FullName; });
    {
        const QSignalBlocker blocker(currencyCombo);
        currencyCombo->clear();
        for (const auto &currency : currencies)
            currencyCombo->addItem(QStringLiteral("%1 - %2").arg(currency->FullName, currency->Symbol),
                                   QVariant::fromValue(currency));
        // Ticking the box without a choice then converts nothing.
        const int local = currencies.indexOf(store.localCurrency);
        if (local >= 0)
            currencyCombo->setCurrentIndex(local);
    }
    const bool foreign = store.supportsForeignCurrencies;
    foreignCurrencyCheck->setVisible(foreign);
    currencyCombo->setVisible(foreign);
    flagImageView->setVisible(foreign);
    if (!foreign)
        flagImageView->clear();

    showFieldNames(model);
}

void EditAssetCategoryViewController::showFieldNames(const ZRM_Model &model)
{
    // Custom field labels: each takes the data set's label when it has one, and names its field;
    // without one the field keeps its own caption.
    const std::tuple<QLabel *, QLineEdit *, QString, const char *> labels[] = {
        {aFieldName, aField, model.customA, "Custom field A"},
        {bFieldName, bField, model.customB, "Custom field B"},
        {cFieldName, cField, model.customC, "Custom field C"},
        {dFieldName, dField, model.customD, "Custom field D"}};
    for (const auto &[label, field, text, ownCaption] : labels) {
        const QString caption = text.isEmpty() ? zrText(ownCaption) : text;
        label->setText(caption);
        field->setAccessibleName(caption);
        // A caption that fits its width keeps its one line; only a longer one wraps.
        const QMargins margins = label->contentsMargins();
        label->setMinimumWidth(std::min(label->maximumWidth(),
                                        label->fontMetrics().horizontalAdvance(label->text()) + margins.left() +
                                            margins.right() + 2 * label->margin() + 1));
    }

    weightUnitLabel->setText(weightUnitFor(model.weightUnit, QLocale()));
}

QString EditAssetCategoryViewController::weightUnitFor(const QString &dataSetUnit, const QLocale &locale)
{
    if (!dataSetUnit.isEmpty())
        return dataSetUnit;
    return ZRItemDetailTexts::localeWeightUnit(locale);
}

// --- Filling the form -----------------------------------------------------------------------

QString EditAssetCategoryViewController::toCurrencyString(double amount, const QString &format)
{
    const ZRCurrencyFormatter formatter(2, format.isNull() ? ZRCurrencyFormatter::parenthesesNegativeFormat : format);
    return formatter.stringFromNumber(amount);
}

QString EditAssetCategoryViewController::trimWhitespace(const QString &text)
{
    return text.trimmed();
}

QString EditAssetCategoryViewController::dateFormatterString(const QDateTime &date)
{
    return QLocale().toString(date.date(), QLocale::LongFormat);
}

QString EditAssetCategoryViewController::percentText(double rate) const
{
    const QLocale locale;
    return locale.toString(rate * 100.0, 'f', 1) + locale.percent();
}

void EditAssetCategoryViewController::rememberShown(ZRItemFormNumberTexts::Field &field, const QString &text,
                                                    const ZRNumber &stored)
{
    field.shown = text;
    field.stored = stored;
}

void EditAssetCategoryViewController::setValues()
{
    depLabel->hide();
    percentCtl->hide();
    depreciationRate = 0.0;
    isDepreciable = false;
    m_shown = ZRItemFormNumberTexts();
    m_asOpened.reset();

    ZRData &store = m_store;
    const ZRM_ModelPtr data = store.appData;

    if (!assetRecord) {
        titleLabel->setText(zrText("Add a new Inventory Item"));
        categoryNameCtl->clear();
        categoryDescCtl->clear();
        purchaseDateCtl->setText(dateFormatterString(purchaseTS));
        return;
    }
    const QV_InventoryItem &item = *assetRecord;
    m_asOpened = item;

    assignedDocuments = ZRRecordList<ZRM_CategoryDocument>::emptyList();
    if (data) {
        for (const QString &id : item.documentList) {
            for (const auto &document : data->documentsArray) {
                if (document && document->ID == id) {
                    assignedDocuments.append(document);
                    break;
                }
            }
        }
    }

    trackValues->setChecked(item.trackValues);
    titleLabel->setText(zrText("Edit Inventory Item"));

    const std::pair<QLineEdit *, QString> texts[] = {
        {categoryNameCtl, item.Name},        {categoryDescCtl, item.desc},
        {serialNumber, item.serialNumber},   {notes, item.notes},
        {materialType, item.material},       {condition, item.condition},
        {make, item.make},                   {model, item.model},
        {warrantyIssuer, item.warrantyIssuer}, {warrantyContract, item.warrantyContract},
        {purchasedFrom, item.purchasedFrom}, {cField, item.customC},
        {dField, item.customD},
    };
    // A text longer than its field shows from its start, not scrolled to its end.
    for (const auto &[field, text] : texts)
        if (!text.isNull()) {
            field->setText(text);
            field->setCursorPosition(0);
        }

    const QLocale locale;
    quantity->setText(locale.toString(item.quantity.toInt()));
    rememberShown(m_shown.quantity, quantity->text(), item.quantity);
    weight->setText(zrnumbers::decimalText(static_cast<float>(item.weight.toDouble()), 2, locale));
    rememberShown(m_shown.weight, weight->text(), item.weight);
    if (!item.yearBuilt.isNull()) {
        yearMade->setText(QString::number(static_cast<int>(item.yearBuilt.toInt())));
        rememberShown(m_shown.yearMade, yearMade->text(), item.yearBuilt);
    }
    warrantyTerm->setText(locale.toString(item.warrantyTerm.toInt()));
    rememberShown(m_shown.warrantyTerm, warrantyTerm->text(), item.warrantyTerm);
    if (!item.customA.isNull()) {
        aField->setText(locale.toString(item.customA.toDouble(), 'f', QLocale::FloatingPointShortest));
        rememberShown(m_shown.customA, aField->text(), item.customA);
    }
    if (!item.customB.isNull()) {
        bField->setText(locale.toString(item.customB.toDouble(), 'f', QLocale::FloatingPointShortest));
        rememberShown(m_shown.customB, bField->text(), item.customB);
    }

    currencyCombo->setEnabled(false);
    foreignCurrencyCheck->setChecked(false);
    flagImageView->clear();

    isDepreciable = item.isDepreciable;
    if (isDepreciable) {
        depLabel->show();
        percentCtl->show();
        depreciableCtl->setChecked(true);
        depreciationRate = item.depreciationRate.toDouble();
        percentCtl->setText(percentText(depreciationRate));
        rememberShown(m_shown.depreciationRate, percentCtl->text(), item.depreciationRate);
    } else {
        depreciableCtl->setChecked(false);
    }
    depreciableCtl->setVisible(item.trackValues);
    if (!item.trackValues) {
        depLabel->hide();
        percentCtl->hide();
    }

    showTagsOf(item);

    selectRecord(locNamesPopup, data ? &data->locationsArray : nullptr, item.locationID, newLocRow);
    selectRecord(roomNamesPopup, data ? &data->rooms : nullptr, item.roomID, newRoomRow);
    selectRecord(heirNamesPopup, data ? &data->contacts : nullptr, item.heirID, newHeirRow);
    selectRecord(collectionNamesPopup, data ? &data->collections : nullptr, item.collectionID, newCollectionRow);

    purchaseTS = item.purchaseTS.isValid() ? item.purchaseTS : ZRClock::now();
    purchaseDateCtl->setText(dateFormatterString(purchaseTS));

    purchasePriceCtl->setText(toCurrencyString(item.purchasePrice.toDouble()));
    rememberShown(m_shown.purchasePrice, purchasePriceCtl->text(), item.purchasePrice);
    // A number wider than its field shows its leading digits, as the texts show their start: its
    // last digits alone would read as another amount.
    for (QLineEdit *field : {quantity, weight, yearMade, warrantyTerm, aField, bField, percentCtl, purchasePriceCtl})
        field->setCursorPosition(0);
}

void EditAssetCategoryViewController::refreshRecordMenus()
{
    const ZRM_ModelPtr data = m_store.appData;
    const ZRM_Model empty;
    const ZRM_Model &model = data ? *data : empty;
    {
        const QString chosenID = tokenNamesPopup->currentData().toString();
        const QSignalBlocker blocker(tokenNamesPopup);
        tokenNamesPopup->clear();
        for (const auto &tag : model.tags)
            if (tag)
                tokenNamesPopup->addItem(tag->name, tag->ID);
        tokenNamesPopup->setCurrentIndex(std::max(0, tokenNamesPopup->findData(chosenID)));
    }
    addTokenButton->setEnabled(tokenNamesPopup->count() > 0);

    // The tokens take their tags' names now; a token whose tag is gone goes, as the save would
    // drop it. A token with no tag behind it stays as it is.
    updateTagFieldValues();
    ZRRecordList<ZRM_Tags> tags = ZRRecordList<ZRM_Tags>::emptyList();
    QStringList names;
    for (qsizetype i = 0; i < tokenFieldArray.size(); ++i) {
        const ZRM_TagsPtr held = i < tokenObjectArray.size() ? tokenObjectArray.at(i) : nullptr;
        if (!held) {
            tags.append(held);
            names.append(tokenFieldArray.at(i));
        } else if (const ZRM_TagsPtr now = m_store.getTagFromID(held->ID)) {
            tags.append(now);
            names.append(now->name);
        }
    }
    tokenObjectArray = tags;
    tokenFieldArray = names;
    showTokens();

    // Each pop-up keeps the record chosen in it, found again by its ID; one that is gone leaves
    // the first entry, as the save would store none.
    auto refill = [](QComboBox *popup, const QString &firstEntry, const auto &records, auto &chosen) {
        chosen = zrrecordpopup::fill(popup, firstEntry, records, chosen ? chosen->ID : QString());
    };
    refill(locNamesPopup, zrText(" - location undefined -"), model.locationsArray, newLocRow);
    refill(roomNamesPopup, zrText(" - category undefined -"), model.rooms, newRoomRow);
    refill(heirNamesPopup, zrText(" - heir undefined -"), model.contacts, newHeirRow);
    refill(collectionNamesPopup, zrText(" - collection undefined -"), model.collections, newCollectionRow);
}

// --- Pop-ups, date, depreciation and currency ------------------------------------------------

void EditAssetCategoryViewController::locationChange()
{
    newLocRow = zrrecordpopup::recordOf<ZRMAssetLocation>(locNamesPopup);
}

void EditAssetCategoryViewController::roomChange()
{
    newRoomRow = zrrecordpopup::recordOf<ZRM_Rooms>(roomNamesPopup);
}

void EditAssetCategoryViewController::heirChange()
{
    newHeirRow = zrrecordpopup::recordOf<ZRM_Contact>(heirNamesPopup);
}

void EditAssetCategoryViewController::collectionChange()
{
    newCollectionRow = zrrecordpopup::recordOf<ZRM_Collections>(collectionNamesPopup);
}

void EditAssetCategoryViewController::datButtonClick()
{
    if (!calendarPopover) {
        calendarPopover = new ZRCalendarPopup(this);
        connect(calendarPopover, &ZRCalendarPopup::datePicked, this, &EditAssetCategoryViewController::didSelectDate);
    }
    calendarPopover->showFor(purchaseTS.date(), dateButton);
}

QCalendarWidget *EditAssetCategoryViewController::calendarView() const
{
    return calendarPopover ? calendarPopover->calendar : nullptr;
}

void EditAssetCategoryViewController::didSelectDate(const QDate &date)
{
    if (calendarPopover)
        calendarPopover->hide();
    if (!date.isValid())
        return;
    // The picked day, at the time of day the date had (moved past a daylight-saving gap, where
    // the clock skips that time on that day).
    purchaseTS = zrdate::localDateTime(date, purchaseTS.isValid() ? purchaseTS.time() : QTime(0, 0));
    purchaseDateCtl->setText(dateFormatterString(purchaseTS));
}

void EditAssetCategoryViewController::trackValuesChanged()
{
    if (trackValues->isChecked()) {
        depreciableCtl->show();
        depreciableChange();
    } else {
        depLabel->hide();
        percentCtl->hide();
        depreciableCtl->hide();
    }
}

void EditAssetCategoryViewController::depreciableChange()
{
    isDepreciable = depreciableCtl->isChecked();
    depLabel->setVisible(isDepreciable);
    percentCtl->setVisible(isDepreciable);
    if (isDepreciable)
        percentCtl->setText(percentText(depreciationRate));
}

void EditAssetCategoryViewController::deprChange()
{
    // Text that does not read leaves the rate alone; Save reports it.
    if (const auto rate = zrnumbers::parsePercent(percentCtl->text(), QLocale()))
        depreciationRate = *rate;
}

void EditAssetCategoryViewController::foreignCurrencyClick()
{
    currencyCombo->setEnabled(foreignCurrencyCheck->isChecked());
}

void EditAssetCategoryViewController::currencyChange()
{
    const ZRM_CurrencyPtr currency = currencyCombo->currentData().value<ZRM_CurrencyPtr>();
    if (!currency) {
        flagImageView->clear();
        return;
    }
    flagImageView->setPixmap(zrCurrencyFlagPixmap(currency->ImageName, flagImageView->size()));
}

// --- Tags -----------------------------------------------------------------------------------

void EditAssetCategoryViewController::showTokens()
{
    tokenField->setCategoryTags(tokenObjectArray);
    tokenField->setObjectValue(tokenFieldArray);
}

void EditAssetCategoryViewController::showTagsOf(const QV_InventoryItem &item)
{
    // Filled again before a later showing, the tokens must not double (and be stored twice).
    tokenObjectArray = ZRRecordList<ZRM_Tags>::emptyList();
    tokenFieldArray.clear();
    for (const QString &id : item.tags) {
        if (const ZRM_TagsPtr tag = m_store.getTagFromID(id)) {
            tokenObjectArray.append(tag);
            tokenFieldArray.append(tag->name);
        }
    }
    showTokens();
}

void EditAssetCategoryViewController::setAssetRecord(const QV_InventoryItemPtr &item)
{
    assetRecord = item;
    // The popover takes the form's size before its will-show block fills the form, and the tab
    // view sizes itself by none of its pages: the tag lines get their room here, ahead of that.
    if (isVisible())
        return;
    if (item)
        showTagsOf(*item);
    makeRoomForLines();
}

void EditAssetCategoryViewController::makeRoomForLines()
{
    // The pages as the data set's custom captions left them.
    const QSize usual = leastTabViewSize(*tabView);
    tabView->setMinimumWidth(usual.width());
    // Not yet sized by its popover, the form is to get the width it asks for.
    const int formWidth = testAttribute(Qt::WA_Resized) ? width() : sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const QSize least(std::max(tabView->minimumWidth(), formWidth - margins.left() - margins.right()),
                      kTabViewHeight);
    const int pageWidth = tabView->pageSizeFor(least).width();
    int pageHeight = 0;
    for (int i = 0; i < tabView->numberOfTabViewItems(); ++i)
        if (const QWidget *page = tabView->tabViewItem(i); page && page->layout())
            pageHeight = std::max(pageHeight, page->layout()->totalHeightForWidth(pageWidth));
    tabView->setMinimumHeight(std::max(usual.height(),
                                       tabView->sizeForPageSize(QSize(pageWidth, pageHeight)).height()));
}

void EditAssetCategoryViewController::updateTagFieldValues()
{
    // The field only loses tokens, and it holds names alone: what it shows is what is left of
    // tokenFieldArray, in order. Matching them by position drops exactly the removed tokens with
    // their own tags, also where two tags have the same name.
    const QStringList shown = tokenField->objectValue();
    qsizetype next = 0;
    for (qsizetype i = 0; i < tokenFieldArray.size();) {
        if (next < shown.size() && shown.at(next) == tokenFieldArray.at(i)) {
            ++next;
            ++i;
            continue;
        }
        tokenFieldArray.removeAt(i);
        if (i < tokenObjectArray.size())
            tokenObjectArray.removeAt(i);
    }
}

void EditAssetCategoryViewController::addTokenCLick()
{
    const QString title = tokenNamesPopup->currentText();
    const QString chosenID = tokenNamesPopup->currentData().toString();
    updateTagFieldValues();
    if (title.isEmpty())
        return;
    // The entry's own tag; when it has gone or been renamed since the menu was built, the first
    // tag of that name (none: the token has no tag behind it and is not stored).
    ZRM_TagsPtr chosen = m_store.getTagFromID(chosenID);
    if (!chosen || chosen->name != title)
        chosen = m_store.appData ? zrstore::firstWhere(m_store.appData->tags, &ZRM_Tags::name, title) : nullptr;
    const bool present = chosen ? std::any_of(tokenObjectArray.cbegin(), tokenObjectArray.cend(),
                                              [&chosen](const ZRM_TagsPtr &t) { return t && t->ID == chosen->ID; })
                                : tokenFieldArray.contains(title);
    if (present)
        return;
    // A token without a tag holds its place with none, so the two lists stay side by side.
    tokenObjectArray.append(chosen);
    tokenFieldArray.append(title);
    showTokens();
}

void EditAssetCategoryViewController::selectTagsHandler()
{
    showTagSelection();
}

void EditAssetCategoryViewController::didClickOnToken(TKNTokenField *)
{
    showTagSelection();
}

QString EditAssetCategoryViewController::tagImageName(const QString &hexColorString)
{
    return zrtags::pickerImageName(hexColorString);
}

void EditAssetCategoryViewController::showTagSelection()
{
    if (KWTPopover::toggleOff(KWTSelectionPopover))
        return;

    QList<GenericSelectionRecordPtr> records;
    const ZRRecordList<ZRM_Tags> &given = tokenField->categoryTags();
    if (const ZRM_ModelPtr data = m_store.appData) {
        records = zrTagPickerRecords(
            data->tags,
            [&given](const ZRM_Tags &tag) {
                return std::any_of(given.cbegin(), given.cend(),
                                   [&tag](const ZRM_TagsPtr &t) { return t && t->ID == tag.ID; });
            },
            [this](const ZRM_Tags &tag) { return zrTagImage(tagImageName(tag.hexColorString), m_store.tagColors); });
    }
    KWTSelectionPopover = zrPickerPopover(zrTagPickerSettings(records, zrText("Select tags")), this);
    KWTSelectionPopover->showRelativeToRect(QRectF(selectTagsBtn->rect()), selectTagsBtn, 2);
}

void EditAssetCategoryViewController::genericSelect_Selected(const QVariant &object)
{
    GenericSelectionVC *picker = zrOwnPicker(object, KWTSelectionPopover);
    if (!picker)
        return;
    tokenFieldArray.clear();
    tokenObjectArray = ZRRecordList<ZRM_Tags>::emptyList();
    for (const auto &record : picker->selectedRecords) {
        const ZRM_TagsPtr tag = record ? record->obj.value<ZRM_TagsPtr>() : nullptr;
        if (!tag)
            continue;
        tokenObjectArray.append(tag);
        tokenFieldArray.append(tag->name);
    }
    showTokens();
    KWTPopover::release(KWTSelectionPopover);
}

void EditAssetCategoryViewController::genericSelect_Closed(const QVariant &object)
{
    if (!zrOwnPicker(object, KWTSelectionPopover))
        return;
    if (KWTSelectionPopover->isShown())
        KWTPopover::release(KWTSelectionPopover);
}

// --- Save and cancel ------------------------------------------------------------------------

void EditAssetCategoryViewController::showError(const QString &text)
{
    ZREditorFooter::showMessage(errorLabel, text);
}

void EditAssetCategoryViewController::refuse(QLineEdit *field, const QString &text)
{
    for (int i = 0; i < tabView->numberOfTabViewItems(); ++i)
        if (const QWidget *page = tabView->tabViewItem(i); page && page->isAncestorOf(field))
            tabView->selectTabViewItemAtIndex(i);
    ZREditorFooter::refuse(errorLabel, text, field);
}

ZRItemFormNumberTexts EditAssetCategoryViewController::numberTexts() const
{
    ZRItemFormNumberTexts texts = m_shown;
    texts.quantity.text = quantity->text();
    texts.weight.text = weight->text();
    texts.warrantyTerm.text = warrantyTerm->text();
    texts.customA.text = aField->text();
    texts.customB.text = bField->text();
    texts.yearMade.text = yearMade->text();
    texts.purchasePrice.text = purchasePriceCtl->text();
    texts.depreciationRate.text = percentCtl->text();
    texts.customALabel = aFieldName->text();
    texts.customBLabel = bFieldName->text();
    if (!foreignCurrencyCheck->isHidden() && foreignCurrencyCheck->isChecked()) {
        if (const ZRM_CurrencyPtr currency = currencyCombo->currentData().value<ZRM_CurrencyPtr>())
            texts.foreignCurrencyCode = currency->ShortName;
    }
    return texts;
}

void EditAssetCategoryViewController::saveButtonClick()
{
    errorLabel->hide();
    if (trimWhitespace(categoryNameCtl->text()).isEmpty()) {
        refuse(categoryNameCtl, zrText("ERROR: Inventory item's name cannot be empty!"));
        return;
    }

    ZRData &store = m_store;
    // The item may have gone while the form stayed open (deleted from a list, by a phone's sync):
    // a save into the lost record would report success and keep nothing. A data set read anew
    // holds the item as a new record of the same ID, which takes the form. The item itself comes
    // first: a data file may give two items one ID, or an item none.
    if (assetRecord) {
        const bool stillThere = store.appData && store.appData->assetscat.contains(assetRecord);
        const QV_InventoryItemPtr current = stillThere ? assetRecord : store.getInventoryFromID(assetRecord->ID);
        if (!current) {
            showError(zrText("ERROR: This item has been deleted; the changes cannot be saved."));
            return;
        }
        assetRecord = current;
    }
    ZRItemForm form;
    form.isDepreciable = isDepreciable;
    // Every number must read before anything changes; the rate typed without leaving its field
    // counts too.
    ZRItemFormNumberTexts::Member refused = nullptr;
    if (const auto message = zritemform::readNumbers(numberTexts(), QLocale(), store, form, &refused)) {
        const std::pair<ZRItemFormNumberTexts::Member, QLineEdit *> fields[] = {
            {&ZRItemFormNumberTexts::quantity, quantity},
            {&ZRItemFormNumberTexts::weight, weight},
            {&ZRItemFormNumberTexts::warrantyTerm, warrantyTerm},
            {&ZRItemFormNumberTexts::customA, aField},
            {&ZRItemFormNumberTexts::customB, bField},
            {&ZRItemFormNumberTexts::yearMade, yearMade},
            {&ZRItemFormNumberTexts::purchasePrice, purchasePriceCtl},
            {&ZRItemFormNumberTexts::depreciationRate, percentCtl},
        };
        QLineEdit *field = nullptr;
        for (const auto &[member, edit] : fields)
            if (member == refused)
                field = edit;
        refuse(field, *message);
        return;
    }
    if (isDepreciable)
        depreciationRate = form.depreciationRate;

    isNewItemRecord = false;
    updateTagFieldValues();

    form.trackValues = trackValues->isChecked();
    form.Name = categoryNameCtl->text();
    form.desc = categoryDescCtl->text();
    form.serialNumber = serialNumber->text();
    form.notes = notes->text();
    form.condition = condition->text();
    form.model = model->text();
    form.make = make->text();
    form.material = materialType->text();
    form.warrantyIssuer = warrantyIssuer->text();
    form.warrantyContract = warrantyContract->text();
    form.purchasedFrom = purchasedFrom->text();
    form.customC = cField->text();
    form.customD = dField->text();
    // A choice deleted while the editor stayed open (on the organiser screen beside it) is no
    // choice: its ID would name nothing, and a location's deletion had just cleared it.
    form.locationID = newLocRow && store.getLocationFromID(newLocRow->ID) ? newLocRow->ID : QString();
    form.roomID = newRoomRow && store.getRoomFromID(newRoomRow->ID) ? newRoomRow->ID : QString();
    form.heirID = newHeirRow && store.getHeirFromID(newHeirRow->ID) ? newHeirRow->ID : QString();
    form.collectionID =
        newCollectionRow && store.getCollectionFromID(newCollectionRow->ID) ? newCollectionRow->ID : QString();
    for (const auto &tag : tokenObjectArray)
        if (tag && store.getTagFromID(tag->ID))
            form.tagIDs << tag->ID;
    for (const auto &document : assignedDocuments)
        if (document)
            form.documentIDs << document->ID;
    form.purchaseTS = purchaseTS;

    const zritemform::StoredItemForm stored =
        zritemform::storeItemFormUndoably(store, assetRecord, form, m_asOpened ? &*m_asOpened : nullptr);
    m_asOpened = *assetRecord;
    isNewItemRecord = stored.created;
    editedItemInventoryItemID = assetRecord->ID;

    const bool created = isNewItemRecord;
    const QV_InventoryItemPtr item = assetRecord;
    m_unsaved.keep([undo = stored.undo, self = QPointer<EditAssetCategoryViewController>(this), created, item] {
        undo();
        if (created && self && self->assetRecord == item) {
            self->assetRecord.reset();
            self->isNewItemRecord = false;
            self->editedItemInventoryItemID = QString();
        }
    });
    auto saved = std::make_shared<bool>(false);
    m_unsaved.save(
        [saved, created, item, store = &store] {
            if (*saved) {
                zritemform::finishSave(std::nullopt, created, item);
                return;
            }
            // Given up after a failed save: the screens show the data set as it is again.
            if (store->getInventoryFromID(item->ID) == item)
                zritemform::finishSave(std::nullopt, false, item);
            else
                ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        },
        [this, created, item](const QString &failure) {
            showError(zritemform::finishSave(failure, created, item).value_or(failure));
        },
        nullptr, [saved] { *saved = true; });
}

void EditAssetCategoryViewController::cancelButtonClick()
{
    m_unsaved.cancel([this] { KWTPopover::closePopoverShowing(this); });
}

void EditAssetCategoryViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_unsaved.editorHidden(event);
}
