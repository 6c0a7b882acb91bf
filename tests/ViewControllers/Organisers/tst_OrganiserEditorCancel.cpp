// Giving up in the record editors of the organiser screens (rooms, collections, locations, tags,
// contacts, packing lists) after a failed save: the change the user gave up is taken back in
// memory (a record the editor made leaves its list, and with it the new order it gave the others;
// an edited one gets its values back), the screens are told, and no later save writes it; one that
// another save wrote meanwhile leaves the file again, and a drag made meanwhile stands. Saving
// again after the failure saves the same record, and Cancel with no failed save changes nothing.

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Organisers/CollectionsVC.h"
#include "ViewControllers/Organisers/ContactsVC.h"
#include "ViewControllers/Organisers/EditContact.h"
#include "ViewControllers/Organisers/LocationsViewController.h"
#include "ViewControllers/Organisers/PackingEditControl.h"
#include "ViewControllers/Organisers/PackingViewController.h"
#include "ViewControllers/Organisers/RoomsVC.h"
#include "ViewControllers/Organisers/TagEditControl.h"
#include "ViewControllers/Organisers/TagsViewController.h"
#include "ViewControllers/Organisers/ZRRecordEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

using kavlo::test::PostRecorder;

enum Kind { Room, Collection, Location, Tag, Contact, Packing };

const QList<std::pair<Kind, const char *>> &allKinds()
{
    static const QList<std::pair<Kind, const char *>> kinds{{Room, "room"},       {Collection, "collection"},
                                                           {Location, "location"}, {Tag, "tag"},
                                                           {Contact, "contact"},   {Packing, "packing list"}};
    return kinds;
}

// One "ID fields" line a record of the kind's list (a new record's ID is "new"), holding what the
// editors write and, for rooms and collections, the order: a list that keeps a cancelled record,
// a cancelled value or a cancelled shift of the order reads differently. `withOrder` false leaves
// the order out: a sorted screen numbers its records anew in memory as it shows them.
QStringList contents(Kind kind, const ZRM_Model &model, bool withOrder = true)
{
    QStringList list;
    auto line = [&list](const QString &id, const QStringList &fields) {
        list << (id.startsWith(QStringLiteral("R-")) ? id : QStringLiteral("new")) + ' ' + fields.join('/');
    };
    switch (kind) {
    case Room:
        for (const auto &room : model.rooms)
            line(room->ID, {room->name, room->desc, withOrder ? QString::number(room->sortOrder) : "-"});
        break;
    case Collection:
        for (const auto &collection : model.collections)
            line(collection->ID,
                 {collection->name, collection->desc, withOrder ? QString::number(collection->sortOrder) : "-"});
        break;
    case Location:
        for (const auto &location : model.locationsArray)
            line(location->ID, {location->name, location->desc, location->address});
        break;
    case Tag:
        for (const auto &tag : model.tags)
            line(tag->ID, {tag->name, tag->desc, tag->hexColorString});
        break;
    case Contact:
        for (const auto &contact : model.contacts)
            line(contact->ID, {contact->name, contact->notes, contact->phone});
        break;
    case Packing:
        for (const auto &packing : model.packing)
            line(packing->ID, {packing->name, packing->note, QStringList(packing->itemList).join(',')});
        break;
    }
    return list;
}

bool listIsAbsent(Kind kind, const ZRM_Model &model)
{
    switch (kind) {
    case Room: return model.rooms.isNull();
    case Collection: return model.collections.isNull();
    case Location: return model.locationsArray.isNull();
    case Tag: return model.tags.isNull();
    case Contact: return model.contacts.isNull();
    case Packing: return model.packing.isNull();
    }
    return false;
}

QString saveNotification(Kind kind)
{
    switch (kind) {
    case Room: return ZRNotification::RoomsSave;
    case Collection: return ZRNotification::CollectionsSave;
    case Location: return ZRNotification::LocRecordSave;
    case Tag: return ZRNotification::TagRecordSave;
    case Contact: return ZRNotification::ContactsSave;
    case Packing: return ZRNotification::PListRecordSave;
    }
    return {};
}

enum Close { ByCancel, BySecondClick };

// The room or collection IDs in their own order ("new" for one the editor made), and whether
// the order numbers run 0, 1, 2 ... without a gap or a double.
template<class List>
std::pair<QStringList, bool> ownOrder(const List &records)
{
    auto sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a->sortOrder < b->sortOrder; });
    QStringList ids;
    bool numbered = true;
    for (int i = 0; i < sorted.size(); ++i) {
        ids << (sorted[i]->ID.startsWith(QStringLiteral("R-")) ? sorted[i]->ID : QStringLiteral("new"));
        numbered = numbered && sorted[i]->sortOrder == i;
    }
    return {ids, numbered};
}

} // namespace

class OrganiserEditorCancelTest : public QObject, public OrganiserFixture<ZROrganiserVC>
{
    Q_OBJECT

    // The record "R-1" of the kind, "Old" and "as it was"; a room or collection first in order,
    // a tag blue, a contact with a phone, a packing list holding the box.
    void addRecord(Kind kind)
    {
        const QString id = QStringLiteral("R-1"), name = QStringLiteral("Old"), desc = QStringLiteral("as it was");
        switch (kind) {
        case Room: {
            auto room = std::make_shared<ZRM_Rooms>();
            room->ID = id, room->name = name, room->desc = desc, room->sortOrder = 0;
            model().rooms.append(room);
            break;
        }
        case Collection: {
            auto collection = std::make_shared<ZRM_Collections>();
            collection->ID = id, collection->name = name, collection->desc = desc, collection->sortOrder = 0;
            model().collections.append(collection);
            break;
        }
        case Location: {
            auto location = std::make_shared<ZRMAssetLocation>();
            location->ID = id, location->name = name, location->desc = desc, location->address = "1 Old Road";
            model().locationsArray.append(location);
            break;
        }
        case Tag: {
            auto tag = std::make_shared<ZRM_Tags>();
            tag->ID = id, tag->name = name, tag->desc = desc, tag->hexColorString = "BLUE";
            model().tags.append(tag);
            break;
        }
        case Contact: {
            auto contact = std::make_shared<ZRM_Contact>();
            contact->ID = id, contact->name = name, contact->notes = desc, contact->phone = "555 0100";
            model().contacts.append(contact);
            break;
        }
        case Packing: {
            auto packing = std::make_shared<ZRM_PackingList>();
            packing->ID = id, packing->name = name, packing->note = desc;
            packing->itemList = ZRTextList::emptyList();
            packing->itemList.append("ITEM-BOX");
            model().packing.append(packing);
            break;
        }
        }
    }

    void setAbsent(Kind kind)
    {
        switch (kind) {
        case Room: model().rooms.setNull(); break;
        case Collection: model().collections.setNull(); break;
        case Location: model().locationsArray.setNull(); break;
        case Tag: model().tags.setNull(); break;
        case Contact: model().contacts.setNull(); break;
        case Packing: model().packing.setNull(); break;
        }
    }

    ZROrganiserVC &showScreen(Kind kind, bool reorderable = false)
    {
        auto order = [reorderable](ZROrganiserVC &screen) {
            screen.setCanSort(!reorderable);
            screen.setCanReorder(reorderable);
        };
        switch (kind) {
        case Room: return show<RoomsVC>(order);
        case Collection: return show<CollectionsVC>(order);
        case Location: return show<LocationsViewController>();
        case Tag: return show<TagsViewController>();
        case Contact: return show<ContactsVC>();
        case Packing: return show<PackingViewController>();
        }
        return *m_screen;
    }

    QWidget *editor() const { return recordEditorOf<QWidget>(); }

    static QPushButton *button(QWidget *editor, const char *name)
    {
        return editor ? editor->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    }

    // Opens the kind's editor by Add, or by Edit on the first row.
    QWidget *open(bool existing)
    {
        ZROrganiserVC &screen = *m_screen;
        if (existing)
            clickRow(screen.mainTableView, 0);
        QTest::mouseClick(existing ? screen.editButtonL : screen.addButtonL, Qt::LeftButton);
        if (!kavlo::test::waitUntil([this] { return editor() && editor()->isVisible(); }))
            return nullptr;
        return editor();
    }

    // Types `name` into the editor and changes every other thing it writes: the description, and
    // the address, colour, phone or items of the kinds that have them.
    void type(Kind kind, QWidget *form, const QString &name)
    {
        if (kind == Contact) {
            auto *contact = qobject_cast<EditContact *>(form);
            contact->categoryNameCtl->setText(name);
            contact->categoryDescCtl->setText("typed");
            contact->phoneCtl->setText("555 0199");
            return;
        }
        auto *record = qobject_cast<ZRRecordEditor *>(form);
        record->nameCtl->setText(name);
        record->descCtl->setText("typed");
        if (kind == Location)
            record->addressCtl->setText("2 Typed Street");
        if (kind == Tag)
            QTest::mouseClick(qobject_cast<TagEditControl *>(form)->redButton, Qt::LeftButton);
        if (kind == Packing) {
            auto *packing = qobject_cast<PackingEditControl *>(form);
            packing->itemsArray.clear();
            packing->itemsArray.append(model().assetscat.last());
        }
    }

    // Presses Save and waits for the save to end; returns whether it succeeded.
    bool save(QWidget *form)
    {
        // Watched from before the click: a successful save may close and delete the form.
        QPointer<QWidget> still(form);
        QTest::mouseClick(button(form, "saveButton"), Qt::LeftButton);
        if (!kavlo::test::backgroundWorkDone(m_screen.get()))
            return false;
        auto *error = still ? still->findChild<QLabel *>(QStringLiteral("errorLabel")) : nullptr;
        return !error || error->isHidden();
    }

    // Presses Save while the data file cannot be written (a folder stands where it goes).
    bool failingSave(QWidget *form)
    {
        QDir().mkpath(data().dataFilePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        const bool saved = save(form);
        QDir(data().dataFilePath()).removeRecursively();
        return !saved;
    }

    void close(QWidget *form, Close how, bool existing)
    {
        ZROrganiserVC &screen = *m_screen;
        if (how == ByCancel)
            QTest::mouseClick(button(form, "cancelButton"), Qt::LeftButton);
        else
            QTest::mouseClick(existing ? screen.editButtonL : screen.addButtonL, Qt::LeftButton);
        // A second click lets the popover go at once; it closes as its fade ends.
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    // Data rows: an add and an edit of every kind.
    static void addAndEditOfEveryKind()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        for (const auto &[kind, name] : allKinds()) {
            QTest::addRow("%s: add", name) << int(kind) << false;
            QTest::addRow("%s: edit", name) << int(kind) << true;
        }
    }

    // A successful save of a new record "Kept" of the kind, through its own editor.
    void saveAnother(Kind kind)
    {
        QWidget *other = open(false);
        QVERIFY(other);
        type(kind, other, "Kept");
        QVERIFY(save(other));
        KAVLO_TRY_VERIFY(!m_screen->editObjectPopover());
    }

private Q_SLOTS:
    void init()
    {
        setUpStore();
        addItem("box");
        addItem("lamp");
    }

    void cleanup()
    {
        QDir(data().dataFilePath()).removeRecursively();
        tearDownScreen();
    }

    void givingUpAfterAFailedSaveTakesTheChangeBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("absentList"); // the data set had no list of the kind yet
        QTest::addColumn<bool>("reorderable");
        QTest::addColumn<int>("close");
        for (const auto &[kind, name] : allKinds()) {
            QTest::addRow("%s: add, Cancel", name) << int(kind) << false << false << false << int(ByCancel);
            QTest::addRow("%s: add the first of its kind, Cancel", name)
                << int(kind) << false << true << false << int(ByCancel);
            QTest::addRow("%s: add, Add again", name) << int(kind) << false << false << false << int(BySecondClick);
            QTest::addRow("%s: edit, Cancel", name) << int(kind) << true << false << false << int(ByCancel);
            QTest::addRow("%s: edit, Edit again", name) << int(kind) << true << false << false << int(BySecondClick);
        }
        // A new room or collection goes first and moves the others down.
        QTest::addRow("room: add in own order, Cancel") << int(Room) << false << false << true << int(ByCancel);
        QTest::addRow("collection: add in own order, Add again")
            << int(Collection) << false << false << true << int(BySecondClick);
    }

    void givingUpAfterAFailedSaveTakesTheChangeBack()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        QFETCH(bool, absentList);
        QFETCH(bool, reorderable);
        QFETCH(int, close);
        const Kind k = Kind(kind);
        if (absentList)
            setAbsent(k);
        else
            addRecord(k);
        showScreen(k, reorderable);
        const QStringList before = contents(k, model());
        QCOMPARE(listIsAbsent(k, model()), absentList);

        QWidget *form = open(existing);
        QVERIFY(form);
        type(k, form, "Cancelled");
        QVERIFY(failingSave(form));
        QVERIFY(contents(k, model()) != before);

        PostRecorder posted;
        this->close(form, Close(close), existing);
        // Memory holds what it held before the editor opened, and the screens hear of it.
        QCOMPARE(contents(k, model()), before);
        QCOMPARE(listIsAbsent(k, model()), absentList);
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, saveNotification(k)}));

        // The next save writes no cancelled record and no cancelled value.
        saveAnother(k);
        const ZRM_ModelPtr file = reread();
        QVERIFY(file);
        // (The screen may have sorted and numbered the list in memory since.)
        QStringList written = contents(k, *file, reorderable), held = contents(k, model(), reorderable);
        written.sort();
        held.sort();
        QCOMPARE(written, held);
        QCOMPARE(written.filter("Cancelled"), QStringList());
        QCOMPARE(written.size(), before.size() + 1);
    }

    void closingWhileTheSaveRunsLetsItsOutcomeDecide_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("fails");
        for (const auto &[kind, name] : allKinds()) {
            for (const bool existing : {false, true}) {
                QTest::addRow("%s: %s, saved", name, existing ? "edit" : "add") << int(kind) << existing << false;
                QTest::addRow("%s: %s, failed", name, existing ? "edit" : "add") << int(kind) << existing << true;
            }
        }
    }

    // Leaving the section closes the editor while its save still runs: a save that succeeds
    // keeps the change in memory as in the file, one that fails takes it back.
    void closingWhileTheSaveRunsLetsItsOutcomeDecide()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        QFETCH(bool, fails);
        const Kind k = Kind(kind);
        addRecord(k);
        showScreen(k);
        const QStringList before = contents(k, model());
        QWidget *form = open(existing);
        QVERIFY(form);
        type(k, form, "Closed while saving");
        if (fails) {
            QDir().mkpath(data().dataFilePath());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        }
        QTest::mouseClick(button(form, "saveButton"), Qt::LeftButton);
        m_screen->hide();
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        if (fails) {
            QDir(data().dataFilePath()).removeRecursively();
            QCOMPARE(contents(k, model()), before);
            return;
        }
        QCOMPARE(contents(k, model()).filter("Closed while saving").size(), 1);
        const ZRM_ModelPtr file = reread();
        QVERIFY(file);
        QStringList written = contents(k, *file, false), held = contents(k, model(), false);
        written.sort();
        held.sort();
        QCOMPARE(written, held);
    }

    // While the editor stays open after its failed save, something else saves the data set (another
    // screen, the phone's sync): the file then holds the change too. Giving it up writes it out again.
    void aChangeAnotherSaveWroteLeavesTheFileWhenGivenUp_data() { addAndEditOfEveryKind(); }

    void aChangeAnotherSaveWroteLeavesTheFileWhenGivenUp()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        const Kind k = Kind(kind);
        addRecord(k);
        showScreen(k);
        QWidget *form = open(existing);
        QVERIFY(form);
        type(k, form, "Cancelled");
        QVERIFY(failingSave(form));
        QVERIFY(!data().saveData(false));
        QCOMPARE(contents(k, *reread(), false).filter("Cancelled").size(), 1);

        close(form, ByCancel, existing);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QStringList written = contents(k, *reread(), false), held = contents(k, model(), false);
        written.sort();
        held.sort();
        QCOMPARE(written, held);
        QCOMPARE(written.filter("Cancelled"), QStringList());
    }

    // An item given the new location or tag while its editor stayed open after a failed save (by
    // the item editor beside it, which saved) names nothing once the record is given up, as after
    // a delete of the record; in memory and in the file.
    void aGivenUpLocationOrTagLeavesNoItemNamingIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addRow("location") << int(Location);
        QTest::addRow("tag") << int(Tag);
    }

    void aGivenUpLocationOrTagLeavesNoItemNamingIt()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        showScreen(k);
        QWidget *form = open(false);
        QVERIFY(form);
        type(k, form, "Cancelled");
        QVERIFY(failingSave(form));
        const QString madeID = k == Location ? model().locationsArray.last()->ID : model().tags.last()->ID;
        const QV_InventoryItemPtr item = model().assetscat.first();
        if (k == Location)
            item->locationID = madeID;
        else
            item->tags = ZRTextList{madeID};
        QVERIFY(!data().saveData(false));

        close(form, ByCancel, false);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        const ZRM_ModelPtr file = reread();
        QVERIFY(file);
        for (const QV_InventoryItemPtr &held : {item, file->assetscat.first()}) {
            QCOMPARE(held->locationID, QString());
            QVERIFY(!held->tags.contains(madeID));
        }
    }

    // A drag in the list while the editor stays open after its failed save is saved at once; giving
    // the change up afterwards keeps the order the user made, without a gap, in memory and in the file.
    void aDragAfterAFailedSaveStandsWhenTheChangeIsGivenUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        QTest::newRow("room: add") << int(Room) << false;
        QTest::newRow("room: edit") << int(Room) << true;
        QTest::newRow("collection: add") << int(Collection) << false;
        QTest::newRow("collection: edit") << int(Collection) << true;
    }

    void aDragAfterAFailedSaveStandsWhenTheChangeIsGivenUp()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        const Kind k = Kind(kind);
        addRecord(k);
        for (int order : {1, 2}) {
            const QString id = QStringLiteral("R-%1").arg(order + 1);
            if (k == Room) {
                auto room = kavlo::test::named<ZRM_Rooms>(id, QStringLiteral("Room %1").arg(order));
                room->sortOrder = order;
                model().rooms.append(room);
            } else {
                auto collection = kavlo::test::named<ZRM_Collections>(id, QStringLiteral("Collection %1").arg(order));
                collection->sortOrder = order;
                model().collections.append(collection);
            }
        }
        auto order = [k](const ZRM_Model &m) { return k == Room ? ownOrder(m.rooms) : ownOrder(m.collections); };
        showScreen(k, true);
        QWidget *form = open(existing);
        QVERIFY(form);
        type(k, form, "Cancelled");
        QVERIFY(failingSave(form));

        // The last row goes first, and that is saved.
        Q_EMIT m_screen->mainTableView->rowsDropped({m_screen->mainTableView->model()->rowCount() - 1}, 0);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QStringList dragged = order(model()).first;
        dragged.removeAll(QStringLiteral("new"));
        QCOMPARE(dragged.first(), QStringLiteral("R-3"));

        close(form, ByCancel, existing);
        QVERIFY(kavlo::test::backgroundWorkDone(m_screen.get()));
        QCOMPARE(order(model()), std::make_pair(dragged, true));
        QCOMPARE(order(*reread()), std::make_pair(dragged, true));
        QCOMPARE(contents(k, *reread()), contents(k, model()));
        QCOMPARE(contents(k, model()).filter("Cancelled"), QStringList());
    }

    void aRetryAfterAFailedSaveSavesTheSameRecord_data() { addAndEditOfEveryKind(); }

    void aRetryAfterAFailedSaveSavesTheSameRecord()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        const Kind k = Kind(kind);
        addRecord(k);
        showScreen(k);
        const qsizetype count = contents(k, model()).size();
        QWidget *form = open(existing);
        QVERIFY(form);
        type(k, form, "Retried");
        QVERIFY(failingSave(form));
        PostRecorder posted;
        QVERIFY(save(form));
        // The screen closes the editor on the save: what is saved stays.
        KAVLO_TRY_VERIFY(!m_screen->editObjectPopover());
        QCOMPARE(posted.names(), QStringList({ZRNotification::dataReFetched, saveNotification(k)}));
        const QStringList saved = contents(k, model());
        QCOMPARE(saved.size(), count + (existing ? 0 : 1));
        QCOMPARE(saved.filter("Retried").size(), 1);
        QStringList written = contents(k, *reread(), false), held = contents(k, model(), false);
        written.sort();
        held.sort();
        QCOMPARE(written, held);
    }

    void givingUpWithoutAFailedSaveChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        for (const auto &[kind, name] : allKinds())
            QTest::newRow(name) << int(kind);
    }

    void givingUpWithoutAFailedSaveChangesNothing()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        addRecord(k);
        showScreen(k);
        const QStringList before = contents(k, model());
        for (const bool existing : {false, true}) {
            for (const Close how : {ByCancel, BySecondClick}) {
                QWidget *form = open(existing);
                QVERIFY(form);
                type(k, form, "Typed only");
                PostRecorder posted;
                close(form, how, existing);
                QCOMPARE(contents(k, model()), before);
                QVERIFY(posted.isEmpty());
            }
        }
        QVERIFY(!QFileInfo::exists(data().dataFilePath()));
    }
};

KAVLO_TEST_MAIN(OrganiserEditorCancelTest)
#include "tst_OrganiserEditorCancel.moc"
