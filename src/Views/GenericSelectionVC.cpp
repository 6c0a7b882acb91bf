/*
 * Lets the user pick one or several records from a searchable list, and tells the result by
 * notification. The table calls back for its row count, and that call also rebuilds the filtered
 * list which cells, clicks and late pictures then index by row, so a change to the records or the
 * search has to go through reloadData. In a single-select list a click posts the chosen record at
 * once. In a multi-select list clicks only set isSelected, and the Select button gathers the
 * ticked records. The screen only posts; it does not close itself.
 */
#include "Views/GenericSelectionVC.h"

#include "Model/ZRNotificationCenter.h"
#include "Model/ZRShownText.h"
#include "Model/ZRText.h"
#include "Model/ZRTextSearch.h"
#include "Views/DXAvatarImageView.h"
#include "Views/HoverTableView.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImages.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One name serves as the table's column, the cells' reuse identifier and the test in
// viewForTableColumn; if they differed, no cell would be made.
const QString CellIdentifier = QStringLiteral("GenericSelectCell");

const QColor AvatarBorder = QColor::fromRgbF(1.0f, 149.0f / 255.0f, 0.0f, 0.5f);

} // namespace

// --- GenericSelCellView ----------------------------------------------------------------------

GenericSelCellView::GenericSelCellView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(CellIdentifier);
    selectCtl = new QCheckBox(this);
    selectCtl->setObjectName(QStringLiteral("selectCtl"));
    // Clicking the box must not take the keyboard from the table, as eventFilter acts only on keys
    // sent to the table.
    selectCtl->setFocusPolicy(Qt::NoFocus);
    photoField = new DXAvatarImageView(this);
    photoField->setObjectName(QStringLiteral("photoField"));
    photoField->setFixedSize(34, 34);
    // A press on the picture selects the row; nothing is dragged in or out of a picker.
    photoField->setAllowDrag(false);
    photoField->setAllowDrop(false);
    // Names and subtitles are the user's own texts: shown as written, never as markup, and cut
    // with an ellipsis where the row ends.
    nameField = new ZRCellLabel(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    QFont nameFont = nameField->font();
    nameFont.setBold(true);
    nameField->setFont(nameFont);
    descField = new ZRCellLabel(this);
    descField->setObjectName(QStringLiteral("descField"));
    QFont descFont = descField->font();
    descFont.setPointSizeF(descFont.pointSizeF() * 0.9);
    descField->setFont(descFont);
    QPalette grey = descField->palette();
    grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
    descField->setPalette(grey);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(nameField);
    texts->addWidget(descField);
    auto *row = new QHBoxLayout(this);
    // The 34-pixel photo with 4 pixels above and below takes 42 of the 48-pixel row height set by
    // the screen.
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addWidget(selectCtl);
    row->addWidget(photoField);
    row->addLayout(texts, 1);
}

// --- GenericSelectionVC ----------------------------------------------------------------------

GenericSelectionVC::GenericSelectionVC(QWidget *parent)
    : GenericSelectionVC(Variant{"GenericSelectionVC", false, false}, parent)
{
}

// Turns both variant flags on: the avatar stays visible even without a picture or a border, and a
// tick box finds its row from its tag.
GenericItemSelectionVC::GenericItemSelectionVC(QWidget *parent)
    : GenericSelectionVC(Variant{"GenericItemSelectionVC", true, true}, parent)
{
}

GenericSelectionVC::GenericSelectionVC(const Variant &variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setObjectName(QString::fromLatin1(variant.className));

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    titleLabel->setFont(titleFont);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    zraccess::setPlaceholder(searchField, zrText("Search"));
    searchField->setClearButtonEnabled(true);
    // textChanged also fires for the clear button and for text set by code, so the filter follows
    // the field in those cases too.
    connect(searchField, &QLineEdit::textChanged, this, &GenericSelectionVC::searchAction);

    mainTableView = new HoverTableView(this);
    mainTableView->setObjectName(QStringLiteral("mainTableView"));
    mainTableView->setColumnIdentifiers({CellIdentifier});
    mainTableView->setRowHeight(48);
    mainTableView->horizontalHeader()->hide();
    mainTableView->setFrameShape(QFrame::NoFrame);
    mainTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first registration makes this screen supply rows and cells, the second brings clicks to
    // tableView(), and the event filter sees keys before the table does.
    mainTableView->setDelegate(this);
    mainTableView->setExtendedDelegate(this);
    mainTableView->installEventFilter(this);
    mainScrollView = mainTableView;

    selectBtn = new QPushButton(zrText("Select"), this);
    selectBtn->setObjectName(QStringLiteral("selectBtn"));
    selectBtn->setDefault(true);
    connect(selectBtn, &QPushButton::clicked, this, &GenericSelectionVC::selectAndClose);
    closeBtn = new QPushButton(zrText("Close"), this);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    connect(closeBtn, &QPushButton::clicked, this, &GenericSelectionVC::closeClick);
    closeBtn2 = new QPushButton(zrText("Close"), this);
    closeBtn2->setObjectName(QStringLiteral("closeBtn2"));
    connect(closeBtn2, &QPushButton::clicked, this, &GenericSelectionVC::closeBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeBtn2);
    buttons->addWidget(closeBtn);
    buttons->addWidget(selectBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(titleLabel);
    layout->addWidget(searchField);
    layout->addWidget(mainTableView, 1);
    layout->addLayout(buttons);

    setFocusProxy(mainTableView);
    // The signal names only a path, so showLateImage has to find the rows concerned. Qt drops the
    // connection when this screen is destroyed.
    connect(&ZRThumbnailCache::shared(), &ZRThumbnailCache::thumbnailLoaded, this, &GenericSelectionVC::showLateImage);
    // Comes after the widgets are made, since it sets their texts and visibility.
    reloadData();
    resize(320, 420);
}

void GenericSelectionVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mainTableView->setFocus();
}

bool GenericSelectionVC::eventFilter(QObject *watched, QEvent *event)
{
    // The keys choose as a click on the selected row does: Space, and in a single-select list
    // Return too (a multi-select list leaves Return to its Select button).
    if (watched == mainTableView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter arrives with KeypadModifier set, so that flag is masked out; with Ctrl,
        // Shift or Alt the key goes on to the table.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const int row = mainTableView->selectedRow();
        if (plain && row >= 0 && (key->key() == Qt::Key_Space || (enter && !multiSelect))) {
            tableViewDidClickedRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GenericSelectionVC::reloadData()
{
    selectBtn->setVisible(multiSelect);
    closeBtn->setVisible(multiSelect);
    closeBtn2->setVisible(!multiSelect);
    titleLabel->setText(ViewTitle);
    // Comes last: the table asks numberOfRowsInTableView again, which renews m_filtered for the
    // new cells.
    mainTableView->reloadData();
}

bool GenericSelectionVC::nameMatches(const QString &name, const QString &search)
{
    return zrsearch::containsIgnoringCaseAndDiacritics(name, search);
}

// Counts the rows and, as a side effect, sets the list that shownRecords returns. Without a
// search, null records are counted too, so row numbers match selectionRecords; a search drops
// them. With the records Anna, Bob and Dana, searching "na" leaves two rows, and row 1 is then
// Dana, not Bob.
int GenericSelectionVC::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    if (table != mainTableView)
        return 0;
    if (m_searchText.isEmpty()) {
        m_filtered.reset();
        return int(selectionRecords.size());
    }
    QList<GenericSelectionRecordPtr> filtered;
    // The search text is folded once, outside the loop; each name is folded the same way before
    // comparing.
    const QString search = zrsearch::foldForSearch(m_searchText);
    for (const GenericSelectionRecordPtr &record : std::as_const(selectionRecords)) {
        if (record && zrsearch::foldForSearch(record->name).contains(search))
            filtered.append(record);
    }
    m_filtered = filtered;
    return int(filtered.size());
}

QList<GenericSelectionRecordPtr> GenericSelectionVC::shownRecords() const
{
    // An empty filtered list differs from none: a search without a match shows no rows, while no
    // search shows all records. Use this list for row numbers, as selectionRecords has other
    // positions during a search.
    return m_filtered ? *m_filtered : selectionRecords;
}

GenericSelCellView *GenericSelectionVC::cellAtRow(int row) const
{
    // May be null, so callers test it before use.
    return qobject_cast<GenericSelCellView *>(mainTableView->viewAtColumn(0, row, false));
}

std::optional<ZRRowViewKind> GenericSelectionVC::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::GenericSelRowView;
}

// Fills a reused cell or a new one. A reused cell still carries the state of its former row, so
// whatever depends on the record or the mode must be set again here.
QWidget *GenericSelectionVC::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table != mainTableView || table->columnIdentifier(column) != CellIdentifier)
        return nullptr;
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row < 0 || row >= shown.size() || !shown.at(row))
        return nullptr;
    const GenericSelectionRecordPtr &record = shown.at(row);

    auto *cell = qobject_cast<GenericSelCellView *>(mainTableView->makeViewWithIdentifier(CellIdentifier));
    if (!cell) {
        cell = new GenericSelCellView;
        cell->setProperty(ZRViewBasedTableView::identifierProperty, CellIdentifier);
        QCheckBox *box = cell->selectCtl;
        // Connected only when the cell is made; a reused cell keeps its connection, and a second
        // one would run the handler twice.
        connect(box, &QCheckBox::clicked, this, [this, box] { selectionCheckBoxHandler(box); });
    }
    // Renewed at each filling, since selectionCheckBoxHandler may read the row back from here.
    cell->selectCtl->setProperty("tag", row);
    // A row shows one line of each: of a pasted manual, no more than it could ever show.
    cell->nameField->setText(zrstring::shownInLine(record->name));
    cell->descField->setText(zrstring::shownInLine(record->subtitle));
    cell->selectCtl->setVisible(multiSelect);
    // A screen reader names the row's tick box by the row's record.
    cell->selectCtl->setAccessibleName(record->name);
    if (multiSelect)
        cell->selectCtl->setChecked(record->isSelected);

    showAvatar(cell, *record);
    return cell;
}

void GenericSelectionVC::showAvatar(GenericSelCellView *cell, const GenericSelectionRecord &record)
{
    // A picture still being read shows as a record without one until it comes.
    const QImage image = record.image.isNull() && !record.imagePath.isEmpty()
                             ? ZRThumbnailCache::shared().thumbnail(record.imagePath)
                             : record.image;
    // The plain image is cleared because a reused view could still hold one.
    DXAvatarImageView *avatar = cell->photoField;
    avatar->setImage(QImage());
    if (Radius > 0)
        avatar->setBorderRadius(Radius);
    // Either way the view is first emptied. A real picture is then also kept as avImage, while the
    // placeholder is passed with clear set, so avImage stays null and the two can be told apart.
    if (!image.isNull()) {
        avatar->setAVImage(QImage(), true);
        avatar->setAVImage(image, false);
    } else {
        avatar->setAVImage(QImage(), true);
        avatar->setAVImage(ZRImages::image(unknownImageName), true);
    }
    avatar->setBorderWidth(BorderWidth);
    avatar->setBorderColor(AvatarBorder);
    // Cells are reused, so the flag is set both ways.
    avatar->setVisible(m_variant.placeholderAlwaysShown || !(image.isNull() && BorderWidth == 0));
}

void GenericSelectionVC::showLateImage(const QString &path)
{
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    for (int row = 0; row < shown.size(); ++row) {
        const GenericSelectionRecordPtr &record = shown.at(row);
        // Rows with their own image never waited for the cache. The loop goes on after a match,
        // because several records may share one path.
        if (!record || !record->image.isNull() || record->imagePath != path)
            continue;
        // A row without a cell needs nothing now: it asks the cache again when viewForTableColumn
        // fills it.
        if (GenericSelCellView *cell = cellAtRow(row))
            showAvatar(cell, *record);
    }
}

void GenericSelectionVC::searchAction()
{
    m_searchText = searchField->text();
    reloadData();
}

void GenericSelectionVC::selectionCheckBoxHandler(QAbstractButton *sender)
{
    if (!multiSelect || !sender)
        return;
    // Depending on the variant, the row comes from the tag stored at filling or from the table's
    // own lookup of the box. It counts shown rows, so it is looked up in shownRecords.
    const int row = m_variant.checkBoxRowFromTag ? sender->property("tag").toInt() : mainTableView->rowForView(sender);
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row >= 0 && row < shown.size() && shown.at(row))
        shown.at(row)->isSelected = sender->isChecked();
}

void GenericSelectionVC::tableViewDidClickedRow(int row)
{
    const QList<GenericSelectionRecordPtr> shown = shownRecords();
    if (row < 0 || row >= shown.size() || !shown.at(row))
        return;
    const GenericSelectionRecordPtr record = shown.at(row);
    // Single-select: the record and the selection fields are set before the post, so a listener
    // finds them ready.
    if (!multiSelect) {
        record->isSelected = true;
        selectionMade = true;
        selectedRecords.append(record);
        post(ZRNotification::GenericSelectSelected);
        return;
    }
    // Multi-select: the click flips the box. Without a cell there is no box to flip, and the
    // record stays as it is.
    GenericSelCellView *cell = cellAtRow(row);
    if (!cell)
        return;
    const bool tick = !cell->selectCtl->isChecked();
    cell->selectCtl->setChecked(tick);
    // setChecked does not emit clicked, so selectionCheckBoxHandler does not run and the record
    // must be written here.
    record->isSelected = tick;
}

void GenericSelectionVC::tableView(QTableView *table, int row)
{
    if (table == mainTableView)
        tableViewDidClickedRow(row);
}

void GenericSelectionVC::selectAndClose()
{
    // Every ticked record, also those the search hides at the moment.
    for (const GenericSelectionRecordPtr &record : std::as_const(selectionRecords)) {
        // The ticks live in the records and not in the cells, which is why they outlast searching
        // and scrolling.
        if (record && record->isSelected)
            selectedRecords.append(record);
    }
    post(ZRNotification::GenericSelectSelected);
}

void GenericSelectionVC::closeClick()
{
    // Ticks were written to the records as they were made, so closing does not take them back;
    // selectedRecords is left alone.
    post(ZRNotification::GenericSelectClosed);
}

void GenericSelectionVC::closeBtnClick()
{
    post(ZRNotification::GenericSelectClosed);
}

void GenericSelectionVC::post(const QString &name)
{
    // The screen itself travels as the object, cast to QObject* so that the variant holds that
    // exact type; a listener can tell from it which picker posted.
    ZRNotificationCenter::defaultCenter().post(name, QVariant::fromValue<QObject *>(this));
}
