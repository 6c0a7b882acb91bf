/*
 * Creates the row widgets of the lists from their identifiers and supplies the one-line label they
 * show text with. `zrMakeCellView` looks up an identifier and makes the cell, whose constructor
 * creates its named parts and arranges them in a row layout, without setting any row data. Cells
 * with a name and a description inherit both labels from ZRTitledCellView and only have to place
 * them. ZRCellLabel keeps its full text but paints a single line, and its size hints and tooltip
 * are worked out from that same line.
 */
#include "Views/ZRCellViews.h"

#include "Model/ZRShownText.h"
#include "Model/ZRStringUtilities.h"
#include "Views/EventsCellView.h"
#include "Views/ZRCellParts.h"
#include "Views/ZRPlainToolTip.h"

#include "Views/DXAvatarImageView.h"
#include "Views/DXTableView.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

// ---- ZRCellLabel ------------------------------------------------------------------------------

ZRCellLabel::ZRCellLabel(QWidget *parent) : QLabel(parent)
{
    // Without this QLabel guesses the format, and a name holding markup such as "<b>" would be
    // measured as rich text while paintEvent draws its characters as they are.
    setTextFormat(Qt::PlainText);
    // Expanding asks for the spare width of a row; labels that should keep to their hint have this
    // policy replaced after construction.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Inside a list's viewport a label would take the list's text colour, not the colour its
    // row gives it (an overdue event's red, a description's grey).
    setForegroundRole(QPalette::WindowText);
}

// Measuring, painting and the tooltip all pass the text through here, so they agree on what the
// line is. The label's text() keeps its line breaks.
QString ZRCellLabel::oneLine(const QString &text)
{
    return zrstring::lineBreaksAsSpaces(text);
}

QSize ZRCellLabel::oneLineHint(const QSize &labelHint) const
{
    const QString line = oneLine(text());
    if (line == text())
        return labelHint;
    // QLabel measures every line of the text; the label shows one.
    const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    // Both texts are measured in the same rectangle and without a word-wrap flag, so neither is
    // folded at its edge; only the difference of the two sizes is used.
    const QRect room(0, 0, 2000, 2000);
    const QRect given = fontMetrics().boundingRect(room, flags, text());
    const QRect shown = fontMetrics().boundingRect(room, flags, line);
    return labelHint + QSize(shown.width() - given.width(), shown.height() - given.height());
}

QSize ZRCellLabel::sizeHint() const
{
    return oneLineHint(QLabel::sizeHint());
}

// A minimum width of 0 lets a layout squeeze the label as far as it must, since paintEvent
// shortens the text to fit. The height stays, so the line is not cut from above or below.
QSize ZRCellLabel::minimumSizeHint() const
{
    return QSize(0, oneLineHint(QLabel::minimumSizeHint()).height());
}

// A cell handed the start of a long text (zrstring::shownInLine) shows the tooltip it would show
// with the whole text.
static_assert(zrstring::kMostShownInLine > zrtooltip::kMostCharacters);

// Shows the whole line as a tooltip only when the label is too narrow for it: elidedText returns
// the text unchanged when it fits, so a different result means it was cut. A tooltip set on the
// label itself takes precedence and is left to QLabel. Passing rect() makes the tooltip go away
// once the mouse leaves the label.
bool ZRCellLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString line = oneLine(text());
        if (fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width()) != line) {
            const auto *help = static_cast<QHelpEvent *>(event);
            QToolTip::showText(help->globalPos(), zrPlainToolTip(line), this, rect());
            return true;
        }
    }
    return QLabel::event(event);
}

// Replaces QLabel's painting, which does not shorten a text with an ellipsis. The width is that of
// contentsRect(), as in event(), so the tooltip is offered exactly when the line is drawn cut;
// change both together. The pen follows the foreground role, which is why a label's colour has to
// be set as WindowText in its palette.
void ZRCellLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, int(alignment()),
                     fontMetrics().elidedText(oneLine(text()), Qt::ElideRight, area.width()));
}

// ---- Building blocks --------------------------------------------------------------------------

namespace {

// The rows show the picture only; the screens set it and its border.
DXAvatarImageView *makeAvatar(QWidget *cell, int side)
{
    auto *photo = new DXAvatarImageView(cell);
    photo->setObjectName(QStringLiteral("photoField"));
    photo->setFixedSize(side, side);
    return photo;
}

} // namespace

// Creates the two labels but installs no layout. Each derived constructor has to place them,
// either together through titleStack() or one by one where something else shares their lines.
ZRTitledCellView::ZRTitledCellView(QWidget *parent) : QWidget(parent)
{
    nameField = zrcell::makeLabel(this, "nameField", 13, QFont::DemiBold);
    descField = zrcell::makeSecondary(this, "descField");
}

// Builds a new layout around the same two labels at each call, so call it once per cell: a widget
// can sit in only one layout.
QVBoxLayout *ZRTitledCellView::titleStack() const
{
    return zrcell::stack({nameField, descField});
}

// Returns a new cell, or null for an identifier that is not in the table, so callers must check.
// No parent is passed to the cell, which leaves its ownership to the caller. The table is built on
// the first call and kept; identifiers must differ from each other, as a hash holds one entry per
// key. A new kind of cell needs an entry here to be created by its identifier.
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
    logDate = zrcell::makeLabel(this, "logDate");
    logAmount = zrcell::makeTrailing(this, "logAmount");
    auto *layout = zrcell::rowLayout(this);
    // The stretch gives the date all the spare width, which pushes the amount to the right edge.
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

// No colour is applied here: the value keeps its field's default text colour until setAsAsset or
// setPrepulated is called.
ZRCategoryLogCellView::ZRCategoryLogCellView(QWidget *parent) : QWidget(parent)
{
    categoryLabel = zrcell::makeLabel(this, "categoryLabel");
    valueLabel = new ZRTableTextField(this);
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // One fixed width makes the values line up as a column from row to row.
    valueLabel->setFixedWidth(130);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(categoryLabel, 1);
    layout->addWidget(valueLabel);
}

// Stores the flag and recolours at once, as setPrepulated does, so the two may be called in either
// order with the same result.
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

// Being pre-populated outranks the kind of category: with both flags set the value is grey. The
// asset flag is kept meanwhile, so clearing the pre-populated one brings back the asset or
// liability colour without another call to setAsAsset.
void ZRCategoryLogCellView::applyValueColor()
{
    if (!valueLabel)
        return;
    const QColor colour = m_isPrePopulated ? prePopulatedColor() : (m_isAsset ? assetColor() : liabilityColor());
    QPalette pal = valueLabel->palette();
    pal.setColor(QPalette::Text, colour);
    valueLabel->setPalette(pal);
}

// Reads the colour back from the field's palette, not from the flags, so it reports the default
// colour before either setter has run. Without a field the colour is invalid.
QColor ZRCategoryLogCellView::valueTextColor() const
{
    return valueLabel ? valueLabel->palette().color(QPalette::Text) : QColor();
}

ZRTitledValueCellView::ZRTitledValueCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    valueField = zrcell::makeTrailing(this, "valueField");
    auto *layout = zrcell::rowLayout(this);
    // Only the titles have a stretch, so spare width goes to them and the value stays at the right
    // edge at its own width.
    layout->addLayout(titleStack(), 1);
    layout->addWidget(valueField);
}

ZRTagSelectionCellView::ZRTagSelectionCellView(QWidget *parent) : QWidget(parent)
{
    tagCheckBox = new QCheckBox(this);
    tagCheckBox->setObjectName(QStringLiteral("tagCheckBox"));
    tagImage = zrcell::makeImage(this, "tagImage", 16, 16);
    // The name is a label of its own and not the check box's text, because the picture stands
    // between the two.
    tagNameLabel = zrcell::makeLabel(this, "tagNameLabel");
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(tagCheckBox);
    layout->addWidget(tagImage);
    layout->addWidget(tagNameLabel, 1);
}

LnChartSettCellView::LnChartSettCellView(QWidget *parent) : QWidget(parent)
{
    categoryNameLabel = zrcell::makeLabel(this, "categoryNameLabel");
    categorySelected = zrcell::makeLabel(this, "categorySelected", 14, QFont::Bold, Qt::AlignCenter);
    // The width is reserved even while the label is empty, so the names have the same room in
    // marked and unmarked rows.
    categorySelected->setFixedWidth(20);
    QPalette palette = categorySelected->palette();
    // WindowText is the role ZRCellLabel paints with; a colour set for the Text role would not
    // show.
    palette.setColor(QPalette::WindowText, QColor(0xf5, 0x8f, 0x1e));
    categorySelected->setPalette(palette);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(categoryNameLabel, 1);
    layout->addWidget(categorySelected);
}

ZRRoomCellView::ZRRoomCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    auto *layout = zrcell::rowLayout(this);
    layout->addLayout(titleStack(), 1);
}

ZRDateCellView::ZRDateCellView(QWidget *parent) : QWidget(parent)
{
    valueLabel = zrcell::makeLabel(this, "valueLabel", 13, QFont::Normal, Qt::AlignCenter);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(valueLabel, 1);
}

ZRDocCellView::ZRDocCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    iconField = zrcell::makeImage(this, "iconField", 32, 32);
    primaryDocStar = zrcell::makeImage(this, "primaryDocStar", 12, 12);
    dateField = zrcell::makeSecondary(this, "dateField", Qt::AlignRight | Qt::AlignVCenter);
    typeField = zrcell::makeSecondary(this, "typeField", Qt::AlignRight | Qt::AlignVCenter);
    // Secondary labels keep ZRCellLabel's Expanding policy; these two are set to ask for no more
    // than their hint, leaving the spare width to the name and description.
    dateField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    typeField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // The star shares the name's line, so this cell builds its own title line instead of using
    // titleStack(). The name's stretch keeps the star at the end of that line.
    auto *title = new QHBoxLayout;
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(4);
    title->addWidget(nameField, 1);
    title->addWidget(primaryDocStar);
    auto *texts = zrcell::stack({descField});
    // Index 0 is the upper stretch of the stack, so index 1 puts the title line above the
    // description and keeps both centred between the stretches.
    texts->insertLayout(1, title);

    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(iconField);
    layout->addLayout(texts, 1);
    layout->addLayout(zrcell::stack({dateField, typeField}));
}

ZRCategoryCellView::ZRCategoryCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    thumbnailView = zrcell::makeImage(this, "thumbnailView", 44, 44);
    thumbnailView->clear();
    tokenField = new TKNTokenField(this);
    tokenField->setObjectName(QStringLiteral("tokenField"));
    tokenField->setEditable(false);
    // The row's height holds one line of tokens; the rest are counted at its end.
    tokenField->setMaximumLineCount(1);
    // A click still picks a token out; Tab goes past the rows, which the arrow keys walk.
    tokenField->setFocusPolicy(Qt::ClickFocus);
    valueField = zrcell::makeTrailing(this, "valueField", 13, QFont::DemiBold);
    loanTagView = zrcell::makeImage(this, "loanTagView", 16, 16);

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
    // The picture is held to the right edge even when the value below is wider: over a value 80
    // pixels wide, the 16-pixel picture starts 64 pixels in. The stretches then centre the value
    // in the height left under the picture, or in the full height when the picture is hidden.
    trailing->addWidget(loanTagView, 0, Qt::AlignRight);
    trailing->addStretch(1);
    trailing->addWidget(valueField);
    trailing->addStretch(1);

    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(thumbnailView);
    layout->addLayout(texts, 1);
    layout->addLayout(trailing);
}

ZRJournalCellView::ZRJournalCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    monthField = zrcell::makeSecondary(this, "monthField", Qt::AlignCenter);
    dayField = zrcell::makeLabel(this, "dayField", 18, QFont::DemiBold, Qt::AlignCenter);
    yearField = zrcell::makeSecondary(this, "yearField", Qt::AlignCenter);
    amountField = zrcell::makeTrailing(this, "amountField");

    auto *layout = zrcell::rowLayout(this);
    // The fixed column makes the titles start at the same place whatever the month's name: 8 of
    // margin, 44 of column and 8 of spacing put them 60 pixels from the left edge.
    layout->addWidget(zrcell::dateColumn(this, 44, monthField, dayField, yearField));
    layout->addLayout(titleStack(), 1);
    layout->addWidget(amountField);
}

ZRCellView::ZRCellView(QWidget *parent) : QWidget(parent)
{
    calendarImageView = zrcell::makeImage(this, "calendarImageView", 24, 24);
    monthField = zrcell::makeLabel(this, "monthField", 13, QFont::DemiBold);
    yearField = zrcell::makeSecondary(this, "yearField");
    zrField = zrcell::makeTrailing(this, "zrField", 13, QFont::DemiBold);
    asField = zrcell::makeTrailing(this, "asField");
    lbField = zrcell::makeTrailing(this, "lbField");
    commentField = zrcell::makeSecondary(this, "commentField");
    // The cell gives its two buttons names but no icon, text or action. Auto-raise draws their
    // frames only while the mouse is over them.
    editButton = new QToolButton(this);
    editButton->setObjectName(QStringLiteral("editButton"));
    editButton->setAutoRaise(true);
    deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    deleteButton->setAutoRaise(true);

    // The month and year stay whole beside a value too wide for the row: the value gives way.
    monthField->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Minimum turns the size hint into a floor; with the label's usual policy the layout could
    // shrink it towards the 0 width of minimumSizeHint.
    yearField->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(calendarImageView);
    layout->addLayout(zrcell::stack({monthField, yearField}));
    layout->addWidget(zrField);
    layout->addWidget(asField);
    layout->addWidget(lbField);
    // The comment takes the spare width, which keeps the buttons at the right edge; a short or
    // empty comment still fills that space.
    layout->addWidget(commentField, 1);
    layout->addWidget(editButton);
    layout->addWidget(deleteButton);
}

ZRTagCellView::ZRTagCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    tagView = zrcell::makeImage(this, "tagView", 16, 16);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(tagView);
    layout->addLayout(titleStack(), 1);
}

PackingCellView::PackingCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    auto *layout = zrcell::rowLayout(this);
    layout->addLayout(titleStack(), 1);
}

ZRContactCellView::ZRContactCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    photoField = makeAvatar(this, 36);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(photoField);
    layout->addLayout(titleStack(), 1);
}

LoanCellView::LoanCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    itemImageView = zrcell::makeImage(this, "itemImageView", 36, 36);
    photoField = makeAvatar(this, 28);
    calendarImageView = zrcell::makeImage(this, "calendarImageView", 16, 16);
    monthField = zrcell::makeSecondary(this, "monthField", Qt::AlignCenter);
    dayField = zrcell::makeLabel(this, "dayField", 13, QFont::DemiBold, Qt::AlignCenter);
    yearField = zrcell::makeSecondary(this, "yearField", Qt::AlignCenter);
    rcalendarImageView = zrcell::makeImage(this, "rcalendarImageView", 16, 16);
    rmonthField = zrcell::makeSecondary(this, "rmonthField", Qt::AlignCenter);
    rdayField = zrcell::makeLabel(this, "rdayField", 13, QFont::DemiBold, Qt::AlignCenter);
    ryearField = zrcell::makeSecondary(this, "ryearField", Qt::AlignCenter);

    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(itemImageView);
    layout->addWidget(photoField);
    // The titles get what the fixed parts leave. Pictures and date columns take 36 + 28 + 60 + 60,
    // margins 16 and the four gaps 32, together 232 pixels, so a row 400 wide leaves 168 for the
    // name and description.
    layout->addLayout(titleStack(), 1);
    // The calendar sits beside its date: the three date lines alone fill a 45-point row.
    layout->addWidget(zrcell::dateColumn(this, 60, monthField, dayField, yearField, calendarImageView));
    // Both date columns have the same make-up: of 60 pixels the calendar takes 16 and the gap 2,
    // leaving 42 for the month, day and year.
    layout->addWidget(zrcell::dateColumn(this, 60, rmonthField, rdayField, ryearField, rcalendarImageView));
}

DashWarrantyCellView::DashWarrantyCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    warrantyInfoField = zrcell::makeSecondary(this, "warrantyInfoField", Qt::AlignRight | Qt::AlignVCenter);
    expireTSField = zrcell::makeTrailing(this, "expireTSField");
    // Each line shares its width on its own: the name gives way to the end date, which stays
    // whole, and a long issuer and contract share their line with the description. (Where a line
    // is short of room, its parts give way in proportion to their stretch, or alike for none.)
    expireTSField->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Returns a line without a parent; inserting it into `lines` below hands over its ownership.
    auto line = [](QWidget *leading, QWidget *trailing, int leadingStretch) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(leading, leadingStretch);
        row->addWidget(trailing);
        return row;
    };
    auto *layout = zrcell::rowLayout(this);
    // An empty stack is just its two stretches. Inserting at 1 and then at 2 places both lines
    // between them, the name above the description, so the pair stays centred in the row.
    auto *lines = zrcell::stack({});
    lines->insertLayout(1, line(nameField, expireTSField, 1));
    lines->insertLayout(2, line(descField, warrantyInfoField, 0));
    layout->addLayout(lines, 1);
}

BulkCellView::BulkCellView(QWidget *parent) : QWidget(parent)
{
    imageThumbnail = zrcell::makeImage(this, "imageThumbnail", 40, 40);
    mapTo = new ZRTableTextField(this);
    mapTo->setObjectName(QStringLiteral("mapTo"));
    selectInventoryItemButton = new QPushButton(QStringLiteral("…"), this);
    selectInventoryItemButton->setObjectName(QStringLiteral("selectInventoryItemButton"));
    // Holds the button to a narrow width; the rest of the row goes to `mapTo`, the only part with
    // a stretch.
    selectInventoryItemButton->setFixedWidth(32);
    // The keyboard reaches it as Space on the selected row: Tab in the name field moves on a row.
    selectInventoryItemButton->setProperty(DXTableView::kPressedBySpace, true);
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(imageThumbnail);
    layout->addWidget(mapTo, 1);
    layout->addWidget(selectInventoryItemButton);
}

void BulkCellView::newItemCheck(QObject *)
{
}

XchLogCellView::XchLogCellView(QWidget *parent) : QWidget(parent)
{
    currencyFlag = zrcell::makeImage(this, "currencyFlag", 24, 16);
    currencyName = zrcell::makeLabel(this, "currencyName");
    currencySymbol = zrcell::makeSecondary(this, "currencySymbol", Qt::AlignCenter);
    // Takes back the Expanding policy a secondary label starts with, so the symbol keeps to its
    // own width and the currency name gets the spare room.
    currencySymbol->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    exchangeRate = zrcell::makeTrailing(this, "exchangeRate");
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(currencyFlag);
    layout->addWidget(currencyName, 1);
    layout->addWidget(currencySymbol);
    layout->addWidget(exchangeRate);
}
