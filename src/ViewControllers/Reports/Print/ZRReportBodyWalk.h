#pragma once
// A report body walked by one piece of code twice: once to count its pages, once to place its
// drawing steps. Because the count is whatever the placing walk reaches (totals and block footers
// included), the footers' "Page x of N" can never disagree with the pages the body fills.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QColor>
#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <functional>

class ZRReportBodyWalk
{
public:
    explicit ZRReportBodyWalk(int pageHeight) : height(pageHeight) {}

    const int height;
    int page = 1;     // the title page is 0
    int y = 25;       // the running row position on `page`
    int lastPage = 0; // the last page that received a step

    // Set for the placing walk; the counting walk leaves them empty.
    std::function<void(int page, double x, double y, double width, const QString &text, ZRReportStyle style)> onText;
    std::function<void(int page, const QLineF &line, const QColor &color, double width)> onRule;
    std::function<void(int page, const QRectF &box, const QString &path, Qt::Alignment alignment)> onImage;

    int pageCount() const { return lastPage + 1; }

    void newPage()
    {
        ++page;
        y = 25;
    }
    void advance(int points) { y += points; }
    // A row must end above the footer band.
    void breakIfNeeded()
    {
        if (y + 20 > height)
            newPage();
    }
    // Moves on when `extent` more points below y would reach into the footer band.
    void keepTogether(int extent)
    {
        if (y + extent + 20 > height)
            newPage();
    }
    void text(double x, double atY, double width, const QString &text, ZRReportStyle style)
    {
        if (text.isEmpty())
            return;
        lastPage = std::max(lastPage, page);
        if (onText)
            onText(page, x, atY, width, text, style);
    }
    // A body rule; an invalid colour and a width of 0 leave the family's grey hairline.
    void rule(double x1, double y1, double x2, double y2, const QColor &color = QColor(), double width = 0)
    {
        lastPage = std::max(lastPage, page);
        if (onRule)
            onRule(page, QLineF(x1, y1, x2, y2), color, width);
    }
    // A picture from a file fitted into `box`, placed in it by `alignment`; the box's space is
    // taken whether or not it reads.
    void image(const QRectF &box, const QString &path, Qt::Alignment alignment = Qt::AlignCenter)
    {
        lastPage = std::max(lastPage, page);
        if (onImage)
            onImage(page, box, path, alignment);
    }
};

// A report whose whole body is one walk: the same walkBody counts the pages and places the steps.
class ZRWalkedReport : public ZRReportPrintView
{
public:
    using ZRReportPrintView::ZRReportPrintView;

protected:
    int countPages() const override
    {
        ZRReportBodyWalk walk(pageHeight());
        walkBody(walk);
        return walk.pageCount();
    }
    bool countsPagesExactly() const override { return true; }
    void layoutBody() override
    {
        ZRReportBodyWalk walk(pageHeight());
        attachWalk(walk);
        walkBody(walk);
    }
    virtual void walkBody(ZRReportBodyWalk &walk) const = 0;
};
