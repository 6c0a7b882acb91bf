// The user's home and Documents folders as the data folder finds them, whatever the environment
// and the desktop's folder settings say.

#include "Model/ZRData.h"
#include "Model/ZRUserFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

TEST(UserFolders, AHomeThatIsUnsetEmptyOrRelativeIsTheAccountsOwn)
{
    const QByteArray testHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", testHome); });
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir);
    const QString accountHome = QFile::decodeName(account->pw_dir);

    for (const char *home : {static_cast<const char *>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home ? home : "unset");
        if (home)
            qputenv("HOME", home);
        else
            qunsetenv("HOME");
        zrfolders::settleHomeFolder();
        EXPECT_EQ(QDir::homePath(), accountHome);
    }
    // A home that is set is the user's choice, whoever the account is.
    qputenv("HOME", testHome);
    zrfolders::settleHomeFolder();
    EXPECT_EQ(qgetenv("HOME"), testHome);
}

// user-dirs.dirs as the user or a tool left it. Relative names would put the data folder under the
// folder the program was started from; they give ~/Documents instead.
TEST(UserFolders, TheDataFolderNeverDependsOnTheFolderStartedFrom)
{
    const QString home = QDir::homePath();
    // Qt reads the file only outside its test mode; HOME and XDG_CONFIG_HOME stay the test's own.
    QStandardPaths::setTestModeEnabled(false);
    const QString userDirs = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/user-dirs.dirs";
    ASSERT_TRUE(userDirs.startsWith(QDir::homePath() + "/"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userDirs).absolutePath()));
    QTemporaryDir startedFrom;
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedFrom.path()));
    const auto restore = qScopeGuard([&] {
        QFile::remove(userDirs);
        QDir::setCurrent(before);
        QStandardPaths::setTestModeEnabled(true);
    });

    struct Case
    {
        QByteArray line;
        QString documents;
    };
    const Case cases[] = {
        {R"(XDG_DOCUMENTS_DIR="$HOME/Papers")", home + "/Papers"},
        {R"(XDG_DOCUMENTS_DIR="$HOME/")", home},
        {"XDG_DOCUMENTS_DIR=\"" + elsewhere.path().toUtf8() + "\"", elsewhere.path()},
        {R"(XDG_DOCUMENTS_DIR="Docs")", home + "/Documents"},
        {R"(XDG_DOCUMENTS_DIR="")", home + "/Documents"},
        {R"(XDG_DOCUMENTS_DIR="~/Docs")", home + "/Documents"},
        {R"(XDG_DOCUMENTS_DIR="${HOME}/Docs")", home + "/Documents"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QFile file(userDirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.line + "\n");
        file.close();
        EXPECT_EQ(zrfolders::documentsFolder(), c.documents);
        EXPECT_EQ(ZRData().dataFolder(), c.documents + "/kavlo");
        EXPECT_TRUE(QDir(startedFrom.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}
