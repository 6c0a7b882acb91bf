/*
 * Turns an inventory item into ready display texts, and a selection change into the control states
 * that follow from it. Numbers and dates are formatted for the locale on the way, and linked IDs
 * are looked up in the model's lists, so the result holds plain strings. The selection functions
 * touch no control: each returns a partial set of states, and merge lays one set over another. For
 * a document the order counts: the row's states come first, then those of its file, then those of
 * its preview, since the later ones turn on what the first turned off. No state is kept between
 * calls.
 */
#include "Model/ZRItemDetailTexts.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// A locale's numbers without the grouping separator: 1984, not 1,984.
QLocale ungrouped(QLocale locale)
{
    // The flag is added to the options already set, so the locale's other number options survive;
    // only this copy of the locale changes.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Decimal style, no fraction digits.
QString plainInteger(double value, const QLocale &locale)
{
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return ungrouped(locale).toString(qint64(std::llround(value)));
}

// The name of the last record whose ID matches: later duplicates win, as the panel walks the
// whole list.
template<class Record>
QString lastNameWithID(const ZRRecordList<Record> &records, const QString &ID)
{
    // The name stays null when nothing matches. A null ID is turned away first, because QString
    // compares null and empty as equal, and it would otherwise match a record whose ID is empty.
    QString name;
    if (ID.isNull())
        return name;
    for (const auto &record : records)
        if (record && record->ID == ID)
            name = record->name;
    return name;
}

} // namespace

QString ZRItemDetailTexts::toCurrencyString(double amount, const QString &negativeFormat)
{
    // Only a null format selects the parentheses; an empty but non-null one is passed on as given.
    const ZRCurrencyFormatter formatter(2, negativeFormat.isNull() ? ZRCurrencyFormatter::parenthesesNegativeFormat
                                                                   : negativeFormat);
    return formatter.stringFromNumber(amount);
}

QString ZRItemDetailTexts::mediumDate(const QDateTime &date, const QLocale &locale)
{
    if (!date.isValid())
        return QString();
    // Qt has no medium style: the long style without the weekday and with the short month name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes with the comma beside it, Latin or Arabic ("dddd، d MMMM y").
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.\\x{060C}]?\\s*|[,.\\x{060C}]?\\s*d{4}"));
    // The first alternative takes a leading weekday, the second a trailing one: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy", and "yyyy MMMM d, dddd" becomes "yyyy MMMM d".
    format.remove(weekday);
    // The month is shortened in the pattern, not in the finished text, so the locale supplies its
    // own short name: "MMMM d, yyyy" becomes "MMM d, yyyy".
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Converting to local time before taking the date matters: a moment held in UTC late in the
    // evening can fall on the next day for the user. trimmed() drops blanks left at the ends by
    // the weekday's removal.
    const QString text = locale.toString(date.toLocalTime().date(), format.trimmed());
    // The labels lay their texts out left to right, which turned a Hebrew or Persian date that
    // begins with the day's digits into "26 2018 במאי"; set apart in the locale's own direction,
    // it reads as the locale writes it.
    if (locale.textDirection() == Qt::RightToLeft)
        return QChar(0x2067) + text + QChar(0x2069);
    return text;
}

QString ZRItemDetailTexts::weightUnit(const ZRM_Model *model, const QLocale &locale)
{
    // The data set's own unit wins over the locale; a null model or an empty unit falls through to
    // the locale's.
    if (model && !model->weightUnit.isEmpty())
        return model->weightUnit;
    return localeWeightUnit(locale);
}

QString ZRItemDetailTexts::localeWeightUnit(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("lb") : QStringLiteral("kg");
}

ZRItemDetailTexts ZRItemDetailTexts::forItem(const QV_InventoryItem &item, const ZRM_Model *model,
                                             const QLocale &locale)
{
    ZRItemDetailTexts texts;
    texts.trackValue = item.trackValues;
    texts.name = item.Name;
    texts.description = item.desc;
    // A null number leaves its text empty, while a stored 0 is shown as "0"; the year, price and
    // weight below make the same distinction.
    if (!item.quantity.isNull())
        texts.quantity = QString::number(item.quantity.toInt());
    texts.serial = item.serialNumber;
    if (!item.yearBuilt.isNull())
        texts.yearMade = plainInteger(item.yearBuilt.toDouble(), locale);
    texts.condition = item.condition;
    if (!item.purchasePrice.isNull())
        texts.purchasePrice = toCurrencyString(item.purchasePrice.toDouble());
    texts.purchaseDate = mediumDate(item.purchaseTS, locale);
    texts.make = item.make;
    texts.model = item.model;
    texts.material = item.material;
    // Both placeholders are filled by one arg call, so a percent sign in the user's own unit name
    // is not taken for a placeholder.
    if (!item.weight.isNull())
        texts.weight = QStringLiteral("%1 %2").arg(zrnumbers::decimalText(item.weight.toDouble(), 2, ungrouped(locale)),
                                                   weightUnit(model, locale));
    texts.purchasedFrom = item.purchasedFrom;
    texts.warrantyIssuer = item.warrantyIssuer;
    // A term of zero or less shows nothing. The "%@" in the text is not a placeholder QString::arg
    // knows, hence the plain replace.
    if (item.warrantyTerm.toDouble() > 0)
        texts.warrantyTerm = zrText("%@ month(s)")
                                 .replace(QStringLiteral("%@"), plainInteger(item.warrantyTerm.toDouble(), locale));
    texts.warrantyContract = item.warrantyContract;
    texts.notes = item.notes;
    // Without a model the four linked names stay empty; the rest of the texts do not need it.
    if (model) {
        texts.heir = lastNameWithID(model->contacts, item.heirID);
        texts.room = lastNameWithID(model->rooms, item.roomID);
        texts.collection = lastNameWithID(model->collections, item.collectionID);
        texts.location = lastNameWithID(model->locationsArray, item.locationID);
    }
    return texts;
}

void ZRControlStates::merge(const ZRControlStates &other)
{
    // On a clash the value from `other` wins, and controls it does not name keep theirs. So
    // forDocumentWithFile merged into forDocumentRows(true) leaves openButton enabled, while the
    // reverse order would leave it disabled.
    for (auto it = other.enabled.cbegin(); it != other.enabled.cend(); ++it)
        enabled.insert(it.key(), it.value());
    for (auto it = other.visible.cbegin(); it != other.visible.cend(); ++it)
        visible.insert(it.key(), it.value());
    for (auto it = other.checked.cbegin(); it != other.checked.cend(); ++it)
        checked.insert(it.key(), it.value());
    for (auto it = other.imageNames.cbegin(); it != other.imageNames.cend(); ++it)
        imageNames.insert(it.key(), it.value());
}

namespace zritemselection {

namespace {

void setAll(QHash<QString, bool> &states, const QStringList &names, bool on)
{
    // insert replaces an earlier value for the same name, so within one function the last call
    // naming a control decides.
    for (const QString &name : names)
        states.insert(name, on);
}

// The three image buttons of the document panel, in their available (N) or unavailable (A) look.
void setDocumentImageButtons(ZRControlStates &states, bool available)
{
    // The letter completes the image name: "Eye" becomes "EyeN" or "EyeA".
    const QString look = available ? QStringLiteral("N") : QStringLiteral("A");
    states.imageNames.insert(QStringLiteral("docRevealInFinderButton"), QStringLiteral("RevealInFinder") + look);
    states.imageNames.insert(QStringLiteral("docopenExternalButton"), QStringLiteral("Eye") + look);
    states.imageNames.insert(QStringLiteral("docImageDeleteButton"), QStringLiteral("DocDelete2") + look);
}

} // namespace

ZRControlStates forItemRows(int selectedCount)
{
    ZRControlStates states;
    const bool one = selectedCount == 1;
    setAll(states.enabled, {QStringLiteral("deleteButtonA"), QStringLiteral("editButtonA"), QStringLiteral("addButtonJ"),
                            QStringLiteral("addButtonE"), QStringLiteral("addButtonL"), QStringLiteral("addButtonD")},
           one);
    // These work on a row of a tab's own table, so they go off whatever the item count and wait
    // for forTabRows to turn them on.
    setAll(states.enabled, {QStringLiteral("editButtonJ"), QStringLiteral("deleteButtonJ"), QStringLiteral("editButtonE"),
                            QStringLiteral("deleteButtonE"), QStringLiteral("editButtonL"), QStringLiteral("deleteButtonL")},
           false);
    // With exactly one item these two are left unnamed and keep their state; forDocumentRows is
    // what sets them from the document selection.
    if (!one)
        setAll(states.enabled, {QStringLiteral("editButtonD"), QStringLiteral("deleteButtonD")}, false);
    setAll(states.enabled, loanMenuItems, false);
    states.checked.insert(QStringLiteral("mainDocumentCeckbox"), false);
    // Unlike the commands above, this one accepts several rows: with three items selected it is
    // visible while deleteButtonA is off.
    states.visible.insert(QStringLiteral("addToPackingListButton"), selectedCount > 0);
    return states;
}

ZRControlStates forTabRows(Tab tab, bool hasSelection)
{
    ZRControlStates states;
    // Only the given tab's controls are named, so a selection in the loans leaves the journal's
    // and events' buttons as they were.
    switch (tab) {
    case Tab::Journal:
        setAll(states.enabled, {QStringLiteral("deleteButtonJ"), QStringLiteral("editButtonJ")}, hasSelection);
        break;
    case Tab::Events:
        setAll(states.enabled, {QStringLiteral("deleteButtonE"), QStringLiteral("editButtonE")}, hasSelection);
        break;
    case Tab::Loans:
        setAll(states.enabled, {QStringLiteral("deleteButtonL"), QStringLiteral("editButtonL")}, hasSelection);
        setAll(states.enabled, loanMenuItems, hasSelection);
        break;
    }
    return states;
}

ZRControlStates forDocumentRows(bool anySelected)
{
    ZRControlStates states;
    // The file commands go off even when a row is selected, because a row alone does not prove
    // there is a file; forDocumentWithFile brings them back.
    setAll(states.enabled, {QStringLiteral("openButton"), QStringLiteral("revealButton"),
                            QStringLiteral("docRevealInFinderButton"), QStringLiteral("docopenExternalButton"),
                            QStringLiteral("docImageDeleteButton")},
           false);
    setDocumentImageButtons(states, false);
    states.visible.insert(QStringLiteral("quickLookLabel"), true);
    setAll(states.enabled, {QStringLiteral("deleteButtonD"), QStringLiteral("editButtonD"),
                            QStringLiteral("mainDocumentCeckbox")},
           anySelected);
    // The image editing offer waits for the preview to show the file is a picture: a document
    // whose file is gone must not keep the offer of the one selected before.
    if (anySelected) {
        setAll(states.visible, {QStringLiteral("docImageEditButton"), QStringLiteral("docImageEditLabel")}, false);
    } else {
        // With no row the editing controls are disabled rather than hidden, and the tick is
        // cleared; with a row the tick is not named here and stays as it is.
        setAll(states.enabled, {QStringLiteral("docImageEditButton"), QStringLiteral("docReplaceFromCameraButton"),
                                QStringLiteral("docReplaceFromFileButton")},
               false);
        states.checked.insert(QStringLiteral("mainDocumentCeckbox"), false);
    }
    return states;
}

ZRControlStates forDocumentWithFile()
{
    ZRControlStates states;
    // docImageEditButton is enabled here but stays hidden until forDocumentPreview makes it
    // visible.
    setAll(states.enabled, {QStringLiteral("openButton"), QStringLiteral("revealButton"),
                            QStringLiteral("docImageEditButton"), QStringLiteral("docReplaceFromCameraButton"),
                            QStringLiteral("docReplaceFromFileButton"), QStringLiteral("docRevealInFinderButton"),
                            QStringLiteral("docopenExternalButton"), QStringLiteral("docImageDeleteButton")},
           true);
    setDocumentImageButtons(states, true);
    return states;
}

ZRControlStates forDocumentPreview(const QString &path, bool isPicture)
{
    ZRControlStates states;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Both tests must pass. The suffix is compared in lower case, so "Photo.JPG" qualifies, while
    // a picture named "scan.tif" does not.
    const bool editable = isPicture && (suffix == QLatin1String("jpg") || suffix == QLatin1String("png"));
    states.visible.insert(QStringLiteral("quickLookLabel"), false);
    setAll(states.visible, {QStringLiteral("docImageEditButton"), QStringLiteral("docImageEditLabel")}, editable);
    return states;
}

ZRControlStates forDocumentPreviewReading()
{
    ZRControlStates states;
    states.visible.insert(QStringLiteral("quickLookLabel"), false);
    return states;
}

ZRControlStates forDocumentWithoutPreview()
{
    ZRControlStates states;
    // Only the label is named, so the file commands already turned on stay on.
    states.visible.insert(QStringLiteral("quickLookLabel"), true);
    return states;
}

} // namespace zritemselection
