#pragma once
// The comprehensive report: after the title page (with the total value on request) one page per
// listed item, laid out as a column of lines: its numbered name, optionally its main photo, its
// description, location and category, purchase, warranty, weight and material data, its notes
// and the custom fields under the user's labels. Descriptions and notes are cut to their boxes.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

class ZRData;

// One line of an item page. Texts are never null: a missing field prints as an empty value.
struct PDFReportLineInfo
{
    enum Type : quint64 { Single = 1, Double = 2, Image = 3, Separator = 4, Title = 5, Paragraph = 6, Gap = 7 };

    Type type = Gap;
    QString column1Prompt;
    QString column1Value;
    QString column2Prompt;
    QString column2Value;
    QString imagePath;
    double height = 0;
    double numParagraphLines = 0;

    static PDFReportLineInfo single(const QString &value, const QString &prompt, double height);
    static PDFReportLineInfo twoColumns(const QString &value, const QString &prompt, const QString &value2,
                                        const QString &prompt2, double height);
    static PDFReportLineInfo image(const QString &path, double height);
    static PDFReportLineInfo separator(double height);
    static PDFReportLineInfo title(const QString &value, const QString &prompt, double height);
    static PDFReportLineInfo paragraph(const QString &value, const QString &prompt, double height, double lines);
    static PDFReportLineInfo gap(double height);

    bool operator==(const PDFReportLineInfo &) const = default;
};

struct ZRComprehensiveReportOptions
{
    ZRReportSortBy firstSortBy = ZRReportSortByName;
    bool isAscending = true;
    bool includeImage = true;
    bool includeTotals = true;
};

class ComprehensiveReportPrintView : public ZRReportPrintView
{
public:
    // Reads the data set (under its lock) into the report's own copies: the items, their current
    // values, the files of their main photos, the custom field labels and the weight unit.
    ComprehensiveReportPrintView(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                 const ZRReportFilter &filter, const ZRComprehensiveReportOptions &options);

    const ZRComprehensiveReportOptions &options() const { return m_options; }
    // The listed items, filtered and sorted; item k (from 0) prints on page k + 1.
    const QList<QV_InventoryItemExPtr> &recordsArray() const { return m_records; }
    const QString &weightUnit() const { return m_weightUnit; }

    // The lines of the page of item `index` (from 0).
    QList<PDFReportLineInfo> lineArray(qsizetype index) const;

    // "Height" and friends cut to 35 characters (whole characters, never half an accent or emoji).
    static QString customLabel(const QString &label);

protected:
    int countPages() const override;
    void layoutBody() override;
    bool countsPagesExactly() const override { return true; }

private:
    struct ItemData
    {
        std::optional<double> currentValue; // its value in the newest snapshot
        std::optional<QString> photoPath;   // the main photo's file, when its band prints
    };

    ZRComprehensiveReportOptions m_options;
    QList<QV_InventoryItemExPtr> m_records;
    QList<ItemData> m_itemData;
    QString m_customLabels[4];
    QString m_weightUnit;
};
