#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRStringUtilities.h"
#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>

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
    case ZRReportStyle::ItemTitle: return {Face::Regular, 13, Qt::AlignLeft};
    case ZRReportStyle::ColumnPrompt: return {Face::Bold, 11, Qt::AlignLeft};
    case ZRReportStyle::Column: return {Face::Thin, 11, Qt::AlignLeft};
    case ZRReportStyle::ItemDetail: return {Face::Thin, 10, Qt::AlignLeft};
    }
    return {Face::Regular, 11, Qt::AlignLeft};
}

const QColor kTableRowColor = QColor::fromRgbF(0.25, 0.25, 0.25);
const QColor kTitleRuleColor = QColor::fromRgbF(0.6, 0.6, 0.6);
const QColor kBodyRuleColor = QColor::fromRgbF(0.5, 0.5, 0.5);
constexpr double kBodyRuleWidth = 0.1;
constexpr double kTitleRuleWidth = 1.1;

// The measured height of a text at its natural size: one line per line break; 0 when empty.
// With a width, the height of the text wrapped at word boundaries to that width, as it is drawn.
double measuredHeight(const QString &text, const QFont &font, QPaintDevice *device, double width = 1e6)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font, device);
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}

// Whether a text's glyphs must be shaped to read right: a script whose letters join or change
// form, or one written right to left, whose brackets the shaping mirrors.
bool needsShaping(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            continue;
        default:
            return true;
        }
    }
    return false;
}

// How many of the text's visible characters the font's own face (not the fonts standing in for
// it) has no glyph for.
int lettersMissing(const QFont &font, const QString &text)
{
    const QRawFont face = QRawFont::fromFont(font);
    int missing = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (QChar::isSpace(c) || category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        if (!face.supportsCharacter(c))
            ++missing;
    }
    return missing;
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

QFont ZRReportPrintView::font(ZRReportStyle style, const QString &text)
{
    QFont font = ZRReportPrintView::font(style);
    if (needsShaping(text)) {
        font.setStyleStrategy(QFont::PreferDefault);
        // A light or bold face often has the letters of fewer scripts than the regular one (the
        // desktop's light sans-serif may have no Hebrew or Arabic), and the fonts that stand in
        // for missing letters are looked for at the same weight, so such a text printed as empty
        // boxes or in a monospaced face. It takes the regular weight where that has more of them.
        if (font.weight() != QFont::Normal) {
            QFont regular = font;
            regular.setWeight(QFont::Normal);
            if (lettersMissing(regular, text) < lettersMissing(font, text))
                return regular;
        }
    }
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
    case ZRReportStyle::ItemDetail: return QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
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

QString ZRReportPrintView::formatMoney(double amount)
{
    static const ZRCurrencyFormatter currency(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
    return currency.stringFromNumber(amount);
}

std::optional<QString> ZRReportPrintView::titlePageTotal() const
{
    if (!m_showsTotal)
        return std::nullopt;
    return formatMoney(m_totalValue.total());
}

QString ZRReportPrintView::totalsHeading() const
{
    return m_showsTotal ? QStringLiteral("Total value of listed items: ") : QString();
}

QString ZRReportPrintView::oneLine(const QString &text)
{
    return zrstring::lineBreaksAsSpaces(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString ZRReportPrintView::formatDecimal(double number)
{
    return zrnumbers::decimalText(number, 3, QLocale());
}

QPaintDevice *ZRReportPrintView::measuringDevice()
{
    // The report's PDF pages have one unit per point; an image of that resolution measures
    // text as they draw it. One per thread, as a paint device is not shared across threads.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFontMetricsF ZRReportPrintView::metrics(ZRReportStyle style)
{
    return QFontMetricsF(font(style), measuringDevice());
}

double ZRReportPrintView::wholeWidth(const QString &text, ZRReportStyle style)
{
    return QFontMetricsF(font(style, text), measuringDevice()).horizontalAdvance(text) + 1;
}

ZRReportParagraph ZRReportPrintView::wrapParagraph(const QString &text, ZRReportStyle style, double width,
                                                   int maxLines, double lineSpacing, QPaintDevice *device)
{
    if (!device)
        device = measuringDevice();
    const QFont font = ZRReportPrintView::font(style, text);
    const QFontMetricsF metrics(font, device);
    ZRReportParagraph result;
    result.lineHeight = metrics.height() + lineSpacing;
    result.ascent = metrics.ascent();
    if (text.trimmed().isEmpty() || width <= 0 || maxLines == 0)
        return result;

    // The layout breaks lines only at line separators, so every kind of line break becomes one.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    flat.replace(QLatin1Char('\r'), QChar::LineSeparator);
    flat.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    // A tab is a blank, as in one-line texts: as a tab it would set the words in wide columns.
    flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (flat.endsWith(QChar::LineSeparator) || flat.endsWith(QLatin1Char(' ')))
        flat.chop(1);

    QTextLayout layout(flat, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();

    const int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (maxLines > 0 && i == maxLines - 1 && count > maxLines) {
            // The last line shown takes what is left, cut where it reaches the width.
            QString rest = flat.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            result.lines.append(metrics.elidedText(rest.simplified(), Qt::ElideRight, width));
            result.justified.append(false);
            result.cut = true;
            break;
        }
        QString part = flat.mid(line.textStart(), line.textLength());
        const bool hardBreak = part.endsWith(QChar::LineSeparator);
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        result.lines.append(part);
        result.justified.append(!hardBreak && i + 1 < count && part.contains(QLatin1Char(' ')));
    }
    return result;
}

QRectF ZRReportPrintView::fittedRect(const QSizeF &pictureSize, const QRectF &box, Qt::Alignment alignment)
{
    if (pictureSize.isEmpty() || box.isEmpty())
        return QRectF();
    const QSizeF size = pictureSize.scaled(box.size(), Qt::KeepAspectRatio);
    double x = box.x() + (box.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = box.x();
    else if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    double y = box.y();
    if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = box.y() + (box.height() - size.height()) / 2;
    return QRectF(QPointF(x, y), size);
}

void ZRReportPrintView::prepare()
{
    m_steps.clear();
    m_pageStart.clear();
    m_laidOut = false;
    m_dryRunPages = countPages();
    m_totalPages = m_dryRunPages;
    if (!countsPagesExactly())
        layOutWhole();
}

void ZRReportPrintView::layOut()
{
    m_page = 1;
    m_y = 25;
    m_lastBodyPage = m_hasTitlePage ? 0 : -1;
    layoutBody();
}

void ZRReportPrintView::layOutWhole()
{
    m_steps.clear();
    layOut();
    m_laidOut = true;
    m_totalPages = std::max(m_dryRunPages, m_lastBodyPage + 1);
    // The steps are laid out page after page; note where each page begins.
    m_pageStart.fill(m_steps.size(), m_totalPages + 1);
    for (qsizetype i = m_steps.size() - 1; i >= 0; --i)
        m_pageStart[m_steps[i].page] = i;
    for (int p = m_totalPages - 1; p >= 0; --p)
        m_pageStart[p] = std::min(m_pageStart[p], m_pageStart[p + 1]);
}

const QList<ZRReportPrintView::Step> &ZRReportPrintView::steps() const
{
    // Laying out changes only the running position and the steps, which stand for the body as
    // the constructor left it; one thread draws a view at a time.
    if (laidOutWhenDrawn())
        const_cast<ZRReportPrintView *>(this)->layOutWhole();
    return m_steps;
}

void ZRReportPrintView::newPage()
{
    ++m_page;
    m_y = 25;
}

void ZRReportPrintView::attachWalk(ZRReportBodyWalk &walk)
{
    const auto toPage = [this](int page) {
        while (m_page < page)
            newPage();
    };
    walk.onText = [this, toPage](int page, double x, double y, double width, const QString &line, ZRReportStyle style) {
        toPage(page);
        text(x, y, width, line, style);
    };
    walk.onRule = [this, toPage](int page, const QLineF &line, const QColor &color, double width) {
        toPage(page);
        if (color.isValid() || width > 0)
            rule(line, color.isValid() ? color : kBodyRuleColor, width > 0 ? width : kBodyRuleWidth);
        else
            rule(line.x1(), line.y1(), line.x2(), line.y2());
    };
    walk.onImage = [this, toPage](int page, const QRectF &box, const QString &path, Qt::Alignment alignment) {
        toPage(page);
        image(box, path, alignment);
    };
}

void ZRReportPrintView::setTitlePageNote(const QString &text)
{
    m_filterNames = text.isEmpty() ? QString() : text;
    m_filterHeading = false;
}

void ZRReportPrintView::noteStep(Step step)
{
    step.page = m_page;
    m_lastBodyPage = std::max(m_lastBodyPage, m_page);
    if (m_stepSink)
        m_stepSink(std::move(step));
    else
        m_steps.append(std::move(step));
}

void ZRReportPrintView::text(double x, double y, double width, const QString &text, ZRReportStyle style)
{
    if (text.isEmpty())
        return;
    Step step;
    step.kind = Step::Text;
    step.box = QRectF(x, y, width, 20);
    step.text = text;
    step.style = style;
    noteStep(std::move(step));
}

void ZRReportPrintView::rule(double x1, double y1, double x2, double y2)
{
    Step step;
    step.kind = Step::Rule;
    step.line = QLineF(x1, y1, x2, y2);
    noteStep(std::move(step));
}

void ZRReportPrintView::rule(const QLineF &line, const QColor &color, double width)
{
    Step step;
    step.kind = Step::Rule;
    step.line = line;
    step.color = color;
    step.lineWidth = width;
    noteStep(std::move(step));
}

bool ZRReportPrintView::image(const QRectF &box, const QString &path, Qt::Alignment alignment)
{
    // Only a file is read: a data file may name a named pipe (whose reading waits for a writer
    // that never comes), a device or a folder, which leave the box empty.
    QImageReader reader;
    ZRImage::pointAtRegularFile(reader, path);
    QSizeF size = ZRImage::uprightSize(reader);
    if (!size.isValid())
        size = ZRImage::pdfFirstPageSize(path); // a document kept as a PDF shows its first page
    const QRectF target = fittedRect(size, box, alignment);
    if (target.isEmpty())
        return false;
    Step step;
    step.kind = Step::Image;
    step.box = target;
    step.text = path;
    noteStep(std::move(step));
    return true;
}

ZRReportParagraph ZRReportPrintView::paragraph(const QRectF &box, const QString &text, ZRReportStyle style,
                                               int maxLines, double lineSpacing, bool justify)
{
    ZRReportParagraph wrapped = wrapParagraph(text, style, box.width(), maxLines, lineSpacing);
    if (!justify)
        wrapped.justified.fill(false);
    if (wrapped.lines.isEmpty())
        return wrapped;
    Step step;
    step.kind = Step::Paragraph;
    step.box = QRectF(box.x(), box.y(), box.width(), wrapped.height());
    step.text = text;
    step.style = style;
    step.paragraph = wrapped;
    noteStep(std::move(step));
    return wrapped;
}

void ZRReportPrintView::drawPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= m_totalPages)
        return;
    const QList<Step> &all = steps();
    const qsizetype end = m_pageStart.value(page + 1, all.size());
    const qsizetype begin = m_pageStart.value(page, end);
    drawPageSteps(painter, page, all.constData() + begin, all.constData() + end);
}

void ZRReportPrintView::drawPages(QPainter &painter, const std::function<bool()> &nextPage) const
{
    if (!laidOutWhenDrawn()) {
        for (int page = 0; page < m_totalPages; ++page) {
            if (page > 0 && !nextPage())
                return;
            drawPage(painter, page);
        }
        return;
    }
    // The body is laid out again, and each page drawn as soon as a step for a later page comes:
    // the steps are placed page after page.
    QList<Step> held;
    int drawn = 0; // pages drawn
    bool goOn = true;
    const auto drawBefore = [&](int page) {
        for (; goOn && drawn < page && drawn < m_totalPages; ++drawn) {
            if (drawn > 0 && !nextPage()) {
                goOn = false;
                break;
            }
            // Steps of this page only; a report counted exactly places none beyond its pages.
            drawPageSteps(painter, drawn, held.constData(), held.constData() + held.size());
            held.clear();
        }
    };
    auto *self = const_cast<ZRReportPrintView *>(this); // see steps()
    self->m_stepSink = [&](Step &&step) {
        Q_ASSERT(step.page >= drawn);
        drawBefore(step.page);
        if (goOn)
            held.append(std::move(step));
    };
    self->layOut();
    self->m_stepSink = nullptr;
    drawBefore(m_totalPages);
}

void ZRReportPrintView::drawPageSteps(QPainter &painter, int page, const Step *begin, const Step *end) const
{
    painter.save();
    if (page == 0 && m_hasTitlePage)
        drawTitleBlock(painter);
    for (const Step *step = begin; step != end; ++step)
        drawStep(painter, *step);
    drawPageContent(painter, page);
    drawFooter(painter, page);
    painter.restore();
}

void ZRReportPrintView::drawStep(QPainter &painter, const Step &step) const
{
    switch (step.kind) {
    case Step::Rule: {
        QPen pen(step.color.isValid() ? step.color : kBodyRuleColor);
        pen.setWidthF(step.lineWidth > 0 ? step.lineWidth : kBodyRuleWidth);
        painter.setPen(pen);
        painter.drawLine(step.line);
        return;
    }
    case Step::Image: {
        // Read at three times the drawn size at most, so a large photo neither fills memory nor
        // prints blurred.
        const QSize wanted = (step.box.size() * 3).toSize().expandedTo(QSize(1, 1));
        QImage picture = ZRImage::readUprightWithin(step.text, wanted);
        if (picture.isNull())
            picture = ZRImage::renderPdfFirstPage(step.text, wanted);
        if (!picture.isNull())
            painter.drawImage(step.box, picture);
        return;
    }
    case Step::Paragraph: {
        QFont font = ZRReportPrintView::font(step.style, step.text);
        painter.setPen(color(step.style, m_titles));
        const ZRReportParagraph &paragraph = step.paragraph;
        for (qsizetype i = 0; i < paragraph.lines.size(); ++i) {
            const QString &line = paragraph.lines[i];
            QFont lineFont = font;
            if (paragraph.justified.value(i)) {
                // Stretched by widening its blanks, so the words stay whole for text search.
                const QFontMetricsF metrics(font, painter.device());
                const auto blanks = line.count(QLatin1Char(' '));
                const double slack = step.box.width() - metrics.horizontalAdvance(line);
                if (blanks > 0 && slack > 0)
                    lineFont.setWordSpacing(slack / blanks);
            }
            painter.setFont(lineFont);
            painter.drawText(QPointF(step.box.x(), step.box.y() + i * paragraph.lineHeight + paragraph.ascent), line);
        }
        return;
    }
    case Step::Text:
        break;
    }
    const QFont font = ZRReportPrintView::font(step.style, step.text);
    painter.setFont(font);
    painter.setPen(color(step.style, m_titles));
    const QFontMetricsF metrics(font, painter.device());
    // One line, cut with an ellipsis where it would pass the box: nothing leaves the page.
    const QString line = metrics.elidedText(oneLine(step.text), Qt::ElideRight, step.box.width());
    double x = step.box.x();
    if (alignment(step.style) & Qt::AlignRight)
        x = step.box.right() - metrics.horizontalAdvance(line);
    else if (alignment(step.style) & Qt::AlignHCenter)
        x = step.box.x() + (step.box.width() - metrics.horizontalAdvance(line)) / 2;
    painter.drawText(QPointF(x, step.box.y()), line);
}

void ZRReportPrintView::drawTitleBlock(QPainter &painter) const
{
    QPaintDevice *device = painter.device();
    const double W = m_geometry.width;
    const auto boxed = [&](const QRectF &box, const QString &text, ZRReportStyle style) {
        if (text.isEmpty())
            return;
        painter.setFont(font(style, text));
        painter.setPen(color(style, m_titles));
        painter.drawText(box, static_cast<int>(alignment(style) | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip), text);
    };
    const double titleHeight = measuredHeight(m_titles.mainTitle, font(ZRReportStyle::Title), device);
    const QString filterTitle =
        m_filterNames.isNull() || !m_filterHeading ? QString() : QStringLiteral("Applied filters");
    // The totals heading wraps to the page's width like the subtitle: it may carry a custom
    // field's label, and one without a blank is broken where the line is full rather than run off
    // both edges of the page.
    // A label too long for the page keeps the lines that leave room for the amount above the
    // footer, under the highest place the heading can stand (below a one-line subtitle), the last
    // ending with an ellipsis: it used to run on over the footer and push the amount off the page.
    const QString headingText = totalsHeading();
    const double highestHeading =
        std::floor(titleHeight) + 8 + 48
        + std::floor(QFontMetricsF(font(ZRReportStyle::Subtitle, m_titles.subTitle), device).height()) + 16 + 256;
    const double headingLine = QFontMetricsF(font(ZRReportStyle::DocumentFilter, headingText), device).lineSpacing();
    const int headingLines =
        std::max(1, static_cast<int>(std::floor((m_geometry.height - 20 - 16 - highestHeading) / headingLine)));
    const QString heading = wrapParagraph(headingText, ZRReportStyle::DocumentFilter, W, headingLines, 0, device)
                                .lines.join(QLatin1Char('\n'));
    const double headingHeight =
        measuredHeight(heading, font(ZRReportStyle::DocumentFilter, heading), device, W);
    // Under the heading, the amount.
    const std::optional<QString> total = titlePageTotal();
    const double totalsBlock = total ? std::max(16.0, std::ceil(headingHeight)) + 16 : std::ceil(headingHeight);
    // What the title page shows under the subtitle needs this much of the page below the rule:
    // the total (which stands 256 points down), else the applied filters' first line, else the
    // custom title's first line.
    double neededBelow = 0;
    if (!heading.isEmpty() || total)
        neededBelow = 256 + totalsBlock;
    else if (!m_filterNames.isNull())
        neededBelow = 136 + QFontMetricsF(font(ZRReportStyle::DocumentFilter, m_filterNames), device).lineSpacing();
    else if (!m_titles.customTitle.trimmed().isEmpty())
        neededBelow = 4 + metrics(ZRReportStyle::CustomTitle).height();
    // A subtitle too long for a line (a packing list's name) wraps: the rule and what follows
    // stand below its last line. A word wider than the line (a name without blanks) is broken
    // where the line is full, as the custom title is, rather than run off both edges of the page.
    // One too long for the page keeps the lines that leave room for what follows it, the last
    // ending with an ellipsis, rather than run over the footer and push the rest off the page.
    const double subtitleLineHeight = QFontMetricsF(font(ZRReportStyle::Subtitle, m_titles.subTitle), device).height();
    const double subtitleRoom = m_geometry.height - 20 - neededBelow - (std::floor(titleHeight) + 8 + 48 + 16);
    const int subtitleLines = std::max(1, static_cast<int>(std::floor(subtitleRoom / subtitleLineHeight)));
    const QString subtitle =
        wrapParagraph(m_titles.subTitle, ZRReportStyle::Subtitle, W - 16, subtitleLines, 0, device)
            .lines.join(QLatin1Char('\n'));
    const double subtitleHeight = measuredHeight(subtitle, font(ZRReportStyle::Subtitle), device, W - 16);
    // Measured while the totals text is still empty; the amount's box takes the filter's height.
    const double totalsHeight = 0;

    const double ys = std::floor(titleHeight) + 8 + 48;
    const double yc = std::floor(subtitleHeight) + 16 + ys;
    // The applied filters wrap in the same way, in as many lines as leave room for the total
    // under them above the footer; names too long for that end with an ellipsis.
    QString filters;
    if (!m_filterNames.isNull()) {
        const double lineHeight =
            QFontMetricsF(font(ZRReportStyle::DocumentFilter, m_filterNames), device).lineSpacing();
        const double room = m_geometry.height - 20 - totalsBlock - 16 - (yc + 136);
        filters = wrapParagraph(m_filterNames, ZRReportStyle::DocumentFilter, W,
                                std::max(1, static_cast<int>(room / lineHeight)), 0, device)
                      .lines.join(QLatin1Char('\n'));
    }
    const double filterHeight = measuredHeight(filters, font(ZRReportStyle::DocumentFilter), device, W);
    boxed(QRectF(0, 48, W - 16, titleHeight), m_titles.mainTitle, ZRReportStyle::Title);
    boxed(QRectF(0, ys, W - 16, subtitleHeight), subtitle, ZRReportStyle::Subtitle);
    // The custom title shows in whole lines that end above what lies under it (the filters, else
    // the total, else the footer), the last cut with an ellipsis, so a long title never runs into them.
    const bool filtersShown = !m_filterNames.isNull();
    const double customBottom = filtersShown ? yc + 120 : !heading.isEmpty() ? yc + 256 : m_geometry.height - 20;
    const ZRReportParagraph custom = wrapParagraph(
        m_titles.customTitle, ZRReportStyle::CustomTitle, W - 16,
        std::max(1, static_cast<int>((customBottom - 4 - yc) / metrics(ZRReportStyle::CustomTitle).height())));
    if (!custom.lines.isEmpty()) {
        const QFont customFont = font(ZRReportStyle::CustomTitle, m_titles.customTitle);
        const QFontMetricsF customMetrics(customFont, device);
        painter.setFont(customFont);
        painter.setPen(color(ZRReportStyle::CustomTitle, m_titles));
        for (qsizetype i = 0; i < custom.lines.size(); ++i) {
            const QString &line = custom.lines[i];
            const double x = (W - 16 - customMetrics.horizontalAdvance(line)) / 2;
            painter.drawText(QPointF(x, yc + custom.ascent + i * custom.lineHeight), line);
        }
    }
    QPen pen(kTitleRuleColor);
    pen.setWidthF(kTitleRuleWidth);
    painter.setPen(pen);
    painter.drawLine(QLineF(0, yc - 8, W, yc - 8));
    boxed(QRectF(0, yc + 120, W, filterHeight), filterTitle, ZRReportStyle::DocumentFilter);
    boxed(QRectF(0, yc + 136, W, filterHeight), filters, ZRReportStyle::DocumentFilter);
    // Filters of more lines than their place holds (several long names) push the total down below
    // their last line rather than print over it.
    const double totalsY = std::max(yc + 256, std::ceil(yc + 136 + filterHeight) + 16);
    boxed(QRectF(0, totalsY, W, totalsHeight), heading, ZRReportStyle::DocumentFilter);
    // The amount stands under the heading; a heading that wraps (the item list's heading carries
    // a custom field's label, which may be long) pushes it down below its last line.
    if (total)
        boxed(QRectF(0, totalsY + std::max(16.0, std::ceil(headingHeight)), W, filterHeight), *total,
              ZRReportStyle::DocumentFilter);
}

void ZRReportPrintView::drawFooter(QPainter &painter, int page) const
{
    const QRectF box(0, m_geometry.height - 19, m_geometry.width, 20);
    painter.setFont(font(ZRReportStyle::Footer, m_footerDate));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, m_footerDate);
    painter.drawText(box, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_totalPages));
}
