#pragma once
// The program's log: console, system log and, once the data folder is known, a rolling file log
// in its "LOGS" folder. Qt's own messages (qDebug, qWarning, ...) are routed into the same log.

#include <QString>

#include <memory>

namespace spdlog {
class logger;
}

namespace ZRLogging {

inline constexpr const char *kLoggerName = "kavlo";

// Console and system log; makes the program's logger the default one and takes over Qt's
// message handler. Calling it again changes nothing.
void addConsoleAndSystemLog();

// Adds the rolling file log over `folder` (1 MiB per file, a new file every 86400 s, 7 files).
// A second call for the same folder changes nothing.
void addRollingFileLog(const QString &folder);

// The folder of the file log, or empty when there is none.
QString fileLogFolder();

// The program's logger (made by addConsoleAndSystemLog when needed).
std::shared_ptr<spdlog::logger> logger();

} // namespace ZRLogging
