/*
 * Appends formatted log messages to dated files in one folder. The first message reopens the
 * newest file if its age and size still allow it; later messages check both limits before they are
 * written and move to a new file when needed. Starting a file also prunes the oldest ones. A
 * file's start is kept in its name, so age and order survive a restart. Writing runs under the
 * base sink's mutex, which the private helpers rely on.
 */
#include "App/ZRRollingFileSink.h"

#include "Model/ZRClock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("kavlo_");
const QString kSuffix = QStringLiteral(".log");
const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// "kavlo_2024-05-01_09-30-00.log", or with "_2" when two files begin in the same second.
const QRegularExpression &fileNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^kavlo_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_(\\d+))?\\.log$"));
    return pattern;
}

// A name without a number counts as 0, so it sorts before the "_2" file of the same second.
int sequenceOf(const QString &fileName)
{
    const auto match = fileNamePattern().match(fileName);
    return match.hasMatch() && !match.captured(2).isEmpty() ? match.captured(2).toInt() : 0;
}

} // namespace

// A maxFiles below 1 is raised to 1. No log file is opened here; that waits for the first message.
ZRRollingFileSink::ZRRollingFileSink(const QString &folder, qint64 maxFileSize, qint64 rollingSeconds,
                                     int maxFiles, Clock clock)
    : m_folder(folder)
    , m_maxFileSize(maxFileSize)
    , m_rollingSeconds(rollingSeconds)
    , m_maxFiles(std::max(1, maxFiles))
    , m_clock(clock ? std::move(clock) : Clock(&ZRClock::now))
{
    QDir().mkpath(m_folder);
}

ZRRollingFileSink::~ZRRollingFileSink()
{
    m_file.close();
}

QString ZRRollingFileSink::fileNameFor(const QDateTime &start)
{
    return kPrefix + start.toString(kStampFormat) + kSuffix;
}

// Gives an invalid QDateTime for a name outside the pattern.
QDateTime ZRRollingFileSink::startOfFileName(const QString &fileName)
{
    const auto match = fileNamePattern().match(fileName);
    if (!match.hasMatch())
        return QDateTime();
    return QDateTime::fromString(match.captured(1), kStampFormat);
}

QStringList ZRRollingFileSink::logFiles() const
{
    QStringList names;
    const QStringList entries = QDir(m_folder).entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files);
    // The wildcard also lets through a name such as kavlo_notes.log; the pattern keeps it off the
    // list, and so out of reach of removeOldFiles().
    for (const QString &name : entries) {
        if (fileNamePattern().match(name).hasMatch())
            names.append(name);
    }
    // Compared by start and then by number, since plain text order would put "_10" before "_2".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QDateTime startA = startOfFileName(a);
        const QDateTime startB = startOfFileName(b);
        if (startA != startB)
            return startA < startB;
        return sequenceOf(a) < sequenceOf(b);
    });
    for (QString &name : names)
        name = m_folder + QLatin1Char('/') + name;
    return names;
}

QString ZRRollingFileSink::currentFilePath()
{
    // A logging thread may be switching files at this moment. The mutex is not recursive, so
    // sink_it_ and its helpers must not call this method.
    std::lock_guard<std::mutex> lock(mutex_);
    return m_file.isOpen() ? m_file.fileName() : QString();
}

void ZRRollingFileSink::openCurrentOrNewest(const QDateTime &now)
{
    // A restart within the period goes on writing the newest file rather than adding one per run.
    const QStringList files = logFiles();
    if (!files.isEmpty()) {
        const QString newest = files.last();
        const QDateTime start = startOfFileName(QFileInfo(newest).fileName());
        const qint64 age = start.secsTo(now);
        // A start in the future, as after the clock is set back, gives a negative age and is not
        // reused. With the default period a file begun 86399 seconds ago is still appended to, one
        // begun 86400 seconds ago is not.
        if (age >= 0 && age < m_rollingSeconds && QFileInfo(newest).size() < m_maxFileSize) {
            m_file.setFileName(newest);
            if (m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
                m_fileStart = start;
                return;
            }
        }
    }
    startNewFile(now);
}

void ZRRollingFileSink::startNewFile(const QDateTime &now)
{
    m_file.close();
    const QString base = fileNameFor(now);
    QString path = m_folder + QLatin1Char('/') + base;
    for (int sequence = 2; QFileInfo::exists(path); ++sequence)
        path = m_folder + QLatin1Char('/') + kPrefix + now.toString(kStampFormat) + QLatin1Char('_')
            + QString::number(sequence) + kSuffix;
    QDir().mkpath(m_folder);
    m_file.setFileName(path);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    // The start is taken back from the name so that a reopened file keeps the same age.
    m_fileStart = startOfFileName(QFileInfo(path).fileName());
    removeOldFiles();
}

void ZRRollingFileSink::removeOldFiles()
{
    // The list is oldest first, so with eight files and a limit of seven the first one goes. The
    // open file is passed over even when its stamp sorts oldest.
    QStringList files = logFiles();
    while (files.size() > m_maxFiles) {
        const QString oldest = files.takeFirst();
        if (oldest != m_file.fileName())
            QFile::remove(oldest);
    }
}

void ZRRollingFileSink::sink_it_(const spdlog::details::log_msg &msg)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    const qint64 length = static_cast<qint64>(formatted.size());

    const QDateTime now = m_clock();
    if (!m_file.isOpen())
        openCurrentOrNewest(now);
    else {
        // With the default limit of 1048576 bytes, a file of 1048500 bytes still takes a message
        // of 76 bytes, but one of 77 starts a new file.
        const bool tooOld = m_fileStart.secsTo(now) >= m_rollingSeconds;
        // An empty file takes even an oversized message, so no message is ever dropped.
        const bool tooBig = m_file.size() > 0 && m_file.size() + length > m_maxFileSize;
        if (tooOld || tooBig)
            startNewFile(now);
    }
    if (!m_file.isOpen())
        return; // an unwritable folder loses the file log only; console and system log go on
    m_file.write(formatted.data(), length);
    // Flushed at once: the log is read after a crash more than at any other time.
    m_file.flush();
}

void ZRRollingFileSink::flush_()
{
    if (m_file.isOpen())
        m_file.flush();
}
