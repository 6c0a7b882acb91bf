#pragma once
// A file log in one folder that starts a new file when the current one would pass its size or
// has been in use for its period, and keeps only the newest files. spdlog's rotating sink knows
// size only and its daily sink knows time only; the log folder needs both at once.

#include <spdlog/sinks/base_sink.h>

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class ZRRollingFileSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 kDefaultMaxFileSize = 1024 * 1024;
    static constexpr qint64 kDefaultRollingSeconds = 86400;
    static constexpr int kDefaultMaxFiles = 7;

    // The folder is made when missing. The clock defaults to ZRClock::now().
    explicit ZRRollingFileSink(const QString &folder,
                               qint64 maxFileSize = kDefaultMaxFileSize,
                               qint64 rollingSeconds = kDefaultRollingSeconds,
                               int maxFiles = kDefaultMaxFiles,
                               Clock clock = Clock());
    ~ZRRollingFileSink() override;

    QString folder() const { return m_folder; }
    // The file now written to (empty before the first message).
    QString currentFilePath();
    // The log files of the folder, oldest first.
    QStringList logFiles() const;

    // The name of a log file begun at `start`; the start is read back from it.
    static QString fileNameFor(const QDateTime &start);
    static QDateTime startOfFileName(const QString &fileName);

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override;

private:
    void openCurrentOrNewest(const QDateTime &now);
    void startNewFile(const QDateTime &now);
    void removeOldFiles();

    QString m_folder;
    qint64 m_maxFileSize;
    qint64 m_rollingSeconds;
    int m_maxFiles;
    Clock m_clock;
    QFile m_file;
    QDateTime m_fileStart;
};
