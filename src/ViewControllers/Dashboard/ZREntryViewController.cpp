#include "ViewControllers/Dashboard/ZREntryViewController.h"

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRMoney.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRCellViews.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRTableTextField.h"
#include "Views/ZRTextField.h"
#include "Views/ZRViewBasedTableView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kDateCell = ZRDateCellView::cellIdentifier;
const QString kValueCell = ZRCategoryLogCellView::cellIdentifier;

ZRViewBasedTableView *newDateList(QWidget *parent, const char *name)
{
    auto *table = new ZRViewBasedTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setFrameShape(QFrame::NoFrame);
    table->horizontalHeader()->hide();
    table->setColumnIdentifiers({kDateCell});
    table->setRowHeight(22);
    table->setFixedWidth(78);
    // Overlay-style lists: they scroll by wheel and keys and show no bars.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

} // namespace

ZREntryViewController::ZREntryViewController(ZRData &store, QWidget *parent)
    : QWidget(parent), m_store(store),
      m_formatter(zrsnapshot::kValueFractionDigits, ZRCurrencyFormatter::parenthesesNegativeFormat),
      m_thisYear(ZRClock::today().year()), m_unsaved(this, store)
{
    setObjectName(QStringLiteral("ZREntryViewController"));
    for (int i = 0; i < kYearCount; ++i)
        yearArray.append(m_thisYear - kYearsBefore + i);
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        monthStrings.append(locale.standaloneMonthName(month, QLocale::ShortFormat));
    setUpView();
    observeEdits();
    if (!m_store.exchangeRateIsUpToDate)
        ZRNotificationCenter::postNotification(ZRNotification::ExchangeRateFetchAgain);
}

ZREntryViewController::~ZREntryViewController()
{
    ZRNotificationCenter::defaultCenter().removeObserver(this);
}

void ZREntryViewController::setUpView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    titleLabel->setFont(titleFont);
    layout->addWidget(titleLabel);

    auto *lists = new QHBoxLayout;
    lists->setSpacing(8);
    monthTableView = newDateList(this, "monthTableView");
    yearTableView = newDateList(this, "yearTableView");
    assetsTableView = new HoverEditTableView2(this);
    assetsTableView->setObjectName(QStringLiteral("assetsTableView"));
    assetsTableView->setFrameShape(QFrame::NoFrame);
    assetsTableView->horizontalHeader()->hide();
    assetsTableView->setColumnIdentifiers({kValueCell});
    assetsTableView->setRowHeight(30);
    assetsTableView->setMinimumWidth(340);
    assetsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to its value fields, not to the list itself (see focusNextPrevChild).
    assetsTableView->setFocusPolicy(Qt::ClickFocus);
    for (ZRViewBasedTableView *table : {monthTableView, yearTableView, static_cast<ZRViewBasedTableView *>(assetsTableView)}) {
        table->setDelegate(this);
        lists->addWidget(table, table == assetsTableView ? 1 : 0);
    }
    layout->addLayout(lists, 1);

    auto *totals = new QHBoxLayout;
    auto *totalCaption = new QLabel(zrText("Total value:"), this);
    totalAssetLabel = new QLabel(this);
    totalAssetLabel->setObjectName(QStringLiteral("totalAssetLabel"));
    totalAssetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = totalAssetLabel->font();
    totalFont.setBold(true);
    totalAssetLabel->setFont(totalFont);
    totals->addWidget(totalCaption);
    totals->addStretch(1);
    totals->addWidget(totalAssetLabel);
    layout->addLayout(totals);

    noteLabel = new ZRTextField(this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    zraccess::setPlaceholder(noteLabel, zrText("Note"));
    noteLabel->setZrBorderColor(QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1.0f));
    layout->addWidget(noteLabel);

    const auto footer = ZREditorFooter::make(this);
    errorLabel = footer.errorLabel;
    cancelButton = footer.cancelButton;
    saveButton = footer.saveButton;
    layout->addWidget(errorLabel);
    layout->addLayout(footer.buttonRow());
    // Every press decides afresh whether its own click is the one to hold back: a press dragged
    // off the button leaves nothing behind for the next one.
    connect(saveButton, &QPushButton::pressed, this,
            [this] { m_skipThisClick = std::exchange(m_refusedAsSaveTookFocus, false); });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (!std::exchange(m_skipThisClick, false))
            saveButtonHandler();
    });
    connect(cancelButton, &QPushButton::clicked, this, &ZREntryViewController::cancelButtonHandler);

    resize(560, 440);
}

void ZREntryViewController::observeEdits()
{
    auto &center = ZRNotificationCenter::defaultCenter();
    center.addObserverWithUserInfo(ZRNotification::CategoryValueEditFinished, this,
                                   [this](const QVariant &object, const QVariantMap &userInfo) {
                                       categoryValueEditFinished(object, userInfo);
                                   });
    center.addObserver(ZRNotification::TableTextFieldEditFinished, this,
                       [this](const QVariant &object) { tableTextFieldEditFinished(object); });
}

KWTPopover *ZREntryViewController::newEditorPopover(ZRData &store, const ZRM_ZRLogPtr &snapshot, QObject *parent)
{
    auto *editor = new ZREntryViewController(store);
    auto *popover = KWTPopover::makeWhite(editor, parent);
    ZRData *storePtr = &store;
    popover->willShowBlock = [storePtr, snapshot](KWTPopover *shown) {
        auto *content = qobject_cast<ZREntryViewController *>(shown->contentViewController());
        if (!content)
            return;
        if (snapshot) {
            content->setValuesForZRLog(snapshot, int(snapshot->year.toInt()), int(snapshot->month.toInt()));
        } else {
            const auto &logs = storePtr->appData ? storePtr->appData->zrLogArray : ZRRecordList<ZRM_ZRLog>();
            content->setPreviousEntry(logs.isEmpty() ? ZRM_ZRLogPtr() : logs.first());
            const QDate today = ZRClock::today();
            content->setValuesForZRLog(nullptr, today.year(), today.month());
        }
    };
    popover->willCloseBlock = [](KWTPopover *closing) {
        if (QWidget *content = closing->contentViewController())
            ZRNotificationCenter::defaultCenter().removeObserver(content);
    };
    return popover;
}

bool ZREntryViewController::toggleSnapshotEditor(QPointer<KWTPopover> &slot, ZRData &store,
                                                 const ZRM_ZRLogPtr &snapshot, QObject *parent)
{
    if (KWTPopover::toggleOff(slot))
        return false;
    slot = newEditorPopover(store, snapshot, parent);
    slot->setCloseOnESCKey(false);
    return true;
}

void ZREntryViewController::setValuesForZRLog(const ZRM_ZRLogPtr &snapshot, int, int)
{
    if (snapshot)
        zrLogRecord = snapshot;
    const ZRM_Model *model = m_store.appData.get();
    if (zrLogRecord) {
        titleLabel->setText(zrText("EDIT"));
        assetRecords = zrsnapshot::rowsOfSnapshot(model, *zrLogRecord);
        assetsTableView->reloadData();
        updateTotals();
        noteLabel->setText(zrLogRecord->note);
        selectPeriod(int(zrLogRecord->year.toInt()), int(zrLogRecord->month.toInt()));
    } else {
        totalAssetLabel->setText(toCurrencyString(0));
        titleLabel->setText(zrText("NEW"));
        noteLabel->clear();
        assetRecords = zrsnapshot::proposedRows(model, previousEntry.get(), ZRClock::today());
        updateTotals();
        assetsTableView->reloadData();
        const QDate today = ZRClock::today();
        selectPeriod(today.year(), today.month());
    }
}

void ZREntryViewController::selectPeriod(int year, int month)
{
    monthTableView->reloadData();
    yearTableView->reloadData();
    if (month >= 1 && month <= 12)
        monthTableView->selectRowAlone(month - 1);
    const int yearRow = year - (m_thisYear - kYearsBefore);
    if (yearRow >= 0 && yearRow < kYearCount) {
        yearTableView->selectRowAlone(yearRow);
        // Four later years show below the selection.
        const int shown = std::min(yearRow + 4, kYearCount - 1);
        yearTableView->scrollTo(yearTableView->model()->index(shown, 0));
        yearTableView->scrollTo(yearTableView->model()->index(yearRow, 0));
    } else {
        yearTableView->clearSelection();
    }
    monthTableView->scrollTo(monthTableView->model()->index(std::max(0, month - 1), 0));
}

int ZREntryViewController::chosenYear() const
{
    const int row = yearTableView->selectedRow();
    return row >= 0 && row < yearArray.size() ? yearArray.at(row) : 0;
}

int ZREntryViewController::chosenMonth() const
{
    const int row = monthTableView->selectedRow();
    return row >= 0 && row < 12 ? row + 1 : 0;
}

void ZREntryViewController::updateTotals()
{
    const ZRM_Model *model = m_store.appData.get();
    totalAssets = zrLogRecord ? zrsnapshot::totalOfEditedSnapshot(model, *zrLogRecord, assetRecords)
                              : zrsnapshot::totalOfNewSnapshot(model, assetRecords);
    totalLiabilities = zrLogRecord ? zrLogRecord->liabilities.toDouble() : 0;
    totalZR = totalAssets - totalLiabilities;
    updateTotalsLabels();
}

void ZREntryViewController::updateTotalsLabels()
{
    totalAssetLabel->setText(toCurrencyString(totalAssets));
}

QString ZREntryViewController::toCurrencyString(double value) const
{
    return m_formatter.stringFromNumber(value);
}

// --- Lists ---------------------------------------------------------------------------------------

int ZREntryViewController::numberOfRowsInTableView(ZRViewBasedTableView *table)
{
    if (table == monthTableView)
        return 12;
    if (table == yearTableView)
        return int(yearArray.size());
    if (table == assetsTableView)
        return int(zrsnapshot::trackedItems(m_store.appData.get()).size());
    return 0;
}

QWidget *ZREntryViewController::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    const QString identifier = table->columnIdentifier(column);
    if (identifier == kDateCell && (table == monthTableView || table == yearTableView)) {
        auto *cell = qobject_cast<ZRDateCellView *>(table->makeViewWithIdentifier(kDateCell));
        if (cell && cell->valueLabel)
            cell->valueLabel->setText(table == monthTableView ? monthStrings.value(row % monthStrings.size())
                                                              : QString::number(m_thisYear - kYearsBefore + row));
        return cell;
    }
    if (identifier == kValueCell && table == assetsTableView) {
        auto *cell = qobject_cast<ZRCategoryLogCellView *>(table->makeViewWithIdentifier(kValueCell));
        if (!cell)
            return nullptr;
        const bool hasRow = row >= 0 && row < assetRecords.size();
        const EntryCategoryValue entry = hasRow ? assetRecords.at(row) : EntryCategoryValue();
        cell->categoryLabel->setText(entry.categoryName);
        cell->valueLabel->setText(toCurrencyString(entry.categoryValue));
        // A screen reader names the row's value field by the row's item.
        cell->valueLabel->setAccessibleName(entry.categoryName);
        cell->setAsAsset(true);
        cell->setPrepulated(hasRow && entry.prePopulated);
        return cell;
    }
    return nullptr;
}

std::optional<ZRRowViewKind> ZREntryViewController::rowViewForRow(ZRViewBasedTableView *table, int)
{
    return table == assetsTableView ? ZRRowViewKind::NSCategoryLogRowView : ZRRowViewKind::ZRDateRowView;
}

// --- Entering values -------------------------------------------------------------------------------

bool ZREntryViewController::takeEditedValue()
{
    const int row = assetsTableView->selectedRow();
    if (row < 0 || row >= assetRecords.size())
        return true;
    auto *cell = qobject_cast<ZRCategoryLogCellView *>(assetsTableView->viewAtColumn(0, row, false));
    if (!cell || !cell->valueLabel)
        return true;
    EntryCategoryValue &entry = assetRecords[row];
    if (cell->valueLabel->text() == toCurrencyString(entry.categoryValue))
        return true; // unchanged
    const std::optional<double> typed = zrsnapshot::readTypedValue(cell->valueLabel->text());
    if (!typed) {
        // The row keeps the value it had; the field shows it again.
        showError(zrText("\"%1\" is not an amount of money: %2 keeps %3.")
                      .arg(cell->valueLabel->text(), entry.categoryName, toCurrencyString(entry.categoryValue)));
        cell->valueLabel->setText(toCurrencyString(entry.categoryValue));
        m_refusedAsSaveTookFocus = QApplication::focusWidget() == saveButton;
        return false;
    }
    // Beyond it a typed value would be kept as other digits than those typed, and the totals
    // could reach no number at all.
    if (!zrmoney::isTypeableAmount(*typed)) {
        showError(zrText("\"%1\" is too large an amount to be stored: %2 keeps %3. Type at most %4.")
                      .arg(cell->valueLabel->text(), entry.categoryName, toCurrencyString(entry.categoryValue),
                           toCurrencyString(zrmoney::kLargestTypedAmount)));
        cell->valueLabel->setText(toCurrencyString(entry.categoryValue));
        m_refusedAsSaveTookFocus = QApplication::focusWidget() == saveButton;
        return false;
    }
    entry.prePopulated = zrsnapshot::keepsProposedLook(*typed, entry.categoryValue);
    entry.categoryValue = *typed;
    entry.foreignValue = ZRNumber();
    cell->setPrepulated(entry.prePopulated);
    cell->valueLabel->setText(toCurrencyString(entry.categoryValue));
    if (errorLabel->isVisible() && !m_saving)
        errorLabel->hide();
    return true;
}

void ZREntryViewController::categoryValueEditFinished(const QVariant &object, const QVariantMap &userInfo)
{
    const bool fromItems = qvariant_cast<QObject *>(object) == assetsTableView;
    const int row = fromItems ? assetsTableView->selectedRow() : -1;
    if (fromItems)
        takeEditedValue();
    updateTotals();
    if (row >= 0) {
        // The edited row's cell already shows the value taken, so the list is not reloaded: a
        // reload hands the cells' fields to rows afresh, and the field that has (or is about to
        // take) the keyboard, the one under the mouse or the last row's after Return, would
        // then stand for another item and what is typed next would land there.
        const int next = userInfo.contains(ZRTableTextFieldKey::TAB)        ? row + 1
                         : userInfo.contains(ZRTableTextFieldKey::SHIFTTAB) ? row - 1
                                                                             : row;
        // Tab past the last row goes on to the note, the way to Save; Return there, and Shift-Tab
        // before the first row, stay.
        if (next >= assetsTableView->numberOfRows() && !userInfo.contains(ZRTableTextFieldKey::RETURN)) {
            noteLabel->setFocus(Qt::TabFocusReason);
            return;
        }
        if (next != row)
            assetsTableView->startEditModeForRow(next);
        return;
    }
    assetsTableView->reloadData();
}

void ZREntryViewController::tableTextFieldEditFinished(const QVariant &object)
{
    if (qvariant_cast<QObject *>(object) == assetsTableView)
        takeEditedValue();
    updateTotals();
}

// --- Save and Cancel ---------------------------------------------------------------------------------

void ZREntryViewController::showError(const QString &message)
{
    ZREditorFooter::showMessage(errorLabel, message);
}

void ZREntryViewController::saveButtonHandler()
{
    if (m_saving)
        return;
    // A value still being typed in the items list is counted; one refused is not saved over in
    // silence: its message stays, and the next Save saves the value the row kept.
    if (QWidget *focused = window()->focusWidget(); focused && assetsTableView->isAncestorOf(focused)) {
        const bool taken = takeEditedValue();
        updateTotals();
        if (!taken)
            return;
    }
    noteLabel->setFocus(Qt::OtherFocusReason);

    int year = chosenYear();
    const int month = chosenMonth();
    // A snapshot of a year the list does not hold (before its first or after its last year) keeps
    // its own year while no other is chosen.
    if (year == 0 && zrLogRecord)
        year = int(zrLogRecord->year.toInt());
    if (year == 0 || month == 0) {
        showError(zrText("Please choose the month and year of the value record."));
        return;
    }
    // The popover stays open while the screens under it work: the snapshot edited may have been
    // deleted meanwhile, and a save into it would report success and keep nothing. A data set
    // read anew holds it as a new record of the same month, which takes the form.
    if (zrLogRecord) {
        QMutexLocker locker(&m_store.storeLock());
        const ZRM_ZRLogPtr current = zrsnapshot::snapshotInDataSet(m_store.appData.get(), zrLogRecord);
        if (!current) {
            locker.unlock();
            showError(zrsnapshot::snapshotGoneMessage());
            return;
        }
        zrLogRecord = current;
    }
    // How to take this write back should the save fail and the user give up: an edited snapshot
    // gets its values back, a new one leaves the store.
    const ZRM_ZRLogPtr edited = zrLogRecord;
    const ZRM_ZRLog before = edited ? *edited : ZRM_ZRLog();
    if (const auto refusal = zrsnapshot::writeSnapshot(m_store, zrLogRecord, year, month, noteLabel->text(),
                                                        assetRecords)) {
        if (*refusal != zrsnapshot::duplicatePeriodMessage()) {
            showError(*refusal);
            return;
        }
        // The period is what to change: the keyboard goes to the months, and another month or
        // year chosen takes the message away.
        QObject *watch = ZREditorFooter::refuse(errorLabel, *refusal, monthTableView);
        for (const ZRViewBasedTableView *list : {monthTableView, yearTableView})
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, watch,
                    [label = errorLabel] { label->hide(); });
        return;
    }
    m_unsaved.keep([store = &m_store, editor = QPointer<ZREntryViewController>(this), edited, before,
                    added = edited ? ZRM_ZRLogPtr() : zrLogRecord] {
        QMutexLocker locker(&store->storeLock());
        if (edited)
            *edited = before;
        if (!store->appData)
            return;
        if (added) {
            store->appData->zrLogArray.removeAll(added);
            if (editor && editor->zrLogRecord == added)
                editor->zrLogRecord.reset();
        }
        // The order by month, and the charts' copy, as the snapshots are again.
        store->sortZRArray(store->appData->zrLogArray);
    });
    errorLabel->hide();
    m_saving = true;
    m_unsaved.save(
        [] {
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
            ZRNotificationCenter::postNotification(ZRNotification::zrRecordSave);
        },
        [this](const QString &failure) {
            m_saving = false;
            showError(failure);
            Q_EMIT saveFinished(failure);
        },
        [this] {
            m_saving = false;
            Q_EMIT saveFinished(std::nullopt);
        });
}

void ZREntryViewController::cancelButtonHandler()
{
    m_unsaved.cancel([this] {
        ZRNotificationCenter::defaultCenter().removeObserver(this);
        KWTPopover::closePopoverShowing(this);
    });
}

void ZREntryViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_unsaved.editorHidden(event);
}

bool ZREntryViewController::focusNextPrevChild(bool next)
{
    // The rows' value fields are made as the list fills, after the buttons, so Tab from Save
    // would go on into the values and never reach the month and year. Tab goes round the form
    // as it reads: the period, the values, the note, Cancel, Save.
    // The list of values is no stop of its own: Tab goes into the first value field in sight,
    // Shift-Tab from the note into the last one.
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    if (next && focused == saveButton) {
        monthTableView->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!next && focused == monthTableView) {
        saveButton->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if ((next && focused == yearTableView) || (!next && focused == noteLabel)) {
        const QWidget *viewport = assetsTableView->viewport();
        int row = assetsTableView->rowAt(next ? 0 : viewport->height() - 1);
        if (row < 0 && !next)
            row = assetsTableView->numberOfRows() - 1;
        if (row >= 0) {
            assetsTableView->startEditModeForRow(row);
            if (assetsTableView->isAncestorOf(QApplication::focusWidget()))
                return true;
        }
        (next ? static_cast<QWidget *>(noteLabel) : yearTableView)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}
