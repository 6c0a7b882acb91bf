// The bytes of the data file: a saved data set is written exactly as it always was, and the
// writer's bulk transcoding gives RapidJSON's own bytes for every kind of character.

#include "Model/ZRJsonMapping.h"
#include "Model/ZRRecordSchemas.h"
#include "StoreFixture.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QDir>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/Model/datafiles/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each fixture beside its data file as saved by the program before: a load and a save give the
// same bytes (document paths re-rooted into the data folder, written as @FOLDER@ there).
class SavedBytes : public StoreFixture, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SavedBytes, AreThoseOfTheEarlierWriter)
{
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray input = fixture(name + ".json");
    QByteArray expected = fixture(name + ".saved.json");
    ASSERT_FALSE(input.isEmpty());
    ASSERT_FALSE(expected.isEmpty());
    writeDataFile(input);
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    expected.replace("@FOLDER@", QDir(folder).absolutePath().toUtf8());
    const QByteArray saved = readDataFile();
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected);
    // Saving the loaded file again changes nothing.
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_TRUE(readDataFile() == expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SavedBytes,
                         ::testing::Values("sample", "texts", "numbers", "unicode", "nulls-and-wrong-types",
                                           "items-and-logs", "one-of-each"),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(DataFileWriter, TextsAreTheBytesOfRapidJsonsTranscodingWriter)
{
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    const QString texts[] = {
        QString(""),
        QStringLiteral("plain ASCII / with a slash"),
        controls,
        QStringLiteral("\"quoted\" and \\back\\slashed\\"),
        QStringLiteral("\u007f\u0080\u00ff Caf\u00e9 \u07ff\u0800"),
        QStringLiteral("\u4e2d\u6587 \u2028\u2029 \ufeff \uffff"),
        QStringLiteral("\U0001F600 \U00010000 \U0010FFFF"),
        QString(1000, QChar(u'\u00e9')) + QString(1000, QChar(u'\n')),
    };
    for (const QString &text : texts) {
        zrjson::ByteSink sink;
        zrjson::Writer ours(sink);
        ours.String(reinterpret_cast<const char16_t *>(text.utf16()), rapidjson::SizeType(text.size()));
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>> theirs(buffer);
        theirs.String(reinterpret_cast<const char16_t *>(text.utf16()), rapidjson::SizeType(text.size()));
        EXPECT_EQ(sink.take().toStdString(), std::string(buffer.GetString(), buffer.GetSize())) << text.left(40).toStdString();
    }
}

// A lone surrogate cannot be transcoded: the text is written as its repaired form, which is what
// the earlier writer wrote, wherever the surrogate stands and whatever came before it.
TEST(DataFileWriter, ALoneSurrogateWritesTheRepairedText)
{
    const QString lone[] = {
        QString(QChar(0xD800)) + "abc",
        "abc" + QString(QChar(0xDBFF)),
        "a\u00e9" + QString(QChar(0xDC00)) + "b\"",
        QStringLiteral("\U0001F600") + QString(QChar(0xDFFF)) + QString(QChar(0xD800)) + QStringLiteral("\U0001F600"),
        QString(300, QChar(u'\n')) + QString(QChar(0xD801)),
    };
    for (const QString &text : lone) {
        ASSERT_FALSE(text.isValidUtf16());
        zrjson::ByteSink sink;
        zrjson::Writer ours(sink);
        ours.StartArray();
        ours.Int(1);
        ours.String(reinterpret_cast<const char16_t *>(text.utf16()), rapidjson::SizeType(text.size()));
        ours.EndArray();
        const QString repaired = QString::fromUtf8(text.toUtf8());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF16<char16_t>, rapidjson::UTF8<>> theirs(buffer);
        theirs.StartArray();
        theirs.Int(1);
        theirs.String(reinterpret_cast<const char16_t *>(repaired.utf16()), rapidjson::SizeType(repaired.size()));
        theirs.EndArray();
        EXPECT_EQ(sink.take().toStdString(), std::string(buffer.GetString(), buffer.GetSize()));
    }
}

// The repair keeps what opens the text: a leading U+FEFF is a character of the text here.
TEST(DataFileWriter, ALoneSurrogateRepairKeepsALeadingZeroWidthNoBreakSpace)
{
    const QString text = QStringLiteral("\uFEFFcut ") + QChar(0xD83D);
    zrjson::ByteSink sink;
    zrjson::Writer writer(sink);
    writer.String(reinterpret_cast<const char16_t *>(text.utf16()), rapidjson::SizeType(text.size()));
    EXPECT_EQ(sink.take().toStdString(), "\"\xEF\xBB\xBF" "cut ?\"");
}
