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
#include <functional>

namespace zrreport {

namespace {

// Writes `path` whole or not at all: `fill` writes the content, and on its failure the file is
// left as it was. A disk's refusal names its cause before `failure`.
std::optional<QString> saveWhole(const QString &path, const QString &failure,
                                 const std::function<std::optional<QString>(QSaveFile &)> &fill)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return zrwrite::causeFirst(zrwrite::failureText(file, path, errno), failure);
    if (auto problem = fill(file)) {
        file.cancelWriting();
        return problem;
    }
    errno = 0;
    if (!file.commit())
        return zrwrite::causeFirst(zrwrite::failureText(file, path, errno), failure);
    return std::nullopt;
}

std::optional<QString> writeChunk(QSaveFile &file, const QString &path, const QByteArray &bytes,
                                  const QString &failure)
{
    errno = 0;
    if (zrwrite::writeAll(file, bytes.constData(), bytes.size()))
        return std::nullopt;
    return zrwrite::causeFirst(zrwrite::failureText(file, path, errno), failure);
}

} // namespace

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
    const QString failed = zrText("The report could not be written.");
    return saveWhole(path, failed, [&](QSaveFile &file) { return writeChunk(file, path, pdf.data(), failed); });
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
    const QString failed = zrText("The report was not saved.");
    return saveWhole(destination, failed, [&](QSaveFile &out) -> std::optional<QString> {
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return zrText("The report file could not be read.");
            if (auto problem = writeChunk(out, destination, chunk, failed))
                return problem;
        }
        return std::nullopt;
    });
}

} // namespace zrreport
