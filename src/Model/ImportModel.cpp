#include "Model/ImportModel.h"

#include "Model/ZRJsonMapping.h"
#include "Model/ZRRecordSchemas.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRText.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

ZRM_ModelPtr ImportModel::open(const QString &path, QString *error, std::atomic<int> *progress)
{
    if (error)
        *error = QString();
    // A data file that is a named pipe would hold the load until a writer came, and one linked to
    // a device would be read until memory ran out.
    if (zrfile::isSpecialFile(path)) {
        if (error)
            *error = zrText("\"%1\" could not be opened: %2").arg(QDir::toNativeSeparators(path), zrfile::notRegularFileReason());
        qWarning("Read error: %s is not a regular file", qPrintable(path));
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        qWarning("Read error: %s", qPrintable(file.errorString()));
        return nullptr;
    }
    return openFromData(file.readAll(), error, progress);
}

void ImportModel::noteWhatWasNotRead(const zrjson::SaxReader &reader, const QString &version)
{
    // Someone who edited the file by hand finds in the log what the program made of it.
    for (const zrjson::SaxReader::DroppedValue &dropped : reader.droppedValues()) {
        if (dropped.expected.isEmpty())
            notes.append(QStringLiteral("The data file gives \"%1\" twice: the first value is left out.").arg(dropped.path));
        else
            notes.append(QStringLiteral("The data file's \"%1\" holds %2, which is not %3: it is read as no value and "
                                        "left out at the next save.")
                             .arg(dropped.path, dropped.text, dropped.expected));
    }
    if (const qsizetype more = reader.droppedCount() - reader.droppedValues().size(); more > 0)
        notes.append(QStringLiteral("%1 more values of the data file that are not of their kind are left out in the "
                                    "same way.")
                         .arg(more));
    for (const QString &note : std::as_const(notes))
        qWarning("%s", qPrintable(note));
    if (reader.keptUnknownCount() > 0) {
        notes.append(QStringLiteral("The data file (of Kavlo %1) holds %2 values this version of Kavlo does not "
                                    "know (the first: \"%3\"); they are kept as they are and written back at each save.")
                         .arg(version.isEmpty() ? QStringLiteral("?") : version)
                         .arg(reader.keptUnknownCount())
                         .arg(reader.firstKeptUnknown()));
        qInfo("%s", qPrintable(notes.constLast()));
    }
}

ZRM_ModelPtr ImportModel::openFromData(QByteArray data, QString *error, std::atomic<int> *progress)
{
    if (error)
        *error = QString();
    notes.clear();
    QString reason;
    try {
        // Every list of the data set must be a list: one written another way (by a later version,
        // by another program) would read as a data set without it, and be saved so.
        auto model = std::make_shared<ZRM_Model>();
        zrjson::SaxReader reader;
        reader.setProgress(progress);
        reader.setRootListsRequired(true);
        if (reader.parse(data, model.get(), zrjson::schemaOf<ZRM_Model>(), &reason)) {
            noteWhatWasNotRead(reader, model->version);
            return model;
        }
        if (reason.isEmpty())
            reason = QStringLiteral("Error opening data file.");
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
        qWarning("Read error: %s", qPrintable(reason));
    }
    if (error)
        *error = reason;
    return nullptr;
}
