/*
 * Plain holders for a table's geometry, summary line and columns, passed around by shared pointer.
 * The setters store what they are given, with no range check and no tie between fields, so
 * agreement between values, such as the table's width and those of its columns, is up to the code
 * that fills them in.
 */
#pragma once
// A declarative description of a report table and its columns. The generic list fills one in;
// nothing reads it yet, and the layout does not follow it. Every field starts zero, false or
// empty (an invalid colour for "no colour").

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

// Copying a column object copies every field and leaves the two independent; sharing comes only
// from passing the pointer type around.
class PDFReportColumnDefinition
{
public:
    // A bare number: any value is accepted here, so a reader has to handle ones it does not know.
    uint ColumnType() const { return m_columnType; }
    void setColumnType(uint value) { m_columnType = value; }
    QString FormatDescriptor() const { return m_formatDescriptor; }
    void setFormatDescriptor(const QString &value) { m_formatDescriptor = value; }
    // Signed and unchecked, so a negative count is stored as it is.
    int NumFractionDigits() const { return m_numFractionDigits; }
    void setNumFractionDigits(int value) { m_numFractionDigits = value; }
    QString Name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }
    double Width() const { return m_width; }
    void setWidth(double value) { m_width = value; }
    // Only a flag: a hidden column keeps its place in the table's list and its width, so code that
    // adds up widths has to test it.
    bool Hidden() const { return m_hidden; }
    void setHidden(bool value) { m_hidden = value; }
    int NumberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int value) { m_numberOfLines = value; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &value) { m_fontName = value; }
    // Test isValid() before painting with either colour: an unset QColor still reports components,
    // and they read as black.
    QColor FgColor() const { return m_fgColor; }
    void setFgColor(const QColor &value) { m_fgColor = value; }
    QColor BgColor() const { return m_bgColor; }
    void setBgColor(const QColor &value) { m_bgColor = value; }
    uint Alignment() const { return m_alignment; }
    void setAlignment(uint value) { m_alignment = value; }
    uint LineBreak() const { return m_lineBreak; }
    void setLineBreak(uint value) { m_lineBreak = value; }
    // A cell text (plain; its look comes from the fields above).
    QString AS() const { return m_as; }
    void setAS(const QString &value) { m_as = value; }

private:
    uint m_columnType = 0;
    QString m_formatDescriptor;
    int m_numFractionDigits = 0;
    QString m_name;
    double m_width = 0;
    bool m_hidden = false;
    int m_numberOfLines = 0;
    QString m_fontName;
    QColor m_fgColor;
    QColor m_bgColor;
    uint m_alignment = 0;
    uint m_lineBreak = 0;
    QString m_as;
};
using PDFReportColumnDefinitionPtr = std::shared_ptr<PDFReportColumnDefinition>;

// Copying a table copies the list of pointers, not the columns behind them. A setWidth() on a
// column of the copy therefore shows in the source table too; an independent table needs new
// column objects.
class PDFReportTableDefinition
{
public:
    double LeftMargin() const { return m_leftMargin; }
    void setLeftMargin(double value) { m_leftMargin = value; }
    double Width() const { return m_width; }
    void setWidth(double value) { m_width = value; }
    double ColumnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(double value) { m_columnSpacing = value; }
    double RowHeight() const { return m_rowHeight; }
    void setRowHeight(double value) { m_rowHeight = value; }
    double RowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(double value) { m_rowSpacing = value; }
    // Independent of the summary fields below: setting an offset or a format does not switch the
    // line on, and switching it off keeps their values.
    bool HasSummaryLine() const { return m_hasSummaryLine; }
    void setHasSummaryLine(bool value) { m_hasSummaryLine = value; }
    double SummaryLineLabelOffset() const { return m_summaryLineLabelOffset; }
    void setSummaryLineLabelOffset(double value) { m_summaryLineLabelOffset = value; }
    double SummaryLineLabelWidth() const { return m_summaryLineLabelWidth; }
    void setSummaryLineLabelWidth(double value) { m_summaryLineLabelWidth = value; }
    double SummaryLineValueOffset() const { return m_summaryLineValueOffset; }
    void setSummaryLineValueOffset(double value) { m_summaryLineValueOffset = value; }
    double SummaryLineValueWidth() const { return m_summaryLineValueWidth; }
    void setSummaryLineValueWidth(double value) { m_summaryLineValueWidth = value; }
    uint SummaryLineColumnType() const { return m_summaryLineColumnType; }
    void setSummaryLineColumnType(uint value) { m_summaryLineColumnType = value; }
    QString SummaryLineFormatDescriptor() const { return m_summaryLineFormatDescriptor; }
    void setSummaryLineFormatDescriptor(const QString &value) { m_summaryLineFormatDescriptor = value; }
    QColor RowSeparatorLineColor() const { return m_rowSeparatorLineColor; }
    void setRowSeparatorLineColor(const QColor &value) { m_rowSeparatorLineColor = value; }
    // Separate from the colour: a thickness of 1 set alone leaves the separator colour invalid.
    double RowSeparatorLineThickness() const { return m_rowSeparatorLineThickness; }
    void setRowSeparatorLineThickness(double value) { m_rowSeparatorLineThickness = value; }
    // The columns, left to right; the definition owns them.
    const QList<PDFReportColumnDefinitionPtr> &Columns() const { return m_columns; }
    // Chosen on any non-const table, even just to read. If the list still shares its data with
    // another QList, a non-const iteration detaches it, which copies the pointers but not the
    // columns. The reference lasts only as long as the table.
    QList<PDFReportColumnDefinitionPtr> &Columns() { return m_columns; }
    // Replaces the whole list. Appending to the caller's list afterwards does not reach the table,
    // but changes made through the column pointers do. Null pointers are not filtered out.
    void setColumns(const QList<PDFReportColumnDefinitionPtr> &value) { m_columns = value; }

private:
    double m_leftMargin = 0;
    double m_width = 0;
    double m_columnSpacing = 0;
    double m_rowHeight = 0;
    double m_rowSpacing = 0;
    bool m_hasSummaryLine = false;
    double m_summaryLineLabelOffset = 0;
    double m_summaryLineLabelWidth = 0;
    double m_summaryLineValueOffset = 0;
    double m_summaryLineValueWidth = 0;
    uint m_summaryLineColumnType = 0;
    QString m_summaryLineFormatDescriptor;
    QColor m_rowSeparatorLineColor;
    double m_rowSeparatorLineThickness = 0;
    QList<PDFReportColumnDefinitionPtr> m_columns;
};
using PDFReportTableDefinitionPtr = std::shared_ptr<PDFReportTableDefinition>;
