#pragma once
// The numbered table shared by the warranty report and the generic item list: a title block on
// the first page, the column header on every page, numbered rows of a fixed height (a name box,
// an optional location / category / serial number column and an optional value column) and a
// total line. One walk places every row and the total line on the pages; the page count is that
// walk's, so "Page x of N" always counts the pages drawn.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QList>
#include <QString>

#include <optional>

// Which columns a table report shows.
struct ZRTableReportColumns
{
    bool includeLocation = false;
    bool includeRoom = false;
    bool includeSN = false;
    bool includeValue = false; // the value (or expiry date) column and the total line
};

// One row as it is printed.
struct ZRTableReportRow
{
    QString name;          // shown in the name box as it stands
    QString detail;        // the line under the name (the warranty report's issuer and contract)
    bool detailRule = false;
    QString place;         // "Office @ Home"
    QString serialNumber;
    QString valueText;     // the value column's text
};

class ZRTableReportPrintView : public ZRReportPrintView
{
public:
    enum class Variant { Warranty, GenericList };

    // Where a row's line, or the total line, stands: its page and its y from the page's top.
    struct Position
    {
        int page = 0;
        int y = 0;
        bool operator==(const Position &) const = default;
    };

    Variant variant() const { return m_variant; }
    const ZRTableReportColumns &columns() const { return m_columns; }
    const QList<ZRTableReportRow> &rows() const { return m_rows; }
    const QList<Position> &rowPositions() const { return m_rowPositions; }
    // None when the value column is not shown.
    std::optional<Position> totalPosition() const { return m_totalPosition; }
    double total() const { return m_total; }
    QString totalText() const;

    // Column geometry: the name column is widened by the columns that are not shown. A value cell
    // wider than the value column's 90 points (a date whose month a language abbreviates at length,
    // a long amount) widens that column to the left, taking the points from the column before it.
    double nameWidth() const;
    bool thirdColumnShown() const;
    double thirdColumnX() const;   // x2
    double thirdColumnWidth() const;
    double valueColumnX() const;   // x3
    double valueColumnWidth() const;
    double totalLabelX() const;    // ends where the value column begins

    // The measured row height R (one line of the filter font).
    double rowHeight() const { return m_rowHeight; }
    // The subtitle as printed: cut with "..." when wider than the page allows.
    const QString &shownSubtitle() const { return m_shownSubtitle; }
    // Where the rows begin on the first page and on later ones.
    int firstRowY() const { return m_firstRowY; }
    int laterRowY() const { return m_laterRowY; }

    // `text` cut to fit `width` in `font`: to length × width ÷ measured width characters,
    // before an unclosed "(", then "..." added. A text that fits stays as it is.
    static QString cutSubtitle(const QString &text, const QFont &font, double width);

protected:
    ZRTableReportPrintView(Variant variant, ZRReportPaper paper, const ZRReportTitles &titles,
                           const ZRReportFilter &filter, const ZRTableReportColumns &columns);

    // The member's rows and total, in print order: measures, places the rows, then prepares.
    void finish(QList<ZRTableReportRow> rows, double total);

    int countPages() const override { return m_pages; }
    void layoutBody() override {}
    void drawPageContent(QPainter &painter, int page) const override;

private:
    struct Furniture;
    Furniture furniture(int page) const;
    void drawFurniture(QPainter &painter, int page) const;
    void drawRow(QPainter &painter, qsizetype index) const;
    int linesPerRow() const { return m_variant == Variant::Warranty ? 3 : 2; }

    Variant m_variant;
    ZRTableReportColumns m_columns;
    QString m_filterLine;
    QString m_shownSubtitle;
    QList<ZRTableReportRow> m_rows;
    QList<Position> m_rowPositions;
    std::optional<Position> m_totalPosition;
    double m_total = 0;
    int m_pages = 1;
    double m_valueWidening = 0; // points the value column takes from the column before it

    double m_titleHeight = 0;
    double m_subtitleHeight = 0;
    double m_filterHeight = 0;
    double m_headerHeight = 0;
    double m_rowHeight = 0;
    int m_firstRowY = 0;
    int m_laterRowY = 0;
};
