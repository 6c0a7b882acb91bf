#pragma once
// Shared by the fuzz targets: a private HOME made before Qt starts (no run ever touches a real
// user's files), a QCoreApplication as the program has one, and silence for the warnings that
// every refused input prints. A broken promise of the code under test aborts, which libFuzzer
// reports as a finding with the input that caused it.

#include "PrivateHome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kavlo::fuzz {

inline QString &privateHome()
{
    static QString home;
    return home;
}

inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

inline void setUp(int *argc, char ***argv)
{
    std::string pattern = QDir::tempPath().toStdString() + "/kavlo-fuzz-home-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    privateHome() = QString::fromStdString(pattern);
    useHomeFolder(QByteArray(pattern.c_str()));
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(quietMessages);
    // Lives as long as the process: libFuzzer never returns to a caller that could delete it.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
    QCoreApplication::setOrganizationName(QStringLiteral("KavloFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("KavloFuzz"));
}

// A broken invariant: says which, and aborts so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "Invariant broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace kavlo::fuzz
