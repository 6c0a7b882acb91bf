#include "Model/ZRVCard.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Model/ZRTextSearch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>

#include <optional>

namespace zrvcard {

namespace {

// The logical lines with their first physical line numbers: folded lines joined, and the soft
// line breaks of quoted-printable values (a trailing "=") followed.
struct Line
{
    int number;
    QString text;
};

QList<Line> logicalLines(const QString &text)
{
    QList<Line> lines;
    const QStringList raw = text.split(QLatin1Char('\n'));
    bool softBreak = false;
    // The logical line's first colon, looked for only in what each physical line adds: a file of
    // many folded lines without one (not a vCard) is then read once, not once for every line.
    qsizetype colon = -1;
    qsizetype searched = 0;
    bool quotedPrintable = false;
    for (int i = 0; i < raw.size(); ++i) {
        QString line = raw.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!lines.isEmpty() && softBreak) {
            lines.last().text += line;
        } else if (!lines.isEmpty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            lines.last().text += line.mid(1);
        } else {
            lines.append({i + 1, line});
            colon = -1;
            searched = 0;
        }
        QString &joined = lines.last().text;
        if (colon < 0) {
            colon = joined.indexOf(QLatin1Char(':'), searched);
            quotedPrintable = colon > 0 && QStringView(joined).left(colon).contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
        }
        softBreak = quotedPrintable && joined.endsWith(QLatin1Char('='));
        if (softBreak)
            joined.chop(1);
        searched = joined.size();
    }
    return lines;
}

// Splits at the separator where it is not escaped by a backslash.
QStringList splitUnescaped(const QString &value, QChar separator)
{
    QStringList parts;
    QString part;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part += c;
            part += value.at(++i);
        } else if (c == separator) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += c;
        }
    }
    return out;
}

// The file is read byte for byte as Latin-1, so the structure is parsed on ASCII and every
// value still holds its bytes; each value is then decoded by its own character set.
QByteArray decodeQuotedPrintable(const QString &value)
{
    const QByteArray in = value.toLatin1();
    QByteArray out;
    for (int i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in.at(i);
    }
    return out;
}

// A value's bytes as text: by the CHARSET the property names, else UTF-8, and where they are
// not UTF-8, the Windows Western set older address books wrote (Latin-1 with more letters).
QString decodeText(const QByteArray &bytes, const QString &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.toLatin1().constData());
        if (named.isValid()) {
            const QString text = named(bytes);
            if (!named.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return zrstring::fromWindowsWestern(bytes);
}

struct Property
{
    QString name; // upper case, group dropped
    QStringList types;
    QString encoding; // upper case
    QString charset;
    QString value;
};

std::optional<Property> splitProperty(const QString &line)
{
    // The first colon outside a quoted parameter value ends the name and parameters.
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return std::nullopt;
    Property property;
    property.value = line.mid(colon + 1);
    QStringList head = line.left(colon).split(QLatin1Char(';'));
    QString name = head.takeFirst().trimmed();
    name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    if (name.isEmpty())
        return std::nullopt;
    property.name = name.toUpper();
    for (const QString &parameter : std::as_const(head)) {
        const int equals = parameter.indexOf(QLatin1Char('='));
        const QString key = (equals < 0 ? QString() : parameter.left(equals)).trimmed().toUpper();
        QString values = equals < 0 ? parameter : parameter.mid(equals + 1);
        values.remove(QLatin1Char('"'));
        if (key == QLatin1String("ENCODING")) {
            property.encoding = values.trimmed().toUpper();
        } else if (key == QLatin1String("CHARSET")) {
            property.charset = values.trimmed();
        } else if (key.isEmpty() || key == QLatin1String("TYPE")) {
            // vCard 2.1 names the type bare ("TEL;HOME;VOICE:"), and its encoding too.
            for (const QString &type : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString bare = type.trimmed().toUpper();
                if (key.isEmpty() && (bare == QLatin1String("BASE64") || bare == QLatin1String("QUOTED-PRINTABLE")))
                    property.encoding = bare;
                else
                    property.types << type.trimmed().toLower();
            }
        }
    }
    const bool quotedPrintable = property.encoding == QLatin1String("QUOTED-PRINTABLE");
    property.value = decodeText(quotedPrintable ? decodeQuotedPrintable(property.value) : property.value.toLatin1(),
                                property.charset);
    return property;
}

std::optional<QByteArray> decodePhoto(const Property &property)
{
    QString value = property.value;
    const bool base64Param = property.encoding == QLatin1String("B") || property.encoding == QLatin1String("BASE64");
    if (!base64Param) {
        // vCard 4: a data address; any other address is not fetched.
        if (!value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return QByteArray();
        const int comma = value.indexOf(QLatin1Char(','));
        if (comma < 0 || !value.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return std::nullopt;
        value = value.mid(comma + 1);
    }
    QByteArray text = value.toLatin1();
    text = text.simplified().replace(' ', QByteArray());
    // A photo property with no data is a card without a picture, as some programs write it.
    if (text.isEmpty())
        return QByteArray();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QString lineError(int number, const char *text)
{
    return zrText("Line %1: %2").arg(number).arg(zrText(text));
}

} // namespace

ParseResult parse(const QByteArray &data)
{
    ParseResult result;
    // A byte-order mark is not text. A file written in UTF-16 (which has one) is read as the same
    // text in UTF-8, so its values decode as UTF-8 below.
    QByteArray body = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    const bool littleEndian = data.startsWith("\xFF\xFE");
    if (littleEndian || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        body = QString(utf16(data.mid(2))).toUtf8();
    }
    const QList<Line> lines = logicalLines(QString::fromLatin1(body));
    std::optional<Person> person;
    int openedAt = 0;
    for (const Line &line : lines) {
        if (line.text.trimmed().isEmpty())
            continue;
        const std::optional<Property> property = splitProperty(line.text);
        if (!property) {
            result.error = lineError(line.number, person ? "this line is not a vCard property." : "this text is not part of a vCard.");
            break;
        }
        const QString value = property->value.trimmed();
        if (property->name == QLatin1String("BEGIN") && value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (person) {
                result.error = lineError(line.number, "a card begins inside another card.");
                break;
            }
            person = Person();
            openedAt = line.number;
            continue;
        }
        if (!person) {
            result.error = lineError(line.number, "this text is not part of a vCard.");
            break;
        }
        if (property->name == QLatin1String("END") && value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (person->displayName.isEmpty())
                person->displayName = QStringList({person->firstName, person->lastName}).join(QLatin1Char(' ')).trimmed();
            result.people << *person;
            person.reset();
            continue;
        }
        if (property->name == QLatin1String("FN")) {
            person->displayName = unescape(property->value).trimmed();
        } else if (property->name == QLatin1String("N")) {
            const QStringList parts = splitUnescaped(property->value, QLatin1Char(';'));
            person->lastName = unescape(parts.value(0)).trimmed();
            person->firstName = unescape(parts.value(1)).trimmed();
        } else if (property->name == QLatin1String("TEL")) {
            // vCard 4 gives the number as an address: "tel:+1-555-0100".
            const QString number = value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive) ? value.mid(4) : value;
            if (!number.isEmpty())
                person->phones << unescape(number);
        } else if (property->name == QLatin1String("EMAIL")) {
            if (!value.isEmpty())
                person->emails << unescape(value);
        } else if (property->name == QLatin1String("ADR")) {
            // post office box; extended address; street; city; region; postal code; country
            const QStringList parts = splitUnescaped(property->value, QLatin1Char(';'));
            Address address;
            address.types = property->types;
            const QString extended = unescape(parts.value(1)).trimmed();
            address.street = unescape(parts.value(2)).trimmed();
            if (!extended.isEmpty())
                address.street = address.street.isEmpty() ? extended : address.street + QLatin1Char('\n') + extended;
            address.city = unescape(parts.value(3)).trimmed();
            address.state = unescape(parts.value(4)).trimmed();
            address.zip = unescape(parts.value(5)).trimmed();
            address.country = unescape(parts.value(6)).trimmed();
            person->addresses << address;
        } else if (property->name == QLatin1String("PHOTO")) {
            const std::optional<QByteArray> photo = decodePhoto(*property);
            if (!photo) {
                result.error = lineError(line.number, "the photo is not valid base64 data.");
                break;
            }
            if (!photo->isEmpty())
                person->photo = *photo;
        }
    }
    if (result.error.isEmpty() && person)
        result.error = lineError(openedAt, "this card is never ended (END:VCARD is missing).");
    if (result.error.isEmpty() && result.people.isEmpty())
        result.error = zrText("The file holds no vCard.");
    if (!result.error.isEmpty())
        result.people.clear();
    return result;
}

bool matches(const Person &person, const QString &text)
{
    using zrsearch::containsIgnoringCaseAndDiacritics;
    if (person.firstName.isEmpty() && person.lastName.isEmpty())
        return containsIgnoringCaseAndDiacritics(person.displayName, text);
    return containsIgnoringCaseAndDiacritics(person.firstName, text)
        || containsIgnoringCaseAndDiacritics(person.lastName, text);
}

ContactFields contactFields(const Person &person)
{
    ContactFields fields;
    fields.name = person.displayName;
    fields.phone = person.phones.join(QLatin1String("; "));
    fields.email = person.emails.join(QLatin1String("; "));
    for (const Address &address : person.addresses) {
        if (!address.types.contains(QLatin1String("home")))
            continue;
        QString country = address.country;
        // A two-letter code is shown by its name.
        if (country.size() == 2) {
            const QLocale::Territory territory = QLocale::codeToTerritory(country);
            if (territory != QLocale::AnyTerritory)
                country = QLocale::territoryToString(territory);
        }
        for (const QString &part : {address.street, address.city, address.state, address.zip, country})
            if (!part.isEmpty())
                fields.address += part + QLatin1Char('\n');
        break;
    }
    return fields;
}

} // namespace zrvcard
