// The file log's rules: a new file when the next message would pass the size limit or when the
// file has been in use for its period, at most N files kept, and a restart within the period
// writes on in the newest file. Qt's messages reach the same log.

#include "App/ZRLogging.h"
#include "App/ZRRollingFileSink.h"
#include "TestSupport.h"

#include <spdlog/logger.h>
#include <spdlog/spdlog.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Drives the sink with a clock moved by hand and small limits, in a temporary folder, then checks
// the number, size and bytes of the files left behind. loggerFor wraps a sink in a logger whose
// output is the bare message and a line break, so a test can work out in advance which message
// begins a new file. A clock is declared before the sinks that use it, because a sink keeps
// calling back into it. The last test works on the process-wide loggers and Qt's message handler
// instead.
struct FakeClock
{
    QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0));
    // The function holds a pointer to this object, so a later change of `now` is seen at the
    // sink's next call. The object must stay where it is and outlive the sink.
    ZRRollingFileSink::Clock fn()
    {
        return [this] { return now; };
    }
};

// A logger writing only to the sink, without any pattern decoration, so sizes are exact.
std::shared_ptr<spdlog::logger> loggerFor(const std::shared_ptr<ZRRollingFileSink> &sink)
{
    sink->set_pattern("%v");
    // The logger is not registered with spdlog and shares the sink. Used as a temporary, it is
    // gone at the end of its statement and leaves the caller's pointer as the owner.
    return std::make_shared<spdlog::logger>("test", sink);
}

} // namespace

class RollingFileSinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileWhenTheNextMessageWouldPassTheSize()
    {
        QTemporaryDir dir;
        FakeClock clock;
        auto sink = std::make_shared<ZRRollingFileSink>(dir.path() + "/LOGS", 1000, 86400, 7, clock.fn());
        auto logger = loggerFor(sink);
        const std::string line(99, 'x'); // 100 bytes with the line break
        // 25 lines of 100 bytes make 2500: ten fill a file to exactly 1000, the eleventh begins
        // the next, so the files hold 1000, 1000 and 500.
        for (int i = 0; i < 25; ++i) {
            clock.now = clock.now.addSecs(1); // distinct starts, as in a running program
            logger->info(line);
        }
        const QStringList files = sink->logFiles();
        QCOMPARE(files.size(), 3);
        qint64 total = 0;
        for (const QString &file : files) {
            QVERIFY2(QFileInfo(file).size() <= 1000, qPrintable(file));
            total += QFileInfo(file).size();
        }
        QCOMPARE(total, qint64(2500)); // nothing lost across the roll-overs
        // The limit itself is allowed: the tenth line, ending at byte 1000, still belongs to the
        // first file.
        QCOMPARE(QFileInfo(files.at(0)).size(), qint64(1000));
    }

    void oversizedMessageStillLandsInAnEmptyFile()
    {
        QTemporaryDir dir;
        FakeClock clock;
        auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 50, 86400, 7, clock.fn());
        auto logger = loggerFor(sink);
        // 200 characters and the line break are 201 bytes, over the limit of 50 even in an empty
        // file. The message is written whole, and no empty file is left beside it.
        logger->info(std::string(200, 'y'));
        QCOMPARE(sink->logFiles().size(), 1);
        QCOMPARE(kavlo::test::fileBytes(sink->logFiles().first()).size(), 201);
    }

    void newFileAfterThePeriod()
    {
        QTemporaryDir dir;
        FakeClock clock;
        auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 1 << 20, 86400, 7, clock.fn());
        auto logger = loggerFor(sink);
        logger->info("first");
        // One second short of the period of 86400; the size limit of 1 MiB plays no part here.
        clock.now = clock.now.addSecs(86399);
        logger->info("same day");
        QCOMPARE(sink->logFiles().size(), 1);
        // Exactly 86400 seconds after the first message: reaching the period is enough for a new
        // file.
        clock.now = clock.now.addSecs(1);
        logger->info("next day");
        const QStringList files = sink->logFiles();
        QCOMPARE(files.size(), 2);
        QCOMPARE(kavlo::test::fileBytes(files.at(0)), QByteArray("first\nsame day\n"));
        QCOMPARE(kavlo::test::fileBytes(files.at(1)), QByteArray("next day\n"));
    }

    void keepsOnlyTheNewestFilesAndLeavesOtherFilesAlone()
    {
        QTemporaryDir dir;
        FakeClock clock;
        // It shares the folder and the .log ending but not the sink's naming, so it must neither
        // count towards the seven nor be deleted.
        QFile foreign(dir.path() + "/notes.log");
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("mine");
        foreign.close();

        auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 1 << 20, 86400, 7, clock.fn());
        auto logger = loggerFor(sink);
        // Each message comes a full period after the one before and begins its own file. Of days 0
        // to 9 the seven newest stay, 3 to 9; the last step of the clock makes no file, as no
        // message follows it.
        for (int day = 0; day < 10; ++day) {
            logger->info("day {}", day);
            clock.now = clock.now.addSecs(86400);
        }
        const QStringList files = sink->logFiles();
        QCOMPARE(files.size(), 7);
        QCOMPARE(kavlo::test::fileBytes(files.first()), QByteArray("day 3\n"));
        QCOMPARE(kavlo::test::fileBytes(files.last()), QByteArray("day 9\n"));
        QCOMPARE(sink->currentFilePath(), files.last());
        QVERIFY(QFile::exists(dir.path() + "/notes.log"));
    }

    void restartWithinThePeriodWritesOnInTheNewestFile()
    {
        QTemporaryDir dir;
        FakeClock clock;
        {
            // The end of this block destroys the sink, which stands for the end of the first run;
            // the next sink knows the file only from the folder.
            auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 1 << 20, 86400, 7, clock.fn());
            loggerFor(sink)->info("run one");
        }
        clock.now = clock.now.addSecs(3600);
        {
            auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 1 << 20, 86400, 7, clock.fn());
            loggerFor(sink)->info("run two");
            QCOMPARE(sink->logFiles().size(), 1);
            QCOMPARE(kavlo::test::fileBytes(sink->logFiles().first()), QByteArray("run one\nrun two\n"));
        }
        // A day later the old file has had its period: a new one begins.
        clock.now = clock.now.addSecs(86400);
        // The file began 3600 + 86400 = 90000 seconds ago, past its period, so this sink does not
        // write on in it.
        auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 1 << 20, 86400, 7, clock.fn());
        loggerFor(sink)->info("run three");
        QCOMPARE(sink->logFiles().size(), 2);
    }

    void twoFilesBegunInTheSameSecondDoNotCollide()
    {
        QTemporaryDir dir;
        FakeClock clock;
        // Each line is 9 bytes, so a second one would make 18 and pass the limit of 10. The clock
        // stands still, so three files share one start and still need different names that sort in
        // the order of writing.
        auto sink = std::make_shared<ZRRollingFileSink>(dir.path(), 10, 86400, 7, clock.fn());
        auto logger = loggerFor(sink);
        logger->info("aaaaaaaa");
        logger->info("bbbbbbbb");
        logger->info("cccccccc");
        const QStringList files = sink->logFiles();
        QCOMPARE(files.size(), 3);
        QCOMPARE(kavlo::test::fileBytes(files.at(0)), QByteArray("aaaaaaaa\n"));
        QCOMPARE(kavlo::test::fileBytes(files.at(2)), QByteArray("cccccccc\n"));
    }

    void fileNameCarriesItsStart()
    {
        const QDateTime start(QDate(2023, 12, 31), QTime(23, 59, 58));
        // The name keeps the start to the second, and reading it back gives the same time.
        QCOMPARE(ZRRollingFileSink::startOfFileName(ZRRollingFileSink::fileNameFor(start)), start);
        QVERIFY(!ZRRollingFileSink::startOfFileName("kavlo_garbage.log").isValid());
    }

    void qtMessagesReachTheFileLog()
    {
        QTemporaryDir dir;
        ZRLogging::addConsoleAndSystemLog();
        ZRLogging::addRollingFileLog(dir.path() + "/LOGS");
        QCOMPARE(ZRLogging::fileLogFolder(), dir.path() + "/LOGS");
        qWarning("a warning for the file log %d", 42);
        qDebug() << "a debug line";
        // The lines may still be in a buffer; without the flush the file could be read too early.
        spdlog::default_logger()->flush();
        const QStringList files = QDir(dir.path() + "/LOGS").entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QByteArray text = kavlo::test::fileBytes(dir.path() + "/LOGS/" + files.first());
        QVERIFY2(text.contains("[warning] a warning for the file log 42"), text.constData());
        // spdlog's default level is info, so this line arrives only if the set-up lets debug
        // messages through.
        QVERIFY(text.contains("[debug] a debug line"));
        // Puts Qt's own handler back, so that later messages do not go to a log whose temporary
        // folder is about to be removed.
        qInstallMessageHandler(nullptr);
    }
};

KAVLO_TEST_GUILESS_MAIN(RollingFileSinkTest)
#include "tst_RollingFileSink.moc"
