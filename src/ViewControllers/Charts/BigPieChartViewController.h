#pragma once
// The item-value pie: a ring of the items' values in the newest value snapshot, coloured per item,
// labelled with the amount or share and the item's name, narrowed by an item filter (location,
// category, collection, tag). It turns by dragging a slice, by the rotation slider and by a rotate
// gesture where the platform delivers one; a click on a slice names its item, amount and share.
// The shell shows one as a section; the dashboard embeds another simply by placing the widget.
// Each instance follows the store on its own; they share the settings. At 100,000 items making
// the slices takes a good part of a second, so a pie out of sight only notes that the data set
// changed and is made again at its next showing, once; a reader of its data while it is hidden
// has it brought up to date first.

#include "Model/ZRM_ZRLog.h"
#include "Model/ZRPieChartData.h"
#include "Views/ZRColoredRotationView.h"

#include <QHash>
#include <QPointF>
#include <QPointer>

class KWTPopover;
class QAbstractButton;
class QCheckBox;
class QPushButton;
class QSlider;
class TalvexGraphHost;
class ZRData;
class ZRImageButton;
class ZRSegmentedControl;

class BigPieChartViewController : public BigPieChartView
{
    Q_OBJECT

public:
    explicit BigPieChartViewController(ZRData &store, QWidget *parent = nullptr);
    ~BigPieChartViewController() override;

    // Styles the filter button's title: orange and bold while a filter is on, grey otherwise.
    static void setFilterButtonStatus(QAbstractButton *button, bool filterIsOn);

    // --- Data, filter and settings ------------------------------------------------------------
    // Shown, the pie is made again at once; hidden, at its next showing (or reading).
    void zrDataReFetchedHandler();
    // Makes the pie again when the data set changed while it was hidden (or it was never made).
    void ensureUpToDate();
    void filterChangeHandler();
    void ApplyFilter();
    void setColorDictionary();
    void loadPieChartSettings();
    void pieChartSettingsChange();
    void reloadAndFilterData();
    void viewHasResized();

    // --- Own controls ---------------------------------------------------------------------------
    void categoryDisplayModeChanged();
    void multiColorChanged();
    void rotationChanged();
    void chartMenuHandler();
    void filterButtonAction();
    void printChartA();
    bool copyChartToClipboardA();

    // --- Interaction -------------------------------------------------------------------------
    void mouseHit(const QVariantMap &userInfo);
    void pieChartRotated_A(const QVariant &degrees);
    void sliceTouchDown(int index);
    void sliceWasSelected(int index);
    void closeChartInfoView();

    // --- State (read by tests and the dashboard) ---------------------------------------------
    // The data of the pie, brought up to date first. (hostViewA's slices of a hidden pie wait
    // for ensureUpToDate() or the next showing.)
    ZRM_ZRLogPtr originalLogItem();
    ZRM_ZRLogPtr currentLogItem();
    const QHash<QString, QString> &colorDictionaryA();
    // The chart's record count (0 without a snapshot, 1 when nothing is above 0).
    int numberOfRecords();
    const zrpie::ItemFilter &filter() const { return m_filter; }
    bool greenOrRedShadeColorScheme() const { return m_greenScheme; }
    const zrpie::LabelSettings &labelSettings() const { return m_labelSettings; }
    bool isDragging() const { return m_dragging; }
    QPointF lastMousePosition() const { return m_lastMousePosition; }

    TalvexGraphHost *hostViewA = nullptr;
    ZRColoredRotationView_A *rotationArea = nullptr;
    ZRImageButton *menuButton = nullptr;
    ZRSegmentedControl *amountDisplayMOdeCtl = nullptr;
    QCheckBox *multiColorCheck = nullptr;
    QPushButton *filterButton = nullptr;
    QSlider *rotationSliderCtl = nullptr;
    QPointer<KWTPopover> menuPopover;
    QPointer<KWTPopover> filterPopover;
    QPointer<KWTPopover> pointAnnotationPopover;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpView();
    void registerObservers();
    // The newest snapshot through the filter, its colours and its slices, made from the store.
    void rebuildFromStore();
    void readNewestSnapshot();
    void dropFilterOfGoneRecords();

    ZRData &m_store;
    ZRM_ZRLogPtr m_originalLogItem;
    ZRM_ZRLogPtr m_currentLogItem;
    zrpie::ItemFilter m_filter;
    bool m_greenScheme = false;
    QHash<QString, QString> m_colorDictionary;
    zrpie::LabelSettings m_labelSettings;
    bool m_outOfDate = true; // made at the first showing or reading

    bool m_dragging = false; // a drag began on a slice
    QPointF m_lastMousePosition;
    double m_lastAngle = 0;
};
