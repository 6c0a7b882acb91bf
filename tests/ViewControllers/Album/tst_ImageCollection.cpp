// The image files of a folder: the flat, untagged and per-tag lists with their order, moves, the
// scan (the folder's own level, images only, hidden files too), one rescan per burst of changes,
// lists changed on the main thread while a scan runs, and the end of watching.

#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Album/AAPLImageCollection.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <sys/xattr.h>

namespace {

// Builds a file that exists only in memory: type and tags come from the values passed in, and the
// path under /nowhere need not exist. The URL is derived from the name, so files with different
// names stay distinct in lookups by URL.
AAPLImageFilePtr fileNamed(const QString &name, const QStringList &tags = {})
{
    AAPLImageFile::ResourceValues values;
    values.fileType = QStringLiteral("image/png");
    values.tagNames = tags;
    auto file = std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(QStringLiteral("/nowhere/") + name + QStringLiteral(".png")), values);
    file->DocumentName = name;
    return file;
}

// Keeps the order of the list, so comparing the result also checks the order.
QStringList namesOf(const QList<AAPLImageFilePtr> &files)
{
    return kavlo::test::textsOf(files, &AAPLImageFile::DocumentName);
}

// Sorted, because the tests using it check which files a scan found, not the order they were found
// in. The comparison goes by character code, which puts ".hidden.png" ahead of "one.png".
QStringList fileNamesOf(const QList<AAPLImageFilePtr> &files)
{
    QStringList names;
    for (const auto &file : files)
        names << file->filename();
    names.sort();
    return names;
}

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// carries on with its next line.
void writePicture(const QString &path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

// The tests on lists and moves use files made in memory, while the others write real pictures and
// wait for the collection to catch up. Where a test waits for scansApplied() to reach an exact
// count, an additional scan would break it just as a missing one would.
class TestImageCollection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_run = 0;

    // The counter goes up before use, giving folder-1, folder-2 and so on under one temporary
    // root. No test, and no data row of a test, sees files left by another.
    QString newFolder()
    {
        const QString path = m_root.path() + QStringLiteral("/folder-%1").arg(++m_run);
        QDir().mkpath(path);
        return path;
    }

    // A collection whose watch is in place, so the changes made next are seen.
    std::unique_ptr<AAPLImageCollection> watching(const QString &folder)
    {
        auto collection = std::make_unique<AAPLImageCollection>(QUrl::fromLocalFile(folder));
        [[maybe_unused]] const bool started =
            kavlo::test::waitUntil([&] { return collection->fileTreeWatcherThread()->isWatching(); });
        return collection;
    }

private Q_SLOTS:
    void listsKeepTagsAndOrder()
    {
        AAPLImageCollection collection(QUrl::fromLocalFile(newFolder()));
        // Carries two tags, so it has to show up in two per-tag lists and stay out of the untagged
        // one.
        const auto both = fileNamed(QStringLiteral("Beach"), {QStringLiteral("Red"), QStringLiteral("blue")});
        collection.addImageFile(fileNamed(QStringLiteral("zebra")));
        collection.addImageFile(both);
        collection.addImageFile(fileNamed(QStringLiteral("Apple")));
        collection.addImageFile(fileNamed(QStringLiteral("cat"), {QStringLiteral("Red")}));

        // The full list keeps the order of adding, while the untagged list is sorted by name:
        // zebra was added first but comes after Apple.
        QCOMPARE(namesOf(collection.imageFiles()), QStringList({"zebra", "Beach", "Apple", "cat"}));
        QCOMPARE(namesOf(collection.untaggedImageFiles()), QStringList({"Apple", "zebra"}));
        // Red was given by two files, yet makes one tag. By character code "Red" would come before
        // "blue", so the order checked next shows that case is ignored.
        QCOMPARE(collection.tags().size(), 2);
        QCOMPARE(collection.tags().at(0)->name(), QStringLiteral("blue")); // sorted, case-insensitive
        QCOMPARE(collection.tags().at(1)->description(), QStringLiteral("{Tag: Red}"));
        QCOMPARE(namesOf(collection.tagWithName(QStringLiteral("Red"))->imageFiles()), QStringList({"Beach", "cat"}));
        QCOMPARE(namesOf(collection.tagWithName(QStringLiteral("blue"))->imageFiles()), QStringList({"Beach"}));
        QCOMPARE(collection.imageFileForURL(both->url()), both);
        // Adding a name that is already there hands back the existing tag, with its files, instead
        // of a second one.
        QCOMPARE(collection.addTagWithName(QStringLiteral("Red")), collection.tagWithName(QStringLiteral("Red")));

        // Removal has to reach the full list, both tag lists and the URL lookup. The tag blue
        // outlives its last file with an empty list, which is why tagWithName() can still be
        // dereferenced below.
        collection.removeImageFile(both);
        QCOMPARE(namesOf(collection.imageFiles()), QStringList({"zebra", "Apple", "cat"}));
        QVERIFY(collection.tagWithName(QStringLiteral("blue"))->imageFiles().isEmpty());
        QCOMPARE(namesOf(collection.tagWithName(QStringLiteral("Red"))->imageFiles()), QStringList({"cat"}));
        QVERIFY(!collection.imageFileForURL(both->url()));
        // The index counts in the full list, where 0 is zebra. In the sorted untagged list 0 would
        // be Apple, which has to remain.
        collection.removeImageFileAtIndex(0);
        QCOMPARE(namesOf(collection.untaggedImageFiles()), QStringList({"Apple"}));
        collection.removeImageFileAtIndex(9); // nothing there
        QCOMPARE(collection.imageFiles().size(), 2);
        // The test's own shared pointer keeps the removed file alive. Its tags are printed in the
        // order given, not in the sorted order of the collection's tags.
        QCOMPARE(both->description(), QStringLiteral("{ImageFile: file:///nowhere/Beach.png, tags=(Red, blue)}"));
    }

    void movesCountTheTargetBeforeTheRemoval()
    {
        AAPLImageCollection collection(QUrl::fromLocalFile(newFolder()));
        for (const char *name : {"a", "b", "c", "d", "e", "f"})
            collection.addImageFile(fileNamed(QString::fromLatin1(name)));
        // Moving down: 4 names the place before "e" while "b" is still in the list. Once "b" is
        // taken out that place is index 3, giving a c d b e f.
        collection.moveImageFileFromIndex(1, 4);
        QCOMPARE(namesOf(collection.imageFiles()), QStringList({"a", "c", "d", "b", "e", "f"}));
        // Moving up needs no such shift: "e" leaves index 4 and lands at index 1, as the removal
        // lies behind the target.
        collection.moveImageFileFromIndex(4, 1);
        QCOMPARE(namesOf(collection.imageFiles()), QStringList({"a", "e", "c", "d", "b", "f"}));
        // With six files, 7 is no valid source, and the call must neither drop nor add an entry.
        collection.moveImageFileFromIndex(7, 0);
        QCOMPARE(collection.imageFiles().size(), 6);
    }

    void aChangeScansTheFolderOwnLevelForImages()
    {
        const QString folder = newFolder();
        writePicture(folder + QStringLiteral("/one.png"));
        writePicture(folder + QStringLiteral("/.hidden.png"));
        // The picture in the subfolder and the text file must both stay out of the list: one lies
        // a level too deep, the other is no image.
        QDir().mkpath(folder + QStringLiteral("/sub"));
        writePicture(folder + QStringLiteral("/sub/deep.png"));
        QFile text(folder + QStringLiteral("/notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("words");
        text.close();

        auto collection = watching(folder);
        QVERIFY(collection->imageFiles().isEmpty()); // the first scan waits for a change
        // This one write triggers a scan of the whole folder, so the two pictures made before the
        // watch are listed along with the new one.
        writePicture(folder + QStringLiteral("/two.png"));
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 1, 5000);
        QCOMPARE(fileNamesOf(collection->imageFiles()), QStringList({".hidden.png", "one.png", "two.png"}));
        const AAPLImageFilePtr one = collection->imageFileForURL(QUrl::fromLocalFile(folder + QStringLiteral("/one.png")));
        QVERIFY(one);
        QCOMPARE(one->fileType(), QStringLiteral("image/png"));
        QVERIFY(one->fileSize() > 0);

        // A deletion counts as a change too. The next scan must drop the file from the list and
        // from the URL lookup.
        QFile::remove(folder + QStringLiteral("/one.png"));
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 2, 5000);
        QCOMPARE(fileNamesOf(collection->imageFiles()), QStringList({".hidden.png", "two.png"}));
        QVERIFY(!collection->imageFileForURL(QUrl::fromLocalFile(folder + QStringLiteral("/one.png"))));
    }

    void aBurstOfChangesMakesOneRescan()
    {
        const QString folder = newFolder();
        auto collection = watching(folder);
        for (int i = 0; i < 6; ++i)
            writePicture(folder + QStringLiteral("/burst-%1.png").arg(i));
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 1, 5000);
        // Longer than the latency: no second report of the same burst.
        QTest::qWait(AAPLFileTreeWatcherThread::LatencyMilliseconds + 600);
        // The wait above keeps the event loop running, so a late second report would have been
        // handled and counted by now.
        QCOMPARE(collection->scansApplied(), 1);
        QCOMPARE(collection->imageFiles().size(), 6);
    }

    void listsChangedWhileAScanRunsStayConsistent()
    {
        const QString folder = newFolder();
        for (int i = 0; i < 40; ++i)
            writePicture(folder + QStringLiteral("/p%1.png").arg(i));
        AAPLImageCollection collection(QUrl::fromLocalFile(folder));
        // With the watch gone, the scans here are those the test asks for itself. Starting one by
        // hand still works after this call.
        collection.stopWatchingFolder();
        // The scan works on the files as they were when it was queued, while the main thread
        // keeps adding and removing; a file added both ways is recorded once.
        collection.startOrRestartFileTreeScan();
        for (int round = 0; round < 200; ++round) {
            const auto extra = fileNamed(QStringLiteral("extra%1").arg(round));
            collection.addImageFile(extra);
            collection.removeImageFile(extra);
        }
        // A second object for a picture the scan also finds. The two can be matched by URL only,
        // not by pointer.
        const auto early = std::make_shared<AAPLImageFile>(QUrl::fromLocalFile(folder + QStringLiteral("/p0.png")));
        collection.addImageFile(early);
        collection.startOrRestartFileTreeScan();
        collection.waitForScans();
        // Only a lower bound: the test does not settle whether both requests end as applied scans
        // or the restart replaces the first.
        KAVLO_TRY_VERIFY(collection.scansApplied() >= 1);
        collection.waitForScans();
        QCOMPARE(collection.imageFiles().size(), 40);
        QSet<QUrl> urls;
        for (const auto &file : collection.imageFiles())
            urls.insert(file->url());
        // 40 entries with 40 different URLs rule out both a duplicate p0.png and a leftover extra
        // file. None of the pictures has tags, so the untagged list must hold them all.
        QCOMPARE(urls.size(), 40);
        QCOMPARE(collection.untaggedImageFiles().size(), 40);
    }

    void changedFilesAreReadAnewWithTheirTags()
    {
        const QString folder = newFolder();
        const QString path = folder + QStringLiteral("/tagged.png");
        writePicture(path);
        const QByteArray name = QFile::encodeName(path);
        // 14 is the length of "Holiday,Family" without the closing zero, which must not become
        // part of the last tag. The attribute is set before the watch begins, so it causes no scan
        // of its own.
        if (::setxattr(name.constData(), "user.xdg.tags", "Holiday,Family", 14, 0) != 0)
            QSKIP("this file system keeps no user attributes");
        auto collection = watching(folder);
        writePicture(folder + QStringLiteral("/other.png"));
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 1, 5000);
        const auto tagged = collection->imageFileForURL(QUrl::fromLocalFile(path));
        QVERIFY(tagged);
        // The comma-separated value is split, and the tags keep their stored order.
        QCOMPARE(tagged->tagNames(), QStringList({"Holiday", "Family"}));
        QCOMPARE(collection->tagWithName(QStringLiteral("Family"))->imageFiles().size(), 1);

        // Retagged and rewritten two seconds later (so even a file system that keeps whole seconds
        // tells the times apart): the file moves between the lists.
        const QDateTime before = QFileInfo(path).lastModified();
        ::removexattr(name.constData(), "user.xdg.tags");
        writePicture(path);
        QFile rewritten(path);
        QVERIFY(rewritten.open(QIODevice::ReadWrite));
        // Set explicitly, as the rewrite may fall within the same second as the first write.
        // Dropping the tags, rewriting and setting the time follow closely enough to count as one
        // burst, hence exactly one more scan below.
        QVERIFY(rewritten.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
        rewritten.close();
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 2, 5000);
        QVERIFY(collection->tagWithName(QStringLiteral("Family"))->imageFiles().isEmpty());
        QCOMPARE(fileNamesOf(collection->untaggedImageFiles()), QStringList({"other.png", "tagged.png"}));
        // Still two: the file read anew takes the place of its older entry instead of joining it.
        QCOMPARE(collection->imageFiles().size(), 2);
    }

    void stoppedWatchingReportsNothing()
    {
        const QString folder = newFolder();
        auto collection = watching(folder);
        collection->stopWatchingFolder();
        QVERIFY(!collection->fileTreeWatcherThread());
        writePicture(folder + QStringLiteral("/late.png"));
        QTest::qWait(AAPLFileTreeWatcherThread::LatencyMilliseconds + 500); // a report would have come by now
        QCOMPARE(collection->scansApplied(), 0);

        // A folder that does not exist: no watch, and never a report.
        AAPLImageCollection missing(QUrl::fromLocalFile(m_root.path() + QStringLiteral("/absent")));
        // Here the thread object still exists but has ended by itself, unlike after
        // stopWatchingFolder(), which leaves a null pointer.
        KAVLO_TRY_VERIFY(missing.fileTreeWatcherThread()->isFinished());
        QVERIFY(!missing.fileTreeWatcherThread()->isWatching());
    }

    // The folder deleted, or moved away, and made again under its name: the collection follows
    // the name, as it did before the folder went, and lists the new folder's pictures (the watch
    // of the old folder went with it, so nothing was reported any more). Moved away, the old
    // folder's later changes are not its own.
    void aFolderMadeAgainIsWatchedAgain_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("deleted") << false;
        QTest::newRow("moved away") << true;
    }
    void aFolderMadeAgainIsWatchedAgain()
    {
        QFETCH(bool, moved);
        const QString folder = newFolder();
        auto collection = watching(folder);
        writePicture(folder + QStringLiteral("/first.png"));
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 1, 5000);
        QCOMPARE(collection->imageFiles().size(), 1);

        // A sibling under the same temporary root, so the move is a plain rename and the folder
        // itself lives on under the new name.
        const QString away = folder + QStringLiteral("-away");
        if (moved)
            QVERIFY(QDir().rename(folder, away));
        else
            QVERIFY(QDir(folder).removeRecursively());
        // Losing the folder is reported like a change within it, and the scan of the missing
        // folder empties the list.
        KAVLO_TRY_COMPARE_WITH_TIMEOUT(collection->scansApplied(), 2, 5000);
        QVERIFY(collection->imageFiles().isEmpty());

        QVERIFY(QDir().mkpath(folder));
        writePicture(folder + QStringLiteral("/again.png"));
        // Waits for the list rather than a scan count, since making the folder and writing the
        // picture may be reported together or apart.
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(collection->imageFiles().size() == 1, 5000);
        QCOMPARE(fileNamesOf(collection->imageFiles()), QStringList({"again.png"}));
        if (moved) {
            // The count is taken afresh because the number of scans up to here is not fixed. A
            // write in the moved folder must leave it unchanged.
            const int scans = collection->scansApplied();
            writePicture(away + QStringLiteral("/elsewhere.png"));
            QTest::qWait(AAPLFileTreeWatcherThread::LatencyMilliseconds + 500);
            QCOMPARE(collection->scansApplied(), scans);
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the definition.
KAVLO_TEST_MAIN(TestImageCollection)
#include "tst_ImageCollection.moc"
