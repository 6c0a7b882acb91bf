#pragma once
// The frame every report's pages share: the title page (titles, the applied filters, the
// optional total), the footer of each page ("Page x of N") and the body's positions, breaks
// and one-line texts. A report lays its body out as a list of drawing steps per page, from
// copies it took of the data set when it was made; drawing a page then replays that page's
// steps, so a report can be drawn on any thread and never reads the data set. A report whose
// dry run counts its pages exactly is laid out again as its pages are drawn, each page drawn as
// soon as its steps are placed, so the steps of one page at a time are held, however many items.

#include "Model/ZRReportPageModel.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFontMetricsF;
class QPainter;
class ZRReportBodyWalk;
class QPaintDevice;

struct ZRReportTitles
{
    QString mainTitle;
    QString subTitle;
    QString customTitle;
    QColor titleColor = QColor::fromRgbF(1, 0.5, 0);
    QColor subtitleColor = QColor::fromRgbF(0.4, 0.4, 0.4);
};

// The text styles of the report family: a font face and size, a colour and an alignment.
enum class ZRReportStyle {
    LocationName,      // location headers
    LocationInfo,
    RoomInfo,          // category lines
    RoomValueInfo,
    LocationValueInfo, // group totals, right-aligned
    Item,              // item lines, left
    SerialNumber,      // the item lines' extra column, right-aligned
    Title,
    Subtitle,
    CustomTitle,
    DocumentFilter,    // filter and totals texts of the title page
    Totals,
    Footer,
    TableTitle,
    TableRow,
    LogRow,
    ItemTitle,         // a page's item heading
    ColumnPrompt,      // "Location: " before a value
    Column,            // values and paragraphs beside a prompt
    // The numbered table reports (warranty, generic list): their title block, column headers,
    // rows and total line.
    ListTitle,
    ListSubtitle,
    ListCustomTitle,
    ListCustomTitleRegular,
    ListHeader,
    ListHeaderRight,
    ListRow,
    ListRowRight,
    ListTotal,
    // The two names under a picture, centred.
    PhotoTitle,
    ItemDetail,        // a small grey line under an item (its place)
};

// A text wrapped to a width, as a paragraph step draws it: the lines in order, each marked
// when it is stretched to the full width (a line that wrapped, not the last nor one that ends
// at a line break). Measured once, with the metrics of the report's pages, and drawn from the
// same lines, so the height a layout reserves is the height that is drawn.
struct ZRReportParagraph
{
    QStringList lines;
    QList<bool> justified;
    double lineHeight = 0;   // from one line's top to the next
    double ascent = 0;       // from a line's top to its baseline
    bool cut = false;        // more text than lines: the last line ends with an ellipsis

    double height() const { return lines.size() * lineHeight; }
};

class ZRReportPrintView
{
public:
    ZRReportPrintView(ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter);
    virtual ~ZRReportPrintView();
    ZRReportPrintView(const ZRReportPrintView &) = delete;
    ZRReportPrintView &operator=(const ZRReportPrintView &) = delete;

    ZRReportPaper paper() const { return m_paper; }
    const ZRReportPageGeometry &geometry() const { return m_geometry; }
    double pageWidth() const { return m_geometry.width; }
    int pageHeight() const { return m_geometry.height; }
    bool hasTitlePage() const { return m_hasTitlePage; }
    const ZRReportTitles &titles() const { return m_titles; }
    // "(Home, Insured)", or null without filters.
    const QString &filterNames() const { return m_filterNames; }

    // The page count, title page included: the dry run's, or more when the body needed more
    // (so nothing is ever cut off). Valid once prepare() ran.
    int totalPages() const { return m_totalPages; }
    int dryRunPages() const { return m_dryRunPages; }

    // Lays the report out; the constructor of each report calls it last.
    void prepare();

    // Draws page `page` (0 the title page) with the painter's origin at the top left of the
    // printable area and one unit per point.
    void drawPage(QPainter &painter, int page) const;
    // Draws every page in order, as drawPage does; `nextPage` is called before each page after
    // the first and answers whether to go on (a disk that failed ends the drawing).
    void drawPages(QPainter &painter, const std::function<bool()> &nextPage) const;

    // One drawing step of the body (tests read them to check the layout).
    struct Step
    {
        enum Kind { Text, Rule, Image, Paragraph } kind = Text;
        int page = 0;
        QRectF box;              // Text: x, baseline y, width (height unused);
                                 // Image: where the picture goes; Paragraph: x, top, width, height
        QLineF line;             // Rule
        QString text;            // Text, Paragraph (the whole text); Image: the picture's file
        ZRReportStyle style = ZRReportStyle::Item;
        QColor color;            // Rule: when set, in place of the body rules' grey
        double lineWidth = 0;    // Rule: when set, in place of the body rules' hairline
        ZRReportParagraph paragraph; // Paragraph
    };
    // Every step of the body (a report laid out as it is drawn is laid out whole for this).
    const QList<Step> &steps() const;

    // The listed items' total, which the title page shows when the report asks for it.
    double totalValue() const { return m_totalValue.total(); }
    // The amount text of the title page, when the report shows one there (by default the total
    // as money, when shown).
    virtual std::optional<QString> titlePageTotal() const;

    static QFont font(ZRReportStyle style);
    // The style's font for drawing `text`: shaped when its script needs it (Arabic's joined
    // letters, the mirrored brackets of right-to-left text), else unshaped as font(style).
    static QFont font(ZRReportStyle style, const QString &text);
    static QColor color(ZRReportStyle style, const ZRReportTitles &titles);
    static Qt::Alignment alignment(ZRReportStyle style);

    // Dates as the reports write them: "December 14, 2026".
    static QString formatDate(const QDate &date);
    // Money as the reports write it: whole units of the currency, negatives in parentheses.
    static QString formatMoney(double amount);
    // `text` for one line: each line break a blank, so the words on either side stay apart, and
    // each tab a blank, so the words after it stay in the text's column.
    static QString oneLine(const QString &text);
    // Numbers in the locale's decimal style: group separators, at most three fraction digits.
    static QString formatDecimal(double number);

    // The metrics of a style on the report's pages (72 units per inch, one per point), for
    // measuring while laying out on any thread.
    static QFontMetricsF metrics(ZRReportStyle style);
    static QPaintDevice *measuringDevice();
    // The width `text` takes on one line in `style` (its own font where the style's lacks the
    // letters), and a point more, so a box that wide prints it whole.
    static double wholeWidth(const QString &text, ZRReportStyle style);
    // Wraps `text` at word boundaries (anywhere inside a word too long for a line) to `width`;
    // a line break in the text starts a new line, and a tab is a blank. At most `maxLines` lines (negative: no limit);
    // when text is left over the last line shows as much of the rest as fits, with an ellipsis.
    // `lineSpacing` is added under every line. Measured on `device` where given (the page drawn
    // on), else at the PDF's one unit per point.
    static ZRReportParagraph wrapParagraph(const QString &text, ZRReportStyle style, double width, int maxLines,
                                           double lineSpacing = 0, QPaintDevice *device = nullptr);
    // Where a picture of `pictureSize` is drawn inside `box`: as large as fits with its
    // proportions kept, centred across unless `alignment` says left or right, and placed
    // vertically by it (top, centre, bottom).
    static QRectF fittedRect(const QSizeF &pictureSize, const QRectF &box, Qt::Alignment alignment = Qt::AlignCenter);

protected:
    // The heading over the title page's total ("" when none).
    virtual QString totalsHeading() const;
    // Whether the title page shows the total under "Total value of listed items: ".
    void setShowsTotal(bool shows) { m_showsTotal = shows; }
    virtual int countPages() const = 0;
    virtual void layoutBody() = 0;
    // Whether countPages is exact, so the body can be laid out while its pages are drawn rather
    // than held whole: its steps then go to the page's footer count as counted.
    virtual bool countsPagesExactly() const { return false; }
    // What a report paints on a page itself, after its steps and before the footer.
    virtual void drawPageContent(QPainter &painter, int page) const
    {
        Q_UNUSED(painter);
        Q_UNUSED(page);
    }
    // The footer's date text (the date alone unless a report says otherwise).
    void setFooterDate(const QString &text) { m_footerDate = text; }

    // The running position of the body layout.
    int bodyPage() const { return m_page; }
    int bodyY() const { return m_y; }
    // Moves down by a whole number of points.
    void advance(double points) { m_y += static_cast<int>(points); }
    // The grouped reports' break test: a new page when y + 20 passes the page's end.
    void breakIfNeeded() { breakUnlessFits(20); }
    // The break test before a block that needs `needed` points below y (a picture, a paragraph,
    // an entry with its second line): a new page when the block would pass the page's end.
    void breakUnlessFits(double needed)
    {
        if (m_y + needed > m_geometry.height)
            newPage();
    }
    void newPage();
    // A one-line body text: baseline at y, truncated to the box's width, aligned by the style.
    void text(double x, double y, double width, const QString &text, ZRReportStyle style);
    // A body rule (grey 0.5, hairline), or in the given colour and width.
    void rule(double x1, double y1, double x2, double y2);
    void rule(const QLineF &line, const QColor &color, double width);
    // A picture from a file, as large as fits in `box` with its proportions kept (fittedRect,
    // centred across unless `alignment` says left or right, and up and down by it); of
    // a PDF file, its first page. Only the file's header is read here; its pixels are read when
    // the page is drawn, at three times the box's size at most. A file that is neither a readable
    // picture nor a PDF draws nothing, and the box stays empty. Returns whether a picture will be
    // drawn.
    bool image(const QRectF &box, const QString &path, Qt::Alignment alignment = Qt::AlignCenter);
    // A paragraph from the box's top: `text` wrapped to the box's width, at most `maxLines` lines
    // (wrapParagraph), stretched to the full width when `justify`. Returns what is drawn; its
    // height() is the space the paragraph takes.
    ZRReportParagraph paragraph(const QRectF &box, const QString &text, ZRReportStyle style, int maxLines,
                                double lineSpacing = 0, bool justify = false);

    // Makes the walk place its steps in this report (ZRReportBodyWalk).
    void attachWalk(ZRReportBodyWalk &walk);
    // A text of the title page in place of the applied filters, without their heading.
    void setTitlePageNote(const QString &text);

    bool m_hasTitlePage = true;
    ZRMoneySum m_totalValue; // summed by the report as it reads the data set

private:
    void drawTitleBlock(QPainter &painter) const;
    void drawFooter(QPainter &painter, int page) const;
    void drawStep(QPainter &painter, const Step &step) const;
    void drawPageSteps(QPainter &painter, int page, const Step *begin, const Step *end) const;
    void noteStep(Step step);
    // Lays the body out from its start, each step kept in m_steps or handed to m_stepSink.
    void layOut();
    void layOutWhole();
    bool laidOutWhenDrawn() const { return countsPagesExactly() && !m_laidOut; }

    ZRReportPaper m_paper;
    ZRReportPageGeometry m_geometry;
    ZRReportTitles m_titles;
    QString m_filterNames;
    bool m_filterHeading = true;
    bool m_showsTotal = false;
    QString m_footerDate;
    int m_totalPages = 1;
    int m_dryRunPages = 1;
    int m_page = 1;
    int m_y = 25;
    int m_lastBodyPage = 0;
    QList<Step> m_steps;
    QList<qsizetype> m_pageStart; // index of each page's first step
    bool m_laidOut = false;       // whether m_steps holds the whole body
    std::function<void(Step &&)> m_stepSink; // while drawn as laid out: takes each step
};
