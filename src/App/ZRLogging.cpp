/*
 * Sends Qt's messages and direct spdlog calls through one logger whose single sink fans out to the
 * console, the system log and the file log. Because the logger holds only that fan-out sink,
 * outputs can be added or exchanged later without rebuilding the logger. The setup calls create
 * the logger on demand under one mutex, so they can come in either order. Qt's messages arrive
 * only after addConsoleAndSystemLog has installed the handler.
 */
#include "App/ZRLogging.h"

#include "App/ZRRollingFileSink.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/syslog_sink.h>
#include <spdlog/spdlog.h>

#include <QMutex>
#include <QtGlobal>

#include <syslog.h>

#include <cstdlib>

namespace {

// Recursive: a Qt message raised while the log is being set up comes back through the handler.
QRecursiveMutex setupMutex;
std::shared_ptr<spdlog::sinks::dist_sink_mt> distSink;
std::shared_ptr<ZRRollingFileSink> fileSink;
bool consoleAdded = false;

const char *const kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

void addSink(const std::shared_ptr<spdlog::sinks::sink> &sink, const char *pattern = kPattern)
{
    // The pattern is set on each sink because the system log uses a shorter one. Setting a pattern
    // on the logger would overwrite them all through the fan-out sink.
    sink->set_pattern(pattern);
    distSink->add_sink(sink);
}

std::shared_ptr<spdlog::logger> makeLogger()
{
    if (!distSink)
        distSink = std::make_shared<spdlog::sinks::dist_sink_mt>();
    // Registering a second logger under the same name throws in spdlog, so one already registered
    // is returned as it is.
    auto existing = spdlog::get(ZRLogging::kLoggerName);
    if (existing)
        return existing;
    auto logger = std::make_shared<spdlog::logger>(ZRLogging::kLoggerName, distSink);
    // spdlog's default level is info, which would drop Qt's debug messages.
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::warn);
    spdlog::register_logger(logger);
    spdlog::set_default_logger(logger);
    return logger;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray text = message.toUtf8();
    // The view points into text, which must outlive the calls below. It is logged as a plain
    // message, not as a format string, so braces in a Qt message come out unchanged.
    const spdlog::string_view_t view(text.constData(), static_cast<size_t>(text.size()));
    auto logger = ZRLogging::logger();
    switch (type) {
    case QtDebugMsg:
        logger->debug(view);
        break;
    case QtInfoMsg:
        logger->info(view);
        break;
    case QtWarningMsg:
        logger->warn(view);
        break;
    case QtCriticalMsg:
        logger->error(view);
        break;
    case QtFatalMsg:
        logger->critical(view);
        // abort() runs no destructors, so buffered lines have to be written out first.
        logger->flush();
        std::abort();
    }
}

} // namespace

namespace ZRLogging {

std::shared_ptr<spdlog::logger> logger()
{
    QMutexLocker locker(&setupMutex);
    return makeLogger();
}

void addConsoleAndSystemLog()
{
    QMutexLocker locker(&setupMutex);
    makeLogger();
    if (consoleAdded)
        return;
    consoleAdded = true;
    addSink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // With no system log daemon the messages are dropped by the C library, quietly.
    // The system log stamps its own time.
    addSink(std::make_shared<spdlog::sinks::syslog_sink_mt>(kLoggerName, LOG_PID, LOG_USER, true), "[%l] %v");
    qInstallMessageHandler(qtMessageHandler);
}

void addRollingFileLog(const QString &folder)
{
    QMutexLocker locker(&setupMutex);
    makeLogger();
    if (fileSink) {
        if (fileSink->folder() == folder)
            return;
        // The old sink goes before the new one is added; otherwise messages would be written to
        // both folders.
        distSink->remove_sink(fileSink);
    }
    fileSink = std::make_shared<ZRRollingFileSink>(folder);
    addSink(fileSink);
}

QString fileLogFolder()
{
    QMutexLocker locker(&setupMutex);
    return fileSink ? fileSink->folder() : QString();
}

} // namespace ZRLogging
