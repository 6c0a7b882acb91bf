#pragma once
// The value-record editor: the month and year a value snapshot stands for, a note, and the value
// of every tracked item, with a running total. A new snapshot starts from proposed values (the
// newest snapshot's, depreciated to today; else purchase prices). Shown in a KWTPopover; an
// editor serves one opening and is never reused. The rules live in zrsnapshot (core).

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRM_ZRLog.h"
#include "Model/ZRSnapshotEntry.h"
#include "Views/DXTableViewDelegate.h"
#include "Views/ZRUnsavedChange.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class HoverEditTableView2;
class KWTPopover;
class QLabel;
class QPushButton;
class ZRData;
class ZRTextField;
class ZRViewBasedTableView;

class ZREntryViewController : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    // The years offered: this year − 40 to this year + 39.
    static constexpr int kYearsBefore = 40;
    static constexpr int kYearCount = 80;

    explicit ZREntryViewController(ZRData &store, QWidget *parent = nullptr);
    ~ZREntryViewController() override;

    // A popover holding a new editor, as every opener makes it: key, white, closed by a click
    // outside; filled in its will-show step (a new snapshot from the newest one, or `snapshot`
    // as it is), and the editor stops observing in its will-close step. The caller sets Escape
    // and shows it, and closes it on "zrRecordSave".
    static KWTPopover *newEditorPopover(ZRData &store, const ZRM_ZRLogPtr &snapshot, QObject *parent = nullptr);
    // An existing snapshot's editor, opened from a control: a second click closes the editor held
    // in `slot` (false); otherwise `slot` holds a new editor of `snapshot` that Escape leaves
    // open, for the caller to show (true).
    static bool toggleSnapshotEditor(QPointer<KWTPopover> &slot, ZRData &store, const ZRM_ZRLogPtr &snapshot,
                                     QObject *parent);

    ZRM_ZRLogPtr zrLogRecord;   // the snapshot edited; null until a new one is written
    ZRM_ZRLogPtr previousEntry; // the snapshot a new one starts from
    void setPreviousEntry(const ZRM_ZRLogPtr &entry) { previousEntry = entry; }

    // Fills the form: an existing snapshot with its own period and values, or (null) a new one
    // for today's month. The year and month arguments are not used.
    void setValuesForZRLog(const ZRM_ZRLogPtr &snapshot, int year, int month);

    QList<int> yearArray;                   // the selectable years, ascending
    QList<EntryCategoryValue> assetRecords; // the rows of the items list
    QStringList monthStrings;               // the locale's short month names
    double totalAssets = 0;
    double totalLiabilities = 0;
    double totalZR = 0;

    void updateTotals();
    void updateTotalsLabels();
    QString toCurrencyString(double value) const;

    // The period chosen in the form; 0 when nothing is selected.
    int chosenYear() const;
    int chosenMonth() const;

    // Save and Cancel. A refusal or a failed write shows in the error label and keeps the editor
    // open; a written snapshot posts "dataReFetched" then "zrRecordSave". Giving up after a failed
    // write (Cancel, or the popover closed otherwise) takes the snapshot back as it was saved last
    // (a new one leaves the store) and posts the two again.
    void saveButtonHandler();
    void cancelButtonHandler();

    QLabel *titleLabel = nullptr;
    QLabel *errorLabel = nullptr;
    QLabel *totalAssetLabel = nullptr;
    ZRTextField *noteLabel = nullptr;
    ZRViewBasedTableView *monthTableView = nullptr;
    ZRViewBasedTableView *yearTableView = nullptr;
    HoverEditTableView2 *assetsTableView = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

Q_SIGNALS:
    // The store's save ended: none on success, else what failed (tests wait on it).
    void saveFinished(const std::optional<QString> &failure);

protected:
    void hideEvent(QHideEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setUpView();
    void observeEdits();
    void categoryValueEditFinished(const QVariant &object, const QVariantMap &userInfo);
    void tableTextFieldEditFinished(const QVariant &object);
    // Takes the edited row's text into its row; false when it did not read as money.
    bool takeEditedValue();
    void showError(const QString &message);
    void selectPeriod(int year, int month);

    ZRData &m_store;
    ZRCurrencyFormatter m_formatter;
    int m_thisYear;
    bool m_saving = false;
    // A press on Save takes the keyboard from a value field, which ends its edit: a value refused
    // then shows its message, and that press's click does not save the value the row kept over it
    // unseen. A value refused at any other moment (Return, Tab, a click elsewhere) was seen, and
    // the next click on Save saves.
    bool m_refusedAsSaveTookFocus = false;
    bool m_skipThisClick = false;
    ZRUnsavedChange m_unsaved;
};
