#pragma once
// The line chart's settings popover: the chart type (one tab each), the item, collection,
// location or tags it draws, and the look of the lines. Each choice is stored at once and
// announced; the chart redraws while the popover stays open, and closing it changes nothing.

#include "Views/DXTableViewDelegate.h"

#include <QList>
#include <QString>
#include <QWidget>

class CustomizableTabView;
class HHRoundedBox;
class QCheckBox;
class QGraphicsOpacityEffect;
class QLabel;
class ZRData;
class ZRSegmentedControl;
class ZRViewBasedTableView;

// The tag rows shared by the settings popover and the tag filter popover.
namespace zrtagrows {
// The row's cell: the tag's name, colour picture and a check box that calls `onCheck(row, on)`.
QWidget *tagCell(ZRViewBasedTableView *table, ZRData &store, int row, std::function<void(int, bool)> onCheck);
// Adds (on) or removes every occurrence of the tag of `row` in the store's selection and stores
// the selection under "ZRFilterIDArrayKey"; false for a row that does not exist.
bool checkTagRow(ZRData &store, int row, bool on);
// The picture of a tag colour name, none for an unknown one.
QString tagImageName(const QString &hexColorString);
int tagCount(const ZRData &store);
// The row of the tag with that ID, -1 when the store has none.
int rowOfTag(const ZRData &store, const QString &tagID);
} // namespace zrtagrows

class LnChartMenuViewController : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    explicit LnChartMenuViewController(ZRData &store, QWidget *parent = nullptr);
    ~LnChartMenuViewController() override;

    void loadSettings();
    void updateFormUI();
    void selectedTabChanged(int index);
    void tagRowCheckHandler(int row, bool on);
    void showPlotSymbolsChanged();
    void showAreaChartChanged();
    void lineWidthChanged(int segment);
    void stackedChartSelectionChange();

    int chartDisplayType() const { return m_chartDisplayType; }
    QString selectedAssetCategoryID() const { return m_selectedAssetCategoryID; }
    QString selectedCollectionID() const { return m_selectedCollectionID; }
    QString selectedLocationID() const { return m_selectedLocationID; }
    int indexOfSelectedAssetCategory() const { return m_indexOfSelectedAssetCategory; }
    int indexOfSelectedCollection() const { return m_indexOfSelectedCollection; }
    int indexOfSelectedLocation() const { return m_indexOfSelectedLocation; }

    HHRoundedBox *chartBox = nullptr;
    CustomizableTabView *tabView = nullptr;
    ZRViewBasedTableView *assetsTableView = nullptr;
    ZRViewBasedTableView *collectionsTableView = nullptr;
    ZRViewBasedTableView *locationsTableView = nullptr;
    ZRViewBasedTableView *tagTableView = nullptr;
    QLabel *assetLabel = nullptr;
    QCheckBox *showPlotSymbols = nullptr;
    QCheckBox *showAreaChart = nullptr;
    QCheckBox *stackedChartCtl = nullptr;
    ZRSegmentedControl *lineWidth = nullptr;

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

private:
    enum class Records { Items, Collections, Locations };
    void setUpView();
    void dataSetChanged();
    ZRViewBasedTableView *makeTable(const char *name, const QString &identifier);
    void recordSelectionChanged(ZRViewBasedTableView *table);
    struct RecordRow
    {
        QString name;
        QString ID;
    };
    // The name and ID of a record row; both empty past the end or for a missing record.
    RecordRow record(Records kind, int row) const;
    int recordCount(Records kind) const;
    Records kindOf(ZRViewBasedTableView *table) const;
    int &checkRow(Records kind);
    QString &chosenID(Records kind);

    ZRData &m_store;
    int m_chartDisplayType = 0;
    QString m_selectedAssetCategoryID;
    QString m_selectedCollectionID;
    QString m_selectedLocationID;
    int m_indexOfSelectedAssetCategory = -1;
    int m_indexOfSelectedCollection = -1;
    int m_indexOfSelectedLocation = -1;
    bool m_displayChanges = false;
    bool m_displayPercent = false;
    QGraphicsOpacityEffect *m_assetsOpacity = nullptr;
    QGraphicsOpacityEffect *m_assetLabelOpacity = nullptr;
};
