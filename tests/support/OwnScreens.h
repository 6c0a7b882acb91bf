#pragma once
// Test functions that need screens of other sizes than the program was started on. The offscreen
// platform reads its screens once, at start (QT_QPA_PLATFORM=offscreen:configfile=...), so such a
// function runs in a child process of the same program, started on the screens it names; its
// outcome there is its outcome here. The screen sets are the files in support/screens (the
// program is built with KAVLO_TEST_SCREENS naming that folder).
//
//     void aTestOnAWideScreen()
//     {
//         KAVLO_ON_SCREENS("desktop-1600x1000");
//         ... // runs on those screens only
//     }

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kavlo::test {

// The platform setting that starts a program on the screens of support/screens/<name>.json.
inline QString screensPlatform(const char *name)
{
    return QStringLiteral("offscreen:configfile=%1/%2.json")
        .arg(QStringLiteral(KAVLO_TEST_SCREENS), QString::fromLatin1(name));
}

// True when this process runs on the screens of `name`: the test function goes on. Otherwise
// runs the current test function (its current data row) in a child on them and reports the
// child's failure or skip against `file` and `line`; false, and the function returns.
inline bool runsHereOnScreens(const char *name, const char *file, int line)
{
    const QString platform = screensPlatform(name);
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == platform)
        return true;

    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {function});
    const bool finished = child.waitForFinished(240000);
    if (!finished)
        child.kill();
    child.waitForFinished();
    const QString output = QString::fromUtf8(child.readAll());

    // What the child said about the function: its FAIL! or SKIP lines with their locations.
    QStringList said;
    bool skipped = false;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const bool fail = lines.at(i).startsWith(QLatin1String("FAIL!"));
        const bool skip = lines.at(i).startsWith(QLatin1String("SKIP"));
        if (!fail && !skip)
            continue;
        skipped = skipped || skip;
        said << lines.at(i).trimmed();
        if (i + 1 < lines.size() && lines.at(i + 1).trimmed().startsWith(QLatin1String("Loc:")))
            said << lines.at(i + 1).trimmed();
    }
    const QString on = QStringLiteral(" (on the screens of %1)").arg(QString::fromLatin1(name));
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        const QString why = said.isEmpty() ? output.right(2000) : said.join(QLatin1Char('\n'));
        QTest::qFail(qPrintable((finished ? QStringLiteral("failed") : QStringLiteral("did not finish")) + on
                                + QStringLiteral(":\n") + why),
                     file, line);
    } else if (skipped) {
        QTest::qSkip(qPrintable(said.join(QLatin1Char('\n')) + on), file, line);
    }
    return false;
}

} // namespace kavlo::test

// The rest of the test function runs on the screens of support/screens/<name>.json: here when the
// program was started on them, else in a child process started on them.
#define KAVLO_ON_SCREENS(name)                                                       \
    do {                                                                             \
        if (!kavlo::test::runsHereOnScreens(name, __FILE__, __LINE__))               \
            return;                                                                  \
    } while (false)
