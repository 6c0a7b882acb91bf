// The Documents tab's preview is read on a worker: what it shows once read is what previewOfFile
// makes of the file, pixel for pixel; only the last selection's read arrives (a later selection,
// a deselection, a cleared panel or another item drop an earlier read still under way); a panel
// or tabs view deleted mid-read receives nothing; and the control states a selection gives, with
// those its preview brings once read, are those of a selection whose preview is made at once.

#include "HeldWorkers.h"
#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImageView.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The picture as the well keeps it: previews are compared through the same conversion.
QImage asShown(const QImage &image)
{
    return QPixmap::fromImage(image).toImage();
}

bool writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(200, 200, 2000, 1200), QColor(30, 90, 160));
        painter.drawText(QPoint(300, 2000), QStringLiteral("Page %1").arg(page + 1));
    }
    return painter.end();
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

class TestDocumentPreviewReads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<ZRItemTabsView> m_tabs;
    QV_InventoryItemPtr m_item;
    QList<ZRControlStates> m_emitted;

    ZRDocumentPanelView *panel() const { return m_tabs->documentPanel; }
    QString file(const QString &name) const { return m_folder.filePath(name); }

    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QString &path, const QV_InventoryItemPtr &item)
    {
        auto document = m_store->insertNewInventoryDocument(name, QString(), path, QString(),
                                                            QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        document->itemID = item->ID;
        return document;
    }

    ZRM_InventoryDocumentPtr addDocument(const QString &name, const QString &path)
    {
        return addDocument(name, path, m_item);
    }

    // Selects the row of `document` alone (the list read anew first when it lacks it); the read it
    // starts is not waited for.
    void select(const ZRM_InventoryDocumentPtr &document)
    {
        int row = int(m_tabs->rows().documentIncSearchResultArray().indexOf(document));
        if (row < 0) {
            m_tabs->reloadDocuments();
            row = int(m_tabs->rows().documentIncSearchResultArray().indexOf(document));
        }
        QVERIFY(row >= 0);
        m_tabs->documentListTable->selectRowAlone(row);
        QCOMPARE(m_tabs->selectedDocumentRecord(), document);
    }

    // Every read handed to a worker done, and what arrived of them shown.
    bool readsSettled()
    {
        if (!QThreadPool::globalInstance()->waitForDone(30000))
            return false;
        QCoreApplication::processEvents();
        return !panel()->isReadingPreview();
    }

    // The states the emitted ones leave on the controls, applied in turn as the screen does.
    ZRControlStates emittedInTurn() const
    {
        ZRControlStates all;
        for (const ZRControlStates &states : m_emitted)
            all.merge(states);
        return all;
    }

    // What a selection of `document` gave the controls when its preview was made at once.
    ZRControlStates synchronousStates(const ZRM_InventoryDocumentPtr &document) const
    {
        ZRControlStates states = zritemselection::forDocumentRows(true);
        if (!document->path.isEmpty()) {
            states.merge(zritemselection::forDocumentWithFile());
            bool isPicture = false;
            if (!ZRDocumentPanelView::previewOfFile(document->path, panel()->documentPreview->size(), &isPicture).isNull())
                states.merge(zritemselection::forDocumentPreview(document->path, isPicture));
        }
        states.checked.insert(QStringLiteral("mainDocumentCeckbox"), document->ID == m_item->PrimaryDocumentID);
        return states;
    }

    void comparePreviewWith(const QString &path)
    {
        comparePreviewWith(ZRDocumentPanelView::previewOfFile(path, panel()->documentPreview->size()));
    }

    void comparePreviewWith(const QImage &expected)
    {
        QCOMPARE(panel()->hasPreview(), !expected.isNull());
        if (!expected.isNull())
                QCOMPARE(panel()->documentPreview->image().toImage(), asShown(expected));
        QCOMPARE(panel()->quickLookLabel->isHidden(), !expected.isNull());
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<ZRData>(m_folder.path());
        m_store->appData = std::make_shared<ZRM_Model>();
        m_item = m_store->insertNewAssetCategory(QStringLiteral("Camera"), QString());
        m_tabs = std::make_unique<ZRItemTabsView>(*m_store);
        m_tabs->resize(900, 420);
        m_tabs->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tabs.get()));
        m_tabs->setSelectedInventoryItem(m_item);
        m_emitted.clear();
        connect(m_tabs.get(), &ZRItemTabsView::controlStatesChanged, this,
                [this](const ZRControlStates &states) { m_emitted.append(states); });
    }

    void cleanup()
    {
        QVERIFY(readsSettled());
        m_tabs.reset();
        m_store.reset();
    }

    // Each kind of file shows, once read, what previewOfFile makes of it, and the controls end as
    // a selection whose preview came at once left them.
    void thePreviewAndTheControlsAreThoseOfTheFile()
    {
        QVERIFY(QDir().mkpath(file(QStringLiteral("folder.jpg"))));
        const QImage photo = kavlo::test::shapesOnLighterGround(QColor(200, 60, 40), QSize(2400, 1600), 150, [](QPainter &p) {
            p.drawEllipse(QRect(300, 200, 1200, 900));
        });
        QVERIFY(photo.save(file(QStringLiteral("photo.jpg"))));
        QVERIFY(kavlo::test::writeTaggedSidewaysJpeg(file(QStringLiteral("sideways.jpg")),
                                                     photo.scaled(600, 400).convertToFormat(QImage::Format_RGB32)));
        QVERIFY(kavlo::test::filledImage(Qt::darkGreen, QSize(300, 200)).save(file(QStringLiteral("small.png"))));
        QVERIFY(writePdf(file(QStringLiteral("manual.pdf")), 3));
        QVERIFY(writeText(file(QStringLiteral("notes.txt")), "Receipt no. 4411, paid in cash\n"));
        QVERIFY(writeText(file(QStringLiteral("fake.jpg")), "not a picture at all"));
        QVERIFY(writeText(file(QStringLiteral("empty.png")), QByteArray()));
        QVERIFY(writeText(file(QStringLiteral("broken.pdf")), "%PDF-1.4\nno pages follow\n"));
        const struct
        {
            const char *name;
            bool shows;
        } cases[] = {
            {"photo.jpg", true},   // read smaller than the file
            {"sideways.jpg", true}, // turned upright by its tag
            {"small.png", true},
            {"manual.pdf", true},  // the first page
            {"notes.txt", true},   // the type's icon
            {"fake.jpg", true},    // named a picture, shown by its icon, not offered to the editor
            {"empty.png", true},
            {"broken.pdf", true},  // no page to draw: its icon
            {"missing.jpg", false},
            {"folder.jpg", false},
            {"", false},
        };
        QList<ZRM_InventoryDocumentPtr> documents;
        for (const auto &c : cases)
            documents.append(addDocument(QLatin1String(c.name), *c.name ? file(QLatin1String(c.name)) : QString()));
        m_tabs->reloadDocuments();
        QVERIFY(readsSettled());
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const auto &c = cases[i];
            const ZRM_InventoryDocumentPtr &document = documents.at(i);
            const QString path = document->path;
            // Made before the selection: a file's drawn icon shades its text's edges a little
            // differently the first time that text is drawn at that size.
            const QImage expected = ZRDocumentPanelView::previewOfFile(path, panel()->documentPreview->size());
            m_emitted.clear();
            select(document);
            QVERIFY2(readsSettled(), c.name);
            comparePreviewWith(expected);
            QVERIFY2(panel()->hasPreview() == c.shows, c.name);
            const ZRControlStates synchronous = synchronousStates(document);
            const ZRControlStates emitted = emittedInTurn();
            QVERIFY2(emitted.visible == synchronous.visible, c.name);
            QVERIFY2(emitted.enabled == synchronous.enabled, c.name);
            QVERIFY2(emitted.checked == synchronous.checked, c.name);
            QVERIFY2(emitted.imageNames == synchronous.imageNames, c.name);
            // The panel's own controls show them.
            QCOMPARE(panel()->docImageEditButton->isHidden(), !synchronous.visible.value(QStringLiteral("docImageEditButton")));
            QCOMPARE(panel()->quickLookLabel->isHidden(), !synchronous.visible.value(QStringLiteral("quickLookLabel")));
        }
        // A file read while the well grew is read again for its new size.
        const auto big = addDocument(QStringLiteral("big"), file(QStringLiteral("photo.jpg")));
        select(big);
        m_tabs->resize(1400, 900);
        KAVLO_TRY_VERIFY(readsSettled() && panel()->hasPreview()
                         && panel()->documentPreview->image().toImage()
                             == asShown(ZRDocumentPanelView::previewOfFile(big->path, panel()->documentPreview->size())));
    }

    // While the workers are busy, reads queue; only the last selection's arrives, and a selection
    // dropped or a panel cleared meanwhile shows nothing late.
    void onlyTheLastSelectionsPreviewArrives()
    {
        const QString photoPath = file(QStringLiteral("last-photo.jpg"));
        const QString pdfPath = file(QStringLiteral("last-manual.pdf"));
        QVERIFY(kavlo::test::filledImage(QColor(220, 30, 30), QSize(600, 400)).save(photoPath));
        QVERIFY(writePdf(pdfPath, 2));
        const auto photo = addDocument(QStringLiteral("1 photo"), photoPath);
        const auto manual = addDocument(QStringLiteral("2 manual"), pdfPath);
        const auto gone = addDocument(QStringLiteral("3 gone"), file(QStringLiteral("no-such-file.jpg")));
        const auto other = m_store->insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        addDocument(QStringLiteral("lamp photo"), photoPath, other);

        enum class Then { SelectPdf, SelectGone, Deselect, ClearPanel };
        const struct
        {
            const char *label;
            Then then;
            QString shownPath; // what shows once every read ended; empty: nothing
        } cases[] = {
            {"a later selection", Then::SelectPdf, pdfPath},
            {"a later selection without a file", Then::SelectGone, QString()},
            {"deselected", Then::Deselect, QString()},
            {"the panel cleared", Then::ClearPanel, QString()},
        };
        for (const auto &c : cases) {
            m_tabs->setSelectedInventoryItem(m_item);
            QVERIFY(readsSettled());
            m_tabs->documentListTable->clearSelection();
            QVERIFY(readsSettled());
            m_emitted.clear();
            {
                HeldWorkers held;
                select(photo);
                QVERIFY2(panel()->isReadingPreview(), c.label);
                QVERIFY2(!panel()->hasPreview(), c.label);
                // Waiting for its read, the well shows neither a picture nor the note of none.
                QVERIFY2(panel()->quickLookLabel->isHidden(), c.label);
                switch (c.then) {
                case Then::SelectPdf:
                    select(manual);
                    break;
                case Then::SelectGone:
                    select(gone);
                    break;
                case Then::Deselect:
                    m_tabs->documentListTable->clearSelection();
                    break;
                case Then::ClearPanel:
                    panel()->clearPreview();
                    break;
                }
            }
            QVERIFY2(readsSettled(), c.label);
            if (c.shownPath.isEmpty()) {
                QVERIFY2(!panel()->hasPreview(), c.label);
            } else {
                comparePreviewWith(c.shownPath);
                // The photo's states did not come late either: a PDF is not offered to the editor.
                QVERIFY2(panel()->docImageEditButton->isHidden(), c.label);
                const ZRControlStates emitted = emittedInTurn();
                QCOMPARE(emitted.visible, synchronousStates(manual).visible);
            }
        }
        // Another item chosen mid-read: its own first document shows, the earlier read does not.
        {
            HeldWorkers held;
            select(manual);
            m_tabs->setSelectedInventoryItem(other);
        }
        QVERIFY(readsSettled());
        comparePreviewWith(photoPath);
        QVERIFY(!panel()->docImageEditButton->isHidden());
    }

    // A panel, or the tabs holding it, deleted while its read is under way receives nothing.
    void aPanelDeletedMidReadReceivesNothing()
    {
        const QString path = file(QStringLiteral("deleted.png"));
        QVERIFY(kavlo::test::filledImage(Qt::darkBlue, QSize(500, 300)).save(path));
        {
            auto lone = std::make_unique<ZRDocumentPanelView>();
            lone->resize(400, 400);
            lone->show();
            bool arrived = false;
            HeldWorkers held;
            QVERIFY(lone->showPreviewOfFile(path, [&arrived](bool) { arrived = true; }));
            lone.reset();
            held.release();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
            QCoreApplication::processEvents();
            QVERIFY(!arrived);
        }
        // The tabs' own handling of the arrival goes with them.
        const auto document = addDocument(QStringLiteral("deleted"), path);
        {
            HeldWorkers held;
            select(document);
            QVERIFY(panel()->isReadingPreview());
            m_tabs.reset();
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::processEvents();
        // Made again for cleanup().
        m_tabs = std::make_unique<ZRItemTabsView>(*m_store);
    }
};

KAVLO_TEST_MAIN(TestDocumentPreviewReads)
#include "tst_DocumentPreviewReads.moc"
