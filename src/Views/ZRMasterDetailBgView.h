#pragma once
// Backgrounds of the master-detail screens: a near-white fill and, while a record is selected,
// an orange connector from the selected row of the list to the detail panel. One class draws
// the whole family; each member differs only in the numbers of its ZRConnectorStyle.
//
// The connector geometry is worked out with y growing upward from the bottom of the view, the
// frame its numbers were drawn up in, and the view flips it when it paints.

#include "Views/ZRFlatBackgrounds.h"

#include <QColor>
#include <QPolygonF>

struct ZRConnectorStyle
{
    float panelOffset; // the arrow's distance below the top of the view
    float tailWidth;
    float stubStart, stubEnd; // the bar level with the selected row
    float joinX;              // the vertical bar between the two levels
    float arrowStart, arrowEnd;
    QColor color;

    static ZRConnectorStyle standard(); // most members
    static ZRConnectorStyle locations();
    static ZRConnectorStyle album();
};

struct ZRConnectorShapes
{
    float panelLevel = 0; // P, the arrow's level
    int rowLevel = 0;     // Y, the row bar's level, truncated to a whole point
    float joinFrom = 0, joinTo = 0;
    QPolygonF rowBar, joinBar, arrow; // y up, origin at the bottom-left of the view
};

// `height` is the view's height; `recordPosition` the selected row's distance below the top
// of the list's visible area.
ZRConnectorShapes zrConnectorShapes(const ZRConnectorStyle &style, float height, float recordPosition);

// The closed outline of an arrow whose tail starts at `from` and whose tip touches `to`; a head
// of width and length 0 gives a plain bar of the tail width.
QPolygonF zrArrowOutline(const QPointF &from, const QPointF &to, float tailWidth, float headWidth,
                         float headLength);

class ZRMasterDetailBgView : public ZRFlatBgView
{
    Q_OBJECT

public:
    explicit ZRMasterDetailBgView(const ZRConnectorStyle &style, QWidget *parent = nullptr);

    // The owning screen sets these when its selection, layout or scroll position changes and
    // then calls update(); the view never clears the selection itself.
    bool RecordSelected() const { return m_recordSelected; }
    void setRecordSelected(bool selected) { m_recordSelected = selected; }
    float RecordPosition() const { return m_recordPosition; }
    void setRecordPosition(float position) { m_recordPosition = position; }

    const ZRConnectorStyle &connectorStyle() const { return m_style; }
    // Where the arrow meets the detail list, below the top of the view: a screen whose list moves
    // (the Tags screen's, below its filter) keeps the arrow on the list.
    void setPanelOffset(float offset) { m_style.panelOffset = offset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ZRConnectorStyle m_style;
    bool m_recordSelected = false;
    float m_recordPosition = 0;
};

class RoomsBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit RoomsBgView(QWidget *parent = nullptr);
};

class CollectionsBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit CollectionsBgView(QWidget *parent = nullptr);
};

class ContactsBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit ContactsBgView(QWidget *parent = nullptr);
};

class ZR_TagBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit ZR_TagBgView(QWidget *parent = nullptr);
};

class PackingBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit PackingBgView(QWidget *parent = nullptr);
};

class GenericSelBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit GenericSelBgView(QWidget *parent = nullptr);
};

class AlbumBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit AlbumBgView(QWidget *parent = nullptr);
};

class ZR_LocBgView : public ZRMasterDetailBgView
{
    Q_OBJECT

public:
    explicit ZR_LocBgView(QWidget *parent = nullptr);

    // Kept for the Asset Locations screen, which sets it; the drawing does not use it.
    float LiabilityTablePosition() const { return m_liabilityTablePosition; }
    void setLiabilityTablePosition(float position) { m_liabilityTablePosition = position; }

private:
    float m_liabilityTablePosition = 0;
};
