/*
 * Each of the four tables calls back into this view for its row count and cells: the count
 * rebuilds that tab's list in m_rows, and the cell fillers then read the list by row. A reload
 * sets m_reloading to keep the selection handlers quiet, puts the selection back, and then runs
 * the handler once by hand. The handlers turn the selected row into a record, apply the control
 * states that follow from it and report them by signal. Double clicks, deletions and
 * acknowledgements are only passed on as signals for the owner to carry out.
 */
#include "ViewControllers/Inventory/ZRItemTabsView.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRShownText.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZREventCellFill.h"
#include "ViewControllers/Inventory/ZRControlStatesApply.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/CustomizableTabView.h"
#include "Views/DXAvatarImageView.h"
#include "Views/EventsCellView.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImages.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRListTable.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRTableSelection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLeastHeight = 340;

// Every field of a tab's rows shows one line.
void setText(QLabel *field, const QString &text)
{
    // A cell without this label is skipped, so the fillers need not check each field.
    if (field)
        field->setText(zrstring::shownInLine(text));
}

// The record's description in the field and as its tooltip; none clears both.
void setDescription(QLabel *field, const QString &text)
{
    if (!field)
        return;
    // Cleared first because cells are reused: without a description of its own, a row would
    // otherwise keep the tooltip of the record shown there before.
    field->setToolTip(QString());
    setText(field, text);
    if (!text.isNull())
        field->setToolTip(zrPlainToolTip(text));
}

// Also handed to zrFillLoanDates as a callback, so loan dates and journal dates are written the
// same way.
void setDateParts(QLabel *month, QLabel *day, QLabel *year, const QDateTime &date)
{
    setText(month, zrtabtexts::monthText(date));
    setText(day, zrtabtexts::dayText(date));
    setText(year, zrtabtexts::yearText(date));
}

} // namespace

QSize ZRItemTabsView::minimumSizeHint() const
{
    // The tab view places its pages by hand, so no layout learns their least height.
    QSize least = QWidget::minimumSizeHint();
    // Null until build() has made the tab view; a hint asked for before that is the plain
    // widget's.
    if (!mainInventoryTabView)
        return least;
    int leastPage = 0;
    for (int i = 0; i < mainInventoryTabView->numberOfTabViewItems(); ++i)
        leastPage = std::max(leastPage, mainInventoryTabView->tabViewItem(i)->minimumSizeHint().height());
    // The tallest page is first converted to the size the tab view needs around it. If that comes
    // to 430, the hint is 430; if it comes to 300, kLeastHeight wins and the hint is 340, unless
    // the widget's own hint is higher still. The width stays as QWidget gave it.
    least.setHeight(std::max({least.height(), kLeastHeight, mainInventoryTabView->sizeForPageSize(QSize(0, leastPage)).height()}));
    return least;
}

// The store is kept by reference, so it must outlive this view.
ZRItemTabsView::ZRItemTabsView(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_rows(store)
{
    // A few items' worth of documents (a thumbnail is some 250 KB): going through many items no
    // longer keeps every picture ever shown.
    m_thumbnails.setMaxCost(16 * 1024);
    ZRImages::initResources();
    build();
}

HoverTableView *ZRItemTabsView::makeTable(const char *name, const QString &cellIdentifier, int rowHeight)
{
    // The member that names this table is assigned only after makeTable returns. A row count asked
    // for during the reload below therefore matches no table in numberOfRowsInTableView and gives
    // 0; real rows come with the reloadAll() that ends build().
    auto *table = zrlisttable::makeList(this, name, cellIdentifier, rowHeight, this);
    table->reloadData();
    // The tab is worked out at the moment of the click, when the table members are set, and not
    // here, where tabOf would still take every table for the documents one.
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this, table](const QModelIndex &index) { emit rowDoubleClicked(tabOf(table), index.row()); });
    return table;
}

void ZRItemTabsView::build()
{
    setObjectName(QStringLiteral("itemTabs"));
    documentListTable = makeTable("documentListTable", ZRDocCellView::cellIdentifier, 58);
    journalTable = makeTable("journalTable", ZRJournalCellView::cellIdentifier, 45);
    loanTable = makeTable("loanTable", LoanCellView::cellIdentifier, 45);
    eventsTable = makeTable("eventsTable", EventsCellView::cellIdentifier, 45);

    // Tied to the selection model the table has now. Giving the table another model later would
    // bring a new selection model, and this connection would have to be made again.
    connect(documentListTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_reloading)
            documentSelectionDidChange();
    });
    for (const auto &entry : {std::pair{journalTable.data(), ZRItemTab::Journal},
                              std::pair{loanTable.data(), ZRItemTab::Loans},
                              std::pair{eventsTable.data(), ZRItemTab::Events}}) {
        // A named copy, not a structured binding: clang 14 cannot capture one.
        const ZRItemTab tab = entry.second;
        connect(entry.first->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, tab] {
            if (!m_reloading)
                recordSelectionDidChange(tab);
        });
    }

    // Has to exist before the journal's rows are first counted with journalTable set, because
    // numberOfRowsInTableView writes the total into it without a check.
    totalJournalAmountPaid = new QLabel(this);
    totalJournalAmountPaid->setObjectName(QStringLiteral("totalJournalAmountPaid"));
    totalJournalAmountPaid->setTextFormat(Qt::PlainText);
    totalJournalAmountPaid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = totalJournalAmountPaid->font();
    totalFont.setWeight(QFont::DemiBold);
    totalJournalAmountPaid->setFont(totalFont);

    documentPanel = new ZRDocumentPanelView(this);
    // "Delete the file" goes off once the file is gone: the keyboard that pressed it stays with
    // the documents.
    zrkeyboard::setHome(documentPanel->docImageDeleteButton, documentListTable);

    // Makes an empty page, files it under the tab's number for page() and pageLayout(), and
    // returns its layout for the caller to fill. Since the layout already belongs to the page, a
    // table added to it becomes the page's child instead of this view's.
    auto makePage = [this](ZRItemTab tab, const char *name) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(name));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        m_pages.insert(int(tab), page);
        return layout;
    };

    auto *documents = makePage(ZRItemTab::Documents, "docTabView");
    auto *split = new QHBoxLayout;
    split->setSpacing(6);
    // The stretch factors share the width three to two: of 500 free pixels the list gets 300 and
    // the panel 200, as far as their least sizes allow. Both widgets move to the page when
    // addLayout below attaches this row to it.
    split->addWidget(documentListTable, 3);
    split->addWidget(documentPanel, 2);
    documents->addLayout(split, 1);

    auto *journal = makePage(ZRItemTab::Journal, "journalTabView");
    journal->addWidget(journalTable, 1);
    auto *total = new QHBoxLayout;
    total->setContentsMargins(8, 0, 12, 2);
    total->addWidget(totalJournalAmountPaid);
    journal->addLayout(total);

    makePage(ZRItemTab::Loans, "loanTabView")->addWidget(loanTable, 1);
    makePage(ZRItemTab::Events, "eventTabView")->addWidget(eventsTable, 1);

    mainInventoryTabView = new CustomizableTabView(this);
    mainInventoryTabView->setObjectName(QStringLiteral("mainInventoryTabView"));
    // The tabs must be added in the order of ZRItemTab's values, because selectTab, selectedTab
    // and the selectedTabChanged relay cast directly between index and enum. Loans, for example,
    // is 2 in the enum and has to be the third tab. A new tab needs its place in both.
    mainInventoryTabView->addTabViewItem(m_pages.value(int(ZRItemTab::Documents)), zrText("Documents"),
                                         QStringLiteral("docTabView"));
    mainInventoryTabView->addTabViewItem(m_pages.value(int(ZRItemTab::Journal)), zrText("Journal"),
                                         QStringLiteral("journalTabView"));
    mainInventoryTabView->addTabViewItem(m_pages.value(int(ZRItemTab::Loans)), zrText("Loans"),
                                         QStringLiteral("loanTabView"));
    mainInventoryTabView->addTabViewItem(m_pages.value(int(ZRItemTab::Events)), zrText("Events"),
                                         QStringLiteral("eventTabView"));
    connect(mainInventoryTabView, &CustomizableTabView::selectedTabChanged, this,
            [this](int index) { emit selectedTabChanged(ZRItemTab(index)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mainInventoryTabView);

    // Comes last because it touches all the tables, the total label and the document panel. An
    // owner can connect only after the constructor has returned, so it doesn't hear the signals of
    // this first reload and has to read the starting state itself.
    reloadAll();
}

QWidget *ZRItemTabsView::page(ZRItemTab tab) const
{
    return m_pages.value(int(tab));
}

QVBoxLayout *ZRItemTabsView::pageLayout(ZRItemTab tab) const
{
    // QHash::value gives a null page for a tab that was never filed, and the caller then gets a
    // null layout.
    QWidget *p = page(tab);
    return p ? qobject_cast<QVBoxLayout *>(p->layout()) : nullptr;
}

void ZRItemTabsView::selectTab(ZRItemTab tab)
{
    mainInventoryTabView->selectTabViewItemAtIndex(int(tab));
}

ZRItemTab ZRItemTabsView::selectedTab() const
{
    // A negative index, meaning no selected tab, is raised to 0 and so reads as Documents.
    return ZRItemTab(std::max(0, mainInventoryTabView->indexOfSelectedTabViewItem()));
}

ZRItemTab ZRItemTabsView::tabOf(const QAbstractItemView *table) const
{
    if (table == journalTable)
        return ZRItemTab::Journal;
    if (table == loanTable)
        return ZRItemTab::Loans;
    if (table == eventsTable)
        return ZRItemTab::Events;
    // Also the answer for a table that is none of the four, so callers should pass only tables of
    // this view.
    return ZRItemTab::Documents;
}

void ZRItemTabsView::apply(const ZRControlStates &states)
{
    zrApplyControlStates(this, states);
}

// --- Reloads --------------------------------------------------------------------------------

void ZRItemTabsView::setSelectedInventoryItem(const QV_InventoryItemPtr &item)
{
    // The item is set before the reload because the row rebuilds and the document handler read it
    // from m_rows. Clearing the preview in between keeps the former item's picture from standing
    // while the new item's document is read.
    m_rows.selectedInventoryItem = item;
    documentPanel->clearPreview();
    reloadAll();
}

void ZRItemTabsView::reloadAll()
{
    // Each call ends by emitting controlStatesChanged. With the documents last, their states are
    // the last ones a listener gets from a full reload.
    reloadJournal();
    reloadEvents();
    reloadLoans();
    reloadDocuments();
}

template<class Record>
void ZRItemTabsView::reloadKeeping(HoverTableView *table, ZRItemTab tab, const std::shared_ptr<Record> &keep,
                                   const QList<std::shared_ptr<Record>> &(ZRItemTabRows::*rowsOf)() const)
{
    // The guard matters because `keep` is a reference to the selected-record member itself. A
    // selection change during the reload would run recordSelectionDidChange, which overwrites that
    // member, and the record to look for would be lost.
    m_reloading = true;
    table->reloadData();
    // Looked up after reloadData, which rebuilds the list. The match is by shared pointer, so it
    // finds the same object at its new place: a record at row 5 is found at row 4 once one above
    // it is gone. A fresh object with equal contents doesn't match, and the tab is then left
    // without this selection.
    const int row = keep ? int((m_rows.*rowsOf)().indexOf(keep)) : -1;
    if (row >= 0)
        table->selectRowAlone(row);
    m_reloading = false;
    // Run by hand since the handler was muted. It takes over the row now selected, or none, and
    // reports the states once per reload.
    recordSelectionDidChange(tab);
}

void ZRItemTabsView::forgetIndexesAfter(Reload reload)
{
    // Has to come before reloadData, whose row rebuild would otherwise work from indexes of the
    // records as they were.
    if (reload == Reload::RecordsChanged)
        m_rows.forgetRecordIndexes();
}

void ZRItemTabsView::reloadJournal(Reload reload)
{
    forgetIndexesAfter(reload);
    reloadKeeping(journalTable.data(), ZRItemTab::Journal, selectedJournalRecord,
                  &ZRItemTabRows::journalIncSearchResultArray);
}

void ZRItemTabsView::reloadLoans(Reload reload)
{
    forgetIndexesAfter(reload);
    reloadKeeping(loanTable.data(), ZRItemTab::Loans, selectedLoanRecord, &ZRItemTabRows::loansIncSearchResultArray);
}

void ZRItemTabsView::reloadEvents(Reload reload)
{
    forgetIndexesAfter(reload);
    reloadKeeping(eventsTable.data(), ZRItemTab::Events, selectedEventRecord,
                  &ZRItemTabRows::eventsIncSearchResultArray);
}

void ZRItemTabsView::reloadDocuments(Reload reload)
{
    forgetIndexesAfter(reload);
    m_reloading = true;
    documentListTable->reloadData();
    // Building the first document's cell selects it when no document is chosen; the chosen one
    // keeps its row.
    const int row = m_rows.documentRowToSelect();
    if (row >= 0)
        documentListTable->selectRowAlone(row);
    m_reloading = false;
    // Runs even when the same document stays selected, so its changed name, file or main mark
    // reaches the panel as well.
    documentSelectionDidChange();
}

// --- Selection ------------------------------------------------------------------------------

void ZRItemTabsView::documentSelectionDidChange()
{
    // Gathers what the steps below apply one after another, so that the single signal at the end
    // carries all of them to the listeners.
    ZRControlStates states;
    const QV_InventoryItemPtr item = m_rows.selectedInventoryItem;
    const int row = zrtable::firstSelectedRow(documentListTable);
    if (row >= 0) {
        states = zritemselection::forDocumentRows(true);
        apply(states);
        documentPanel->quickLookLabel->show();
        // If the row yields no document, or there is no item, the record chosen before stays and
        // is the one shown below.
        if (const ZRM_InventoryDocumentPtr document = m_rows.documentAt(row); item && document)
            m_rows.selectedDocumentRecord = document;
        const ZRM_InventoryDocumentPtr document = m_rows.selectedDocumentRecord;
        documentPanel->setDocument(document);
        bool reading = false;
        if (document) {
            if (!document->path.isEmpty()) {
                const ZRControlStates withFile = zritemselection::forDocumentWithFile();
                apply(withFile);
                states.merge(withFile);
                const QString path = document->path;
                // A true result means the file is still being read and the callback will settle
                // the controls later. The path is captured as a copy, so the answer names the file
                // that was asked for even if the record's path changes meanwhile.
                reading = documentPanel->showPreviewOfFile(path, [this, path](bool shown) {
                    documentPreviewRead(path, shown);
                });
                if (reading) {
                    // The preview of the same file, kept while read again, keeps what it offers.
                    const ZRControlStates waiting = documentPanel->hasPreview()
                        ? zritemselection::forDocumentPreview(path, documentPanel->previewIsPicture())
                        : zritemselection::forDocumentPreviewReading();
                    apply(waiting);
                    states.merge(waiting);
                }
            }
            // Two null IDs compare equal, so without the isNull test a document lacking an ID
            // would count as the main one of an item that has none set.
            const bool primary = item && !document->ID.isNull() && document->ID == item->PrimaryDocumentID;
            documentPanel->mainDocumentCeckbox->setChecked(primary);
            // The box was set directly above; recording it here as well lets listeners of
            // controlStatesChanged learn its value.
            states.checked.insert(QStringLiteral("mainDocumentCeckbox"), primary);
        }
        // Reached with no document, with an empty path, or when no reading began. In each case a
        // picture of the earlier document must not remain.
        if (!reading)
            documentPanel->clearPreview();
    } else {
        // Reset before the signals below, so documentSelectionChanged carries a null document when
        // no row is selected.
        m_rows.selectedDocumentRecord.reset();
        documentPanel->setDocument(nullptr);
        documentPanel->clearPreview();
        states = zritemselection::forDocumentRows(false);
        apply(states);
    }
    emit controlStatesChanged(states);
    emit documentSelectionChanged(m_rows.selectedDocumentRecord);
}

void ZRItemTabsView::documentPreviewRead(const QString &path, bool shown)
{
    // Arrives after the selection change that asked for the preview, so it reports the control
    // states alone and doesn't announce the document again.
    const ZRControlStates states = shown ? zritemselection::forDocumentPreview(path, documentPanel->previewIsPicture())
                                         : zritemselection::forDocumentWithoutPreview();
    apply(states);
    emit controlStatesChanged(states);
}

namespace {

// Takes the first selected row of `table` as its tab's selection; returns whether there is one.
template<class R>
bool takeSelectedTabRow(const ZRItemTabRows &rows, QAbstractItemView *table,
                        std::shared_ptr<R> (ZRItemTabRows::*recordAt)(int) const, bool &hasSelected,
                        std::shared_ptr<R> &selected)
{
    // With nothing selected the row is negative and is still passed to recordAt, which therefore
    // has to answer a negative row with a null record. That clears the selection left from before.
    const int row = zrtable::firstSelectedRow(table);
    hasSelected = row >= 0;
    selected = (rows.*recordAt)(row);
    return hasSelected;
}

} // namespace

void ZRItemTabsView::recordSelectionDidChange(ZRItemTab tab)
{
    // Journal is the starting value, which is why its case below sets no kind.
    zritemselection::Tab kind = zritemselection::Tab::Journal;
    bool selected = false;
    switch (tab) {
    case ZRItemTab::Journal:
        selected = takeSelectedTabRow(m_rows, journalTable, &ZRItemTabRows::journalAt, hasSelectedJournalRecord,
                                      selectedJournalRecord);
        break;
    case ZRItemTab::Loans:
        selected = takeSelectedTabRow(m_rows, loanTable, &ZRItemTabRows::loanAt, hasSelectedLoanRecord,
                                      selectedLoanRecord);
        kind = zritemselection::Tab::Loans;
        break;
    case ZRItemTab::Events:
        selected = takeSelectedTabRow(m_rows, eventsTable, &ZRItemTabRows::eventAt, hasSelectedEventRecord,
                                      selectedEventRecord);
        kind = zritemselection::Tab::Events;
        break;
    case ZRItemTab::Documents:
        // Documents have their own handler, documentSelectionDidChange, so nothing is applied or
        // emitted for them here.
        return;
    }
    const ZRControlStates states = zritemselection::forTabRows(kind, selected);
    apply(states);
    emit controlStatesChanged(states);
}

void ZRItemTabsView::deleteSelectionFromTableView(QAbstractItemView *table)
{
    // Nothing is deleted here: the signal names only the tab, and the receiver finds the record
    // through that tab's selected-record member.
    emit deleteRequested(tabOf(table));
}

// --- Rows and cells -------------------------------------------------------------------------

int ZRItemTabsView::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    // Counting is also what refreshes the data: each rebuild call renews the list that the cell
    // fillers and the selection lookups read. A reload that skipped the count would show old rows.
    if (table == documentListTable)
        return m_rows.rebuildDocumentRows();
    if (table == journalTable) {
        const int count = m_rows.rebuildJournalRows();
        // Read after the rebuild so that the total goes with the rows just counted.
        totalJournalAmountPaid->setText(m_rows.totalJournalAmountPaid());
        return count;
    }
    if (table == loanTable)
        return m_rows.rebuildLoanRows();
    if (table == eventsTable)
        return m_rows.rebuildEventRows();
    return 0;
}

std::optional<ZRRowViewKind> ZRItemTabsView::rowViewForRow(ZRViewBasedTableView *table, int)
{
    if (table == documentListTable)
        return ZRRowViewKind::ZRDocRowView;
    if (table == journalTable)
        return ZRRowViewKind::ZRJournalRowView;
    if (table == loanTable)
        return ZRRowViewKind::LoanRowView;
    if (table == eventsTable)
        return ZRRowViewKind::EventsRowView;
    return std::nullopt;
}

QWidget *ZRItemTabsView::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    // The column names the kind of cell; a table only makes the cells of its own kind.
    const QString identifier = table->columnIdentifier(column);
    if (identifier == ZRDocCellView::cellIdentifier && table == documentListTable)
        return fillDocumentCell(documentListTable, row);
    if (identifier == ZRJournalCellView::cellIdentifier && table == journalTable)
        return fillJournalCell(journalTable, row);
    if (identifier == LoanCellView::cellIdentifier && table == loanTable)
        return fillLoanCell(loanTable, row);
    if (identifier == EventsCellView::cellIdentifier && table == eventsTable)
        return fillEventCell(eventsTable, row);
    return nullptr;
}

QPixmap ZRItemTabsView::thumbnailImage(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    // The modification time tells versions of a file apart: a rewritten file has another stamp and
    // is read again. A missing file gets -1 and is kept as an empty picture, so it isn't tried
    // again until it appears and its stamp changes.
    const QFileInfo info(path);
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    if (const Thumbnail *cached = m_thumbnails.object(path); cached && cached->modified == stamp)
        return cached->picture;
    const QPixmap picture = stamp < 0 ? QPixmap() : QPixmap::fromImage(ZRImage::readUpright(path));
    // The cost is the decoded size, not the file's. A picture of 300 by 200 pixels at 32 bits
    // takes 240000 bytes and costs 234, so the limit of 16384 holds 70 of them. An empty picture
    // still costs 1, which makes entries for missing files count towards the limit too.
    const qint64 bytes = qint64(picture.width()) * picture.height() * std::max(1, picture.depth() / 8);
    // The cache owns the new entry, replaces any older one for the path, and may delete it at once
    // if it costs more than the whole limit. The local picture is returned for that reason, and no
    // pointer into the cache is kept.
    m_thumbnails.insert(path, new Thumbnail{stamp, picture}, qsizetype(std::max<qint64>(1, bytes / 1024)));
    return picture;
}

QWidget *ZRItemTabsView::fillDocumentCell(HoverTableView *table, int row)
{
    const QV_InventoryItemPtr item = m_rows.selectedInventoryItem;
    const ZRM_InventoryDocumentPtr document = m_rows.documentAt(row);
    // The item is needed to tell the main document below, so a row without either gets no cell at
    // all, unlike the other tabs, which return an empty one.
    if (!item || !document)
        return nullptr;
    auto *cell = zrlisttable::reusableCell<ZRDocCellView>(table);
    setText(cell->nameField, document->name);
    setDescription(cell->descField, document->desc.isNull() ? QString() : document->desc);
    setText(cell->typeField, zrtabtexts::documentTypeText(document->type));
    zrShowNamedImage(cell->primaryDocStar, QStringLiteral("PrimaryStar"));
    // Set on every fill, as a reused cell may still show the star of another document.
    cell->primaryDocStar->setVisible(!document->ID.isNull() && item->PrimaryDocumentID == document->ID);
    setText(cell->dateField, zrtabtexts::shortDate(document->dateAdded));
    cell->iconField->setImage(thumbnailImage(document->thumbnail));
    return cell;
}

QWidget *ZRItemTabsView::fillJournalCell(HoverTableView *table, int row)
{
    auto *cell = zrlisttable::reusableCell<ZRJournalCellView>(table);
    // A reused cell starts empty: a missing value shows as nothing, not as the last row's.
    for (QLabel *field : {cell->nameField.data(), cell->descField.data(), cell->monthField.data(),
                          cell->dayField.data(), cell->yearField.data(), cell->amountField.data()})
        setText(field, QString());
    cell->descField->setToolTip(QString());
    const ZRM_JournalPtr entry = m_rows.journalAt(row);
    if (!entry)
        return cell;
    setText(cell->nameField, entry->name);
    setDescription(cell->descField, entry->desc);
    // Without a valid date the three labels keep the empty text given to them above.
    if (entry->date.isValid())
        setDateParts(cell->monthField, cell->dayField, cell->yearField, entry->date);
    setText(cell->amountField, zrtabtexts::moneyText(entry->amount.toDouble()));
    return cell;
}

QWidget *ZRItemTabsView::fillLoanCell(HoverTableView *table, int row)
{
    auto *cell = zrlisttable::reusableCell<LoanCellView>(table);
    DXAvatarImageView *avatar = cell->photoField;
    const QImage unknownContact = ZRImages::image(QStringLiteral("UnknownContact"));
    avatar->setBorderWidth(2);
    // The division has to be in floating point: 149 / 255 in integers would be 0 and turn the
    // half-transparent orange into red.
    avatar->setBorderColor(QColor::fromRgbF(1, 149 / 255.0, 0, 0.5));
    // Shown until a borrower's photo replaces it, and it also clears the photo of the loan this
    // reused cell held before. A row without a loan keeps it.
    avatar->setAVImage(unknownContact, true);
    avatar->setAllowDrag(false);
    avatar->setAllowDrop(false);
    for (QLabel *field : {cell->nameField.data(), cell->descField.data(), cell->monthField.data(),
                          cell->dayField.data(), cell->yearField.data(), cell->rmonthField.data(),
                          cell->rdayField.data(), cell->ryearField.data()})
        setText(field, QString());
    cell->descField->setToolTip(QString());
    zrShowNamedImage(cell->calendarImageView, QString());

    const ZRM_LoanPtr loan = m_rows.loanAt(row);
    if (!loan)
        return cell;
    setText(cell->nameField, loan->name);
    setDescription(cell->descField, loan->note);
    zrFillLoanDates(cell, *loan, setDateParts);

    // Comes after the avatar's reset above, which would otherwise wipe out the photo. The
    // placeholder is passed along for it to use.
    zritemcell::fillBorrowerPhoto(avatar, m_store, *loan, unknownContact);
    return cell;
}

QWidget *ZRItemTabsView::fillEventCell(HoverTableView *table, int row)
{
    auto *cell = zrlisttable::reusableCell<EventsCellView>(table);
    // A reused cell may still be connected for the event it showed before. Without this, one click
    // would emit ackButtonClicked for that event as well as for the new one.
    cell->ackButton->disconnect(this);
    const ZRM_EventPtr event = m_rows.eventAt(row);
    // Called for a null event too, since the reused cell must be refilled either way; only the
    // button's connection depends on having one.
    zrFillEventCell(cell, event);
    // The event itself is captured, not its row, so the click names the right record even after
    // rows have moved, and the record stays alive as long as the connection does.
    if (event)
        connect(cell->ackButton, &ZRImageButton::actionSent, this, [this, event] { emit ackButtonClicked(event); });
    return cell;
}
