#pragma once
// Reads the people of a vCard file (versions 2.1, 3.0 and 4.0), the address book the contact
// editor copies from. Only what a contact takes is kept: the name, phones, e-mails, postal
// addresses and an embedded photo. Pictures given by address are not fetched.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zrvcard {

struct Address
{
    QStringList types; // lower case: "home", "work" ...
    QString street, city, state, zip, country;
};

struct Person
{
    QString displayName; // FN, else the given and family names of N
    QString firstName, lastName;
    QStringList phones; // in file order
    QStringList emails;
    QList<Address> addresses;
    QByteArray photo; // the picture's file data, empty when none is embedded
};

struct ParseResult
{
    QList<Person> people;
    QString error; // empty when the file was read; then nothing of it is to be used
    bool ok() const { return error.isEmpty(); }
};

// Parses the text of a vCard file. A file without any card, a card left open, a card inside a
// card, a line that is not "NAME:value" inside a card, or an undecodable photo is an error that
// names its line.
ParseResult parse(const QByteArray &data);

// Whether the first or last name (or, without them, the display name) contains `text`, ignoring
// case and diacritics as the program's other searches do.
bool matches(const Person &person, const QString &text);

// What a person gives a contact's form.
struct ContactFields
{
    QString name;
    QString phone;   // every phone, "; " between
    QString email;   // every e-mail, "; " between
    QString address; // the first home address: street, city, state, ZIP, country, each non-empty one a line ending in "\n"
};
ContactFields contactFields(const Person &person);

} // namespace zrvcard
