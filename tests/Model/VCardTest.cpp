// Reading the address book's vCard files: what a person gives a contact's form, across the three
// versions in use, and that a broken file is refused as a whole with the line at fault.

#include "Model/ZRVCard.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

const QByteArray kPngBytes = QByteArray::fromHex("89504e470d0a1a0a");

// The card read without a fault, and what the one person it holds gives a contact's form into
// `fields` (the person too, into `person` when given).
::testing::AssertionResult readsOneContact(const QByteArray &card, zrvcard::ContactFields &fields,
                                           zrvcard::Person *person = nullptr)
{
    const zrvcard::ParseResult result = zrvcard::parse(card);
    if (!result.ok())
        return ::testing::AssertionFailure() << "not read: " << result.error.toStdString();
    if (result.people.size() != 1)
        return ::testing::AssertionFailure() << result.people.size() << " people read, not one";
    fields = zrvcard::contactFields(result.people.first());
    if (person)
        *person = result.people.first();
    return ::testing::AssertionSuccess();
}

TEST(VCard, APersonGivesNamePhonesEmailAndTheHomeAddressOnly)
{
    const QByteArray card = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "N:Lindqvist;Maja;;;\r\n"
                            "FN:Maja Lindqvist\r\n"
                            "TEL;TYPE=CELL:+46 70 123 45 67\r\n"
                            "item1.TEL;TYPE=WORK,VOICE:08-555 01 02\r\n"
                            "EMAIL;TYPE=INTERNET:maja@example.org\r\n"
                            "ADR;TYPE=WORK:;;Kungsgatan 1;Stockholm;;111 43;Sweden\r\n"
                            "ADR;TYPE=HOME:;;Storgatan 5\\, lgh 1102;Uppsala;;753 20;SE\r\n"
                            "NOTE:not taken\r\n"
                            "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0K\r\n"
                            " Ggo=\r\n"
                            "END:VCARD\r\n";
    zrvcard::ContactFields fields;
    zrvcard::Person person;
    ASSERT_TRUE(readsOneContact(card, fields, &person));
    EXPECT_EQ(person.photo, kPngBytes);
    EXPECT_EQ(fields.name, "Maja Lindqvist");
    EXPECT_EQ(fields.phone, "+46 70 123 45 67; 08-555 01 02");
    EXPECT_EQ(fields.email, "maja@example.org");
    // The home address, though the work one comes first; the state is empty and left out.
    EXPECT_EQ(fields.address, "Storgatan 5, lgh 1102\nUppsala\n753 20\nSweden\n");
}

TEST(VCard, VersionsAndWhatAPersonMayLack)
{
    struct Case
    {
        const char *label;
        QByteArray card;
        QString name, phone, email, address;
        bool photo;
    };
    const Case cases[] = {
        {"2.1 with bare types and quoted-printable",
         "BEGIN:VCARD\nVERSION:2.1\nN:M\xc3\xbcller;J\xc3\xbcrgen\nTEL;HOME;VOICE:111\nTEL;CELL:222\n"
         "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 1;Berlin;BE;10115;=\nGermany\nEND:VCARD\n",
         QString::fromUtf8("Jürgen Müller"), "111; 222", "", QString::fromUtf8("Hauptstraße 1\nBerlin\nBE\n10115\nGermany\n"),
         false},
        {"4.0 with a data address photo and lower-case types",
         "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Lee\nEMAIL;type=home:a@x.org\nEMAIL:b@y.org\n"
         "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+1-555-555-0100;ext=12\nTEL;VALUE=uri:TEL:+1-555-555-0199\n"
         "ADR;TYPE=\"home,pref\":;;1 Main St;Springfield;IL;62701;US\nPHOTO:data:image/png;base64,iVBORw0KGgo=\nEND:VCARD\n",
         "Ann Lee", "+1-555-555-0100;ext=12; +1-555-555-0199", "a@x.org; b@y.org", "1 Main St\nSpringfield\nIL\n62701\nUnited States\n", true},
        {"only a work address, no phones, a photo by address",
         "BEGIN:VCARD\nVERSION:3.0\nFN:Bo\nADR;TYPE=WORK:;;Road 2;Town;;;\nPHOTO;VALUE=uri:https://example.org/bo.jpg\nEND:VCARD\n",
         "Bo", "", "", "", false},
        {"a photo property without data",
         "BEGIN:VCARD\nVERSION:3.0\nFN:Cy\nTEL:333\nPHOTO;ENCODING=b;TYPE=JPEG:\nEND:VCARD\n",
         "Cy", "333", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        zrvcard::ContactFields fields;
        zrvcard::Person person;
        ASSERT_TRUE(readsOneContact(c.card, fields, &person));
        EXPECT_EQ(fields.name.toStdString(), c.name.toStdString());
        EXPECT_EQ(fields.phone.toStdString(), c.phone.toStdString());
        EXPECT_EQ(fields.email.toStdString(), c.email.toStdString());
        EXPECT_EQ(fields.address.toStdString(), c.address.toStdString());
        EXPECT_EQ(!person.photo.isEmpty(), c.photo);
    }
}

TEST(VCard, TextIsReadByItsCharacterSet)
{
    // Older address books wrote Latin-1 or Windows text, named by CHARSET or not at all; the
    // names must come through as letters, not as replacement marks.
    struct Case
    {
        const char *label;
        QByteArray card;
        QString name, address;
    };
    const QString juergen = QString::fromUtf8("Jürgen Müller");
    // A card as a UTF-16 file, with its byte-order mark.
    auto utf16 = [](QStringEncoder::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(QString::fromUtf8(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jürgen Müller\r\nADR;TYPE=HOME:;;Straße 1;Köln;;;\r\nEND:VCARD\r\n")));
    };
    const Case cases[] = {
        {"quoted-printable ISO-8859-1", "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\nEND:VCARD\n",
         juergen, ""},
        {"bare Latin-1 bytes, no CHARSET", "BEGIN:VCARD\nVERSION:3.0\nFN:J\xfcrgen M\xfcller\nADR;TYPE=HOME:;;Stra\xdf" "e 1;K\xf6ln;;;\nEND:VCARD\n",
         juergen, QString::fromUtf8("Straße 1\nKöln\n")},
        {"Windows-1252 euro sign", "BEGIN:VCARD\nFN;CHARSET=windows-1252:\x80 Shop\nEND:VCARD\n", QString::fromUtf8("€ Shop"), ""},
        {"UTF-8 beside a Latin-1 line", "BEGIN:VCARD\nFN:J\xc3\xbcrgen M\xc3\xbcller\nADR;HOME:;;K\xf6ln;;;;\nEND:VCARD\n",
         juergen, QString::fromUtf8("Köln\n")},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" "BEGIN:VCARD\nFN:J\xc3\xbcrgen M\xc3\xbcller\nEND:VCARD\n", juergen, ""},
        {"UTF-16, little end first", utf16(QStringDecoder::Utf16LE), juergen, QString::fromUtf8("Straße 1\nKöln\n")},
        {"UTF-16, big end first", utf16(QStringDecoder::Utf16BE), juergen, QString::fromUtf8("Straße 1\nKöln\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        zrvcard::ContactFields fields;
        ASSERT_TRUE(readsOneContact(c.card, fields));
        EXPECT_EQ(fields.name.toStdString(), c.name.toStdString());
        EXPECT_EQ(fields.address.toStdString(), c.address.toStdString());
    }
}

TEST(VCard, ABrokenFileIsRefusedWholeAndNamesTheLine)
{
    struct Case
    {
        QByteArray file;
        const char *error;
    };
    const Case cases[] = {
        {"", "The file holds no vCard."},
        {"\x89PNG\r\n\x1a\n", "Line 1: this text is not part of a vCard."},
        {"BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n", "Line 4: this card is never ended (END:VCARD is missing)."},
        {"BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nEND:VCARD\n", "Line 3: a card begins inside another card."},
        {"BEGIN:VCARD\nFN:A\njust some words\nEND:VCARD\n", "Line 3: this line is not a vCard property."},
        {"BEGIN:VCARD\nFN:A\nPHOTO;ENCODING=b:not*base64!\nEND:VCARD\n", "Line 3: the photo is not valid base64 data."},
        {"FN:A\nBEGIN:VCARD\nEND:VCARD\n", "Line 1: this text is not part of a vCard."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const zrvcard::ParseResult result = zrvcard::parse(c.file);
        EXPECT_EQ(result.error.toStdString(), c.error);
        // Nothing of a broken file is handed on, not even its good cards.
        EXPECT_TRUE(result.people.isEmpty());
    }
}

TEST(VCard, FoldedLinesAreJoinedWhereverTheColonFalls)
{
    zrvcard::ContactFields fields;
    // Folded before the colon, and a quoted-printable value broken softly after a fold.
    ASSERT_TRUE(readsOneContact("BEGIN:VCARD\nF\n N\n :Ann\n  Lee\nADR;HOME;ENCODING=\n QUOTED-PRINTABLE:;;Main=\n St=\n;Town;;;\nEND:VCARD\n",
                                fields));
    EXPECT_EQ(fields.name.toStdString(), "Ann Lee");
    EXPECT_EQ(fields.address.toStdString(), "Main St\nTown\n");

    // Lines folded at their 75th byte, in the middle of a letter of two, three or four bytes.
    ASSERT_TRUE(readsOneContact("BEGIN:VCARD\nFN:J\xC3\r\n \xBCrgen \xE5\xB1\r\n \xB1\xE7\x94\xB0 \xF0\x9F\r\n \x98\x80\nEND:VCARD\n",
                                fields));
    EXPECT_EQ(fields.name, QStringLiteral("J\u00fcrgen \u5c71\u7530 \U0001F600"));

    // Some megabytes of indented text under a first line without a colon: no vCard, said at once.
    QByteArray text = "Notes\n";
    for (int i = 0; i < 2'000'000; ++i)
        text += " an indented line\n";
    const zrvcard::ParseResult result = zrvcard::parse(text);
    EXPECT_EQ(result.error.toStdString(), "Line 1: this text is not part of a vCard.");
}

TEST(VCard, SearchLooksAtFirstAndLastNames)
{
    const zrvcard::ParseResult result =
        zrvcard::parse("BEGIN:VCARD\nN:Lindqvist;Maja\nFN:Dr. Maja Lindqvist\nEND:VCARD\n"
                       "BEGIN:VCARD\nFN:Only Display\nEND:VCARD\n");
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(zrvcard::matches(result.people.at(0), "LINDQ"));
    EXPECT_TRUE(zrvcard::matches(result.people.at(0), "aj"));
    EXPECT_FALSE(zrvcard::matches(result.people.at(0), "Dr."));
    EXPECT_TRUE(zrvcard::matches(result.people.at(1), "display"));
}

// The address book's search finds names as every other search of the program does: accents and
// their composed or decomposed spelling (a card from another system) make no difference.
TEST(VCard, SearchIgnoresAccentsAndTheirSpelling)
{
    const zrvcard::ParseResult result = zrvcard::parse(QStringLiteral("BEGIN:VCARD\nN:M\u00fcller;J\u00fcrgen\nEND:VCARD\n"
                                                                      "BEGIN:VCARD\nN:Cafe\u0301;Zo\u00eb\nEND:VCARD\n"
                                                                      "BEGIN:VCARD\nN:\u00c7elik;\u0130smail\nEND:VCARD\n")
                                                           .toUtf8());
    ASSERT_TRUE(result.ok());
    struct Case
    {
        int person;
        QString text;
    };
    const Case found[] = {
        {0, QStringLiteral("muller")},
        {0, QStringLiteral("jurg")},
        {0, QStringLiteral("Mu\u0308ller")},
        {1, QStringLiteral("caf\u00e9")},
        {1, QStringLiteral("zoe")},
        {2, QStringLiteral("celik")},
        {2, QStringLiteral("ismail")},
    };
    for (const Case &c : found)
        EXPECT_TRUE(zrvcard::matches(result.people.at(c.person), c.text)) << c.text.toStdString();
    EXPECT_FALSE(zrvcard::matches(result.people.at(0), QStringLiteral("mueller")));
}

} // namespace
