#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>

namespace zrreport {

std::optional<QString> writePdf(const ZRReportPrintView &view, const QString &path, const QString &title)
{
    // The pages are made in memory and then written in one go, so a failing disk is seen by
    // our own write, with its cause, rather than somewhere inside the PDF writer.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(72); // one unit per point
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kavlo"));
        writer.setPageLayout(QPageLayout(QPageSize(view.geometry().paper, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin),
                                         QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer))
            return zrText("The report could not be written.");
        for (int page = 0; page < view.totalPages(); ++page) {
            if (page > 0)
                writer.newPage();
            view.drawPage(painter, page);
        }
        painter.end();
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return zrwrite::causeFirst(zrwrite::failureText(file, path, errno), zrText("The report could not be written."));
    errno = 0;
    if (!zrwrite::writeAll(file, pdf.data().constData(), pdf.data().size())) {
        const QString cause = zrwrite::failureText(file, path, errno);
        file.cancelWriting();
        return zrwrite::causeFirst(cause, zrText("The report could not be written."));
    }
    errno = 0;
    if (!file.commit())
        return zrwrite::causeFirst(zrwrite::failureText(file, path, errno), zrText("The report could not be written."));
    return std::nullopt;
}

std::optional<QString> saveCopy(const QString &source, const QString &destination)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo destinationInfo(destination);
    if (destinationInfo.exists() && sourceInfo.canonicalFilePath() == destinationInfo.canonicalFilePath())
        return std::nullopt;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return zrText("The report file could not be read.");
    QSaveFile out(destination);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return zrwrite::causeFirst(zrwrite::failureText(out, destination, errno), zrText("The report was not saved."));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return zrText("The report file could not be read.");
        }
        errno = 0;
        if (!zrwrite::writeAll(out, chunk.constData(), chunk.size())) {
            const QString cause = zrwrite::failureText(out, destination, errno);
            out.cancelWriting();
            return zrwrite::causeFirst(cause, zrText("The report was not saved."));
        }
    }
    errno = 0;
    if (!out.commit())
        return zrwrite::causeFirst(zrwrite::failureText(out, destination, errno), zrText("The report was not saved."));
    return std::nullopt;
}

} // namespace zrreport
