// Deletes with their cascades, the files they take along, reminders, and delete-all.

#include "CaseNames.h"
#include "PostRecorder.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include "Model/ZRStoreMatching.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QJsonArray>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <utility>

using namespace storeops;

namespace {

// A file with some bytes at `path`, its folders made as needed.
QString touchFile(const QString &path)
{
    // QFile creates a file but not its missing folders, so cases such as sub/D.png or
    // LOGS/kavlo.log would fail to open without this step.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void. The bytes reach the disk when the QFile closes on leaving the function, before a
    // caller looks at the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    return path;
}

// Gives each test a newly loaded store and a log of the reminders it withdraws. Tests fill the
// model in memory, call a delete, then look at the lists, at the log and, after a save, at the
// disk.
class StoreDeletes : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        // The IDs are appended, so the log keeps the order over several calls and a second
        // withdrawal of the same event would show as an extra entry.
        store->setReminderWithdrawer([this](const QStringList &eventIDs) { withdrawn << eventIDs; });
    }
    // Looks up appData on each call, so it follows a data set that has been swapped for another.
    // It dereferences the pointer: once appData has been reset, a test must not call it.
    ZRM_Model &model() { return *store->appData; }

    static QString touch(const QString &path) { return touchFile(path); }
    QString inFolder(const QString &name) const { return folder + QLatin1Char('/') + name; }

    template<class R>
    static QStringList IDs(const ZRRecordList<R> &list)
    {
        // The IDs come back in list order, so comparing them with an expected list checks the
        // order of the remaining records as well as which ones remain.
        return kavlo::test::textsOf(list, &R::ID);
    }

    // Not cleared between the steps of a test: each comparison covers all withdrawals since SetUp.
    QStringList withdrawn;
};

// --- Deletes of one record ----------------------------------------------------------------------

struct PlainDeleteCase
{
    // Becomes the last part of the test's name through the generator passed at the instantiation.
    const char *name;
    std::function<void(ZRM_Model &)> fill; // records "A" and "B"
    // Looks the ID up in the model's list and deletes that record, or a separate object with equal
    // fields when copy is true. An ID that is not in the list is deleted through a newly made
    // record.
    std::function<void(ZRData &, ZRM_Model &, const QString &ID, bool copy)> remove;
    // Reads the list back, so the test body needs no knowledge of the record type.
    std::function<QStringList(const ZRM_Model &)> IDs;
};

using kavlo::test::PrintTo;

// Hides the record type R behind three std::functions, so one test body serves twelve kinds of
// record. The list and the store's delete method come in as member pointers; a new kind of record
// needs one more plainCase line at the instantiation.
template<class R>
PlainDeleteCase plainCase(const char *name, ZRRecordList<R> ZRM_Model::*list,
                          void (ZRData::*remove)(const std::shared_ptr<R> &))
{
    // The lambdas take the member pointers by value, since they run long after this call has
    // returned.
    return PlainDeleteCase{
        name,
        [list](ZRM_Model &model) {
            (model.*list).append(withID<R>("A"));
            (model.*list).append(withID<R>("B"));
        },
        [list, remove](ZRData &store, ZRM_Model &model, const QString &ID, bool copy) {
            // The loop variable refers to an element of the very list the delete changes. The
            // conditional expression below makes a temporary shared_ptr in both of its branches,
            // so the record passed on stays alive when the list lets go of its own pointer.
            for (const auto &record : model.*list) {
                if (record->ID == ID) {
                    (store.*remove)(copy ? std::make_shared<R>(*record) : record);
                    // The list has just been changed under the loop, so its iterators must not be
                    // used again.
                    return;
                }
            }
            (store.*remove)(withID<R>(ID)); // not in the list
        },
        [list](const ZRM_Model &model) {
            QStringList IDs;
            for (const auto &record : model.*list)
                IDs << record->ID;
            return IDs;
        }};
}

// The parameter brings the record type; the fixture brings a store that no other case has touched.
class PlainDelete : public StoreDeletes, public ::testing::WithParamInterface<PlainDeleteCase>
{
};

// Starting from A and B: deleting A leaves B, deleting A again changes nothing, and deleting a
// copy of B empties the list. The copy is another object, so a delete that compared pointers alone
// would leave B behind.
TEST_P(PlainDelete, RemovesTheRecordOrAnEqualCopyAndIgnoresOneNotThere)
{
    const PlainDeleteCase &c = GetParam();
    c.fill(model());
    c.remove(*store, model(), "A", false);
    EXPECT_EQ(c.IDs(model()), QStringList({"B"}));
    // A is no longer found in the list, so the helper now passes a fresh record with that ID.
    c.remove(*store, model(), "A", false);
    EXPECT_EQ(c.IDs(model()), QStringList({"B"}));
    c.remove(*store, model(), "B", true);
    EXPECT_TRUE(c.IDs(model()).isEmpty());
    // With appData reset, model() has nothing to refer to. An empty model takes its place, which
    // sends the helper straight to its last line, the call with a record of its own making.
    ZRM_Model unrelated;
    store->appData.reset();
    c.remove(*store, unrelated, "A", false); // no data set: nothing to do, no crash
}

// The names must differ from one another and hold no spaces or hyphens, since GoogleTest builds
// the test names from them.
INSTANTIATE_TEST_SUITE_P(
    Store, PlainDelete,
    ::testing::Values(plainCase<ZRM_Event>("Event", &ZRM_Model::events, &ZRData::deleteEvent),
                      plainCase<ZRM_Rooms>("Room", &ZRM_Model::rooms, &ZRData::deleteRoom),
                      plainCase<ZRM_Collections>("Collection", &ZRM_Model::collections, &ZRData::deleteCollection),
                      plainCase<ZRM_Contact>("Contact", &ZRM_Model::contacts, &ZRData::deleteContact),
                      plainCase<ZRM_Journal>("Journal", &ZRM_Model::journal, &ZRData::deleteJournal),
                      plainCase<ZRM_Loan>("Loan", &ZRM_Model::loans, &ZRData::deleteLoan),
                      plainCase<ZRM_Tags>("Tag", &ZRM_Model::tags, &ZRData::deleteTagRecord),
                      plainCase<ZRM_PackingList>("PackingList", &ZRM_Model::packing, &ZRData::deletePackingRecord),
                      plainCase<ZRMAssetLocation>("Location", &ZRM_Model::locationsArray,
                                                  &ZRData::deleteLocationRecord),
                      plainCase<ZRM_InventoryDocument>("Document", &ZRM_Model::documents,
                                                       &ZRData::deleteInventoryDocument),
                      plainCase<ZRM_CategoryDocument>("LegacyDocument", &ZRM_Model::documentsArray,
                                                      &ZRData::deleteDocumentRecord),
                      plainCase<QV_InventoryItem>("Item", &ZRM_Model::assetscat, &ZRData::deleteInventoryItem)),
    [](const auto &info) { return std::string(info.param.name); });

// Rooms, collections and contacts have no cascade, unlike tags and locations: the IDs stay on the
// item and the loan. Code that follows such an ID has to cope with the null result of the lookups
// checked at the end.
TEST_F(StoreDeletes, ReferencesToARoomCollectionOrContactStayAndNoLongerResolve)
{
    auto chair = item("I");
    chair->roomID = "R";
    chair->collectionID = "C";
    chair->heirID = "P";
    model().assetscat.append(chair);
    auto loan = ofItem<ZRM_Loan>("L", "I");
    loan->loanedToID = "P";
    model().loans.append(loan);
    model().rooms.append(withID<ZRM_Rooms>("R"));
    model().collections.append(withID<ZRM_Collections>("C"));
    model().contacts.append(withID<ZRM_Contact>("P"));

    store->deleteRoom(model().rooms[0]);
    store->deleteCollection(model().collections[0]);
    store->deleteContact(model().contacts[0]);
    // The item and the loan are shared with the model's lists, so these pointers show the records
    // as the deletes left them.
    EXPECT_EQ(chair->roomID, "R");
    EXPECT_EQ(chair->collectionID, "C");
    EXPECT_EQ(chair->heirID, "P");
    EXPECT_EQ(loan->loanedToID, "P");
    EXPECT_EQ(store->getRoomFromID("R"), nullptr);
    EXPECT_EQ(store->getCollectionFromID("C"), nullptr);
    EXPECT_EQ(store->getHeirFromID("P"), nullptr);
}

TEST_F(StoreDeletes, DeletingAnEventWithdrawsItsReminder)
{
    model().events.append(withID<ZRM_Event>("E1"));
    model().events.append(withID<ZRM_Event>("E2"));
    // A copy of the shared pointer, so the event can be passed to a second delete after the list
    // has dropped it.
    const auto first = model().events[0];
    store->deleteEvent(first);
    EXPECT_EQ(withdrawn, QStringList({"E1"}));
    store->deleteEvent(first); // already gone: nothing more to withdraw
    EXPECT_EQ(withdrawn, QStringList({"E1"}));

    // An empty function stands for no withdrawer at all. The delete must then skip the call, since
    // calling an empty std::function throws.
    store->setReminderWithdrawer({});
    store->deleteEvent(model().events[0]);
    EXPECT_TRUE(model().events.isEmpty());
    EXPECT_EQ(withdrawn, QStringList({"E1"}));
}

// --- Deletes that clear references ----------------------------------------------------------------

TEST_F(StoreDeletes, ATagLeavesEveryItemThatCarriedIt)
{
    // The rows cover a tag beside another, a tag carried twice, a tag that is the sole entry, a
    // list without the tag, an empty list and a list that was not set. Each row's index becomes
    // its item's ID and its place in the expected list below.
    const QList<ZRTextList> tagLists = {{"T", "U"}, {"U", "T", "V", "T"}, {"T"}, {"U"}, ZRTextList::emptyList(), {}};
    for (qsizetype i = 0; i < tagLists.size(); ++i) {
        auto record = item(QString::number(i));
        record->tags = tagLists[i];
        model().assetscat.append(record);
    }
    model().tags.append(withID<ZRM_Tags>("T"));
    model().tags.append(withID<ZRM_Tags>("U"));
    const auto tag = model().tags[0];
    store->deleteTagRecord(tag);

    // Row 1 goes from U, T, V, T to U, V: both copies leave and the rest keep their order. Row 2
    // loses its sole tag and becomes an empty list, while the last row is still expected as not
    // set.
    const QList<ZRTextList> expected = {{"U"}, {"U", "V"}, ZRTextList::emptyList(), {"U"}, ZRTextList::emptyList(), {}};
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(model().assetscat[i]->tags, expected[i]) << i;
    EXPECT_EQ(IDs(model().tags), QStringList({"U"}));

    // Deleting the removed tag again still strips a reference that came back.
    model().assetscat[3]->tags.append("T");
    // The tag record is no longer in the model's list, yet the item's U, T has to come back to U.
    // The stripping must therefore not depend on having found a record to remove.
    store->deleteTagRecord(tag);
    EXPECT_EQ(model().assetscat[3]->tags, ZRTextList({"U"}));
}

TEST_F(StoreDeletes, APackingListLeavesEveryTrip)
{
    auto trip = withID<ZRM_Trip>("Trip");
    // The list names P twice, so removing the first match alone would leave P, Q or Q, P where Q
    // is expected.
    trip->packingList = {"P", "Q", "P"};
    model().trips.append(trip);
    model().trips.append(withID<ZRM_Trip>("Empty")); // no list at all
    model().packing.append(withID<ZRM_PackingList>("P"));
    store->deletePackingRecord(model().packing[0]);
    EXPECT_EQ(trip->packingList, ZRTextList({"Q"}));
    EXPECT_TRUE(model().packing.isEmpty());
}

TEST_F(StoreDeletes, ALocationIsClearedOnItsItemsOnly)
{
    auto here = item("A");
    here->locationID = "L";
    auto elsewhere = item("B");
    elsewhere->locationID = "M";
    auto nowhere = item("C");
    model().assetscat = {here, elsewhere, nowhere};
    model().locationsArray.append(withID<ZRMAssetLocation>("L"));
    store->deleteLocationRecord(model().locationsArray[0]);
    // The cleared ID is null, the same as on the item that had no location, and not an empty text.
    // A null check tells the two apart where isEmpty would not.
    EXPECT_TRUE(here->locationID.isNull());
    EXPECT_EQ(elsewhere->locationID, "M");
    EXPECT_TRUE(nowhere->locationID.isNull());
    EXPECT_TRUE(model().locationsArray.isEmpty());
}

TEST_F(StoreDeletes, ALegacyDocumentLeavesItemsDocumentListsAndItsFilesStay)
{
    auto record = item("A");
    // D stands on both sides of X, so both entries have to go for the expected list to hold X
    // alone.
    record->documentList = {"D", "X", "D"};
    model().assetscat.append(record);
    auto legacy = withID<ZRM_CategoryDocument>("D");
    legacy->path = touch(inFolder("D.pdf"));
    model().documentsArray.append(legacy);
    store->deleteDocumentRecord(legacy);
    EXPECT_EQ(record->documentList, ZRTextList({"X"}));
    EXPECT_TRUE(model().documentsArray.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(legacy->path));
}

// --- Document files -----------------------------------------------------------------------------

TEST_F(StoreDeletes, ADocumentTakesItsFilesAndLeavesItsIDOnTheItem)
{
    auto owner = item("I");
    owner->documentList = {"D"};
    owner->PrimaryDocumentID = "D";
    model().assetscat.append(owner);
    // Its name ends in _t.jpg like the document's thumbnail, so a removal that went by a name
    // pattern and not by the recorded path would take it too.
    const QString unrelated = touch(inFolder("other_t.jpg"));

    auto document = ofItem<ZRM_InventoryDocument>("D", "I");
    document->path = touch(inFolder("D.png"));
    document->thumbnail = touch(inFolder("D_t.jpg"));
    model().documents.append(document);
    store->deleteInventoryDocument(document);
    EXPECT_TRUE(QFileInfo::exists(document->path)); // until a save drops the record from the file
    // saveData gives an empty optional on success and a text on failure, hence the check for no
    // value. This is also the step that removes the files the delete queued.
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_FALSE(QFileInfo::exists(document->path));
    EXPECT_FALSE(QFileInfo::exists(document->thumbnail));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
    EXPECT_TRUE(model().documents.isEmpty());
    // An inventory document's ID stays in documentList and in PrimaryDocumentID, whereas deleting
    // a legacy document strips its ID from the items' lists.
    EXPECT_EQ(owner->documentList, ZRTextList({"D"}));
    EXPECT_EQ(owner->PrimaryDocumentID, "D");
}

// One way a document's path can relate to the data folder, with the outcome expected for the file
// behind it.
struct FileCase
{
    const char *name;
    // Makes the file(s) and returns {path to put in the record, file that must survive or "" when
    // the file must be gone}.
    std::function<std::pair<QString, QString>(const QString &folder, const QString &outside)> make;
};

class DocumentFile : public StoreDeletes, public ::testing::WithParamInterface<FileCase>
{
};

// Each case goes through the same steps: save a data file, make the case's files, record the path
// in a document, delete the document, save again. The second save is where a file would be
// removed.
TEST_P(DocumentFile, OnlyFilesInsideTheDataFolderAreDeleted)
{
    // The name matters: the case with dot-dot spells out ../elsewhere from the data folder and has
    // to land on this folder.
    const QString outside = m_root.path() + "/elsewhere";
    QDir().mkpath(outside);
    // A relative path must not resolve against whatever the working folder is.
    const QString workingFolder = QDir::currentPath();
    // In the relative case D.png now names the survivor when resolved against the working folder,
    // so a removal that did so would be caught. The working folder belongs to the whole process,
    // which is why the test puts the old one back at its end.
    QDir::setCurrent(outside);
    ASSERT_FALSE(store->saveData(false).has_value()); // so there is a data file to protect
    // Called after the first save, so the case that names the data file itself has a real file to
    // return.
    const auto [path, survivor] = GetParam().make(folder, outside);

    auto document = ofItem<ZRM_InventoryDocument>("D", "I");
    document->path = path;
    // With no thumbnail path the case turns on a single file.
    document->thumbnail = QString("");
    model().documents.append(document);
    store->deleteInventoryDocument(document);
    ASSERT_FALSE(store->saveData(false).has_value());

    EXPECT_TRUE(model().documents.isEmpty()); // the record goes whatever happens to the file
    // An empty survivor means the path must be gone. This also fits the missing file, which was
    // not there to begin with: for it the test shows that the save succeeds with nothing to
    // remove.
    if (survivor.isEmpty())
        EXPECT_FALSE(QFileInfo::exists(path));
    else
        EXPECT_TRUE(QFileInfo::exists(survivor)) << survivor.toStdString();
    // The case that names the data file would have it removed after the save had written it. These
    // two checks ask for a regular file with its contents in place.
    EXPECT_FALSE(QFileInfo(dataFile()).isDir());
    EXPECT_TRUE(dataFileObject().contains("documents")); // the data file is whole
    QDir::setCurrent(workingFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DocumentFile,
    ::testing::Values(
        FileCase{"InFolder",
                 [](const QString &f, const QString &) {
                     return std::pair{touchFile(f + "/D.png"), QString()};
                 }},
        FileCase{"InSubfolder",
                 [](const QString &f, const QString &) {
                     return std::pair{touchFile(f + "/sub/D.png"), QString()};
                 }},
        FileCase{"Outside",
                 [](const QString &, const QString &o) {
                     const QString p = touchFile(o + "/D.png");
                     return std::pair{p, p};
                 }},
        // A folder beside the data folder whose name begins with the data folder's.
        FileCase{"SiblingSharingTheNamesStart",
                 [](const QString &f, const QString &) {
                     // If the data folder were /x/data, this path would be /x/data-old/D.png. It
                     // begins with the same text, so a prefix test has to include the separator
                     // after the folder's name.
                     const QString p = touchFile(f + "-old/D.png");
                     return std::pair{p, p};
                 }},
        FileCase{"EscapesWithDotDot",
                 [](const QString &f, const QString &o) {
                     const QString p = touchFile(o + "/D.png");
                     // The recorded path does begin with the data folder and a slash. It shows
                     // itself to be outside once the dot-dot is resolved.
                     return std::pair{f + "/../elsewhere/D.png", p};
                 }},
        FileCase{"SymlinkedFolderInside",
                 [](const QString &f, const QString &o) {
                     // Here the text of the path has no dot-dot to clean away. Only following the
                     // link in the middle of the path shows that the file lies elsewhere.
                     const QString p = touchFile(o + "/D.png");
                     QFile::link(o, f + "/linked");
                     return std::pair{f + "/linked/D.png", p};
                 }},
        FileCase{"SymlinkInsidePointingOut",
                 [](const QString &f, const QString &o) {
                     // The link is the last part of the path this time, so checking the folder
                     // that holds it is not enough. The survivor is the target; the case leaves
                     // open what becomes of the link itself.
                     const QString p = touchFile(o + "/D.png");
                     QFile::link(p, f + "/D.png");
                     return std::pair{f + "/D.png", p};
                 }},
        FileCase{"TheDataFile",
                 [](const QString &f, const QString &) {
                     // The data file lies inside the folder and passes a test of place alone, so
                     // it needs a protection of its own.
                     const QString p = f + "/appdatafile.json";
                     return std::pair{p, p};
                 }},
        FileCase{"TheLogsFolder",
                 [](const QString &f, const QString &) {
                     // A document path may name a folder; it has to stay as well, although it lies
                     // inside the data folder.
                     QDir().mkpath(f + "/LOGS");
                     return std::pair{f + "/LOGS", f + "/LOGS"};
                 }},
        FileCase{"Missing", [](const QString &f, const QString &) { return std::pair{f + "/gone.png", QString()}; }},
        FileCase{"Relative",
                 [](const QString &, const QString &o) {
                     const QString p = touchFile(o + "/D.png");
                     return std::pair{QString("D.png"), p};
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed save leaves the data file naming the deleted records: their files must still be there.
// They go with the first save that succeeds, unless a record names them again by then.
TEST_F(StoreDeletes, FilesOfDeletedRecordsGoOnlyAfterASuccessfulSave)
{
    ASSERT_FALSE(store->saveData(false).has_value());
    auto owner = item("I");
    model().assetscat.append(owner);
    auto photo = ofItem<ZRM_InventoryDocument>("P", "I");
    photo->path = touch(inFolder("P.jpg"));
    photo->thumbnail = touch(inFolder("P_t.jpg"));
    auto scan = ofItem<ZRM_InventoryDocument>("S", "X");
    scan->path = touch(inFolder("S.pdf"));
    scan->thumbnail = touch(inFolder("S_t.jpg"));
    model().documents = {photo, scan};
    ASSERT_FALSE(store->saveData(false).has_value());

    store->deleteInventoryItem(owner);
    store->deleteInventoryDocument(scan);
    // A folder where the data file should be: the write fails.
    QFile::remove(dataFile());
    // A folder of that name makes the write fail whatever the user's permissions are. The file has
    // to be removed first, since mkpath cannot make a folder where a file stands. The later tests
    // cause their failed saves in the same way.
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    ASSERT_TRUE(store->saveData(false).has_value());
    for (const QString &path : {photo->path, photo->thumbnail, scan->path, scan->thumbnail})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // The scan's record comes back before the next save: its files stay.
    model().documents.append(scan);
    // Removing the folder clears the way, so the next save succeeds and works through the files
    // queued before the failure.
    ASSERT_TRUE(QDir(dataFile()).removeRecursively());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_FALSE(QFileInfo::exists(photo->path));
    EXPECT_FALSE(QFileInfo::exists(photo->thumbnail));
    EXPECT_TRUE(QFileInfo::exists(scan->path));
    EXPECT_TRUE(QFileInfo::exists(scan->thumbnail));
    // The scan's files were kept, yet they have left the queue too. An entry that a record names
    // again is dropped, not held back for a later save.
    EXPECT_TRUE(store->filesToRemove().isEmpty());

    // A save on a worker, as the screens run it, removes them too.
    store->deleteInventoryDocument(scan);
    // The deletion a moment ago put the scan's two files back in the queue, so this save has
    // something to remove from a thread other than the test's.
    QFuture<std::optional<QString>> save = QtConcurrent::run([this] { return store->saveData(false); });
    // The loop keeps handling events while it waits, so work handed to this thread can run; a
    // blocking wait would hold it up. Each pass takes at most about 10 ms.
    while (!save.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(save.result().has_value());
    EXPECT_FALSE(QFileInfo::exists(scan->path));
    EXPECT_FALSE(QFileInfo::exists(scan->thumbnail));
}

// --- A delete the data file does not hold ---------------------------------------------------------

// A data set in which every delete has something to cascade to.
void fillEveryKind(ZRM_Model &m)
{
    auto first = item("A");
    // T stands on both sides of U, so taking back a tag delete has to restore positions as well as
    // the entries themselves.
    first->tags = {"T", "U", "T"};
    first->locationID = "L";
    first->documentList = {"D"};
    first->sortOrder = 0;
    auto second = item("B");
    second->tags = {"T"};
    second->locationID = "L";
    second->sortOrder = 1;
    // The lists are assigned, not appended to, so a test can call this again for its next case and
    // start from the same data.
    m.assetscat = {first, second};
    // U comes before T, so the tag that both items carry is at index 1. The cases below pick
    // records by such positions, so a change of order here changes what they delete.
    m.tags = {withID<ZRM_Tags>("U"), withID<ZRM_Tags>("T")};
    m.locationsArray = {withID<ZRMAssetLocation>("L")};
    m.rooms = {withID<ZRM_Rooms>("R")};
    m.collections = {withID<ZRM_Collections>("C")};
    m.contacts = {withID<ZRM_Contact>("P")};
    m.packing = {withID<ZRM_PackingList>("K")};
    auto trip = withID<ZRM_Trip>("Trip");
    trip->packingList = {"K", "X", "K"};
    m.trips = {trip};
    m.documentsArray = {withID<ZRM_CategoryDocument>("D")};
    // A's events follow B's. Putting them back at the front or in reverse would give another order
    // than the file holds.
    m.events = {ofItem<ZRM_Event>("E1", "B"), ofItem<ZRM_Event>("E2", "A"), ofItem<ZRM_Event>("E3", "A")};
    m.journal = {ofItem<ZRM_Journal>("J1", "A"), ofItem<ZRM_Journal>("J2", "B")};
    m.loans = {ofItem<ZRM_Loan>("N1", "A")};
    m.documents = {ofItem<ZRM_InventoryDocument>("F1", "B"), ofItem<ZRM_InventoryDocument>("F2", "A")};
    // Deleting A takes 100 from February's totals, 1000 and 900 becoming 900 and 800, and all 500
    // from January's. Taking the delete back has to restore these sums and A's place behind B in
    // February.
    m.zrLogArray = {snapshot(2024, 2, 1000, 900, {value("B", 50), value("A", 100)}),
                    snapshot(2024, 1, 500, 500, {value("A", 500)})};
}

// The save failed and the deletes were taken back: the data set is the one the file holds, with
// the same record objects (screens and editors hold them), so the next save writes it unchanged.
TEST_F(StoreDeletes, ADeleteNotSavedIsTakenBackWithItsCascade)
{
    // The deletes of one case run before a single failed save, so a case may hold several that
    // have to be taken back together.
    struct Case
    {
        const char *name;
        std::function<void(ZRData &, ZRM_Model &)> remove;
    };
    const Case cases[] = {
        {"item", [](ZRData &s, ZRM_Model &m) { s.deleteInventoryItem(m.assetscat[0]); }},
        {"tag", [](ZRData &s, ZRM_Model &m) { s.deleteTagRecord(m.tags[1]); }},
        {"location", [](ZRData &s, ZRM_Model &m) { s.deleteLocationRecord(m.locationsArray[0]); }},
        {"packing list", [](ZRData &s, ZRM_Model &m) { s.deletePackingRecord(m.packing[0]); }},
        {"legacy document", [](ZRData &s, ZRM_Model &m) { s.deleteDocumentRecord(m.documentsArray[0]); }},
        {"document", [](ZRData &s, ZRM_Model &m) { s.deleteInventoryDocument(m.documents[1]); }},
        {"room, collection, contact", [](ZRData &s, ZRM_Model &m) {
             // Three deletes without references to clear: what has to return is each record in its
             // own list.
             s.deleteRoom(m.rooms[0]);
             s.deleteCollection(m.collections[0]);
             s.deleteContact(m.contacts[0]);
         }},
        {"event, journal, loan", [](ZRData &s, ZRM_Model &m) {
             s.deleteEvent(m.events[1]);
             s.deleteJournal(m.journal[0]);
             s.deleteLoan(m.loans[0]);
         }},
        // Later deletes undone first: the item's cascade finds the tag's changes undone.
        {"tag, then item, then the other item", [](ZRData &s, ZRM_Model &m) {
             s.deleteTagRecord(m.tags[1]);
             s.deleteInventoryItem(m.assetscat[0]);
             // A has gone, so index 0 is now B. Undone from the last to the first, B returns to
             // index 0, then A goes in before it, then both get T back; that is the order the file
             // holds.
             s.deleteInventoryItem(m.assetscat[0]);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataFile()).removeRecursively();
        fillEveryKind(model());
        ASSERT_FALSE(store->saveData(false).has_value());
        const QJsonObject before = dataFileObject();
        // The copy has lists of its own but shares the records. It can therefore show a record
        // missing or out of place, but not a changed field, since a cascade's edit appears on both
        // sides. The comparison with the file's contents covers the fields.
        const ZRM_Model records = model(); // the same record objects

        c.remove(*store, model());
        QFile::remove(dataFile());
        ASSERT_TRUE(QDir().mkpath(dataFile()));
        ASSERT_TRUE(store->saveData(false).has_value());
        // Returns whether there was a delete to take back. A second call finds none, which shows
        // that the first one emptied the list of pending deletes.
        EXPECT_TRUE(store->takeBackUnsavedDeletes());
        EXPECT_FALSE(store->takeBackUnsavedDeletes()); // once

        EXPECT_EQ(model().assetscat, records.assetscat);
        EXPECT_EQ(model().events, records.events);
        EXPECT_EQ(model().zrLogArray, records.zrLogArray);
        ASSERT_TRUE(QDir(dataFile()).removeRecursively());
        ASSERT_FALSE(store->saveData(false).has_value());
        // The order of keys does not matter in this comparison, but the order within arrays does,
        // so records put back in the wrong place would fail here.
        EXPECT_EQ(dataFileObject(), before);
    }
}

// A change that let go of a document's files was undone after its save failed: the files are the
// user's again, but stayed queued for removal, and delete-all (which keeps the folder's files)
// deleted them as soon as its save found no record naming them.
TEST_F(StoreDeletes, DeleteAllKeepsFilesThatAnUndoneChangeHadQueued)
{
    struct Case
    {
        const char *name;
        // Queues the document's files for removal; the save that follows is made to fail.
        std::function<void(ZRData &, ZRM_Model &)> change;
        std::function<void(ZRData &, ZRM_Model &)> undo; // after the failed save
    };
    const Case cases[] = {
        {"document deleted, taken back",
         [](ZRData &s, ZRM_Model &m) { s.deleteInventoryDocument(m.documents[0]); },
         [](ZRData &s, ZRM_Model &) { ASSERT_TRUE(s.takeBackUnsavedDeletes()); }},
        {"item deleted, taken back",
         [](ZRData &s, ZRM_Model &m) { s.deleteInventoryItem(m.assetscat[0]); },
         [](ZRData &s, ZRM_Model &) { ASSERT_TRUE(s.takeBackUnsavedDeletes()); }},
        // As the item screen deletes a document's file alone, and gives it back.
        {"file let go of, given back",
         [](ZRData &s, ZRM_Model &m) {
             // The exchange moves the path out of the record and into the queue in one step. The
             // record must stop naming the file, since a save keeps files that some record still
             // names.
             s.removeFileAfterSave(std::exchange(m.documents[0]->path, QString()));
             s.removeFileAfterSave(std::exchange(m.documents[0]->thumbnail, QString()));
         },
         [this](ZRData &, ZRM_Model &m) {
             // Writing the paths back does not touch the queue. The store has to notice by itself
             // that a record names the files again.
             m.documents[0]->path = inFolder("P.jpg");
             m.documents[0]->thumbnail = inFolder("P_t.jpg");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataFile()).removeRecursively();
        model().assetscat = {item("A")};
        auto photo = ofItem<ZRM_InventoryDocument>("P", "A");
        photo->path = touch(inFolder("P.jpg"));
        photo->thumbnail = touch(inFolder("P_t.jpg"));
        model().documents = {photo};
        ASSERT_FALSE(store->saveData(false).has_value());

        c.change(*store, model());
        QFile::remove(dataFile());
        ASSERT_TRUE(QDir().mkpath(dataFile()));
        ASSERT_TRUE(store->saveData(false).has_value());
        c.undo(*store, model());

        ASSERT_TRUE(QDir(dataFile()).removeRecursively());
        // A successful delete-all saves a data set without documents, so at that moment no record
        // protects the files. Whether they are wanted has to be settled before the records go.
        ASSERT_FALSE(store->deleteAllRecords().has_value());
        EXPECT_TRUE(QFileInfo::exists(inFolder("P.jpg")));
        EXPECT_TRUE(QFileInfo::exists(inFolder("P_t.jpg")));
        // An empty queue means that later saves cannot remove the files either.
        EXPECT_TRUE(store->filesToRemove().isEmpty());
    }
}

// A phone's copy of a deleted item (and of its photo) came while the delete's save failed: taking
// the delete back put the old item beside the new one, two items of one ID.
TEST_F(StoreDeletes, ARecordOfTheSameIDThatCameMeanwhileIsNotDoubled)
{
    fillEveryKind(model());
    ASSERT_FALSE(store->saveData(false).has_value());
    // This takes A's photo F2, events E2 and E3, journal entry J1 and loan N1 along, all of them
    // waiting to be taken back.
    store->deleteInventoryItem(model().assetscat[0]);
    // New objects with the IDs of the deleted ones, so the checks below can tell by pointer which
    // of the two the data set holds.
    const auto fromPhone = item("A");
    const auto photoFromPhone = ofItem<ZRM_InventoryDocument>("F2", "A");
    model().assetscat.append(fromPhone);
    model().documents.append(photoFromPhone);

    QFile::remove(dataFile());
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    ASSERT_TRUE(store->saveData(false).has_value());
    // True although the item and its photo are not put back: the rest of the cascade still is.
    EXPECT_TRUE(store->takeBackUnsavedDeletes());

    auto holding = [](const auto &list, const QString &ID) {
        return std::count_if(list.cbegin(), list.cend(), [&ID](const auto &record) { return record->ID == ID; });
    };
    EXPECT_EQ(holding(model().assetscat, "A"), 1);
    // Compares pointers: the record that arrived later wins over the deleted one.
    EXPECT_TRUE(zrstore::firstWhere(model().assetscat, &QV_InventoryItem::ID, "A") == fromPhone);
    EXPECT_EQ(holding(model().documents, "F2"), 1);
    EXPECT_TRUE(zrstore::firstWhere(model().documents, &ZRM_InventoryDocument::ID, "F2") == photoFromPhone);
    // What only the old item had comes back with it: its events, journal and loan.
    EXPECT_EQ(holding(model().events, "E2") + holding(model().events, "E3"), 2);
    EXPECT_EQ(holding(model().loans, "N1"), 1);

    // Two records that shared an ID before the delete still both come back.
    store->deleteTagRecord(model().tags[0]);
    // After U has gone the list is T, and now T, T. Deleting one leaves a T that was there before
    // the delete, not one that came after it, so it must not keep the deleted T from returning.
    // The result is one U and two Ts.
    model().tags.append(withID<ZRM_Tags>("T"));
    ASSERT_EQ(holding(model().tags, "T"), 2);
    store->deleteTagRecord(model().tags[1]);
    // The folder still stands in the data file's place, so this save fails as the one before did.
    ASSERT_TRUE(store->saveData(false).has_value());
    EXPECT_TRUE(store->takeBackUnsavedDeletes());
    EXPECT_EQ(holding(model().tags, "U"), 1);
    EXPECT_EQ(holding(model().tags, "T"), 2);
}

// Once a save wrote the delete, a later failure does not bring the record back.
TEST_F(StoreDeletes, ADeleteASaveWroteStaysDeleted)
{
    fillEveryKind(model());
    ASSERT_FALSE(store->saveData(false).has_value());
    store->deleteRoom(model().rooms[0]);
    // A successful save settles the delete: it is in the file now, and from here on there is
    // nothing to take back.
    ASSERT_FALSE(store->saveData(false).has_value());
    QFile::remove(dataFile());
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    ASSERT_TRUE(store->saveData(false).has_value());
    EXPECT_FALSE(store->takeBackUnsavedDeletes());
    EXPECT_TRUE(model().rooms.isEmpty());

    // A delete in a data set that has since been replaced (a restore) is not taken back into
    // the new one.
    store->deleteContact(model().contacts[0]);
    // A new model object with the same contents. Pending deletes belong to the object they were
    // made in, so equal contents do not make this one their target.
    store->appData = std::make_shared<ZRM_Model>(*store->appData);
    ASSERT_TRUE(store->saveData(false).has_value());
    EXPECT_FALSE(store->takeBackUnsavedDeletes());
    EXPECT_TRUE(model().contacts.isEmpty());
}

// --- Items ----------------------------------------------------------------------------------------

TEST_F(StoreDeletes, AnItemLeavesTheSnapshotsTotalsAndTakesItsRecordsAndFiles)
{
    model().assetscat = {item("A"), item("B")};
    // A's value of 100 leaves both totals: 1000 becomes 900 and 900 becomes 800. The liabilities
    // of 100 set below stay as they are, so 900 less 100 still gives 800.
    auto march = snapshot(2024, 3, 1000, 900, {value("A", 100), value("B", 50)});
    march->liabilities = 100;
    auto february = snapshot(2024, 2, 1000, 900, {value("B", 50), value("A", 100)});
    auto january = snapshot(2024, 1, 500, 500, {value("B", 500)});
    // A's entry has no value, so there is nothing to subtract and the entry itself stays.
    auto december = snapshot(2023, 12, 300, 300, {value("A", ZRNumber()), value("B", 300)});
    // Two entries for A. The first, 100, goes and the totals fall from 700 to 600, which is the
    // sum of the remaining 60 and 540.
    auto november = snapshot(2023, 11, 700, 700, {value("A", 100), value("A", 60), value("B", 540)});
    model().zrLogArray = {march, february, january, december, november};
    // Fills the chart's list from these snapshots. A check further down reads a total through that
    // list, to see that the delete changed the shared snapshots themselves.
    store->sortZRArray(model().zrLogArray);

    for (const auto &[ID, itemID] : {std::pair<QString, QString>{"E1", "A"}, {"E2", "B"}, {"E3", "A"}})
        model().events.append(ofItem<ZRM_Event>(ID, itemID));
    model().journal = {ofItem<ZRM_Journal>("J1", "A"), ofItem<ZRM_Journal>("J2", "B")};
    model().loans = {ofItem<ZRM_Loan>("L1", "B"), ofItem<ZRM_Loan>("L2", "A")};
    for (const QString owner : {"A", "B"}) {
        auto document = ofItem<ZRM_InventoryDocument>("D" + owner, owner);
        document->path = touch(inFolder("D" + owner + ".jpg"));
        document->thumbnail = touch(inFolder("D" + owner + "_t.jpg"));
        model().documents.append(document);
    }
    auto packing = withID<ZRM_PackingList>("P");
    packing->itemList = {"A", "B"};
    model().packing.append(packing);

    store->deleteInventoryItem(model().assetscat[0]);
    // The cascade has queued the files of A's document; they leave the disk with this save.
    ASSERT_FALSE(store->saveData(false).has_value());

    // What one snapshot should hold after the delete: both totals and the remaining entries in
    // order.
    struct Expected
    {
        ZRM_ZRLogPtr log;
        double assets;
        double zr;
        QList<std::pair<QString, ZRNumber>> values;
    };
    const Expected expected[] = {
        {march, 900, 800, {{"B", 50}}},
        {february, 900, 800, {{"B", 50}}},
        {january, 500, 500, {{"B", 500}}},
        {december, 300, 300, {{"A", ZRNumber()}, {"B", 300}}}, // a record without a value stays
        {november, 600, 600, {{"A", 60}, {"B", 540}}},         // only the first record of the item goes
    };
    for (const auto &row : expected) {
        const auto &log = *row.log;
        const std::string when = QString("%1/%2").arg(log.month.toInt()).arg(log.year.toInt()).toStdString();
        EXPECT_DOUBLE_EQ(log.assets.toDouble(), row.assets) << when;
        EXPECT_DOUBLE_EQ(log.zr.toDouble(), row.zr) << when;
        QList<std::pair<QString, ZRNumber>> values;
        for (const auto &v : log.assetLogs)
            values.append({v->categoryID, v->value});
        EXPECT_EQ(values, row.values) << when;
    }
    EXPECT_EQ(march->liabilities, ZRNumber(100));
    EXPECT_DOUBLE_EQ(store->chartZrLogArray.last()->assets.toDouble(), 900); // the same snapshot objects

    EXPECT_EQ(IDs(model().events), QStringList({"E2"}));
    EXPECT_EQ(IDs(model().journal), QStringList({"J2"}));
    EXPECT_EQ(IDs(model().loans), QStringList({"L1"}));
    EXPECT_EQ(IDs(model().documents), QStringList({"DB"}));
    EXPECT_EQ(IDs(model().assetscat), QStringList({"B"}));
    // One withdrawal for each of A's events, in list order; B's event E2 lies between them and is
    // left alone.
    EXPECT_EQ(withdrawn, QStringList({"E1", "E3"}));
    EXPECT_FALSE(QFileInfo::exists(inFolder("DA.jpg")));
    EXPECT_FALSE(QFileInfo::exists(inFolder("DA_t.jpg")));
    EXPECT_TRUE(QFileInfo::exists(inFolder("DB.jpg")));
    EXPECT_TRUE(QFileInfo::exists(inFolder("DB_t.jpg")));
    EXPECT_EQ(packing->itemList, ZRTextList({"A", "B"})); // packing-list queries skip it
}

// A data file written by hand or by another program may give two records one ID. Deleting one of
// them must leave what names that ID: it still names the other, whose photos, events and values
// (or whose place on the items) would otherwise go with its twin.
TEST_F(StoreDeletes, ARecordSharingItsIdLeavesWhatTheOtherStillNames)
{
    model().assetscat = {item("A", "First"), item("A", "Second")};
    model().zrLogArray = {snapshot(2024, 3, 1000, 900, {value("A", 100)})};
    model().events = {ofItem<ZRM_Event>("E", "A")};
    auto document = ofItem<ZRM_InventoryDocument>("D", "A");
    document->path = touch(inFolder("D.jpg"));
    document->thumbnail = touch(inFolder("D_t.jpg"));
    model().documents = {document};
    model().tags = {withID<ZRM_Tags>("T"), withID<ZRM_Tags>("T")};
    // The name marks the twin that is about to be deleted. The one that should stay has no name.
    model().tags[1]->name = "Other";
    model().locationsArray = {withID<ZRMAssetLocation>("L"), withID<ZRMAssetLocation>("L")};
    model().locationsArray[1]->name = "Other";
    model().packing = {withID<ZRM_PackingList>("P"), withID<ZRM_PackingList>("P")};
    model().packing[1]->name = "Other";
    model().documentsArray = {withID<ZRM_CategoryDocument>("C"), withID<ZRM_CategoryDocument>("C")};
    model().documentsArray[1]->name = "Other";
    auto trip = withID<ZRM_Trip>("R");
    trip->packingList = {"P"};
    model().trips = {trip};
    const auto first = model().assetscat[0];
    first->tags = {"T"};
    first->locationID = "L";
    first->documentList = {"C"};

    // Each delete names the second of its pair, so one that removed the first record with a
    // matching ID would take the wrong one.
    store->deleteInventoryItem(model().assetscat[1]);
    store->deleteTagRecord(model().tags[1]);
    store->deleteLocationRecord(model().locationsArray[1]);
    store->deletePackingRecord(model().packing[1]);
    store->deleteDocumentRecord(model().documentsArray[1]);
    ASSERT_FALSE(store->saveData(false).has_value());

    ASSERT_EQ(model().assetscat.size(), 1);
    EXPECT_EQ(model().assetscat[0], first);
    EXPECT_EQ(IDs(model().events), QStringList({"E"}));
    EXPECT_TRUE(withdrawn.isEmpty());
    EXPECT_EQ(IDs(model().documents), QStringList({"D"}));
    EXPECT_TRUE(QFileInfo::exists(inFolder("D.jpg")));
    EXPECT_TRUE(QFileInfo::exists(inFolder("D_t.jpg")));
    ASSERT_EQ(model().zrLogArray[0]->assetLogs.size(), 1);
    // The snapshot's 100 for A stays counted, since an item with that ID is still in the data set.
    EXPECT_DOUBLE_EQ(model().zrLogArray[0]->assets.toDouble(), 1000);
    EXPECT_EQ(first->tags, ZRTextList({"T"}));
    EXPECT_EQ(first->locationID, "L");
    EXPECT_EQ(first->documentList, ZRTextList({"C"}));
    EXPECT_EQ(trip->packingList, ZRTextList({"P"}));
    // One record without a name is left in each list. The text "Other" here would mean that the
    // wrong twin had been deleted.
    for (const QStringList &left : {kavlo::test::textsOf(model().tags, &ZRM_Tags::name),
                                    kavlo::test::textsOf(model().locationsArray, &ZRMAssetLocation::name),
                                    kavlo::test::textsOf(model().packing, &ZRM_PackingList::name),
                                    kavlo::test::textsOf(model().documentsArray, &ZRM_CategoryDocument::name)})
        EXPECT_EQ(left, QStringList({QString()}));

    // Once the last record of the ID goes, so does what names it.
    store->deleteTagRecord(model().tags[0]);
    // The tag was deleted before this, while the item was still in the data set, so its tag list
    // could be cleared. The local pointer keeps the item readable for the last check.
    store->deleteInventoryItem(first);
    EXPECT_TRUE(model().events.isEmpty());
    EXPECT_TRUE(model().documents.isEmpty());
    EXPECT_TRUE(model().zrLogArray[0]->assetLogs.isEmpty());
    EXPECT_TRUE(first->tags.isEmpty());
}

TEST_F(StoreDeletes, AnItemWithoutRecordsOrSnapshotsGoesAlone)
{
    model().assetscat.append(item("A"));
    // A null list stands for one that is absent, which is not the same as an empty one; the delete
    // must accept it.
    model().zrLogArray.setNull();
    store->deleteInventoryItem(model().assetscat[0]);
    EXPECT_TRUE(model().assetscat.isEmpty());
    // The cascade must not turn an absent list into an empty one on its way through.
    EXPECT_TRUE(model().events.isNull());
    EXPECT_TRUE(withdrawn.isEmpty());
}

// --- Delete all ---------------------------------------------------------------------------------

TEST_F(StoreDeletes, DeleteAllEmptiesTheDataSetKeepsLabelsAndFilesAndNotifiesInOrder)
{
    auto &m = model();
    m.assetscat.append(item("A"));
    m.zrLogArray.append(snapshot(2024, 1, 10, 10, {value("A", 10)}));
    m.tags.append(withID<ZRM_Tags>("T"));
    m.rooms.append(withID<ZRM_Rooms>("R"));
    m.loans.append(ofItem<ZRM_Loan>("L", "A"));
    m.collections.append(withID<ZRM_Collections>("C"));
    m.locationsArray.append(withID<ZRMAssetLocation>("Loc"));
    m.contacts.append(withID<ZRM_Contact>("P"));
    m.packing.append(withID<ZRM_PackingList>("Pk"));
    m.events = {ofItem<ZRM_Event>("E1", "A"), ofItem<ZRM_Event>("E2", "A")};
    m.journal.append(ofItem<ZRM_Journal>("J", "A"));
    m.documentsArray.append(withID<ZRM_CategoryDocument>("Old"));
    auto document = ofItem<ZRM_InventoryDocument>("D", "A");
    document->path = touch(inFolder("D.jpg"));
    document->thumbnail = touch(inFolder("D_t.jpg"));
    m.documents.append(document);
    m.trips.append(withID<ZRM_Trip>("Trip"));
    m.customA = "Insured";
    m.customD = "Colour";
    m.weightUnit = "lb";
    m.version = "0.9";
    const QString log = touch(inFolder("LOGS/kavlo.log"));
    store->sortZRArray(m.zrLogArray);
    // The selection names a tag that is about to go. It belongs to the store and not to the data
    // set, and is expected to stay unchanged.
    store->selectedTagIDs = {"T"};

    // Made after the set-up, so it records what the delete-all posts and nothing from before.
    kavlo::test::PostRecorder spy;
    EXPECT_FALSE(store->deleteAllRecords().has_value());

    // Read again through the store, because the operation may have put another model object in
    // place of the one filled above.
    const ZRM_Model &after = *store->appData;
    for (qsizetype size : {after.assetscat.size(), after.zrLogArray.size(), after.tags.size(), after.rooms.size(),
                           after.loans.size(), after.collections.size(), after.locationsArray.size(),
                           after.contacts.size(), after.packing.size(), after.events.size(), after.journal.size(),
                           after.documentsArray.size(), after.documents.size(), after.trips.size(),
                           store->chartZrLogArray.size()})
        EXPECT_EQ(size, 0);
    EXPECT_EQ(after.customA, "Insured");
    EXPECT_EQ(after.customD, "Colour");
    EXPECT_EQ(after.weightUnit, "lb");
    EXPECT_EQ(after.version, "0.9");
    EXPECT_EQ(store->selectedTagIDs, QStringList({"T"}));
    EXPECT_EQ(withdrawn, QStringList({"E1", "E2"}));

    // Each list has to be in the file as an empty array. A missing key or a null would fail the
    // array check below.
    const QJsonObject saved = dataFileObject();
    for (const char *key : {"a_cat", "zr_logs", "tags", "rooms", "loans", "collections", "locations", "contacts",
                            "packing", "events", "journal", "documents", "documentsarray", "trips"})
        EXPECT_TRUE(saved[key].isArray() && saved[key].toArray().isEmpty()) << key;
    EXPECT_EQ(saved["custom_a"].toString(), "Insured");
    EXPECT_EQ(saved["weight_unit"].toString(), "lb");

    // Compares the whole list, so an extra post or the reverse order fails as well.
    EXPECT_EQ(spy.names(), QStringList({"dataReFetched", "LineChartSettingsChange"}));
    for (const QString &path : {document->path, document->thumbnail, log})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(StoreDeletes, DeleteAllReportsAFailedSave)
{
    writeDataFile("not a data file");
    // The load fails on purpose. A store that could not read its file must not write over it, so
    // the delete-all that follows has to fail and leave the bytes as they are.
    ASSERT_TRUE(store->getApplicationData().has_value());
    kavlo::test::PostRecorder spy;
    const auto failure = store->deleteAllRecords();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(readDataFile(), "not a data file");
    // The post goes out on failure too, and once.
    EXPECT_EQ(spy.countOf("dataReFetched"), 1);
}

// "Delete all failed" is what stays true: the data set in memory is the one the file holds, and
// the next save does not empty the file.
TEST_F(StoreDeletes, DeleteAllThatCouldNotSaveKeepsEveryRecord)
{
    fillEveryKind(model());
    // An absent list has to come back absent. Restoring it as an empty list would pass a check of
    // its size but not the null check below.
    model().packing.setNull();
    store->sortZRArray(model().zrLogArray);
    ASSERT_FALSE(store->saveData(false).has_value());
    const QJsonObject before = dataFileObject();
    const ZRM_Model records = model();
    // A copy of the chart's list, since the delete-all empties the original and has to put it back
    // when the save fails.
    const ZRRecordList<ZRM_ZRLog> chart = store->chartZrLogArray;

    QFile::remove(dataFile());
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    kavlo::test::PostRecorder spy;
    ASSERT_TRUE(store->deleteAllRecords().has_value());
    EXPECT_EQ(model().assetscat, records.assetscat);
    EXPECT_EQ(model().trips, records.trips);
    EXPECT_TRUE(model().packing.isNull());
    EXPECT_EQ(store->chartZrLogArray, chart);
    // The screens reload, and the reminders of the events come back with them.
    EXPECT_EQ(spy.names(), QStringList({"dataReFetched", "LineChartSettingsChange"}));

    ASSERT_TRUE(QDir(dataFile()).removeRecursively());
    // An ordinary save, now that the way is clear: it has to write what the file held before,
    // which shows that no emptied list was left in memory.
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(dataFileObject(), before);
}

} // namespace
