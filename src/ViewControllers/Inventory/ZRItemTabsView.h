#pragma once
// The Items screen's tab view: the documents, journal, loans and events of the selected item,
// each in its own table, with the documents' preview panel and the journal's total. The rows come
// from ZRItemTabRows (its sort choices, searches and flags are the screen's to set); this view
// builds the cells, follows each table's selection and reports the commands the screen handles.
//
// Every reload rebuilds the rows and keeps a tab's selected record selected while it is still
// shown; the documents tab selects its first document when none is chosen.

#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRItemTabRows.h"
#include "Views/HoverTableView.h"

#include <QCache>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CustomizableTabView;
class QVBoxLayout;
class ZRData;
class ZRDocumentPanelView;

enum class ZRItemTab { Documents = 0, Journal = 1, Loans = 2, Events = 3 };

class ZRItemTabsView : public QWidget, public DXTableViewDelegate, public DXDeleteSelectionDelegate
{
    Q_OBJECT

public:
    explicit ZRItemTabsView(ZRData &store, QWidget *parent = nullptr);

    // Room for a few rows and the document preview, or what its largest page needs where that
    // is more (a large desktop font wraps the Documents tab's buttons onto a second line).
    QSize minimumSizeHint() const override;

    // The rows' settings (sort choices, directions, search texts, flags); reload after a change.
    ZRItemTabRows &rows() { return m_rows; }
    const ZRItemTabRows &rows() const { return m_rows; }

    QV_InventoryItemPtr selectedInventoryItem() const { return m_rows.selectedInventoryItem; }
    // Shows the records of the item (none: empty tabs): clears the preview and reloads the
    // four tables.
    void setSelectedInventoryItem(const QV_InventoryItemPtr &item);

    // What a reload follows: a change of the records (a save, a load, another sort or search),
    // after which the rows are read from the data set's lists whole; or the selection of another
    // item, the records as they were, whose rows come from the lists' indexes.
    enum class Reload { RecordsChanged, OtherItem };
    void reloadDocuments(Reload reload = Reload::RecordsChanged);
    void reloadJournal(Reload reload = Reload::RecordsChanged);
    void reloadLoans(Reload reload = Reload::RecordsChanged);
    void reloadEvents(Reload reload = Reload::RecordsChanged);
    void reloadAll();

    // Shows a tab; the user's choice of tab is reported by selectedTabChanged.
    void selectTab(ZRItemTab tab);
    ZRItemTab selectedTab() const;

    // The selected record of each tab (none when no row is selected).
    ZRM_InventoryDocumentPtr selectedDocumentRecord() const { return m_rows.selectedDocumentRecord; }
    ZRM_JournalPtr selectedJournalRecord;
    bool hasSelectedJournalRecord = false;
    ZRM_LoanPtr selectedLoanRecord;
    bool hasSelectedLoanRecord = false;
    ZRM_EventPtr selectedEventRecord;
    bool hasSelectedEventRecord = false;

    // The page of a tab, for the screen's own controls (command bars, search fields) around
    // the table.
    QWidget *page(ZRItemTab tab) const;
    QVBoxLayout *pageLayout(ZRItemTab tab) const;

    QPointer<CustomizableTabView> mainInventoryTabView;
    QPointer<HoverTableView> documentListTable;
    QPointer<HoverTableView> journalTable;
    QPointer<HoverTableView> loanTable;
    QPointer<HoverTableView> eventsTable;
    QPointer<QLabel> totalJournalAmountPaid;
    QPointer<ZRDocumentPanelView> documentPanel;

    // The kilobytes of document pictures the document rows keep for their next showing; kept
    // within a bound, however many items' documents were looked at.
    int thumbnailCacheKilobytes() const { return int(m_thumbnails.totalCost()); }

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;
    // DXDeleteSelectionDelegate: the Delete key in a tab's table.
    void deleteSelectionFromTableView(QAbstractItemView *table) override;

Q_SIGNALS:
    // The states a selection change gave the controls, the screen's command bars among them.
    void controlStatesChanged(const ZRControlStates &states);
    void selectedTabChanged(ZRItemTab tab);
    void documentSelectionChanged(const ZRM_InventoryDocumentPtr &document);
    // A double click on a row; the Delete key with a row selected.
    void rowDoubleClicked(ZRItemTab tab, int row);
    void deleteRequested(ZRItemTab tab);
    // The acknowledge button of a one-time event.
    void ackButtonClicked(const ZRM_EventPtr &event);

private:
    void build();
    HoverTableView *makeTable(const char *name, const QString &cellIdentifier, int rowHeight);
    ZRItemTab tabOf(const QAbstractItemView *table) const;
    void apply(const ZRControlStates &states);

    void documentSelectionDidChange();
    // The selected document's preview was read: the controls that follow it.
    void documentPreviewRead(const QString &path, bool shown);
    void recordSelectionDidChange(ZRItemTab tab);
    // Reloads a record table, selecting `keep` again when it is still shown.
    void forgetIndexesAfter(Reload reload);
    template<class Record>
    void reloadKeeping(HoverTableView *table, ZRItemTab tab, const std::shared_ptr<Record> &keep,
                       const QList<std::shared_ptr<Record>> &(ZRItemTabRows::*rowsOf)() const);

    QWidget *fillDocumentCell(HoverTableView *table, int row);
    QWidget *fillJournalCell(HoverTableView *table, int row);
    QWidget *fillLoanCell(HoverTableView *table, int row);
    QWidget *fillEventCell(HoverTableView *table, int row);
    // The picture of a thumbnail file, read once per file version.
    QPixmap thumbnailImage(const QString &path);

    ZRData &m_store;
    ZRItemTabRows m_rows;
    QHash<int, QWidget *> m_pages;
    struct Thumbnail
    {
        qint64 modified = -1; // of the file when read; -1 when it did not exist
        QPixmap picture;
    };
    QCache<QString, Thumbnail> m_thumbnails; // by path; the cost is the picture's kilobytes
    bool m_reloading = false;
};
