#pragma once
// Printing in tests: the shared printer's settings put back after a test, a print into a PDF file
// with the print dialog answered as a user would, and a printer set up for a chart's page.

#include "ViewControllers/Charts/ZRPrintViewController.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <functional>

// While one lives, the printer's settings that tests change (its file, copies, colour, range and
// page) are kept, and put back when it goes: the printer is shared by every print of a process.
class PrinterSettingsKept
{
public:
    explicit PrinterSettingsKept(QPrinter &printer)
        : m_printer(printer), m_file(printer.outputFileName()), m_copies(printer.copyCount()),
          m_colour(printer.colorMode()), m_range(printer.printRange()), m_from(printer.fromPage()),
          m_to(printer.toPage()), m_layout(printer.pageLayout())
    {
    }
    ~PrinterSettingsKept()
    {
        m_printer.setOutputFileName(m_file);
        m_printer.setCopyCount(m_copies);
        m_printer.setColorMode(m_colour);
        m_printer.setPrintRange(m_range);
        m_printer.setFromTo(m_from, m_to);
        m_printer.setPageLayout(m_layout);
    }
    PrinterSettingsKept(const PrinterSettingsKept &) = delete;
    PrinterSettingsKept &operator=(const PrinterSettingsKept &) = delete;

private:
    QPrinter &m_printer;
    QString m_file;
    int m_copies;
    QPrinter::ColorMode m_colour;
    QPrinter::PrintRange m_range;
    int m_from;
    int m_to;
    QPageLayout m_layout;
};

// Prints into the PDF file `pdf` through `print`, which opens the print dialog of `printer`. The
// dialog takes its file from the printer as it opens; it is accepted as soon as it shows, after
// `adjust` has set it up as a user would.
inline void printIntoFile(QPrinter &printer, const QString &pdf, const std::function<void()> &print,
                          const std::function<void(QPrintDialog &)> &adjust = {})
{
    printer.setOutputFileName(pdf);
    QTimer accepter;
    accepter.setInterval(20);
    QObject::connect(&accepter, &QTimer::timeout, &accepter, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        accepter.stop();
        dialog->printer()->setOutputFileName(pdf);
        if (adjust)
            adjust(*dialog);
        dialog->accept();
    });
    accepter.start();
    print();
}

// Sets `printer` to print into the PDF file `pdf` at `dpi` on a landscape Letter page, with margins
// of 40 points at the top, 200 at the foot and 10 at the sides.
inline void setUpChartPdfPrinter(QPrinter &printer, const QString &pdf, int dpi)
{
    printer.setResolution(dpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ZRPrintViewController::preparePrinter(printer, 40, 200, 10, 10, true);
}
