// Makes the sample data set that ships among the resources: a household inventory with photos,
// written as a backup archive. Run by hand when the sample should change:
//   make_sample_data src/Model/resources/trial_dataset.zip
// IDs come from the records' names and every date is fixed, so a rerun gives the same data set.

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <cmath>
#include <cstdio>

namespace {

// The data set's documents name files in a data folder; a restore points them into its own.
const QString kNominalFolder = QStringLiteral("/home/sample/Documents/kavlo");
// The day is the first of the month, so stepping back with addMonths() lands on the first each
// time and no month is shortened to fit.
const QDate kLastSnapshot(2026, 11, 1);

// Hashes "kind:name" within a fixed namespace into a version 5 UUID, so the same pair gives the
// same ID on each run and the kind keeps equal names in different lists apart. Two records of one
// kind and name would share an ID. Changing the namespace, a kind word or a name changes the IDs
// made from it.
QString idFor(const QString &kind, const QString &name)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("{6f1d2a7e-2b8c-4a51-9d0e-5c3b7a9e4f10}"));
    return QUuid::createUuidV5(space, kind + QLatin1Char(':') + name).toString(QUuid::WithoutBraces).toUpper();
}

// A local time on the hour, ten in the morning unless told otherwise. It is not tied to a zone, so
// the same wall-clock time comes out wherever the tool runs.
QDateTime at(int year, int month, int day, int hour = 10)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// The silhouettes drawPhoto() knows. Each needs a rectangle in its switch; Round and Frame also
// have drawing of their own, while the other three are rounded rectangles.
enum class Shape { Box, Round, Tall, Wide, Frame };

// One row of the items table in build(). The rows are filled by position, so a field moved or
// added here has to be moved or added in each row too. The texts are UTF-8 literals, and an empty
// one stands for "not known", not a null pointer.
struct SampleItem
{
    // Also the key of the item: its ID, its documents' IDs and the lookups by name in build() come
    // from it, so it has to be unique in the table.
    const char *name;
    const char *desc;
    // Room, collection, location and tags are given by name and turned into IDs by find() in
    // build(), so the spelling has to match the lists there exactly.
    const char *room;
    const char *collection;   // "" for none
    const char *location;
    QStringList tags;
    double price;
    QDate purchased;
    const char *make;
    const char *model;
    const char *serial;
    const char *condition;
    // Compounded over the item's age in the snapshots; a negative value also makes the item
    // depreciable.
    double monthlyChange;     // fraction of the value gained (+) or lost (-) each month
    int warrantyMonths;       // 0 for none
    QColor colour;
    Shape shape;
    // Where this is false the item gets no picture and so no primary document, which gives the
    // sample some items without one.
    bool photo;
};

// A studio shot of the item: a soft backdrop, a shadow on the floor and the item's silhouette.
QImage drawPhoto(const SampleItem &sample, int seed)
{
    // The backdrop, the bodies and the caption are placed by fixed coordinates for this 960 by 720
    // canvas, so another size means moving them too.
    QImage image(960, 720, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, 0, 720);
    backdrop.setColorAt(0, QColor(236, 233, 228));
    backdrop.setColorAt(0.62, QColor(214, 209, 201));
    backdrop.setColorAt(1, QColor(188, 182, 173));
    p.fillRect(image.rect(), backdrop);

    // Grain, so the picture compresses like a photograph rather than a drawing.
    QRandomGenerator noise(quint32(seed) * 7919u + 17u);
    // Each pass shifts the three channels of one random pixel by the same amount, from -12 to 11,
    // clamped to 0..255, so the grain changes brightness and not hue. The generator is seeded from
    // the item's index, which makes the grain the same on each run. As it comes before the item is
    // drawn, it shows on the backdrop and not on the body.
    for (int i = 0; i < 60000; ++i) {
        const int x = int(noise.bounded(960));
        const int y = int(noise.bounded(720));
        const int shade = int(noise.bounded(24)) - 12;
        const QColor c = QColor(image.pixel(x, y));
        image.setPixel(x, y, qRgb(qBound(0, c.red() + shade, 255), qBound(0, c.green() + shade, 255),
                                  qBound(0, c.blue() + shade, 255)));
    }

    // The rectangle that the shadow, the body and the highlight are measured from. The lowest
    // bottom edge is 550, which leaves the caption at 630 clear of the shadow.
    QRectF body;
    switch (sample.shape) {
    case Shape::Box: body = QRectF(300, 250, 360, 300); break;
    case Shape::Round: body = QRectF(330, 230, 300, 300); break;
    case Shape::Tall: body = QRectF(390, 120, 180, 430); break;
    case Shape::Wide: body = QRectF(180, 330, 600, 220); break;
    case Shape::Frame: body = QRectF(260, 140, 440, 380); break;
    }
    // The gradient fades to nothing at the same horizontal radius as the ellipse drawn with it, so
    // the shadow has no hard edge at its sides. For Box the centre is (480, 564) and the radius
    // 360 * 0.62 = 223.2. It is painted before the body, which then covers its upper part.
    QRadialGradient shadow(QPointF(body.center().x(), body.bottom() + 14), body.width() * 0.62);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(body.center().x(), body.bottom() + 14), body.width() * 0.62, 34);

    // Runs from a lighter corner at the top left to a darker one at the bottom right, which agrees
    // with the highlight added later near the top left.
    QLinearGradient fill(body.topLeft(), body.bottomRight());
    fill.setColorAt(0, sample.colour.lighter(135));
    fill.setColorAt(1, sample.colour.darker(140));
    p.setBrush(fill);
    p.setPen(QPen(sample.colour.darker(180), 3));
    if (sample.shape == Shape::Round) {
        p.drawEllipse(body);
    } else if (sample.shape == Shape::Frame) {
        p.drawRect(body);
        // A cream mount inset by 36 pixels leaves the first rectangle visible as the frame: the
        // 440 by 380 body has an inner picture of 368 by 308.
        p.setBrush(QColor(250, 246, 236));
        p.drawRect(body.adjusted(36, 36, -36, -36));
        p.setBrush(sample.colour.lighter(120));
        p.setPen(Qt::NoPen);
        QPainterPath hills;
        const QRectF inner = body.adjusted(36, 36, -36, -36);
        // The outline starts at the bottom left, curves up to the right edge 140 pixels below the
        // top, then drops to the bottom right. Closing it fills the ground below the curve.
        hills.moveTo(inner.bottomLeft());
        hills.cubicTo(inner.left() + 90, inner.top() + 120, inner.center().x(), inner.bottom() - 40,
                      inner.right(), inner.top() + 140);
        hills.lineTo(inner.bottomRight());
        hills.closeSubpath();
        p.drawPath(hills);
    } else {
        p.drawRoundedRect(body, 18, 18);
    }
    // A highlight where the studio light falls.
    p.setPen(Qt::NoPen);
    // White at an alpha of 60 out of 255, so the item's colour shows through. For Box the ellipse
    // starts at (354, 280) and is 108 by 54.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(body.left() + body.width() * 0.15, body.top() + body.height() * 0.1, body.width() * 0.3,
                         body.height() * 0.18));

    QFont font = p.font();
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(QColor(70, 66, 60));
    p.drawText(QRectF(0, 630, 960, 60), Qt::AlignCenter, QString::fromUtf8(sample.name));
    // Ends painting before the image is handed out, so that no painter is still active on it.
    p.end();
    return image;
}

// A till receipt with one line, whose amount is repeated as the total. Left and right texts share
// a rectangle and differ in alignment, which puts the description and the amount on the same line;
// 899 is printed as "899.00".
QImage drawReceipt(const QString &shop, const QString &line, double amount)
{
    QImage image(600, 820, QImage::Format_RGB32);
    image.fill(QColor(252, 252, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 40, 600, 50), Qt::AlignCenter, shop);
    font.setBold(false);
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(QRectF(50, 180, 500, 40), Qt::AlignLeft, line);
    p.drawText(QRectF(50, 180, 500, 40), Qt::AlignRight, QString::number(amount, 'f', 2));
    p.drawLine(50, 600, 550, 600);
    p.drawText(QRectF(50, 610, 500, 40), Qt::AlignLeft, QStringLiteral("TOTAL"));
    p.drawText(QRectF(50, 610, 500, 40), Qt::AlignRight, QString::number(amount, 'f', 2));
    p.drawText(QRectF(0, 720, 600, 40), Qt::AlignCenter, QStringLiteral("Thank you for your purchase"));
    return image;
}

// Makes a record of the types that have ID, name and desc, and leaves their other fields to the
// caller. The caller also appends it to the model. Contacts are built by hand because their text
// goes into notes.
template<class R>
std::shared_ptr<R> organiser(const QString &kind, const QString &name, const QString &desc)
{
    auto record = std::make_shared<R>();
    record->ID = idFor(kind, name);
    record->name = name;
    record->desc = desc;
    return record;
}

// Reports on stderr and returns false in each case, so a bool function can report and leave in one
// statement.
bool fail(const QString &message)
{
    std::fprintf(stderr, "make_sample_data: %s\n", qPrintable(message));
    return false;
}

// Writes a picture and its thumbnail into the folder and records it as a document of the item.
bool addPicture(ZRM_Model &model, QV_InventoryItem &item, const QString &folder, const QImage &picture,
                const QString &title, int type, const QDateTime &added)
{
    auto document = std::make_shared<ZRM_InventoryDocument>();
    // The ID comes from the item's name and the title, and the file is named after the ID. Two
    // pictures of one item therefore need different titles, or the second would overwrite the
    // first.
    document->ID = idFor(QStringLiteral("document"), item.Name + QLatin1Char('/') + title);
    document->itemID = item.ID;
    document->name = title;
    document->desc = QString();
    document->dateAdded = added;
    document->type = type;
    const QString file = document->ID + QStringLiteral(".jpg");
    const QString thumbnail = ZRImage::thumbnailFileName(document->ID);
    // Both files are written before the document is added to the model, so a failed write leaves
    // no record pointing at a missing picture.
    if (!picture.save(folder + QLatin1Char('/') + file, "jpeg", 82))
        return fail(QStringLiteral("cannot write %1").arg(file));
    if (!ZRImage::writeToFilePath(ZRImage::thumbnailImage(picture), folder + QLatin1Char('/') + thumbnail))
        return fail(QStringLiteral("cannot write %1").arg(thumbnail));
    // The record names the nominal folder although the file was written to the working one. That
    // keeps the temporary path, which differs on each run, out of the data set.
    document->path = kNominalFolder + QLatin1Char('/') + file;
    document->thumbnail = kNominalFolder + QLatin1Char('/') + thumbnail;
    model.documents.append(document);
    item.documentList.append(document->ID);
    // The first picture added becomes the primary one. The television's photo therefore stays
    // primary when its receipt is added later.
    if (item.PrimaryDocumentID.isEmpty())
        item.PrimaryDocumentID = document->ID;
    return true;
}

// Fills an empty model and writes the pictures into the folder. The order matters: rooms,
// collections, locations, tags and contacts come first because find() looks them up, then the
// items, then the loans, events, journal entries and packing lists that refer to items by ID, and
// last the snapshots, which walk the items. It returns false when a picture cannot be written,
// leaving the model half filled.
bool build(ZRM_Model &model, const QString &folder)
{
    model.version = QStringLiteral(KAVLO_VERSION);
    model.customA = QStringLiteral("Insured value");
    model.customB = QStringLiteral("Replacement cost");
    model.customC = QStringLiteral("Shelf");
    model.customD = QStringLiteral("Colour");
    model.weightUnit = QStringLiteral("kg");
    for (auto *list : {&model.documentsArray})
        list->makePresent();

    const QList<std::pair<const char *, const char *>> rooms = {
        {"Living Room", "Ground floor, facing the garden"}, {"Kitchen", "Including the pantry"},
        {"Bedroom", "Main bedroom upstairs"}, {"Study", "Home office"}, {"Garage", "Tools and sports gear"},
        {"Music Room", "Piano and records"}};
    // Counts up from 0 in list order and starts again at 0 for the collections, so the order of
    // the rows is the order given to the records.
    int order = 0;
    for (const auto &[name, desc] : rooms) {
        auto room = organiser<ZRM_Rooms>("room", name, desc);
        room->sortOrder = order++;
        model.rooms.append(room);
    }
    const QList<std::pair<const char *, const char *>> collections = {
        {"Heirlooms", "Passed down in the family"}, {"Photography", "Cameras and lenses"},
        {"Home Office", "Work-from-home equipment"}, {"Outdoor Gear", "For weekends away"}};
    order = 0;
    for (const auto &[name, desc] : collections) {
        auto collection = organiser<ZRM_Collections>("collection", name, desc);
        collection->sortOrder = order++;
        model.collections.append(collection);
    }
    const QList<std::tuple<const char *, const char *, const char *>> locations = {
        {"Home", "Our house", "14 Birch Road, Millbrook"},
        {"Lake Cabin", "Summer cabin", "2 Shore Lane, Pine Lake"},
        {"Storage Unit", "Rented storage", "Unit 12B, Riverside Storage, Millbrook"}};
    for (const auto &[name, desc, address] : locations) {
        auto location = organiser<ZRMAssetLocation>("location", name, desc);
        location->address = address;
        model.locationsArray.append(location);
    }
    // The third text is a colour word such as "GREEN" and is stored in hexColorString as it
    // stands.
    const QList<std::tuple<const char *, const char *, const char *>> tags = {
        {"Insured", "Listed on the home insurance", "GREEN"}, {"Under warranty", "Warranty still running", "BLUE"},
        {"Fragile", "Handle with care", "RED"},            {"High value", "Worth more than 1,000", "ORANGE"},
        {"Gift", "Received as a present", "PINK"},          {"To sell", "No longer needed", "YELLOW"},
        {"Electronics", "Plugs in or charges", "GRAY"}};
    for (const auto &[name, desc, colour] : tags) {
        auto tag = organiser<ZRM_Tags>("tag", name, desc);
        tag->hexColorString = colour;
        model.tags.append(tag);
    }
    // The mail addresses of the contacts use the domains reserved for examples, so they belong to
    // nobody.
    struct SampleContact { const char *name, *notes, *address, *email, *phone; };
    const QList<SampleContact> contacts = {
        {"Emma Larsen", "Our daughter", "8 Elm Street, Lakeside", "emma.larsen@example.com", "+1 555 0142"},
        {"Jonas Berg", "Neighbour at number 16", "16 Birch Road, Millbrook", "jonas.berg@example.com", "+1 555 0178"},
        {"Maria Costa", "Friend from the photo club", "31 Mill Lane, Millbrook", "maria.costa@example.net",
         "+1 555 0115"},
        {"Peter Lund", "Piano tuner", "Harbour Road 5, Millbrook", "tuning@example.org", "+1 555 0190"}};
    for (const auto &c : contacts) {
        auto contact = std::make_shared<ZRM_Contact>();
        contact->ID = idFor("contact", c.name);
        contact->name = c.name;
        contact->notes = c.notes;
        contact->address = c.address;
        contact->email = c.email;
        contact->phone = c.phone;
        model.contacts.append(contact);
    }
    // Returns the ID of the first record with that exact name, or an empty string when there is
    // none. A misspelled name in a table therefore raises no error but leaves the field it was
    // meant for empty. It works on each list whose records have name and ID, contacts included.
    auto find = [](const auto &list, const char *name) {
        for (const auto &record : list)
            if (record->name == QString::fromUtf8(name))
                return record->ID;
        return QString();
    };

    // The order of the rows counts: it sets sortOrder and the seed of each photo's grain, and the
    // snapshots pair row i with the model's item i. A row put in the middle shifts all of these
    // for the rows after it.
    const QList<SampleItem> items = {
        {"Leather sofa", "Three-seater in cognac leather", "Living Room", "", "Home", {"Insured"}, 2400,
         {2019, 4, 12}, "Nordhaus", "Aalborg 3", "", "Good", -0.006, 0, QColor(150, 88, 48), Shape::Wide, true},
        {"55\" television", "4K television on the wall bracket", "Living Room", "", "Home",
         {"Electronics", "Under warranty"}, 899, {2024, 11, 24}, "Vireo", "VX-55Q", "VX55Q-88213", "Like new",
         -0.012, 36, QColor(40, 44, 52), Shape::Wide, true},
        {"Wool rug", "Hand-knotted, 200 × 300 cm", "Living Room", "Heirlooms", "Home", {"Insured", "Gift"}, 1800,
         {2008, 6, 2}, "", "", "", "Good", 0.001, 0, QColor(140, 40, 44), Shape::Wide, true},
        {"Floor lamp", "Brass reading lamp", "Living Room", "", "Home", {}, 189, {2020, 9, 3}, "Lumo", "Arc",
         "", "Good", -0.004, 0, QColor(196, 160, 70), Shape::Tall, true},
        {"Espresso machine", "Dual boiler, descaled every quarter", "Kitchen", "", "Home",
         {"Electronics", "Under warranty"}, 1150, {2024, 2, 9}, "Caffa", "Duo Pro", "CD-201-77810", "Like new",
         -0.008, 24, QColor(170, 172, 176), Shape::Box, true},
        {"Stand mixer", "With dough hook and whisk", "Kitchen", "", "Home", {"Electronics", "Gift"}, 449,
         {2021, 12, 24}, "Kessler", "KM 5", "KM5-55102", "Good", -0.006, 24, QColor(178, 34, 52), Shape::Box,
         true},
        {"Cast iron cookware", "Four pots and a skillet", "Kitchen", "", "Home", {}, 320, {2017, 5, 20},
         "Forge & Co", "Classic", "", "Good", 0.0, 0, QColor(52, 52, 56), Shape::Round, false},
        {"Oak bed frame", "King size, solid oak", "Bedroom", "", "Home", {"Insured"}, 1350, {2018, 3, 15},
         "Nordhaus", "Sova", "", "Good", -0.004, 0, QColor(176, 128, 78), Shape::Wide, true},
        {"Wedding ring", "Grandmother's gold ring with a sapphire", "Bedroom", "Heirlooms", "Home",
         {"Insured", "High value", "Fragile"}, 3200, {1962, 8, 18}, "", "", "", "Excellent", 0.004, 0,
         QColor(214, 178, 60), Shape::Round, true},
        {"Wristwatch", "Automatic, steel case", "Bedroom", "Heirlooms", "Home", {"Insured", "High value"}, 2750,
         {2015, 10, 1}, "Halvorsen", "Meridian", "HM-0412-9931", "Very good", 0.003, 0, QColor(120, 124, 130),
         Shape::Round, true},
        {"Laptop", "14-inch, 32 GB memory", "Study", "Home Office", "Home",
         {"Electronics", "Under warranty", "High value"}, 1899, {2024, 9, 16}, "Tern", "Air 14", "TA14-3K9V2",
         "Like new", -0.015, 24, QColor(150, 154, 160), Shape::Wide, true},
        {"Standing desk", "Electric, walnut top", "Study", "Home Office", "Home", {"Under warranty"}, 749,
         {2023, 1, 30}, "Riser", "Duo", "RD-1180", "Good", -0.006, 60, QColor(120, 84, 52), Shape::Wide, true},
        {"Office chair", "Ergonomic mesh chair", "Study", "Home Office", "Home", {}, 540, {2022, 6, 7}, "Ergon",
         "Flex", "EF-22-0913", "Good", -0.007, 0, QColor(60, 64, 70), Shape::Tall, true},
        {"Fountain pen", "Gold nib, a retirement gift", "Study", "Heirlooms", "Home", {"Gift", "Fragile"}, 380,
         {2011, 5, 31}, "Scriva", "No. 9", "", "Excellent", 0.002, 0, QColor(20, 60, 110), Shape::Tall, false},
        {"Film camera", "35 mm rangefinder with a 50 mm lens", "Study", "Photography", "Home",
         {"Insured", "High value", "Fragile"}, 2100, {2016, 7, 22}, "Lindqvist", "R4", "R4-118203", "Very good",
         0.005, 0, QColor(36, 36, 38), Shape::Box, true},
        {"Telephoto lens", "70-200 mm f/2.8", "Study", "Photography", "Home", {"Insured", "Fragile"}, 1450,
         {2020, 3, 14}, "Optima", "70-200 f/2.8", "OP-7020-4471", "Good", -0.005, 0, QColor(230, 230, 226),
         Shape::Tall, true},
        {"Tripod", "Carbon fibre travel tripod", "Study", "Photography", "Home", {"To sell"}, 260, {2019, 11, 2},
         "Optima", "Trek", "", "Good", -0.006, 0, QColor(50, 50, 54), Shape::Tall, false},
        {"Road bicycle", "Carbon frame, size 56", "Garage", "Outdoor Gear", "Home", {"Insured", "High value"},
         2600, {2021, 4, 10}, "Velo", "Strada 2", "VS2-56-77120", "Good", -0.008, 24, QColor(200, 40, 40),
         Shape::Wide, true},
        {"Lawn mower", "Cordless, 46 cm", "Garage", "", "Home", {"Electronics"}, 499, {2022, 4, 30}, "Grona",
         "C46", "GC46-2204-118", "Good", -0.007, 36, QColor(46, 130, 60), Shape::Box, true},
        {"Cordless drill set", "Drill, impact driver and two batteries", "Garage", "", "Home", {"Electronics"},
         289, {2020, 8, 21}, "Torq", "18V Duo", "TQ18-55021", "Worn", -0.008, 0, QColor(230, 160, 30), Shape::Box,
         true},
        {"Camping tent", "Four-person dome tent", "Garage", "Outdoor Gear", "Lake Cabin", {}, 420, {2018, 5, 26},
         "Fjell", "Dome 4", "", "Good", -0.005, 0, QColor(60, 120, 90), Shape::Round, true},
        {"Kayak", "Touring kayak with paddle", "Garage", "Outdoor Gear", "Lake Cabin", {"Insured"}, 1250,
         {2019, 6, 15}, "Fjell", "Tour 430", "FT430-19-882", "Good", -0.004, 0, QColor(240, 120, 30), Shape::Wide,
         true},
        {"Upright piano", "Black, tuned every spring", "Music Room", "Heirlooms", "Home",
         {"Insured", "High value"}, 6500, {1988, 9, 10}, "Brenner", "U121", "B121-40877", "Very good", 0.001, 0,
         QColor(24, 24, 26), Shape::Box, true},
        {"Acoustic guitar", "Solid spruce top", "Music Room", "", "Home", {"Fragile", "Gift"}, 980,
         {2014, 12, 24}, "Holm", "D-18", "HD18-1412-06", "Good", 0.002, 0, QColor(190, 130, 70), Shape::Tall,
         true},
        {"Record collection", "About 300 LPs, jazz and soul", "Music Room", "", "Storage Unit", {"To sell"}, 1500,
         {2005, 1, 1}, "", "", "", "Mixed", 0.003, 0, QColor(30, 30, 30), Shape::Frame, true},
        {"Oil painting", "Harbour at dusk, signed", "Living Room", "Heirlooms", "Home",
         {"Insured", "High value", "Fragile"}, 4200, {1995, 6, 20}, "", "", "", "Excellent", 0.004, 0,
         QColor(60, 110, 150), Shape::Frame, true},
    };

    // Serves as both the sort order and the seed for drawPhoto(), so it has to move on once for
    // each row.
    int index = 0;
    QMap<QString, QV_InventoryItemPtr> byName;
    for (const SampleItem &sample : items) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->Name = QString::fromUtf8(sample.name);
        item->ID = idFor(QStringLiteral("item"), item->Name);
        item->desc = QString::fromUtf8(sample.desc);
        item->sortOrder = index;
        item->roomID = find(model.rooms, sample.room);
        // Looks at the first character: an empty text starts with the terminating zero. The field
        // is then left as it was and no lookup is made. Make, model and serial are tested in the
        // same way.
        if (*sample.collection)
            item->collectionID = find(model.collections, sample.collection);
        item->locationID = find(model.locationsArray, sample.location);
        item->tags.makePresent();
        for (const QString &tag : sample.tags)
            item->tags.append(find(model.tags, tag.toUtf8().constData()));
        item->quantity = 1;
        item->purchasePrice = sample.price;
        // Noon, because the table holds a date without a time.
        item->purchaseTS = QDateTime(sample.purchased, QTime(12, 0));
        if (*sample.make)
            item->make = QString::fromUtf8(sample.make);
        if (*sample.model)
            item->model = QString::fromUtf8(sample.model);
        if (*sample.serial)
            item->serialNumber = QString::fromUtf8(sample.serial);
        item->condition = QString::fromUtf8(sample.condition);
        if (sample.warrantyMonths > 0) {
            item->warrantyTerm = sample.warrantyMonths;
            // Taken from the item's make, so the make has to be set before this.
            item->warrantyIssuer = item->make;
            item->warrantyContract = QStringLiteral("Manufacturer's warranty");
        }
        // The item's yearly rate is twelve times its monthly loss, without compounding, and
        // positive. Rounding to three decimals removes floating-point noise: -0.006 a month
        // becomes 0.072, and -0.015 becomes 0.18. Items that hold or gain value keep the default
        // rate.
        item->isDepreciable = sample.monthlyChange < 0;
        if (item->isDepreciable)
            item->depreciationRate = std::round(-sample.monthlyChange * 12 * 1000) / 1000; // a fraction a year
        // The insured value, by the label given to customA above: 110 percent of the price in
        // whole units, so 2400 gives 2640 and 189 gives 208.
        item->customA = std::round(sample.price * 1.1);
        item->trackValues = true;
        item->documentList.makePresent();
        // The photo is dated three days after the purchase, so the ring bought on 18 August 1962
        // has one from 21 August. A failed write ends the build before the item is added to the
        // model.
        if (sample.photo && !addPicture(model, *item, folder, drawPhoto(sample, index), QStringLiteral("Photo"), 0,
                                      QDateTime(sample.purchased.addDays(3), QTime(18, 30))))
            return false;
        model.assetscat.append(item);
        // The map shares the item with the model, so changes made through byName below reach the
        // data set.
        byName.insert(item->Name, item);
        ++index;
    }
    // A receipt beside the television's photo.
    if (!addPicture(model, *byName.value(QStringLiteral("55\" television")), folder,
                    drawReceipt(QStringLiteral("Millbrook Electronics"), QStringLiteral("Vireo VX-55Q"), 899),
                    QStringLiteral("Receipt"), 1, at(2024, 11, 24, 16)))
        return false;
    // value() gives a null pointer for an unknown key and the result is dereferenced at once, so
    // the names used from here on have to match the items table to the letter.
    byName.value(QStringLiteral("Upright piano"))->heirID = find(model.contacts, "Emma Larsen");
    byName.value(QStringLiteral("Wedding ring"))->heirID = find(model.contacts, "Emma Larsen");
    byName.value(QStringLiteral("Oil painting"))->heirID = find(model.contacts, "Emma Larsen");
    byName.value(QStringLiteral("Road bicycle"))->weight = 7.8;
    byName.value(QStringLiteral("Kayak"))->weight = 24;
    byName.value(QStringLiteral("Upright piano"))->weight = 230;
    // The snapshots take the price from the sample row and do not multiply it by the quantity, so
    // the 300 records count there as one value of 1500 at the start.
    byName.value(QStringLiteral("Record collection"))->quantity = 300;
    byName.value(QStringLiteral("Oil painting"))->material = QStringLiteral("Oil on canvas");
    byName.value(QStringLiteral("Wedding ring"))->material = QStringLiteral("18 ct gold, sapphire");
    byName.value(QStringLiteral("Upright piano"))->customC = QStringLiteral("North wall");
    byName.value(QStringLiteral("Film camera"))->customD = QStringLiteral("Black");
    // Like the direct lookups above, this needs a name that exists in byName.
    auto id = [&](const char *name) { return byName.value(QString::fromUtf8(name))->ID; };

    // An invalid due date means that no return date was agreed, as with the drill set.
    struct SampleLoan { const char *item, *contact, *note; QDateTime loaned; QDateTime due; bool returned; };
    const QList<SampleLoan> loans = {
        {"Road bicycle", "Jonas Berg", "For the charity ride", at(2026, 11, 28), at(2027, 1, 15), false},
        {"Camping tent", "Maria Costa", "Festival weekend", at(2026, 7, 4), at(2026, 7, 10), true},
        {"Cordless drill set", "Jonas Berg", "Putting up shelves", at(2026, 10, 2), QDateTime(), false},
        {"Telephoto lens", "Maria Costa", "Bird photography trip", at(2026, 4, 19), at(2026, 5, 3), true}};
    for (const auto &l : loans) {
        auto loan = std::make_shared<ZRM_Loan>();
        // The loan date is part of the key, so the same item can be lent more than once; "Road
        // bicycle2026-11-28T10:00:00" is one such key. The local time is written without an
        // offset, which keeps the ID the same in different time zones.
        loan->ID = idFor("loan", QString::fromUtf8(l.item) + l.loaned.toString(Qt::ISODate));
        loan->itemID = id(l.item);
        loan->loanedToID = find(model.contacts, l.contact);
        loan->name = QString::fromUtf8(l.contact);
        loan->note = QString::fromUtf8(l.note);
        loan->loanDate = l.loaned;
        loan->returnDateSet = l.due.isValid();
        // Without a due date the field takes the loan date, so it holds a valid date even where
        // returnDateSet is false.
        loan->returnDate = l.due.isValid() ? l.due : l.loaned;
        loan->returned = l.returned;
        loan->numItemsLoaned = 1;
        // One item is lent in each loan, so the returned count is 1 or 0 and has to agree with the
        // returned flag.
        loan->numItemsReturned = l.returned ? 1 : 0;
        model.loans.append(loan);
    }

    // The one event that does not repeat has a period of 0.
    struct SampleEvent { const char *item, *name, *desc; QDateTime date; bool repeats; int period; bool remind; };
    const QList<SampleEvent> events = {
        {"Upright piano", "Piano tuning", "Call Peter Lund", at(2024, 4, 15), true, 1, true},
        {"Espresso machine", "Descale the machine", "Use the descaling tablets", at(2024, 3, 1), true, 3, true},
        {"Road bicycle", "Bicycle service", "Chain, brakes and gears", at(2024, 10, 5), true, 2, false},
        {"55\" television", "Warranty ends", "Three-year manufacturer's warranty", at(2027, 11, 24), false, 0,
         true},
        {"Lawn mower", "Sharpen the blade", "Before the season starts", at(2025, 3, 20), true, 1, false}};
    for (const auto &e : events) {
        auto event = std::make_shared<ZRM_Event>();
        // The key is the event's name alone, without the item, so event names have to differ
        // across the whole list.
        event->ID = idFor("event", QString::fromUtf8(e.name));
        event->itemID = id(e.item);
        event->name = QString::fromUtf8(e.name);
        event->desc = QString::fromUtf8(e.desc);
        event->date = e.date;
        event->repeats = e.repeats;
        event->repeatPeriod = e.period;
        event->numRepeats = 0;
        // The event refers to itself here, so its own ID has to be set first.
        event->repeatDefID = event->ID;
        event->createNotification = e.remind;
        model.events.append(event);
    }

    struct SampleEntry { const char *item, *name, *desc; QDateTime date; double amount; };
    const QList<SampleEntry> journal = {
        {"Upright piano", "Tuned", "Pitch raised slightly", at(2026, 4, 16), 150},
        {"Leather sofa", "Professional cleaning", "Leather conditioned as well", at(2026, 9, 12), 120},
        {"Acoustic guitar", "New strings", "Light gauge", at(2026, 2, 2), 24.9},
        {"Laptop", "Extended memory", "Upgraded at purchase", at(2024, 9, 16), 0},
        {"Road bicycle", "New tyres", "Both wheels", at(2026, 4, 1), 110},
        {"Wristwatch", "Serviced", "Full service at the maker", at(2025, 1, 22), 420}};
    for (const auto &j : journal) {
        auto entry = std::make_shared<ZRM_Journal>();
        // The key is the item and the entry's name run together, without the date. A second entry
        // of the same name for one item would need another name to get an ID of its own.
        entry->ID = idFor("journal", QString::fromUtf8(j.item) + QString::fromUtf8(j.name));
        entry->itemID = id(j.item);
        entry->name = QString::fromUtf8(j.name);
        entry->desc = QString::fromUtf8(j.desc);
        entry->date = j.date;
        entry->amount = j.amount;
        model.journal.append(entry);
    }

    auto packing = std::make_shared<ZRM_PackingList>();
    packing->ID = idFor("packing", "Weekend at the lake");
    packing->name = QStringLiteral("Weekend at the lake");
    packing->note = QStringLiteral("Check the weather first");
    // The list holds item IDs in the order written. An item may be on more than one list: the film
    // camera and the telephoto lens are on both.
    packing->itemList = {id("Camping tent"), id("Kayak"), id("Film camera"), id("Telephoto lens"),
                         id("Road bicycle")};
    model.packing.append(packing);
    auto moving = std::make_shared<ZRM_PackingList>();
    moving->ID = idFor("packing", "Photo club outing");
    moving->name = QStringLiteral("Photo club outing");
    moving->note = QString();
    moving->itemList = {id("Film camera"), id("Telephoto lens"), id("Tripod")};
    model.packing.append(moving);

    // Twelve monthly snapshots up to the last one, newest first as the store keeps them.
    for (int back = 0; back < 12; ++back) {
        // Goes from November 2026 for 0 back to December 2025 for 11.
        const QDate month = kLastSnapshot.addMonths(-back);
        auto log = std::make_shared<ZRM_ZRLog>();
        log->year = month.year();
        log->month = month.month();
        // A day number counted from 1 January 1900, which is day 0. The snapshot of 1 November
        // 2026 gets 46325.
        log->TS = QDate(1900, 1, 1).daysTo(month);
        log->note = back == 0 ? QStringLiteral("After the spring clean") : QString();
        double total = 0;
        // The same index is used for the sample row and the model's item. That holds because the
        // loop above appends exactly one item for each row, in order; skipping a row there would
        // give values to the wrong items.
        for (int i = 0; i < items.size(); ++i) {
            const SampleItem &sample = items.at(i);
            const auto &item = model.assetscat.at(i);
            // The age is counted in steps of 30 days from the first of the purchase month, so the
            // day of purchase has no effect. The television, bought in November 2024, is 730 days
            // old in November 2026, which gives 24 steps.
            const int age = int(QDate(sample.purchased.year(), sample.purchased.month(), 1).daysTo(month) / 30);
            if (age < 0)
                continue;
            // The change is compounded once for each step and the result rounded to cents. The
            // television comes to 899 * 0.988^24, about 672.86, and an item with a change of 0
            // keeps its price.
            const double value = std::round(sample.price * std::pow(1 + sample.monthlyChange, age) * 100) / 100;
            auto value_ = std::make_shared<ZRM_CategoryLog>();
            value_->categoryID = item->ID;
            value_->year = month.year();
            value_->month = month.month();
            value_->value = value;
            // With a rate of 1 the foreign value is the same as the value, so both fields are
            // given the same number.
            value_->exchangeRate = 1;
            value_->foreignValue = value;
            log->assetLogs.append(value_);
            total += value;
        }
        // The values are already in cents; rounding the sum removes the error that adding them as
        // doubles brings in. With no liabilities the net figure equals the assets.
        log->assets = std::round(total * 100) / 100;
        log->liabilities = 0;
        log->zr = log->assets;
        model.zrLogArray.append(log);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs a GUI application, and this lets it start on a machine without a display.
    // It has to be set before the application is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kavlo"));
    QCoreApplication::setApplicationName(QStringLiteral("make_sample_data"));
    const QStringList arguments = app.arguments();
    // Exactly one argument is taken. One that starts with a dash is refused, so "--help" prints
    // the usage and ends with status 2 and does not name a file.
    if (arguments.size() != 2 || arguments.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: make_sample_data OUTPUT.zip\n");
        return 2;
    }
    // The folder and the pictures in it are deleted when this goes out of scope at the end of
    // main(), so it has to outlive the backup below.
    QTemporaryDir work;
    // fail() returns false, so this conditional prints the message and yields 1.
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder")) ? 0 : 1;
    const QString folder = work.filePath(QStringLiteral("kavlo"));
    // Saving a picture does not create its folder, so the folder has to exist before build() runs.
    QDir().mkpath(folder);

    ZRData store(folder);
    // build() fills the model through a reference, so the store needs one before the call.
    store.appData = std::make_shared<ZRM_Model>();
    if (!build(*store.appData, folder))
        return 1;
    // The snapshots go through the store's own sorting before they are archived.
    store.sortZRArray(store.appData->zrLogArray);
    // Written before any save, the archive holds "appdata.json" and the pictures, no data file.
    if (auto failure = store.backupToFilePath(QFileInfo(arguments.at(1)).absoluteFilePath()))
        return fail(*failure) ? 0 : 1;
    // The casts make the sizes match %lld on each platform. With the tables above the line reports
    // 26 items, 24 documents (23 photos and the receipt) and 12 snapshots.
    std::printf("%lld items, %lld documents, %lld snapshots -> %s\n", qlonglong(store.appData->assetscat.size()),
                qlonglong(store.appData->documents.size()), qlonglong(store.appData->zrLogArray.size()),
                qPrintable(arguments.at(1)));
    return 0;
}
