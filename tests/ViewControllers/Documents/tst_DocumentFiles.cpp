// A document's pair of files: the names, and a new pair that never costs the old one. The new
// files are written under temporary names, swapped in with the old ones set aside, and the old
// ones go only when the change is kept; a failure at any step leaves the folder as it was.

#include "FileSizeLimit.h"
#include "SyncedToDisk.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "ViewControllers/Documents/ZRDocumentFiles.h"

#include <QDir>
#include <QImageReader>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDocumentFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_sources;
    QString m_folder;

private Q_SLOTS:
    void init()
    {
        QDir(m_sources.path()).mkpath(QStringLiteral("data"));
        m_folder = m_sources.filePath(QStringLiteral("data"));
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    void names_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::newRow("letter case kept") << "/tmp/Scan.PDF" << "D1.PDF";
        QTest::newRow("last extension") << "/tmp/backup.tar.gz" << "D1.gz";
        QTest::newRow("no extension: a lone dot") << "/tmp/README" << "D1.";
        QTest::newRow("a hidden name is no extension") << "/tmp/.profile" << "D1.";
    }
    void names()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        QCOMPARE(ZRDocumentFiles::documentFilePath("/data", "D1", ZRDocumentFiles::extensionOf(source)), "/data/" + file);
        QCOMPARE(ZRDocumentFiles::thumbnailFilePath("/data", "D1"), QStringLiteral("/data/D1_t.jpg"));
    }

    void aNewPairLandsUnderItsNames()
    {
        const QString source = m_sources.filePath("Receipt.JPG");
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(1200, 800)).save(source, "JPEG"));
        ZRDocumentPair pair(m_folder, "D1");
        QCOMPARE(pair.stage(ZRDocumentSource{source, QImage()}, kavlo::test::filledImage(Qt::red, QSize(1200, 800))), std::nullopt);
        QCOMPARE(pair.swapIn(QString(), QString()), std::nullopt);
        QCOMPARE(pair.supersededFiles(), QStringList());
        pair.commit();

        QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({"D1.JPG", "D1_t.jpg"}));
        QCOMPARE(kavlo::test::fileBytes(m_folder + "/D1.JPG"), kavlo::test::fileBytes(source));
        QImageReader thumbnail(m_folder + "/D1_t.jpg");
        QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
        QCOMPARE(thumbnail.size(), QSize(229, 280)); // fitted and centred into the frame

        // A picture held in memory is stored as PNG at its own size.
        ZRDocumentPair still(m_folder, "D2");
        QCOMPARE(still.stage(ZRDocumentSource{QString(), kavlo::test::filledImage(Qt::blue, QSize(1280, 960))}, kavlo::test::filledImage(Qt::blue, QSize(150, 210))),
                 std::nullopt);
        QCOMPARE(still.swapIn(QString(), QString()), std::nullopt);
        still.commit();
        QCOMPARE(QImageReader(m_folder + "/D2.png").format(), QByteArray("png"));
        QCOMPARE(QImageReader(m_folder + "/D2.png").size(), QSize(1280, 960));
        QCOMPARE(QImageReader(m_folder + "/D2_t.jpg").size(), QSize(150, 210)); // small: as it is
    }

    void aReplacementKeepsTheOldPairUntilCommitted_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("keep");
        QTest::newRow("same extension, kept") << "new.pdf" << true;
        QTest::newRow("same extension, undone") << "new.pdf" << false;
        QTest::newRow("other extension, kept") << "new.png" << true;
        QTest::newRow("other extension, undone") << "new.png" << false;
    }
    void aReplacementKeepsTheOldPairUntilCommitted()
    {
        QFETCH(QString, newName);
        QFETCH(bool, keep);
        const QString oldFile = m_folder + "/D1.pdf";
        const QString oldThumbnail = m_folder + "/D1_t.jpg";
        write(oldFile, "old file");
        write(oldThumbnail, "old thumbnail");
        const QString source = m_sources.filePath(newName);
        write(source, "new file");

        ZRDocumentPair pair(m_folder, "D1");
        QCOMPARE(pair.stage(ZRDocumentSource{source, QImage()}, kavlo::test::filledImage(Qt::green, QSize(100, 100))), std::nullopt);
        // Staged: the old pair is untouched and in place.
        QCOMPARE(kavlo::test::fileBytes(oldFile), QByteArray("old file"));
        QCOMPARE(kavlo::test::fileBytes(oldThumbnail), QByteArray("old thumbnail"));
        QCOMPARE(pair.swapIn(oldFile, oldThumbnail), std::nullopt);
        QCOMPARE(kavlo::test::fileBytes(pair.filePath()), QByteArray("new file"));

        if (keep) {
            const QStringList superseded = pair.supersededFiles();
            pair.commit();
            for (const QString &old : superseded)
                QFile::remove(old);
            QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({QFileInfo(pair.filePath()).fileName(), "D1_t.jpg"}));
            QCOMPARE(superseded, pair.filePath() == oldFile ? QStringList() : QStringList{oldFile});
            QVERIFY(kavlo::test::fileBytes(oldThumbnail) != QByteArray("old thumbnail"));
        } else {
            pair.rollBack();
            QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({"D1.pdf", "D1_t.jpg"}));
            QCOMPARE(kavlo::test::fileBytes(oldFile), QByteArray("old file"));
            QCOMPARE(kavlo::test::fileBytes(oldThumbnail), QByteArray("old thumbnail"));
        }
    }

    void anIDThatNamesNoFileOfTheFolderGetsANewName_data()
    {
        QTest::addColumn<QString>("documentID");
        QTest::newRow("a path out of the folder") << "../Holiday";
        QTest::newRow("a subfolder") << "Scans/D1";
        QTest::newRow("too long a name") << QString(250, QLatin1Char('d'));
    }
    void anIDThatNamesNoFileOfTheFolderGetsANewName()
    {
        // A data file or backup made elsewhere may hold any text as a document's ID.
        QFETCH(QString, documentID);
        const QString outside = m_sources.filePath("Holiday.jpg");
        write(outside, "a photo of the user's own");
        write(m_folder + "/D1.jpg", "old file");
        const QString source = m_sources.filePath("new.jpg");
        write(source, "new file");
        const QStringList besideTheFolder = kavlo::test::fileNamesIn(m_sources.path());

        ZRDocumentPair pair(m_folder, documentID);
        QCOMPARE(pair.stage(ZRDocumentSource{source, QImage()}, kavlo::test::filledImage(Qt::red, QSize(50, 50))), std::nullopt);
        QCOMPARE(pair.swapIn(m_folder + "/D1.jpg", QString()), std::nullopt);
        pair.commit();

        QCOMPARE(kavlo::test::fileBytes(outside), QByteArray("a photo of the user's own"));
        QCOMPARE(QFileInfo(pair.filePath()).absolutePath(), QFileInfo(m_folder).absoluteFilePath());
        QCOMPARE(QFileInfo(pair.thumbnailPath()).absolutePath(), QFileInfo(m_folder).absoluteFilePath());
        QCOMPARE(kavlo::test::fileBytes(pair.filePath()), QByteArray("new file"));
        QCOMPARE(kavlo::test::fileNamesIn(m_folder).size(), 3); // the old file goes only with the save
        QCOMPARE(kavlo::test::fileNamesIn(m_sources.path()), besideTheFolder);
    }

    // A file name with a dot early and a long text after it: what follows the dot is too long
    // to follow the ID in a name of the folder (or in the temporary name the copy is first
    // written under). The file is still taken, stored as one without an extension.
    void aSourceWhoseExtensionNamesNoFileIsStoredWithoutOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("the copy's name fits, its temporary one not") << "x." + QString(212, QLatin1Char('e'));
        QTest::newRow("the copy's name does not fit") << "x." + QString(230, QLatin1Char('e'));
        QTest::newRow("two bytes a letter") << "Scan 2024. " + QString(110, QChar(0x00FC));
    }
    void aSourceWhoseExtensionNamesNoFileIsStoredWithoutOne()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        const QString source = m_sources.filePath(name);
        write(source, "a scan");
        QVERIFY(QFile::exists(source));

        ZRDocumentPair pair(m_folder, QStringLiteral("0F4F4331-92D5-54AF-A160-9E598C8DBDFD"));
        QCOMPARE(pair.stage(ZRDocumentSource{source, QImage()}, kavlo::test::filledImage(Qt::red, QSize(50, 50))), std::nullopt);
        QCOMPARE(pair.swapIn(QString(), QString()), std::nullopt);
        pair.commit();
        QCOMPARE(pair.filePath(), m_folder + "/0F4F4331-92D5-54AF-A160-9E598C8DBDFD.");
        QCOMPARE(kavlo::test::fileBytes(pair.filePath()), QByteArray("a scan"));
        QCOMPARE(kavlo::test::fileNamesIn(m_folder),
                 QStringList({"0F4F4331-92D5-54AF-A160-9E598C8DBDFD.", "0F4F4331-92D5-54AF-A160-9E598C8DBDFD_t.jpg"}));
    }

    void aFailedCopyLeavesTheFolderAsItWas()
    {
        write(m_folder + "/D1.bin", "old file");
        write(m_folder + "/D1_t.jpg", "old thumbnail");
        const QString source = m_sources.filePath("big.bin");
        write(source, QByteArray(256 * 1024, 'x'));
        std::optional<QString> failure;
        {
            FileSizeLimit limit(64 * 1024);
            ZRDocumentPair pair(m_folder, "D1");
            failure = pair.stage(ZRDocumentSource{source, QImage()}, kavlo::test::filledImage(Qt::red, QSize(50, 50)));
        }
        QVERIFY(failure);
        QVERIFY2(failure->contains("D1.bin"), qPrintable(*failure));
        // The write refused part-way names its cause first (the size limit stands in for a full
        // disk), never a bare "Unknown error".
        QVERIFY2(failure->startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(*failure));
        QVERIFY2(!failure->contains("Unknown error"), qPrintable(*failure));
        QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({"D1.bin", "D1_t.jpg"}));
        QCOMPARE(kavlo::test::fileBytes(m_folder + "/D1.bin"), QByteArray("old file"));
        QCOMPARE(kavlo::test::fileBytes(m_folder + "/D1_t.jpg"), QByteArray("old thumbnail"));
    }

    // The disk fills up while the thumbnail is written, after the file went in: the failure
    // names its cause, and the folder is as it was.
    void aThumbnailThatCannotBeWrittenNamesItsCause()
    {
        write(m_folder + "/D1_t.jpg", "old thumbnail");
        const QString source = m_sources.filePath("small.bin");
        write(source, QByteArray(100, 'x'));
        // Noise does not compress: its thumbnail is far larger than the limit.
        QImage noise(229, 280, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (x * 7919u + y * 104729u) * 2654435761u);
        std::optional<QString> failure;
        {
            FileSizeLimit limit(8 * 1024);
            ZRDocumentPair pair(m_folder, "D1");
            failure = pair.stage(ZRDocumentSource{source, QImage()}, noise);
        }
        QVERIFY(failure);
        QVERIFY2(failure->startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(*failure));
        QVERIFY2(failure->contains("D1_t.jpg"), qPrintable(*failure));
        QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({"D1_t.jpg"}));
        QCOMPARE(kavlo::test::fileBytes(m_folder + "/D1_t.jpg"), QByteArray("old thumbnail"));
    }

    void anUnreadableSourceIsNamed()
    {
        ZRDocumentPair pair(m_folder, "D1");
        const std::optional<QString> failure = pair.stage(ZRDocumentSource{m_sources.filePath("gone.pdf"), QImage()}, QImage());
        QVERIFY(failure);
        QVERIFY2(failure->contains("gone.pdf"), qPrintable(*failure));
        QVERIFY(kavlo::test::fileNamesIn(m_folder).isEmpty());
    }

    void aPairNeitherKeptNorUndoneIsUndone()
    {
        write(m_folder + "/D1.txt", "old file");
        const QString source = m_sources.filePath("new.txt");
        write(source, "new file");
        {
            ZRDocumentPair pair(m_folder, "D1");
            QCOMPARE(pair.stage(ZRDocumentSource{source, QImage()}, QImage()), std::nullopt);
            QCOMPARE(pair.swapIn(m_folder + "/D1.txt", QString()), std::nullopt);
            QCOMPARE(pair.thumbnailPath(), QString()); // no preview, no thumbnail
        }
        QCOMPARE(kavlo::test::fileNamesIn(m_folder), QStringList({"D1.txt"}));
        QCOMPARE(kavlo::test::fileBytes(m_folder + "/D1.txt"), QByteArray("old file"));
    }

    // After a power cut, the data file saved after a new file was put in place must not name a
    // file found empty or missing: the file is synced before it takes its name, and the folder
    // once it has it. The same for a copied file, a picture in memory and an edited picture.
    void aNewFileIsOnTheDiskBeforeItIsInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("copied file") << "copy";
        QTest::newRow("picture in memory") << "picture";
        QTest::newRow("edited picture") << "edit";
    }
    void aNewFileIsOnTheDiskBeforeItIsInPlace()
    {
        QFETCH(QString, kind);
        const QImage picture = kavlo::test::filledImage(Qt::red, QSize(300, 200));
        const QString source = m_sources.filePath("Scan.pdf");
        write(source, "%PDF-1.4 scan");
        kavlo::test::syncedToDisk.clear();
        QString file;
        if (kind == "edit") {
            file = m_folder + "/D1.jpg";
            write(file, "old picture");
            kavlo::test::syncedToDisk.clear();
            QCOMPARE(ZRDocumentFiles::replaceImageFiles(picture, file, m_folder + "/D1_t.jpg"), std::nullopt);
        } else {
            ZRDocumentPair pair(m_folder, "D1");
            const ZRDocumentSource from = kind == "copy" ? ZRDocumentSource{source, QImage()} : ZRDocumentSource{QString(), picture};
            QCOMPARE(pair.stage(from, picture), std::nullopt);
            QCOMPARE(pair.swapIn(QString(), QString()), std::nullopt);
            pair.commit();
            file = pair.filePath();
        }
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY2(kavlo::test::wasSyncedToDisk(file), qPrintable(file));
        QVERIFY(kavlo::test::wasSyncedToDisk(m_folder));
    }

    void sameFileFollowsLinks()
    {
        const QString file = m_folder + "/D1.jpg";
        write(file, "x");
        QVERIFY(ZRDocumentFiles::isSameFile(file, m_folder + "/../data/D1.jpg"));
        QVERIFY(QFile::link(file, m_sources.filePath("link.jpg")));
        QVERIFY(ZRDocumentFiles::isSameFile(m_sources.filePath("link.jpg"), file));
        QVERIFY(!ZRDocumentFiles::isSameFile(file, m_folder + "/other.jpg"));
        QVERIFY(!ZRDocumentFiles::isSameFile(QString(), QString()));
        QFile::remove(m_sources.filePath("link.jpg"));
    }
};

KAVLO_TEST_MAIN(TestDocumentFiles)
#include "tst_DocumentFiles.moc"
