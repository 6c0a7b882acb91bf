// Makes a report's PDF from a data file, as the Reports screen would with the same choices:
//   make_report --kind 1 --data ~/Documents/kavlo/appdatafile.json --out report.pdf
//               --paper a4 --set filterByLocationID=… --set includeValue=yes
// The data file's documents are looked for beside it. Exit status: 0 written, 1 the report
// failed, 2 a wrong command line.

#include "Model/ImportModel.h"
#include "Model/ZRData.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// A store over the data file's folder that takes a data file of any name.
class ToolStore : public ZRData
{
public:
    using ZRData::ZRData;
    using ZRData::adoptLoadedModel;
};

// One buffered stream on stderr serves the whole program. usage() flushes it at once; the messages
// that main() writes itself go out when the static stream is destroyed at normal exit.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The word the help shows for an option's type. The switch has no default, so a compiler that
// warns about unhandled enumerators points here when a type is added; the empty text covers a
// value outside the enum.
const char *typeName(ZRReportOption::Type type)
{
    switch (type) {
    case ZRReportOption::Bool: return "yes|no";
    case ZRReportOption::Int: return "number";
    case ZRReportOption::Text: return "text";
    }
    return "";
}

// The options every kind takes: the filters (record IDs; the names come from the data) and the
// custom title.
const QStringList kFilterOptions = {QStringLiteral("filterByLocationID"), QStringLiteral("filterByRoomID"),
                                    QStringLiteral("filterByCollectionID"), QStringLiteral("filterByTagID")};

// The table of kinds and options is read from zrreport::kinds(), so a kind added there shows up by
// itself. The filters and customTitle are written out by hand and have to be kept in step with
// kFilterOptions and the parsing in main().
void printHelp()
{
    QTextStream out(stdout);
    out << "Usage: make_report --kind KIND --data DATAFILE --out REPORT.pdf [--paper letter|a4]\n"
           "                   [--set OPTION=VALUE]...\n\n"
           "Makes a report's PDF from a data file (appdatafile.json; its documents beside it), with\n"
           "the choices of the Reports screen.\n\n"
           "KIND, with the options each takes (VALUE: yes/no, a number or a text):\n";
    for (const ZRReportKindInfo &kind : zrreport::kinds()) {
        // leftJustified() pads but does not cut, so a key longer than 13 characters pushes its
        // title to the right. The main title stands in where a kind has no subtitle.
        out << "  " << kind.key.leftJustified(13) << (kind.subTitle.isEmpty() ? kind.mainTitle : kind.subTitle)
            << (kind.make ? "" : "  (cannot be made yet)") << "\n";
        for (const ZRReportOption &option : kind.options)
            // A name as long as its column still stands apart from its type.
            out << "      " << (option.name + QLatin1Char(' ')).leftJustified(20)
                << QString::fromLatin1(typeName(option.type)).leftJustified(8)
                << option.help << " (default " << option.defaultValue.toString() << ")\n";
    }
    out << "\nEvery kind also takes:\n"
           "      filterByLocationID, filterByRoomID, filterByCollectionID, filterByTagID\n"
           "                          the ID of the record to report on (default all; not for\n"
           "                          estate, which reports heirs: see heirID)\n"
           "      customTitle         the custom title under the subtitle\n";
}

// Returns exit status 2, so that main() can report a wrong command line and leave in one
// statement.
int usage(const QString &message)
{
    err() << "make_report: " << message << "\nTry make_report --help.\n";
    err().flush();
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application, but no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so QT_QPA_PLATFORM has to be set before it. A
    // value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kavlo"));

    QString kindKey, dataPath, outPath, paperName = QStringLiteral("letter");
    // The --set pairs stay plain text until the whole line is read: which options are valid
    // depends on the kind, and --kind may come after them.
    QStringList settings;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Arguments are taken from left to right and the first problem ends the run, so a --help after
    // an unknown argument is not reached.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp();
            return 0;
        }
        const bool takesValue = arg == QLatin1String("--kind") || arg == QLatin1String("--data")
            || arg == QLatin1String("--out") || arg == QLatin1String("--paper") || arg == QLatin1String("--set");
        if (!takesValue)
            return usage(QStringLiteral("unknown argument \"%1\".").arg(arg));
        if (i + 1 >= args.size())
            return usage(QStringLiteral("%1 needs a value.").arg(arg));
        // Stepping i here consumes the value whatever it looks like, so "--out --help" makes
        // "--help" the output path. A repeated option keeps its last value, while each --set is
        // added to the list.
        const QString value = args[++i];
        if (arg == QLatin1String("--kind"))
            kindKey = value;
        else if (arg == QLatin1String("--data"))
            dataPath = value;
        else if (arg == QLatin1String("--out"))
            outPath = value;
        else if (arg == QLatin1String("--paper"))
            paperName = value.toLower();
        else
            settings.append(value);
    }
    if (kindKey.isEmpty() || dataPath.isEmpty() || outPath.isEmpty())
        return usage(QStringLiteral("--kind, --data and --out are needed."));
    const ZRReportKindInfo *kind = zrreport::kindForKey(kindKey);
    if (!kind)
        return usage(QStringLiteral("there is no report kind \"%1\".").arg(kindKey));
    // The paper name was lowercased when it was read, so "A4" passes as well.
    if (paperName != QLatin1String("letter") && paperName != QLatin1String("a4"))
        return usage(QStringLiteral("--paper is letter or a4, not \"%1\".").arg(paperName));

    ZRReportRequest request;
    request.kind = kind->kind;
    request.paper = paperName == QLatin1String("a4") ? ZRReportPaper::A4 : ZRReportPaper::Letter;
    QHash<QString, QString> filterIDs;
    for (const QString &setting : settings) {
        // The split is at the first '=', so "customTitle=a=b" gives the value "a=b". The test
        // below refuses both a missing '=' (-1) and an empty name (0); an empty value is let
        // through.
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return usage(QStringLiteral("--set takes OPTION=VALUE, not \"%1\".").arg(setting));
        const QString name = setting.left(equals);
        const QString value = setting.mid(equals + 1);
        if (kFilterOptions.contains(name)) {
            // The estate report lists heirs, not filtered items: a filter would be left unused
            // while the report of every heir passed for a filtered one.
            if (kind->kind == ZRReportKind::Estate)
                return usage(QStringLiteral("the estate report takes no %1; it reports every heir, or the one "
                                            "heirID names.")
                                 .arg(name));
            // A filter given twice keeps its last ID. Whether the record exists can be checked
            // only after the data file is loaded, further down.
            filterIDs.insert(name, value);
        } else if (name == QLatin1String("customTitle")) {
            request.customTitle = value;
        } else if (const ZRReportOption *option = zrreport::optionOf(*kind, name)) {
            QString error;
            if (!zrreport::setOption(request, *option, value, &error))
                return usage(error);
        } else {
            return usage(QStringLiteral("the %1 report has no option \"%2\".").arg(kind->key, name));
        }
    }

    const QFileInfo dataInfo(dataPath);
    // isFile() is false for a folder as well as for a path that does not exist.
    if (!dataInfo.isFile())
        return usage(QStringLiteral("there is no data file at \"%1\".").arg(dataPath));
    // However it is spelled (a link, "./"), the data file is never the report.
    if (const QFileInfo outInfo(outPath); outInfo.exists() && outInfo.canonicalFilePath() == dataInfo.canonicalFilePath())
        return usage(QStringLiteral("--out names the data file itself; the report would write over it."));
    // The store is rooted in the data file's own folder, made absolute, because that is where the
    // documents are looked for.
    ToolStore store(dataInfo.absolutePath());
    {
        QString error;
        ImportModel reader;
        ZRM_ModelPtr model = reader.open(dataInfo.absoluteFilePath(), &error);
        if (!model) {
            // The command line was well formed at this point, so an unreadable data file ends with
            // status 1 and not through usage().
            err() << "make_report: the data file could not be read: "
                  << (error.isEmpty() ? QStringLiteral("not a Kavlo data file.") : error) << "\n";
            return 1;
        }
        store.adoptLoadedModel(model);
    }

    // The filter names are the chosen records' names, as the screen passes them.
    const auto idOf = [&](const char *name) { return filterIDs.value(QString::fromLatin1(name)); };
    // An option that was not given yields an empty ID, and the blocks below skip an empty ID.
    // "--set filterByRoomID=" without a value therefore acts like no filter.
    request.filter.locationID = idOf("filterByLocationID");
    request.filter.roomID = idOf("filterByRoomID");
    request.filter.collectionID = idOf("filterByCollectionID");
    request.filter.tagID = idOf("filterByTagID");
    // An unknown record counts as a wrong command line, so this passes on the status 2 of usage().
    const auto missing = [](const char *what, const QString &id) {
        return usage(QStringLiteral("the data file has no %1 with the ID \"%2\".").arg(QLatin1String(what), id));
    };
    // Each of these four blocks looks its ID up in the loaded store and copies the record's name
    // into the request, so they have to come after adoptLoadedModel() and before makePrintView().
    if (!request.filter.locationID.isEmpty()) {
        const auto record = store.getLocationFromID(request.filter.locationID);
        if (!record)
            return missing("location", request.filter.locationID);
        request.filter.locationName = record->name;
    }
    // A room is called a category in the message to the user.
    if (!request.filter.roomID.isEmpty()) {
        const auto record = store.getRoomFromID(request.filter.roomID);
        if (!record)
            return missing("category", request.filter.roomID);
        request.filter.roomName = record->name;
    }
    if (!request.filter.collectionID.isEmpty()) {
        const auto record = store.getCollectionFromID(request.filter.collectionID);
        if (!record)
            return missing("collection", request.filter.collectionID);
        request.filter.collectionName = record->name;
    }
    if (!request.filter.tagID.isEmpty()) {
        const auto record = store.getTagFromID(request.filter.tagID);
        if (!record)
            return missing("tag", request.filter.tagID);
        request.filter.tagName = record->name;
    }

    // The records an option names must exist, as on the screen, where only they can be chosen.
    if (const QString id = request.textOption(QStringLiteral("filterByPackingID"));
        zrreport::optionOf(*kind, QStringLiteral("filterByPackingID")) && !id.isEmpty() && !store.getPackingListInfo(id))
        return missing("packing list", id);
    // An empty heirID is accepted and stands for every heir. The optionOf() test limits the check
    // to kinds that have the option.
    if (const QString id = request.textOption(QStringLiteral("heirID"));
        zrreport::optionOf(*kind, QStringLiteral("heirID")) && !id.isEmpty() && !store.getHeirFromID(id))
        return missing("contact", id);

    QString error;
    const std::unique_ptr<ZRReportPrintView> view = zrreport::makePrintView(store, request, &error);
    if (!view) {
        err() << "make_report: " << error << "\n";
        return 1;
    }
    // The result holds a message when writing failed and is empty on success.
    if (const auto failure = zrreport::writePdf(*view, outPath, kind->jobTitle)) {
        err() << "make_report: " << *failure << "\n";
        return 1;
    }
    QTextStream(stdout) << outPath << ": " << view->totalPages() << (view->totalPages() == 1 ? " page\n" : " pages\n");
    return 0;
}
