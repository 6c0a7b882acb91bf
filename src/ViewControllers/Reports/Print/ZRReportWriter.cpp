#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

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
    if (!zrwrite::commitWhole(file))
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

// Takes the PDF writer's bytes into `file` as they are made, so a report of many pages is never
// held whole in memory. They are written in large pieces through writeChunk, so a failing disk is
// seen by our own write, with its cause, rather than lost inside the PDF writer, which does not
// look at what its writes return.
class PdfSink : public QIODevice
{
public:
    PdfSink(QSaveFile &file, const QString &path, const QString &failure)
        : m_file(file), m_path(path), m_failure(failure)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // Writes what is held; the first failure, also an earlier one, is the answer.
    std::optional<QString> flushPending()
    {
        if (!m_problem && !m_pending.isEmpty())
            m_problem = writeChunk(m_file, m_path, m_pending, m_failure);
        m_pending.clear();
        return m_problem;
    }
    bool failed() const { return m_problem.has_value(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_problem)
            return -1;
        m_pending.append(data, size);
        if (m_pending.size() >= kPiece && flushPending())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kPiece = 1 << 20;
    QSaveFile &m_file;
    QString m_path;
    QString m_failure;
    QByteArray m_pending;
    std::optional<QString> m_problem;
};

} // namespace

std::optional<QString> writePdfPages(const QString &path, const QString &failure,
                                     const std::function<void(QPdfWriter &)> &setUp,
                                     const std::function<void(QPainter &, const std::function<bool()> &nextPage)> &draw)
{
    return saveWhole(path, failure, [&](QSaveFile &file) -> std::optional<QString> {
        PdfSink sink(file, path, failure);
        QPdfWriter writer(&sink);
        writer.setCreator(QStringLiteral("Kavlo"));
        setUp(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            return failure;
        // A disk that refuses a piece ends the drawing there: the file is given up anyway. So
        // does the program's quitting: a long report (tens of seconds for thousands of items)
        // would keep the program running after its window had gone.
        draw(painter, [&] {
            if (sink.failed() || zrthread::isQuitting())
                return false;
            writer.newPage();
            return true;
        });
        painter.end();
        if (zrthread::isQuitting())
            return zrText("The program quit before the report was finished.");
        return sink.flushPending();
    });
}

std::optional<QString> writePdf(const ZRReportPrintView &view, const QString &path, const QString &title)
{
    return writePdfPages(
        path, zrText("The report could not be written."),
        [&](QPdfWriter &writer) {
            writer.setResolution(72); // one unit per point
            writer.setTitle(title);
            writer.setPageLayout(QPageLayout(QPageSize(view.geometry().paper, QPageSize::Point), QPageLayout::Portrait,
                                             QMarginsF(kLeftMargin, kTopMargin, kRightMargin, kBottomMargin),
                                             QPageLayout::Point));
        },
        [&](QPainter &painter, const std::function<bool()> &nextPage) { view.drawPages(painter, nextPage); });
}

std::optional<QString> refusedTarget(const ZRData &store, const QString &path)
{
    if (!store.isFileOfTheDataSet(path))
        return std::nullopt;
    return zrText("\"%1\" is a file of the data set; choose another name for the PDF file.")
        .arg(QFileInfo(path).fileName());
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
