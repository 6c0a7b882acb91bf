#include "ViewControllers/Reports/Print/ZRTableReportPrintView.h"

#include "Model/ZRStringUtilities.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHeaderStartX = 15;
constexpr double kColumnSpacing = 5;
constexpr double kRowSpacing = 0;
constexpr double kRowNumberWidth = 25;
constexpr double kNameWidth = 200;
constexpr double kThirdWidth = 210;
constexpr double kValueWidth = 90;
constexpr double kNameX = kHeaderStartX + kRowNumberWidth + kColumnSpacing; // 45
// The most the value column takes from the column before it: that column keeps 90 points or more.
constexpr double kMostValueWidening = 120;

int whole(double v)
{
    return static_cast<int>(v);
}

double measuredHeight(const QString &text, ZRReportStyle style)
{
    if (text.isEmpty())
        return 0;
    return ZRReportPrintView::metrics(style).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).height();
}

void stroke(QPainter &painter, double x1, double y1, double x2, double y2, double grey, double width)
{
    QPen pen(QColor::fromRgbF(grey, grey, grey));
    pen.setWidthF(width);
    painter.setPen(pen);
    painter.drawLine(QLineF(x1, y1, x2, y2));
}

// One line whose baseline lies at y, cut with an ellipsis at the box's width, starting at x or,
// for a right-aligned style, ending at x + width.
void baselineText(QPainter &painter, double x, double y, double width, const QString &text, ZRReportStyle style,
                  const ZRReportTitles &titles)
{
    if (text.isEmpty() || width <= 0)
        return;
    const QFont font = ZRReportPrintView::font(style, text);
    painter.setFont(font);
    painter.setPen(ZRReportPrintView::color(style, titles));
    const QFontMetricsF metrics(font, painter.device());
    const QString line = metrics.elidedText(ZRReportPrintView::oneLine(text), Qt::ElideRight, width);
    if (ZRReportPrintView::alignment(style) & Qt::AlignRight)
        x += width - metrics.horizontalAdvance(line);
    painter.drawText(QPointF(x, y), line);
}

// Text laid out from the box's top, wrapped at word boundaries, in as many lines as the box
// holds (at least one), each aligned as the style says; the last one ends in an ellipsis when
// text is left over.
void boxedText(QPainter &painter, const QRectF &box, const QString &text, ZRReportStyle style,
               const ZRReportTitles &titles)
{
    const int visible = std::max(1, static_cast<int>(box.height() / ZRReportPrintView::metrics(style).height()));
    const ZRReportParagraph paragraph = ZRReportPrintView::wrapParagraph(text, style, box.width(), visible);
    const QFont font = ZRReportPrintView::font(style, text);
    painter.setFont(font);
    painter.setPen(ZRReportPrintView::color(style, titles));
    const QFontMetricsF metrics(font, painter.device());
    const bool right = ZRReportPrintView::alignment(style) & Qt::AlignRight;
    for (qsizetype i = 0; i < paragraph.lines.size(); ++i) {
        const QString &line = paragraph.lines[i];
        const double x = right ? box.right() - metrics.horizontalAdvance(line) : box.x();
        painter.drawText(QPointF(x, box.y() + paragraph.ascent + i * paragraph.lineHeight), line);
    }
}

// Furniture text: wrapped at the box's width and clipped at its edges.
void clippedText(QPainter &painter, const QRectF &box, const QString &text, ZRReportStyle style,
                 const ZRReportTitles &titles)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(box);
    painter.setFont(ZRReportPrintView::font(style, text));
    painter.setPen(ZRReportPrintView::color(style, titles));
    painter.drawText(box, static_cast<int>(ZRReportPrintView::alignment(style) | Qt::AlignTop | Qt::TextWordWrap),
                     text);
    painter.restore();
}

} // namespace

struct ZRTableReportPrintView::Furniture
{
    int headerY = 0;    // hy
    int tableTop = 0;   // ty
};

ZRTableReportPrintView::ZRTableReportPrintView(Variant variant, ZRReportPaper paper, const ZRReportTitles &titles,
                                               const ZRReportFilter &filter, const ZRTableReportColumns &columns)
    : ZRReportPrintView(paper, titles, filter), m_variant(variant), m_columns(columns)
{
    // The table draws its own title block in place of the family's title page.
    m_hasTitlePage = false;
    if (variant == Variant::Warranty)
        m_filterLine = filterNames();
}

QString ZRTableReportPrintView::cutSubtitle(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font, measuringDevice());
    const double measured = metrics.horizontalAdvance(text);
    if (measured <= width || text.isEmpty())
        return text;
    const auto kept = static_cast<qsizetype>(std::floor(text.size() * width / measured));
    QString cut = zrstring::leftWhole(text, kept);
    // A parenthesis opened in the part kept would never be closed: cut before it.
    const qsizetype open = cut.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && cut.indexOf(QLatin1Char(')'), open) < 0)
        cut.truncate(open);
    return cut.trimmed() + QStringLiteral("...");
}

double ZRTableReportPrintView::nameWidth() const
{
    double width = kNameWidth;
    if (!thirdColumnShown())
        width += kThirdWidth - m_valueWidening;
    if (!m_columns.includeValue)
        width += kValueWidth;
    return width;
}

bool ZRTableReportPrintView::thirdColumnShown() const
{
    return m_columns.includeLocation || m_columns.includeRoom || m_columns.includeSN;
}

double ZRTableReportPrintView::thirdColumnX() const
{
    return kNameX + nameWidth() + kColumnSpacing;
}

double ZRTableReportPrintView::thirdColumnWidth() const
{
    return kThirdWidth - m_valueWidening;
}

double ZRTableReportPrintView::valueColumnX() const
{
    return thirdColumnShown() ? thirdColumnX() + thirdColumnWidth() + kColumnSpacing : thirdColumnX();
}

double ZRTableReportPrintView::valueColumnWidth() const
{
    return kValueWidth + m_valueWidening;
}

double ZRTableReportPrintView::totalLabelX() const
{
    return (thirdColumnShown() ? valueColumnX() - kColumnSpacing : valueColumnX()) - kThirdWidth;
}

QString ZRTableReportPrintView::totalText() const
{
    return formatMoney(m_total);
}

ZRTableReportPrintView::Furniture ZRTableReportPrintView::furniture(int page) const
{
    Furniture f;
    constexpr int b = 1; // the page's top, plus one
    if (page == 0) {
        const int y1 = whole(b + m_titleHeight + 8);
        if (m_variant == Variant::Warranty) {
            const int y2 = whole(y1 + m_subtitleHeight);
            f.headerY = y2 + 48;
        } else {
            const int y2 = whole(y1 + m_subtitleHeight + 24);
            f.headerY = y2 + 24;
        }
    } else {
        f.headerY = b + 8;
    }
    f.tableTop = whole(f.headerY + m_headerHeight + 16);
    return f;
}

void ZRTableReportPrintView::finish(QList<ZRTableReportRow> rows, double total)
{
    m_rows = std::move(rows);
    m_total = total;
    // The value column is as wide as its widest cell, so no date or amount is cut.
    m_valueWidening = 0;
    if (m_columns.includeValue)
        for (const ZRTableReportRow &row : std::as_const(m_rows))
            if (!row.valueText.isEmpty())
                m_valueWidening = std::max(m_valueWidening,
                                           std::ceil(wholeWidth(row.valueText, ZRReportStyle::ListRowRight)) - kValueWidth);
    m_valueWidening = std::min(m_valueWidening, kMostValueWidening);

    m_titleHeight = measuredHeight(titles().mainTitle, ZRReportStyle::ListTitle);
    m_subtitleHeight = measuredHeight(titles().subTitle, ZRReportStyle::ListSubtitle);
    m_filterHeight = measuredHeight(m_filterLine, ZRReportStyle::TableRow);
    m_headerHeight = measuredHeight(QStringLiteral("#"), ZRReportStyle::ListHeader);
    m_rowHeight = measuredHeight(QStringLiteral("#"), ZRReportStyle::TableRow);
    m_shownSubtitle = cutSubtitle(titles().subTitle, font(ZRReportStyle::ListSubtitle), pageWidth() - 10);

    // The one walk: where every row and the total line go. Drawing reads these positions, and
    // the page count is the last page they reach.
    const int H = pageHeight();
    const double R = m_rowHeight;
    m_firstRowY = furniture(0).tableTop + 24;
    m_laterRowY = furniture(1).tableTop + 24;
    int page = 0;
    int y = m_firstRowY;
    const auto fits = [&](int lineY) { return lineY + R + 20 <= H; };
    m_rowPositions.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!fits(y)) {
            ++page;
            y = m_laterRowY;
        }
        m_rowPositions.append({page, y});
        y = whole(y + linesPerRow() * R + kRowSpacing);
    }
    m_totalPosition.reset();
    if (m_columns.includeValue) {
        int yt = whole(y + 2 * R + kRowSpacing);
        if (!fits(yt)) {
            ++page;
            yt = m_laterRowY;
        }
        m_totalPosition = Position{page, yt};
    }
    m_pages = page + 1;
    prepare();
}

void ZRTableReportPrintView::drawPageContent(QPainter &painter, int page) const
{
    drawFurniture(painter, page);
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rowPositions[i].page == page)
            drawRow(painter, i);
    if (m_totalPosition && m_totalPosition->page == page) {
        const double yt = m_totalPosition->y;
        // An amount too wide for the value column (many digits, a currency written with letters)
        // reaches left over the label's free part, and the label ends before it, so neither is cut.
        const QString label = QStringLiteral("Total value:");
        const QString amount = totalText();
        const auto widthOf = [&](const QString &text) {
            return std::ceil(QFontMetricsF(font(ZRReportStyle::ListTotal, text), painter.device()).horizontalAdvance(text));
        };
        const double columnEnd = valueColumnX() + valueColumnWidth();
        const double room = columnEnd - kHeaderStartX - widthOf(label) - kColumnSpacing;
        const double amountWidth = std::min(std::max(valueColumnWidth(), widthOf(amount)), room);
        const double labelEnd = std::min(totalLabelX() + kThirdWidth, columnEnd - amountWidth - kColumnSpacing);
        baselineText(painter, labelEnd - kThirdWidth, yt, kThirdWidth, label, ZRReportStyle::ListTotal, titles());
        baselineText(painter, columnEnd - amountWidth, yt, amountWidth, amount, ZRReportStyle::ListTotal, titles());
    }
}

void ZRTableReportPrintView::drawFurniture(QPainter &painter, int page) const
{
    const double W = pageWidth();
    constexpr int b = 1;
    const Furniture f = furniture(page);
    const ZRReportTitles &t = titles();
    if (page == 0) {
        clippedText(painter, QRectF(0, b + 8, W / 2 - 8, m_titleHeight), t.mainTitle, ZRReportStyle::ListTitle, t);
        const int y1 = whole(b + m_titleHeight + 8);
        // The custom title shows in whole lines that end above what lies under it (the filter
        // line where that reaches under it, else the rule), so a long title never runs into them.
        const auto customTitle = [&](double top, double bottom, ZRReportStyle style) {
            boxedText(painter, QRectF(W / 2 + 8, top, W / 2 - 16, std::min(3 * m_titleHeight, bottom - top)),
                      t.customTitle, style, t);
        };
        if (m_variant == Variant::Warranty) {
            const int y2 = whole(y1 + m_subtitleHeight);
            // The filter line starts where the subtitle's descenders end, and ends above the rule.
            const double filterTop = std::ceil(y1 + m_subtitleHeight);
            const QFontMetricsF filterMetrics(font(ZRReportStyle::TableRow, m_filterLine), painter.device());
            const bool filterUnder = filterMetrics.horizontalAdvance(m_filterLine) > W / 2 + 8;
            customTitle(b + 11, filterUnder ? filterTop : y2 + 15, ZRReportStyle::ListCustomTitle);
            clippedText(painter, QRectF(0, y1, W, m_subtitleHeight), m_shownSubtitle, ZRReportStyle::ListSubtitle, t);
            // One line, which a filter line too long for it ends with an ellipsis.
            boxedText(painter, QRectF(0, filterTop, W, m_filterHeight), m_filterLine, ZRReportStyle::TableRow, t);
            stroke(painter, 0, y2 + 16, W, y2 + 16, 0.6, 1.1);
        } else {
            const int y2 = whole(y1 + m_subtitleHeight + 24);
            customTitle(b + 16, y2 - 9, ZRReportStyle::ListCustomTitleRegular);
            clippedText(painter, QRectF(0, y1, W, m_subtitleHeight), m_shownSubtitle, ZRReportStyle::ListSubtitle, t);
            stroke(painter, 0, y2 - 8, W, y2 - 8, 0.6, 1.1);
        }
    }
    const double hy = f.headerY;
    const bool warranty = m_variant == Variant::Warranty;
    clippedText(painter, QRectF(kHeaderStartX, hy, kRowNumberWidth, m_headerHeight), QStringLiteral("#"),
                ZRReportStyle::ListHeader, t);
    const QString thirdHeader = QStringLiteral("Location, Category, SN");
    const QString valueHeader = warranty ? QStringLiteral("Expire date") : QStringLiteral("Value");
    // The name header may run on over the free left part of the next column, whose header is
    // right-aligned: the desktop's sans-serif is wider than the face the widths were made for.
    const QFontMetricsF headerMetrics(font(ZRReportStyle::ListHeaderRight), painter.device());
    double nameHeaderEnd = W;
    if (thirdColumnShown())
        nameHeaderEnd = thirdColumnX() + thirdColumnWidth() - headerMetrics.horizontalAdvance(thirdHeader) - 10;
    else if (m_columns.includeValue)
        nameHeaderEnd = valueColumnX() + valueColumnWidth() - headerMetrics.horizontalAdvance(valueHeader) - 10;
    clippedText(painter, QRectF(kNameX, hy, std::max(nameWidth(), nameHeaderEnd - kNameX), m_headerHeight),
                warranty ? QStringLiteral("Item name, warranty information") : QStringLiteral("Item name"),
                ZRReportStyle::ListHeader, t);
    if (thirdColumnShown())
        clippedText(painter, QRectF(thirdColumnX(), hy, thirdColumnWidth(), m_headerHeight), thirdHeader,
                    ZRReportStyle::ListHeaderRight, t);
    if (m_columns.includeValue)
        clippedText(painter, QRectF(valueColumnX(), hy, valueColumnWidth(), m_headerHeight), valueHeader,
                    ZRReportStyle::ListHeaderRight, t);
    stroke(painter, 0, f.tableTop - 8, W, f.tableTop - 8, 0.7, 0.8);
}

void ZRTableReportPrintView::drawRow(QPainter &painter, qsizetype index) const
{
    const ZRTableReportRow &row = m_rows[index];
    const double y = m_rowPositions[index].y;
    const double R = m_rowHeight;
    const double W = pageWidth();
    const ZRReportTitles &t = titles();
    const double name = nameWidth();

    // The number may use the spacing before the name too, so "1000" is not cut to "10…".
    baselineText(painter, kHeaderStartX, y, kNameX - kHeaderStartX, QString::number(index + 1), ZRReportStyle::ListRow,
                 t);
    boxedText(painter, QRectF(kNameX, y - 12, name, 2 * R), row.name, ZRReportStyle::ListRow, t);
    if (m_variant == Variant::Warranty) {
        // The line under the name may run under the next columns, but never off the page.
        boxedText(painter, QRectF(kNameX, 2 * R + y - 15, std::min(2 * name, W - kNameX), R), row.detail,
                  ZRReportStyle::ListRow, t);
        if (row.detailRule) {
            const int yr = whole(R + y + 2);
            stroke(painter, kNameX, yr, std::min(2 * name, W), yr, 0.6, 0.1);
        }
    }
    if (thirdColumnShown()) {
        baselineText(painter, thirdColumnX(), y, thirdColumnWidth(), row.place, ZRReportStyle::ListRowRight, t);
        if (m_columns.includeSN)
            baselineText(painter, thirdColumnX(), y + R - 5, thirdColumnWidth(), row.serialNumber,
                         ZRReportStyle::ListRowRight, t);
    }
    if (m_columns.includeValue)
        baselineText(painter, valueColumnX(), y, valueColumnWidth(), row.valueText, ZRReportStyle::ListRowRight, t);
    const int next = whole(y + linesPerRow() * R + kRowSpacing);
    const int ys = whole(1 + next - R + 3);
    stroke(painter, 0, ys, W, ys, 0.6, 0.1);
}
