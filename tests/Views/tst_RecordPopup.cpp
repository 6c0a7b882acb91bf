// The organiser pop-ups: which record a remembered ID selects, with and without a first entry.

#include "Model/ZRM_ActivityRecords.h"
#include "TestSupport.h"
#include "Views/ZRRecordPopup.h"

#include <QtTest>

namespace {

// Three lists, the middle one with an empty ID (a damaged record), and a null slot.
ZRRecordList<ZRM_PackingList> packingLists()
{
    ZRRecordList<ZRM_PackingList> lists;
    // The empty ID is an empty string, not a null one, so a careless comparison with an empty
    // stored ID would match "Unnamed".
    for (const auto &[ID, name] : {std::pair{"P1", "Summer"}, std::pair{"", "Unnamed"}, std::pair{"P3", "Winter"}}) {
        auto list = kavlo::test::named<ZRM_PackingList>(QString::fromLatin1(ID), QString::fromLatin1(name));
        lists.append(list);
    }
    // A fill must skip this slot; the entry counts in the tests depend on that.
    lists.append(nullptr);
    return lists;
}

} // namespace

class RecordPopupTest : public QObject
{
    Q_OBJECT

private slots:
    void fillSelectsTheStoredRecordElseTheFirstEntry_data()
    {
        QTest::addColumn<QString>("storedID");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QString() << "- All -";
        // An empty ID is nothing remembered, never the record whose ID is empty.
        QTest::newRow("empty") << QString("") << "- All -";
        QTest::newRow("a stored list") << "P3" << "Winter";
        // No record has this ID, as when the remembered list has since been deleted.
        QTest::newRow("a deleted list") << "P9" << "- All -";
        // "P" begins both P1 and P3, so a match on the start of an ID would be caught here.
        QTest::newRow("only the whole ID") << "P" << "- All -";
    }

    void fillSelectsTheStoredRecordElseTheFirstEntry()
    {
        QFETCH(QString, storedID);
        QFETCH(QString, shown);
        QComboBox popup;
        // An old entry that the fill must remove; if it stayed, the count would be 5.
        popup.addItem(QStringLiteral("left over"));
        // Created after addItem, whose own index change would otherwise be counted.
        QSignalSpy changes(&popup, &QComboBox::currentIndexChanged);
        const ZRM_PackingListPtr chosen =
            zrrecordpopup::fill(&popup, QStringLiteral("- All -"), packingLists(), storedID);
        // The first entry and three records, without the null slot.
        QCOMPARE(popup.count(), 4);
        QCOMPARE(popup.currentText(), shown);
        // A null result stands for the first entry, which has no record behind it.
        QCOMPARE(chosen ? chosen->name : QStringLiteral("- All -"), shown);
        QCOMPARE(zrrecordpopup::recordOf<ZRM_PackingList>(&popup), chosen);
        // Filling must not look like a choice made by the user, so no index change may be
        // signalled.
        QCOMPARE(changes.count(), 0);
    }

    void fillRecordsOnlyTakesTheFirstPreferredIDItHas_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("shown");
        // With no usable ID the first record is taken, as there is no "- All -" entry to fall back
        // on.
        QTest::newRow("nothing preferred") << QStringList{QString(), QString()} << "Summer";
        QTest::newRow("the first") << QStringList{"P3", "P1"} << "Winter";
        QTest::newRow("the first is gone") << QStringList{"P9", "P3"} << "Winter";
        QTest::newRow("empty first") << QStringList{"", "P3"} << "Winter";
        QTest::newRow("none is there") << QStringList{"P9", ""} << "Summer";
    }

    void fillRecordsOnlyTakesTheFirstPreferredIDItHas()
    {
        // Each data row must hold two IDs, since both are read by index.
        QFETCH(QStringList, preferred);
        QFETCH(QString, shown);
        QComboBox popup;
        const ZRM_PackingListPtr chosen =
            zrrecordpopup::fillRecordsOnly(&popup, packingLists(), {preferred.at(0), preferred.at(1)});
        // The records alone: no first entry and no null slot.
        QCOMPARE(popup.count(), 3);
        QCOMPARE(popup.currentText(), shown);
        QVERIFY(chosen);
        QCOMPARE(chosen->name, shown);
    }

    void fillRecordsOnlyWithoutRecordsSelectsNothing()
    {
        QComboBox popup;
        popup.addItem(QStringLiteral("left over"));
        QVERIFY(!zrrecordpopup::fillRecordsOnly(&popup, ZRRecordList<ZRM_PackingList>(), {QStringLiteral("P1")}));
        QCOMPARE(popup.count(), 0);
        // -1 is QComboBox's index for no current entry.
        QCOMPARE(popup.currentIndex(), -1);
    }
};

KAVLO_TEST_MAIN(RecordPopupTest)
#include "tst_RecordPopup.moc"
