// The one way a path is opened for reading: only a regular file (or a link to one) is, and what is
// refused says why.

#include "Model/ZRRegularFiles.h"
#include "SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct RegularFiles : ::testing::Test
{
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
};

TEST_F(RegularFiles, OnlyARegularFileIsOpenedAndRead)
{
    const QString plain = write("plain.txt", "held");
    ASSERT_TRUE(QFile::link(plain, dir.filePath("link.txt")));
    for (const QString &path : {plain, dir.filePath("link.txt")}) {
        EXPECT_EQ(zrfile::readablePath(path), path);
        QFile file(path);
        QString reason = "untouched";
        ASSERT_TRUE(zrfile::openForReading(file, &reason)) << path.toStdString();
        EXPECT_EQ(file.readAll(), "held");
        EXPECT_FALSE(file.isWritable());
        EXPECT_EQ(reason, "untouched");
    }
}

// Each refused at once: none of them is opened, so a named pipe holds nothing up.
TEST_F(RegularFiles, WhatIsNoRegularFileIsRefusedWithTheReason)
{
    const auto specials = kavlo::test::makeSpecialFiles(dir.path());
    ASSERT_FALSE(specials.isEmpty());
    QList<kavlo::test::SpecialFile> refused{{"missing", dir.filePath("nowhere.jpg")}, {"empty path", QString()}};
    for (const auto &special : specials)
        if (QByteArray(special.kind) != "empty file" && QByteArray(special.kind) != "huge sparse file")
            refused << special;
    for (const auto &special : refused) {
        SCOPED_TRACE(special.kind);
        EXPECT_TRUE(zrfile::readablePath(special.path).isEmpty());
        QFile file(special.path);
        QString reason;
        EXPECT_FALSE(zrfile::openForReading(file, &reason));
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(reason, zrfile::notRegularFileReason());
        EXPECT_FALSE(zrfile::openForReading(file)); // no reason asked for
    }
}

TEST_F(RegularFiles, ARegularFileThatWillNotOpenGivesTheOpeningsReason)
{
    const QString plain = write("plain.txt", "held");
    // No descriptor left for the process (as root, permissions refuse nothing): the file is seen
    // as a file, and only its opening fails.
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = limits;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    QFile file(plain);
    QString reason;
    const bool opened = zrfile::openForReading(file, &reason);
    setrlimit(RLIMIT_NOFILE, &limits);
    EXPECT_FALSE(opened);
    EXPECT_EQ(zrfile::readablePath(plain), plain);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_NE(reason, zrfile::notRegularFileReason());
    EXPECT_EQ(reason, file.errorString());
}

} // namespace
