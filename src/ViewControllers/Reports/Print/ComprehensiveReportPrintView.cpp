/*
 * Prints a title page and then one page of details for each item that passes the filter. The
 * constructor copies records, values, photo paths, custom labels and the weight unit under the
 * store's lock, so later steps work from members alone. lineArray turns one item into a list of
 * typed lines with heights, and layoutBody walks that list, draws each line and advances by its
 * height. m_records and m_itemData run in parallel by index, so the sort has to be finished before
 * the item data is gathered.
 */
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"

#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRStringUtilities.h"

#include <QFontMetricsF>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

// Each kind starts from a gap of its height and adds what it shows.
PDFReportLineInfo PDFReportLineInfo::gap(double height)
{
    PDFReportLineInfo line;
    line.type = Gap;
    line.height = height;
    return line;
}

PDFReportLineInfo PDFReportLineInfo::separator(double height)
{
    PDFReportLineInfo line = gap(height);
    line.type = Separator;
    return line;
}

PDFReportLineInfo PDFReportLineInfo::image(const QString &path, double height)
{
    PDFReportLineInfo line = gap(height);
    line.type = Image;
    line.imagePath = path;
    return line;
}

PDFReportLineInfo PDFReportLineInfo::single(const QString &value, const QString &prompt, double height)
{
    PDFReportLineInfo line = gap(height);
    line.type = Single;
    line.column1Value = value;
    line.column1Prompt = prompt;
    return line;
}

PDFReportLineInfo PDFReportLineInfo::twoColumns(const QString &value, const QString &prompt, const QString &value2,
                                                const QString &prompt2, double height)
{
    PDFReportLineInfo line = single(value, prompt, height);
    line.type = Double;
    line.column2Value = value2;
    line.column2Prompt = prompt2;
    return line;
}

PDFReportLineInfo PDFReportLineInfo::title(const QString &value, const QString &prompt, double height)
{
    PDFReportLineInfo line = single(value, prompt, height);
    line.type = Title;
    return line;
}

// The height is that of one text line, not of the whole block: layoutBody multiplies it by
// `lines`, so 20 with 4 lines takes 80.
PDFReportLineInfo PDFReportLineInfo::paragraph(const QString &value, const QString &prompt, double height, double lines)
{
    PDFReportLineInfo line = single(value, prompt, height);
    line.type = Paragraph;
    line.numParagraphLines = lines;
    return line;
}

namespace {

// Also used as the right margin, since the body width is the page width less twice this.
constexpr double kX0 = 15;            // the body's left edge
constexpr int kFirstLineY = 24;       // the item title's baseline
constexpr int kLineH = 20;
constexpr int kParagraphLineSpacing = 3;
constexpr double kSeparatorWidth = 0.3;
const QColor kSeparatorColor = QColor::fromRgbF(0.2, 0.2, 0.2);

QString intText(const ZRNumber &number)
{
    return QString::number(number.toInt());
}

} // namespace

ComprehensiveReportPrintView::ComprehensiveReportPrintView(ZRData &store, ZRReportPaper paper,
                                                           const ZRReportTitles &titles, const ZRReportFilter &filter,
                                                           const ZRComprehensiveReportOptions &options)
    : ZRReportPrintView(paper, titles, filter), m_options(options)
{
    setShowsTotal(options.includeTotals);
    {
        // Everything the pages print is copied here, so drawing them on the report's thread never
        // meets the data set half-changed by a sync.
        QMutexLocker locker(&store.storeLock());
        // Without a data set the records stay empty and the total gets nothing added.
        if (const ZRM_Model *model = store.appData.get()) {
            m_records = zrreport::filteredCopies(store, model->assetscat, filter);
            const ZRReportSortBy sortBy = options.firstSortBy;
            // Equal names give order 0 and so false in both directions, which the sort needs from
            // its comparison. Being stable, it then leaves equal items in the order they were
            // copied, ascending or descending.
            std::stable_sort(m_records.begin(), m_records.end(),
                             [&](const QV_InventoryItemExPtr &a, const QV_InventoryItemExPtr &b) {
                                 const int order =
                                     zrstring::compareNames(zrreport::sortKey(*a, sortBy), zrreport::sortKey(*b, sortBy));
                                 return options.isAscending ? order < 0 : order > 0;
                             });
            // Slots 0 and 1 label the number fields and slots 2 and 3 the text fields; lineArray
            // relies on this split.
            m_customLabels[0] = model->customA;
            m_customLabels[1] = model->customB;
            m_customLabels[2] = model->customC;
            m_customLabels[3] = model->customD;
            m_weightUnit = model->weightUnit;
            // Both lookups are built once for the whole report rather than for each item, and are
            // used only while the lock is held.
            const zrreport::NewestValues values(model);
            const zrreport::DocumentIndex documents(model);
            for (const QV_InventoryItemExPtr &item : std::as_const(m_records)) {
                ItemData data;
                data.currentValue = values.snapshotValue(item->ID);
                // The first document with the primary ID that also belongs to this item gives the
                // photo. If there is none, photoPath stays unset and lineArray leaves out the
                // whole image band.
                if (options.includeImage && !item->PrimaryDocumentID.isEmpty())
                    for (const ZRM_InventoryDocumentPtr &document : documents.withID(item->PrimaryDocumentID))
                        if (document->itemID == item->ID) {
                            data.photoPath = document->path;
                            break;
                        }
                // Summed whether or not totals are shown, and separately from the snapshot value
                // printed on the item's page.
                m_totalValue += values.itemValue(*item);
                m_itemData.append(data);
            }
        }
    }
    // Covers both a missing data set and one with no unit set.
    if (m_weightUnit.isEmpty())
        m_weightUnit = ZRItemDetailTexts::localeWeightUnit();
    // Comes last, when all the members the pages are made from are in place, and outside the block
    // that holds the lock.
    prepare();
}

QString ComprehensiveReportPrintView::customLabel(const QString &label)
{
    constexpr qsizetype kMaxLength = 35;
    // Cutting comes before lineArray isolates the label's direction, so it cannot cut into what
    // the isolation adds.
    return zrstring::leftWhole(label, kMaxLength);
}

QList<PDFReportLineInfo> ComprehensiveReportPrintView::lineArray(qsizetype index) const
{
    using L = PDFReportLineInfo;
    QList<L> lines;
    // An index out of range gives an empty list instead of reading past the records.
    if (index < 0 || index >= m_records.size())
        return lines;
    const QV_InventoryItemEx &item = *m_records[index];
    const ItemData &data = m_itemData[index];

    lines << L::title(item.Name, QString(), 25) << L::separator(8);
    // A photo adds 150 + 8 + 8 = 166. The title sits at 24 and the first field at 73 without a
    // photo, or at 239 with one.
    if (data.photoPath)
        lines << L::image(*data.photoPath, 150) << L::gap(8) << L::separator(8);
    lines << L::gap(16);
    // The prompt takes a line of its own and the text has two lines below it, 60 in all; an empty
    // description takes no room.
    if (!item.desc.isEmpty())
        lines << L::single(QString(), QStringLiteral("Description: "), kLineH)
              << L::paragraph(item.desc, QString(), kLineH, 2);
    lines << L::twoColumns(item.LocationName, QStringLiteral("Location: "), item.RoomName, QStringLiteral("Category: "),
                           kLineH);
    lines << L::twoColumns(intText(item.quantity), QStringLiteral("Quantity: "), item.serialNumber,
                           QStringLiteral("Serial number: "), kLineH);
    lines << L::twoColumns(intText(item.yearBuilt), QStringLiteral("Year made: "), item.condition,
                           QStringLiteral("Condition: "), kLineH);
    // An invalid date leaves the value blank but keeps the prompt, so the columns stay in step.
    lines << L::twoColumns(item.purchaseTS.isValid() ? formatDate(item.purchaseTS.date()) : QString(),
                           QStringLiteral("Purchase date: "), item.make, QStringLiteral("Brand: "), kLineH);
    lines << L::twoColumns(item.purchasedFrom, QStringLiteral("Purchsed from: "), item.model, QStringLiteral("Model: "),
                           kLineH);
    // A current value of zero is printed blank, the same as a missing one, while the purchase
    // price is printed even when it is zero.
    const bool hasValue = data.currentValue && *data.currentValue != 0;
    lines << L::twoColumns(formatMoney(item.purchasePrice.toDouble()), QStringLiteral("Purchase price: "),
                           hasValue ? formatMoney(*data.currentValue) : QString(), QStringLiteral("Current value: "),
                           kLineH);
    // One filled field is enough to print all three warranty lines; a term below one month does
    // not count as filled.
    if (!item.warrantyIssuer.isEmpty() || !item.warrantyContract.isEmpty() || item.warrantyTerm.toDouble() >= 1)
        lines << L::gap(8) << L::single(item.warrantyIssuer, QStringLiteral("Warranty issuer: "), kLineH)
              << L::single(item.warrantyContract, QStringLiteral("Warranty contract: "), kLineH)
              << L::single(QStringLiteral("%1 month(s)").arg(item.warrantyTerm.toInt()),
                           QStringLiteral("Warranty term: "), kLineH);
    // A missing weight is left blank, without a lone unit; a weight of zero is printed with its
    // unit.
    lines << L::twoColumns(item.weight.isNull() ? QString()
                                                : QStringLiteral("%1 %2").arg(formatDecimal(item.weight.toDouble()),
                                                                              m_weightUnit),
                           QStringLiteral("Weight: "), item.material, QStringLiteral("Material: "), kLineH);
    if (!item.notes.isEmpty())
        lines << L::gap(8) << L::single(QString(), QStringLiteral("Additional notes: "), kLineH)
              << L::paragraph(item.notes, QString(), kLineH, 4);

    const auto label = [this](int i) {
        return zrreport::directionIsolated(customLabel(m_customLabels[i])) + QLatin1Char(':');
    };
    // Keeps a missing number apart from zero: the first prints nothing, the second prints as a
    // number.
    const auto number = [](const ZRNumber &value) { return value.isNull() ? QString() : formatDecimal(value.toDouble()); };
    const bool numbers = !m_customLabels[0].isEmpty() || !m_customLabels[1].isEmpty();
    const bool texts = !m_customLabels[2].isEmpty() || !m_customLabels[3].isEmpty();
    // One gap serves both custom rows. A row is printed when at least one of its two labels is
    // set, whatever values the item has.
    if (numbers || texts)
        lines << L::gap(8);
    if (numbers)
        lines << L::twoColumns(number(item.customA), label(0), number(item.customB), label(1), kLineH);
    if (texts)
        lines << L::twoColumns(item.customC, label(2), item.customD, label(3), kLineH);
    return lines;
}

// layoutBody starts a new page only between items, so 3 items give 3 + 1 = 4 pages and none gives
// 1. With every optional part shown, an item's lines run from 24 to 663; anything added to
// lineArray lengthens that and must still fit on one page, or this count no longer holds.
int ComprehensiveReportPrintView::countPages() const
{
    // The title page and one page per item: an item page's tallest layout fits on any paper.
    return static_cast<int>(m_records.size()) + 1;
}

void ComprehensiveReportPrintView::layoutBody()
{
    const double Wp = pageWidth();
    const double W = Wp - 2 * kX0;
    // A prompt's width as it is drawn: one line, in the font its letters take (a custom field's
    // label may need a shaped font, which can be wider than the plain one).
    const auto promptWidthOf = [](const QString &prompt) {
        return QFontMetricsF(font(ZRReportStyle::ColumnPrompt, prompt), measuringDevice())
            .horizontalAdvance(oneLine(prompt));
    };
    // A prompt and its value on one line; the value stops where its column ends. A short value
    // (a number) that a long prompt (a custom field's label) would leave no room for is shown
    // whole: the prompt is cut short for it, to no less than half the column.
    const auto prompted = [&](double x, double y, double width, const QString &prompt, const QString &value) {
        // The 8 is the space between the prompt and its value.
        double pw = promptWidthOf(prompt) + 8;
        double promptWidth = width;
        if (!value.isEmpty()) {
            const QFontMetricsF valueMetrics(font(ZRReportStyle::Column, value), measuringDevice());
            const double needed = valueMetrics.horizontalAdvance(oneLine(value)) + 1;
            // In a column of 274.5, a prompt of 240 gives pw 248. A value needing 40 does not fit,
            // but 234.5 is more than half the column, so the value starts at 234.5 and the prompt
            // is cut to 226.5. A value needing 200 would leave the prompt only 74.5, so the prompt
            // stays whole and the value gets the remaining 26.5.
            if (pw + needed > width && width - needed >= width / 2) {
                pw = width - needed;
                promptWidth = pw - 8;
            }
        }
        text(x, y, promptWidth, prompt, ZRReportStyle::ColumnPrompt);
        text(x + pw, y, width - pw, value, ZRReportStyle::Column);
    };

    for (qsizetype index = 0; index < m_records.size(); ++index) {
        if (index > 0)
            newPage();
        // Moves from wherever the body starts on this page to the first baseline, so every item
        // page begins at the same height.
        advance(kFirstLineY - bodyY());
        for (const PDFReportLineInfo &line : lineArray(index)) {
            const double y = bodyY();
            const double h = line.height;
            switch (line.type) {
            case PDFReportLineInfo::Title:
                // The title is put in by the last arg call, so a "%1" inside an item's name is
                // printed as it is and not replaced.
                text(kX0, y, W, QStringLiteral("%1 - %2").arg(index + 1).arg(zrreport::directionIsolated(line.column1Value)),
                     ZRReportStyle::ItemTitle);
                advance(h);
                break;
            case PDFReportLineInfo::Separator:
                // Runs across the full page width, past the margins, and is rounded down to a
                // whole unit.
                rule(QLineF(0, std::floor(y), Wp, std::floor(y)), kSeparatorColor, kSeparatorWidth);
                advance(h);
                break;
            case PDFReportLineInfo::Gap:
                advance(h);
                break;
            case PDFReportLineInfo::Single:
                prompted(kX0, y, W, line.column1Prompt, line.column1Value);
                advance(h);
                break;
            case PDFReportLineInfo::Double: {
                // On a page 595 wide each column is 274.5 wide: the first starts at 15, the second
                // at 305.5 and ends at 580, which leaves the same margin of 15 on the right.
                const double half = Wp * 0.5;
                const double w = half - kX0 - 8;
                prompted(kX0, y, w, line.column1Prompt, line.column1Value);
                prompted(half + 8, y, w, line.column2Prompt, line.column2Value);
                advance(h);
                break;
            }
            case PDFReportLineInfo::Image:
                // An unreadable file leaves the band empty.
                image(QRectF(kX0, y, W, h), line.imagePath);
                advance(h);
                break;
            case PDFReportLineInfo::Paragraph: {
                text(kX0, y, W, line.column1Prompt, ZRReportStyle::ColumnPrompt);
                // lineArray passes an empty prompt here, so pw is just 8 and the text is slightly
                // indented below its heading.
                const double pw = promptWidthOf(line.column1Prompt) + 8;
                // The box starts above the baseline so the first line sits where a single line would.
                paragraph(QRectF(kX0 + pw, y - 12, W - pw, h * line.numParagraphLines), line.column1Value,
                          ZRReportStyle::Column, static_cast<int>(line.numParagraphLines), kParagraphLineSpacing, true);
                // Advances by the reserved lines however short the text is, so the page's height
                // depends on which parts are shown and not on how much text they hold.
                advance(h * line.numParagraphLines);
                break;
            }
            }
        }
    }
}
