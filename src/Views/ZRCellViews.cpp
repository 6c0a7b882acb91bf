#include "Views/ZRCellViews.h"

#include "Views/EventsCellView.h"

#include "Views/DXAvatarImageView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

// ---- ZRCellLabel ------------------------------------------------------------------------------

ZRCellLabel::ZRCellLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize ZRCellLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ZRCellLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

// ---- Building blocks --------------------------------------------------------------------------

namespace {

const QColor kSecondaryText(110, 110, 110);

QFont cellFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

ZRCellLabel *makeLabel(QWidget *cell, const char *name, int pixelSize = 13, QFont::Weight weight = QFont::Normal,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QColor &colour = QColor())
{
    auto *label = new ZRCellLabel(cell);
    label->setObjectName(QLatin1String(name));
    label->setFont(cellFont(pixelSize, weight));
    label->setAlignment(alignment);
    if (colour.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
    return label;
}

ZRCellLabel *makeSecondary(QWidget *cell, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return makeLabel(cell, name, 11, QFont::Normal, alignment, kSecondaryText);
}

ZRCellLabel *makeTrailing(QWidget *cell, const char *name, int pixelSize = 13, QFont::Weight weight = QFont::Normal)
{
    auto *label = makeLabel(cell, name, pixelSize, weight, Qt::AlignRight | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

ZRImageView *makeImage(QWidget *cell, const char *name, int width, int height)
{
    auto *image = new ZRImageView(cell);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(width, height);
    return image;
}

// The rows show the picture only; the screens set it and its border.
DXAvatarImageView *makeAvatar(QWidget *cell, int side)
{
    auto *photo = new DXAvatarImageView(cell);
    photo->setObjectName(QStringLiteral("photoField"));
    photo->setFixedSize(side, side);
    return photo;
}

QHBoxLayout *rowLayout(QWidget *cell)
{
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(8);
    return layout;
}

QVBoxLayout *stack(std::initializer_list<QWidget *> widgets, int spacing = 0)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return layout;
}

} // namespace

QWidget *zrMakeCellView(const QString &identifier)
{
    static const QHash<QString, std::function<QWidget *()>> factories{
        {CatLogCellView::cellIdentifier, [] { return new CatLogCellView; }},
        {ZRCategoryLogCellView::cellIdentifier, [] { return new ZRCategoryLogCellView; }},
        {ZRLocCellView::cellIdentifier, [] { return new ZRLocCellView; }},
        {ZRTagSelectionCellView::cellIdentifier, [] { return new ZRTagSelectionCellView; }},
        {LnChartSettCellView::cellIdentifier, [] { return new LnChartSettCellView; }},
        {ZRCollectionCellView::cellIdentifier, [] { return new ZRCollectionCellView; }},
        {ZRDateCellView::cellIdentifier, [] { return new ZRDateCellView; }},
        {ZRDocCellView::cellIdentifier, [] { return new ZRDocCellView; }},
        {ZRCategoryCellView::cellIdentifier, [] { return new ZRCategoryCellView; }},
        {ZRJournalCellView::cellIdentifier, [] { return new ZRJournalCellView; }},
        {ZRCellView::cellIdentifier, [] { return new ZRCellView; }},
        {ZRTagCellView::cellIdentifier, [] { return new ZRTagCellView; }},
        {PackingCellView::cellIdentifier, [] { return new PackingCellView; }},
        {ZRRoomCellView::cellIdentifier, [] { return new ZRRoomCellView; }},
        {ZRContactCellView::cellIdentifier, [] { return new ZRContactCellView; }},
        {LoanCellView::cellIdentifier, [] { return new LoanCellView; }},
        {EventsCellView::cellIdentifier, [] { return new EventsCellView; }},
        {DashWarrantyCellView::cellIdentifier, [] { return new DashWarrantyCellView; }},
        {BulkCellView::cellIdentifier, [] { return new BulkCellView; }},
        {XchLogCellView::cellIdentifier, [] { return new XchLogCellView; }},
    };
    const auto factory = factories.constFind(identifier);
    return factory == factories.cend() ? nullptr : (*factory)();
}

// ---- The cells --------------------------------------------------------------------------------

CatLogCellView::CatLogCellView(QWidget *parent) : QWidget(parent)
{
    logDate = makeLabel(this, "logDate");
    logAmount = makeTrailing(this, "logAmount");
    auto *layout = rowLayout(this);
    layout->addWidget(logDate, 1);
    layout->addWidget(logAmount);
}

QColor ZRCategoryLogCellView::assetColor()
{
    return QColor::fromRgbF(1.0f, 0.67f, 0.0f, 1.0f);
}

QColor ZRCategoryLogCellView::liabilityColor()
{
    return QColor::fromRgbF(0.99f, 0.31f, 0.49f, 1.0f);
}

QColor ZRCategoryLogCellView::prePopulatedColor()
{
    return QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1.0f);
}

ZRCategoryLogCellView::ZRCategoryLogCellView(QWidget *parent) : QWidget(parent)
{
    categoryLabel = makeLabel(this, "categoryLabel");
    valueLabel = new ZRTableTextField(this);
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setFixedWidth(130);
    auto *layout = rowLayout(this);
    layout->addWidget(categoryLabel, 1);
    layout->addWidget(valueLabel);
}

void ZRCategoryLogCellView::setAsAsset(bool isAsset)
{
    m_isAsset = isAsset;
    applyValueColor();
}

void ZRCategoryLogCellView::setPrepulated(bool prePopulated)
{
    m_isPrePopulated = prePopulated;
    applyValueColor();
}

void ZRCategoryLogCellView::applyValueColor()
{
    if (!valueLabel)
        return;
    const QColor colour = m_isPrePopulated ? prePopulatedColor() : (m_isAsset ? assetColor() : liabilityColor());
    QPalette pal = valueLabel->palette();
    pal.setColor(QPalette::Text, colour);
    valueLabel->setPalette(pal);
}

QColor ZRCategoryLogCellView::valueTextColor() const
{
    return valueLabel ? valueLabel->palette().color(QPalette::Text) : QColor();
}

ZRLocCellView::ZRLocCellView(QWidget *parent) : QWidget(parent)
{
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    valueField = makeTrailing(this, "valueField");
    auto *layout = rowLayout(this);
    layout->addLayout(stack({nameField, descField}), 1);
    layout->addWidget(valueField);
}

ZRTagSelectionCellView::ZRTagSelectionCellView(QWidget *parent) : QWidget(parent)
{
    tagCheckBox = new QCheckBox(this);
    tagCheckBox->setObjectName(QStringLiteral("tagCheckBox"));
    tagImage = makeImage(this, "tagImage", 16, 16);
    tagNameLabel = makeLabel(this, "tagNameLabel");
    auto *layout = rowLayout(this);
    layout->addWidget(tagCheckBox);
    layout->addWidget(tagImage);
    layout->addWidget(tagNameLabel, 1);
}

LnChartSettCellView::LnChartSettCellView(QWidget *parent) : QWidget(parent)
{
    categoryNameLabel = makeLabel(this, "categoryNameLabel");
    categorySelected = makeLabel(this, "categorySelected", 14, QFont::Bold, Qt::AlignCenter);
    categorySelected->setFixedWidth(20);
    QPalette palette = categorySelected->palette();
    palette.setColor(QPalette::WindowText, QColor(0xf5, 0x8f, 0x1e));
    categorySelected->setPalette(palette);
    auto *layout = rowLayout(this);
    layout->addWidget(categoryNameLabel, 1);
    layout->addWidget(categorySelected);
}

ZRRoomCellView::ZRRoomCellView(QWidget *parent) : QWidget(parent)
{
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    auto *layout = rowLayout(this);
    layout->addLayout(stack({nameField, descField}), 1);
}

ZRCollectionCellView::ZRCollectionCellView(QWidget *parent) : QWidget(parent)
{
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    valueField = makeTrailing(this, "valueField");
    auto *layout = rowLayout(this);
    layout->addLayout(stack({nameField, descField}), 1);
    layout->addWidget(valueField);
}

ZRDateCellView::ZRDateCellView(QWidget *parent) : QWidget(parent)
{
    valueLabel = makeLabel(this, "valueLabel", 13, QFont::Normal, Qt::AlignCenter);
    auto *layout = rowLayout(this);
    layout->addWidget(valueLabel, 1);
}

ZRDocCellView::ZRDocCellView(QWidget *parent) : QWidget(parent)
{
    iconField = makeImage(this, "iconField", 32, 32);
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    primaryDocStar = makeImage(this, "primaryDocStar", 12, 12);
    descField = makeSecondary(this, "descField");
    dateField = makeSecondary(this, "dateField", Qt::AlignRight | Qt::AlignVCenter);
    typeField = makeSecondary(this, "typeField", Qt::AlignRight | Qt::AlignVCenter);
    dateField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    typeField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *title = new QHBoxLayout;
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(4);
    title->addWidget(nameField, 1);
    title->addWidget(primaryDocStar);
    auto *texts = stack({descField});
    texts->insertLayout(1, title);

    auto *layout = rowLayout(this);
    layout->addWidget(iconField);
    layout->addLayout(texts, 1);
    layout->addLayout(stack({dateField, typeField}));
}

ZRCategoryCellView::ZRCategoryCellView(QWidget *parent) : QWidget(parent)
{
    thumbnailView = makeImage(this, "thumbnailView", 44, 44);
    thumbnailView->clear();
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    tokenField = new TKNTokenField(this);
    tokenField->setObjectName(QStringLiteral("tokenField"));
    tokenField->setEditable(false);
    valueField = makeTrailing(this, "valueField", 13, QFont::DemiBold);
    loanTagView = makeImage(this, "loanTagView", 16, 16);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addStretch(1);
    texts->addWidget(nameField);
    texts->addWidget(descField);
    texts->addWidget(tokenField);
    texts->addStretch(1);

    auto *trailing = new QVBoxLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->addWidget(loanTagView, 0, Qt::AlignRight);
    trailing->addStretch(1);
    trailing->addWidget(valueField);
    trailing->addStretch(1);

    auto *layout = rowLayout(this);
    layout->addWidget(thumbnailView);
    layout->addLayout(texts, 1);
    layout->addLayout(trailing);
}

ZRJournalCellView::ZRJournalCellView(QWidget *parent) : QWidget(parent)
{
    monthField = makeSecondary(this, "monthField", Qt::AlignCenter);
    dayField = makeLabel(this, "dayField", 18, QFont::DemiBold, Qt::AlignCenter);
    yearField = makeSecondary(this, "yearField", Qt::AlignCenter);
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    amountField = makeTrailing(this, "amountField");
    auto *date = stack({monthField, dayField, yearField});
    auto *dateBox = new QWidget(this);
    dateBox->setFixedWidth(44);
    dateBox->setLayout(date);

    auto *layout = rowLayout(this);
    layout->addWidget(dateBox);
    layout->addLayout(stack({nameField, descField}), 1);
    layout->addWidget(amountField);
}

ZRCellView::ZRCellView(QWidget *parent) : QWidget(parent)
{
    calendarImageView = makeImage(this, "calendarImageView", 24, 24);
    monthField = makeLabel(this, "monthField", 13, QFont::DemiBold);
    yearField = makeSecondary(this, "yearField");
    zrField = makeTrailing(this, "zrField", 13, QFont::DemiBold);
    asField = makeTrailing(this, "asField");
    lbField = makeTrailing(this, "lbField");
    commentField = makeSecondary(this, "commentField");
    editButton = new QToolButton(this);
    editButton->setObjectName(QStringLiteral("editButton"));
    editButton->setAutoRaise(true);
    deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    deleteButton->setAutoRaise(true);

    auto *layout = rowLayout(this);
    layout->addWidget(calendarImageView);
    layout->addLayout(stack({monthField, yearField}));
    layout->addWidget(zrField);
    layout->addWidget(asField);
    layout->addWidget(lbField);
    layout->addWidget(commentField, 1);
    layout->addWidget(editButton);
    layout->addWidget(deleteButton);
}

ZRTagCellView::ZRTagCellView(QWidget *parent) : QWidget(parent)
{
    tagView = makeImage(this, "tagView", 16, 16);
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    auto *layout = rowLayout(this);
    layout->addWidget(tagView);
    layout->addLayout(stack({nameField, descField}), 1);
}

PackingCellView::PackingCellView(QWidget *parent) : QWidget(parent)
{
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    auto *layout = rowLayout(this);
    layout->addLayout(stack({nameField, descField}), 1);
}

ZRContactCellView::ZRContactCellView(QWidget *parent) : QWidget(parent)
{
    photoField = makeAvatar(this, 36);
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    auto *layout = rowLayout(this);
    layout->addWidget(photoField);
    layout->addLayout(stack({nameField, descField}), 1);
}

LoanCellView::LoanCellView(QWidget *parent) : QWidget(parent)
{
    itemImageView = makeImage(this, "itemImageView", 36, 36);
    photoField = makeAvatar(this, 28);
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    calendarImageView = makeImage(this, "calendarImageView", 16, 16);
    monthField = makeSecondary(this, "monthField", Qt::AlignCenter);
    dayField = makeLabel(this, "dayField", 13, QFont::DemiBold, Qt::AlignCenter);
    yearField = makeSecondary(this, "yearField", Qt::AlignCenter);
    rcalendarImageView = makeImage(this, "rcalendarImageView", 16, 16);
    rmonthField = makeSecondary(this, "rmonthField", Qt::AlignCenter);
    rdayField = makeLabel(this, "rdayField", 13, QFont::DemiBold, Qt::AlignCenter);
    ryearField = makeSecondary(this, "ryearField", Qt::AlignCenter);

    // The calendar sits beside its date: the three date lines alone fill a 45-point row.
    auto dateBlock = [this](ZRImageView *calendar, ZRCellLabel *month, ZRCellLabel *day, ZRCellLabel *year) {
        auto *box = new QWidget(this);
        box->setFixedWidth(60);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(calendar);
        row->addLayout(stack({month, day, year}), 1);
        return box;
    };

    auto *layout = rowLayout(this);
    layout->addWidget(itemImageView);
    layout->addWidget(photoField);
    layout->addLayout(stack({nameField, descField}), 1);
    layout->addWidget(dateBlock(calendarImageView, monthField, dayField, yearField));
    layout->addWidget(dateBlock(rcalendarImageView, rmonthField, rdayField, ryearField));
}

DashWarrantyCellView::DashWarrantyCellView(QWidget *parent) : QWidget(parent)
{
    nameField = makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = makeSecondary(this, "descField");
    warrantyInfoField = makeSecondary(this, "warrantyInfoField", Qt::AlignRight | Qt::AlignVCenter);
    expireTSField = makeTrailing(this, "expireTSField");
    warrantyInfoField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = rowLayout(this);
    layout->addLayout(stack({nameField, descField}), 1);
    layout->addLayout(stack({expireTSField, warrantyInfoField}));
}

BulkCellView::BulkCellView(QWidget *parent) : QWidget(parent)
{
    imageThumbnail = makeImage(this, "imageThumbnail", 40, 40);
    mapTo = new ZRTableTextField(this);
    mapTo->setObjectName(QStringLiteral("mapTo"));
    selectInventoryItemButton = new QPushButton(QStringLiteral("…"), this);
    selectInventoryItemButton->setObjectName(QStringLiteral("selectInventoryItemButton"));
    selectInventoryItemButton->setFixedWidth(32);
    auto *layout = rowLayout(this);
    layout->addWidget(imageThumbnail);
    layout->addWidget(mapTo, 1);
    layout->addWidget(selectInventoryItemButton);
}

void BulkCellView::newItemCheck(QObject *)
{
}

XchLogCellView::XchLogCellView(QWidget *parent) : QWidget(parent)
{
    currencyFlag = makeImage(this, "currencyFlag", 24, 16);
    currencyName = makeLabel(this, "currencyName");
    currencySymbol = makeSecondary(this, "currencySymbol", Qt::AlignCenter);
    currencySymbol->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    exchangeRate = makeTrailing(this, "exchangeRate");
    auto *layout = rowLayout(this);
    layout->addWidget(currencyFlag);
    layout->addWidget(currencyName, 1);
    layout->addWidget(currencySymbol);
    layout->addWidget(exchangeRate);
}
