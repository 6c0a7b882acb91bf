#pragma once
// A tab view whose tab strip is a segmented control centred over a rounded bezel with an inner
// shadow. Pages are widgets; the one of the selected item shows inside the bezel.
// Choosing a segment emits selectedTabChanged(); selecting from code does not.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class QStackedWidget;
class ZRSegmentedControl;

class CustomizableTabView : public QWidget
{
    Q_OBJECT

public:
    enum class StartItems {
        None,        // the pages come from the screen that builds the view
        Placeholders // two empty items, identifiers "1" and "2", labels "Tab" and "View"
    };

    explicit CustomizableTabView(QWidget *parent = nullptr);
    explicit CustomizableTabView(StartItems start, QWidget *parent = nullptr);

    int numberOfTabViewItems() const { return static_cast<int>(m_items.size()); }
    QWidget *tabViewItem(int index) const;
    QString label(int index) const;
    QString identifier(int index) const;
    int indexOfTabViewItem(QWidget *view) const;
    int indexOfTabViewItemWithIdentifier(const QString &identifier) const;

    // The view is shown inside the bezel while its item is selected; the tab view owns it.
    void addTabViewItem(QWidget *view, const QString &label, const QString &identifier = QString());
    // The view is taken out and handed back to the caller (unparented).
    void removeTabViewItem(QWidget *view);

    void selectTabViewItem(QWidget *view);
    void selectTabViewItemAtIndex(int index);
    void selectTabViewItemWithIdentifier(const QString &identifier);
    int indexOfSelectedTabViewItem() const;
    QWidget *selectedTabViewItem() const { return tabViewItem(indexOfSelectedTabViewItem()); }

    // Rebuilds the segmented control from the items.
    void rework();
    ZRSegmentedControl *segmentedControl() const { return m_segmentedControl; }
    // The control's natural width after its last rebuild.
    double maxWidth() const { return m_maxWidth; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor windowBackgroundColor() const { return m_windowBackgroundColor; }
    void setWindowBackgroundColor(const QColor &color);
    QColor bezelColor() const { return m_bezelColor; }
    void setBezelColor(const QColor &color);

    // Geometry (y down, as in the view).
    static QRectF reworkControlFrame(int itemCount, const QRectF &bounds);
    static QRectF layoutControlFrame(double maxWidth, double naturalHeight, const QRectF &bounds);
    static QRectF bezelRect(const QRectF &bounds);
    static QRectF plateRect(const QRectF &controlFrame);
    // Where the selected page goes: inside the bezel, below the control.
    static QRectF contentRect(const QRectF &bounds, const QRectF &controlFrame);
    // The size of the page in a view of `size`, and the view's size for a page of `pageSize`.
    QSize pageSizeFor(const QSize &size) const;
    QSize sizeForPageSize(const QSize &pageSize) const;

Q_SIGNALS:
    void selectedTabChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Item
    {
        QString identifier;
        QString label;
        QPointer<QWidget> view;
    };

    void ctrlSelected(int segment);
    void layoutControl();
    void layoutPages();
    // Tab meets the pages right after the control, made anew after them though it stands above.
    void placePagesAfterControl();
    void syncControlSelection();

    QList<Item> m_items;
    QStackedWidget *m_pages = nullptr;
    ZRSegmentedControl *m_segmentedControl = nullptr;
    double m_maxWidth = 0;
    QColor m_backgroundColor, m_windowBackgroundColor, m_bezelColor;

    // What the cached background was drawn for.
    struct BackgroundKey
    {
        QSize size;
        qreal ratio = 0;
        QRectF controlFrame;
        QColor background, windowBackground, bezel;
        bool operator==(const BackgroundKey &) const = default;
    };
    void paintBackground(QPainter &painter);
    QPixmap m_background;
    BackgroundKey m_backgroundKey;
};
