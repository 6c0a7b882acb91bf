#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include "Model/ZRClock.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

enum class Face { Regular, Bold, Thin };

struct StyleRow
{
    Face face;
    double size;
    Qt::Alignment alignment;
};

// The family's text styles. The desktop's sans-serif stands in for the faces Debian lacks, at
// the same size and weight.
StyleRow styleRow(ZRReportStyle style)
{
    switch (style) {
    case ZRReportStyle::LocationName: return {Face::Bold, 14, Qt::AlignLeft};
    case ZRReportStyle::LocationInfo: return {Face::Thin, 11, Qt::AlignRight};
    case ZRReportStyle::RoomInfo: return {Face::Regular, 13, Qt::AlignLeft};
    case ZRReportStyle::RoomValueInfo: return {Face::Regular, 13, Qt::AlignRight};
    case ZRReportStyle::LocationValueInfo: return {Face::Bold, 12, Qt::AlignRight};
    case ZRReportStyle::Item: return {Face::Thin, 11, Qt::AlignLeft};
    case ZRReportStyle::SerialNumber: return {Face::Thin, 11, Qt::AlignRight};
    case ZRReportStyle::Title: return {Face::Bold, 40, Qt::AlignHCenter};
    case ZRReportStyle::Subtitle: return {Face::Regular, 30, Qt::AlignHCenter};
    case ZRReportStyle::CustomTitle: return {Face::Regular, 12, Qt::AlignHCenter};
    case ZRReportStyle::DocumentFilter: return {Face::Thin, 11, Qt::AlignHCenter};
    case ZRReportStyle::Totals: return {Face::Regular, 12, Qt::AlignHCenter};
    case ZRReportStyle::Footer: return {Face::Thin, 8, Qt::AlignLeft};
    case ZRReportStyle::TableTitle: return {Face::Regular, 12.5, Qt::AlignLeft};
    case ZRReportStyle::TableRow: return {Face::Thin, 12.5, Qt::AlignLeft};
    case ZRReportStyle::LogRow: return {Face::Regular, 11, Qt::AlignLeft};
    case ZRReportStyle::ListTitle: return {Face::Bold, 22, Qt::AlignLeft};
    case ZRReportStyle::ListSubtitle: return {Face::Thin, 16, Qt::AlignLeft};
    case ZRReportStyle::ListCustomTitle: return {Face::Thin, 11.5, Qt::AlignRight};
    case ZRReportStyle::ListCustomTitleRegular: return {Face::Regular, 12.5, Qt::AlignRight};
    case ZRReportStyle::ListHeader: return {Face::Regular, 12.5, Qt::AlignLeft};
    case ZRReportStyle::ListHeaderRight: return {Face::Regular, 12.5, Qt::AlignRight};
    case ZRReportStyle::ListRow: return {Face::Regular, 11, Qt::AlignLeft};
    case ZRReportStyle::ListRowRight: return {Face::Regular, 11, Qt::AlignRight};
    case ZRReportStyle::ListTotal: return {Face::Regular, 12.5, Qt::AlignRight};
    case ZRReportStyle::PhotoTitle: return {Face::Thin, 11, Qt::AlignHCenter};
    }
    return {Face::Regular, 11, Qt::AlignLeft};
}

const QColor kTableRowColor = QColor::fromRgbF(0.25, 0.25, 0.25);
const QColor kTitleRuleColor = QColor::fromRgbF(0.6, 0.6, 0.6);
const QColor kBodyRuleColor = QColor::fromRgbF(0.5, 0.5, 0.5);
constexpr double kBodyRuleWidth = 0.1;
constexpr double kTitleRuleWidth = 1.1;

// The measured height of a text at its natural size: one line per line break; 0 when empty.
double measuredHeight(const QString &text, const QFont &font, QPaintDevice *device)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font, device);
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).height();
}

} // namespace

ZRReportPrintView::ZRReportPrintView(ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter)
    : m_paper(paper), m_geometry(zrreport::pageGeometry(paper)), m_titles(titles),
      m_filterNames(zrreport::filterText(filter.locationName, filter.roomName, filter.collectionName, filter.tagName)),
      m_footerDate(formatDate(ZRClock::today()))
{
}

ZRReportPrintView::~ZRReportPrintView() = default;

QFont ZRReportPrintView::font(ZRReportStyle style)
{
    const StyleRow row = styleRow(style);
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    // No ligatures: "fi" drawn as one glyph reads back from the PDF as a single odd character,
    // and a search for "Office" would not find it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(row.size);
    font.setWeight(row.face == Face::Bold ? QFont::Bold : row.face == Face::Thin ? QFont::Light : QFont::Normal);
    return font;
}

QColor ZRReportPrintView::color(ZRReportStyle style, const ZRReportTitles &titles)
{
    switch (style) {
    case ZRReportStyle::Title:
    case ZRReportStyle::ListTitle: return titles.titleColor;
    case ZRReportStyle::Subtitle:
    case ZRReportStyle::ListSubtitle: return titles.subtitleColor;
    case ZRReportStyle::ListCustomTitle:
    case ZRReportStyle::ListCustomTitleRegular:
    case ZRReportStyle::PhotoTitle:
    case ZRReportStyle::CustomTitle:
    case ZRReportStyle::DocumentFilter:
    case ZRReportStyle::Totals:
    case ZRReportStyle::TableRow: return kTableRowColor;
    case ZRReportStyle::TableTitle:
    case ZRReportStyle::ListHeader:
    case ZRReportStyle::ListHeaderRight: return QColor::fromRgbF(0.35, 0.35, 0.35);
    case ZRReportStyle::ListRow:
    case ZRReportStyle::ListRowRight: return QColor::fromRgbF(0.5, 0.5, 0.5);
    default: return Qt::black;
    }
}

Qt::Alignment ZRReportPrintView::alignment(ZRReportStyle style)
{
    return styleRow(style).alignment;
}

QString ZRReportPrintView::formatDate(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("MMMM dd, yyyy"));
}

void ZRReportPrintView::prepare()
{
    m_steps.clear();
    m_page = 1;
    m_y = 25;
    m_lastBodyPage = m_hasTitlePage ? 0 : -1;
    m_dryRunPages = countPages();
    layoutBody();
    m_totalPages = std::max(m_dryRunPages, m_lastBodyPage + 1);
    // The steps are laid out page after page; note where each page begins.
    m_pageStart.fill(m_steps.size(), m_totalPages + 1);
    for (qsizetype i = m_steps.size() - 1; i >= 0; --i)
        m_pageStart[m_steps[i].page] = i;
    for (int p = m_totalPages - 1; p >= 0; --p)
        m_pageStart[p] = std::min(m_pageStart[p], m_pageStart[p + 1]);
}

void ZRReportPrintView::newPage()
{
    ++m_page;
    m_y = 25;
}

void ZRReportPrintView::text(double x, double y, double width, const QString &text, ZRReportStyle style)
{
    if (text.isEmpty())
        return;
    Step step;
    step.kind = Step::Text;
    step.page = m_page;
    step.box = QRectF(x, y, width, 20);
    step.text = text;
    step.style = style;
    m_steps.append(std::move(step));
    m_lastBodyPage = std::max(m_lastBodyPage, m_page);
}

void ZRReportPrintView::rule(double x1, double y1, double x2, double y2)
{
    Step step;
    step.kind = Step::Rule;
    step.page = m_page;
    step.line = QLineF(x1, y1, x2, y2);
    m_steps.append(std::move(step));
    m_lastBodyPage = std::max(m_lastBodyPage, m_page);
}

void ZRReportPrintView::drawPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= m_totalPages)
        return;
    painter.save();
    if (page == 0 && m_hasTitlePage)
        drawTitleBlock(painter);
    const qsizetype end = m_pageStart.value(page + 1, m_steps.size());
    for (qsizetype i = m_pageStart.value(page, end); i < end; ++i) {
        const Step &step = m_steps[i];
        if (step.kind == Step::Rule) {
            QPen pen(kBodyRuleColor);
            pen.setWidthF(kBodyRuleWidth);
            painter.setPen(pen);
            painter.drawLine(step.line);
            continue;
        }
        const QFont font = ZRReportPrintView::font(step.style);
        painter.setFont(font);
        painter.setPen(color(step.style, m_titles));
        const QFontMetricsF metrics(font, painter.device());
        // One line, cut with an ellipsis where it would pass the box: nothing leaves the page.
        const QString line = metrics.elidedText(step.text, Qt::ElideRight, step.box.width());
        double x = step.box.x();
        if (alignment(step.style) & Qt::AlignRight)
            x = step.box.right() - metrics.horizontalAdvance(line);
        else if (alignment(step.style) & Qt::AlignHCenter)
            x = step.box.x() + (step.box.width() - metrics.horizontalAdvance(line)) / 2;
        painter.drawText(QPointF(x, step.box.y()), line);
    }
    drawPageContent(painter, page);
    drawFooter(painter, page);
    painter.restore();
}

void ZRReportPrintView::drawTitleBlock(QPainter &painter) const
{
    QPaintDevice *device = painter.device();
    const double W = m_geometry.width;
    const auto boxed = [&](const QRectF &box, const QString &text, ZRReportStyle style) {
        if (text.isEmpty())
            return;
        painter.setFont(font(style));
        painter.setPen(color(style, m_titles));
        painter.drawText(box, static_cast<int>(alignment(style) | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip), text);
    };
    const double titleHeight = measuredHeight(m_titles.mainTitle, font(ZRReportStyle::Title), device);
    const double subtitleHeight = measuredHeight(m_titles.subTitle, font(ZRReportStyle::Subtitle), device);
    const double customTitleHeight = 2 * titleHeight;
    const QString filterTitle = m_filterNames.isNull() ? QString() : QStringLiteral("Applied filters");
    const double filterHeight = measuredHeight(m_filterNames, font(ZRReportStyle::DocumentFilter), device);
    const QString heading = totalsHeading();
    // Measured while the totals text is still empty; the amount's box takes the filter's height.
    const double totalsHeight = 0;

    const double ys = std::floor(titleHeight) + 8 + 48;
    const double yc = std::floor(subtitleHeight) + 16 + ys;
    boxed(QRectF(0, 48, W - 16, titleHeight), m_titles.mainTitle, ZRReportStyle::Title);
    boxed(QRectF(0, ys, W - 16, subtitleHeight), m_titles.subTitle, ZRReportStyle::Subtitle);
    boxed(QRectF(0, yc, W - 16, customTitleHeight), m_titles.customTitle, ZRReportStyle::CustomTitle);
    QPen pen(kTitleRuleColor);
    pen.setWidthF(kTitleRuleWidth);
    painter.setPen(pen);
    painter.drawLine(QLineF(0, yc - 8, W, yc - 8));
    boxed(QRectF(0, yc + 120, W, filterHeight), filterTitle, ZRReportStyle::DocumentFilter);
    boxed(QRectF(0, yc + 136, W, filterHeight), m_filterNames, ZRReportStyle::DocumentFilter);
    boxed(QRectF(0, yc + 256, W, totalsHeight), heading, ZRReportStyle::DocumentFilter);
    if (const auto total = titlePageTotal())
        boxed(QRectF(0, yc + 272, W, filterHeight), *total, ZRReportStyle::DocumentFilter);
}

void ZRReportPrintView::drawFooter(QPainter &painter, int page) const
{
    const QRectF box(0, m_geometry.height - 19, m_geometry.width, 20);
    painter.setFont(font(ZRReportStyle::Footer));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, m_footerDate);
    painter.drawText(box, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_totalPages));
}
