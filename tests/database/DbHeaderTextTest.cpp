/*
 * Checks DbHeaderText, which turns the nine registration lines into the fixed-size header text of
 * a database file and back. linesOf orders the registration fields and cuts the three editable
 * lines. compose joins lines with CR LF in Windows-1251 and pads with zeros to
 * dbfile::kHeaderTextSize, and parse splits the text again. Most tests compose and then parse, so
 * they check what survives the round trip.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"

#include <gtest/gtest.h>

using namespace th;

namespace {

// The nine lines of the sample registration, the starting point the tests edit.
QStringList nineLines()
{
    return DbHeaderText::linesOf(test::sampleRegistration());
}

} // namespace

TEST(DbHeaderText, ComposesNineLinesEndedByCrLfThenZeros)
{
    DbRegistration r = test::sampleRegistration();
    r.location = QStringLiteral("Room 1");
    r.company = QStringLiteral("Acme");
    r.person = QStringLiteral("Smith");
    const QByteArray text = DbHeaderText::compose(DbHeaderText::linesOf(r));
    // Field order: number, date, location, company, person, then two number and date pairs.
    const QByteArray expected = "TH-01_____001234\r\n15/03/2019\r\nRoom 1\r\nAcme\r\nSmith\r\n"
                                "SI-7______000042\r\n01/02/2019\r\nSE-9______000077\r\n02/02/2019\r\n";
    ASSERT_EQ(text.size(), dbfile::kHeaderTextSize);
    EXPECT_EQ(text.left(expected.size()), expected);
    EXPECT_EQ(text.mid(expected.size()), QByteArray(dbfile::kHeaderTextSize - expected.size(), '\0'));
}

TEST(DbHeaderText, CyrillicRoundTripsThroughWindows1251)
{
    const QByteArray text = DbHeaderText::compose(nineLines());
    // "Склад №2" in Windows-1251.
    EXPECT_TRUE(text.contains(QByteArray::fromHex("d1eaebe0e420b932")));
    EXPECT_EQ(DbHeaderText::parse(text), nineLines());

    const QString everyLetter = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№");
    QStringList lines = nineLines();
    // The letters are spread over two editable lines because one line keeps at most
    // kEditableLineLength characters.
    lines[dbfile::LocationLine] = everyLetter.left(dbfile::kEditableLineLength);
    lines[dbfile::CompanyLine] = everyLetter.mid(dbfile::kEditableLineLength);
    EXPECT_EQ(DbHeaderText::parse(DbHeaderText::compose(lines)), lines);
}

TEST(DbHeaderText, EditableLinesAreCutTo64Characters)
{
    struct Case
    {
        int line;
        int length;
        int kept;
    };
    // 63 and 64 characters are kept whole; 65 and more are cut to 64.
    const Case cases[] = {
        {dbfile::LocationLine, 63, 63}, {dbfile::LocationLine, 64, 64}, {dbfile::LocationLine, 65, 64},
        {dbfile::CompanyLine, 100, 64}, {dbfile::PersonLine, 200, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", length " << c.length);
        QStringList lines = nineLines();
        lines[c.line] = QString(c.length, QChar(u'Ж'));
        const QStringList back = DbHeaderText::parse(DbHeaderText::compose(lines));
        ASSERT_EQ(back.size(), dbfile::kHeaderLineCount);
        EXPECT_EQ(back[c.line], QString(c.kept, QChar(u'Ж')));
    }

    // linesOf already applies the cut to the registration fields, before compose sees them.
    DbRegistration r = test::sampleRegistration();
    r.location = QString(70, QLatin1Char('L'));
    r.company = QString(65, QLatin1Char('C'));
    r.person = QString(99, QLatin1Char('P'));
    const QStringList lines = DbHeaderText::linesOf(r);
    EXPECT_EQ(lines[dbfile::LocationLine], QString(64, QLatin1Char('L')));
    EXPECT_EQ(lines[dbfile::CompanyLine], QString(64, QLatin1Char('C')));
    EXPECT_EQ(lines[dbfile::PersonLine], QString(64, QLatin1Char('P')));
}

TEST(DbHeaderText, CutNeverSplitsACharacterInTwo)
{
    const QString emoji = QStringLiteral("\U0001F600");
    // 63 ASCII letters plus an emoji of two UTF-16 units make 65 units; cutting at 64 would leave
    // half a surrogate pair, so the whole emoji goes.
    const QString line = QString(63, QLatin1Char('a')) + emoji;
    EXPECT_EQ(DbHeaderText::cutEditable(line), QString(63, QLatin1Char('a')));
}

TEST(DbHeaderText, KeepsNineLinesWhateverTheTexts)
{
    QStringList lines = nineLines();
    lines[dbfile::LocationLine] = QStringLiteral("первая\r\nвторая");
    lines[dbfile::CompanyLine] = QStringLiteral("a\nb\rc");
    lines[dbfile::PersonLine] = QString(QChar(0)) + QStringLiteral("x");
    const QStringList back = DbHeaderText::parse(DbHeaderText::compose(lines));
    ASSERT_EQ(back.size(), dbfile::kHeaderLineCount);
    // CR and LF each become a space, so CR LF turns into two spaces, and NUL becomes "?", which
    // keeps the line count at nine.
    EXPECT_EQ(back[dbfile::LocationLine], QStringLiteral("первая  вторая"));
    EXPECT_EQ(back[dbfile::CompanyLine], QStringLiteral("a b c"));
    EXPECT_EQ(back[dbfile::PersonLine], QStringLiteral("?x"));
}

TEST(DbHeaderText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    QStringList lines = nineLines();
    lines[dbfile::LocationLine] = QStringLiteral("café €5 \U0001F600!");
    const QStringList back = DbHeaderText::parse(DbHeaderText::compose(lines));
    // "é" has no place in Windows-1251 and becomes "?", "€" has one and is kept, and the emoji
    // becomes one "?" rather than two.
    EXPECT_EQ(back[dbfile::LocationLine], QStringLiteral("caf? €5 ?!"));
}

TEST(DbHeaderText, RefusesTextsThatDoNotFormAHeader)
{
    // Exactly nine lines are required; eight or ten throw.
    EXPECT_THROW(DbHeaderText::compose(nineLines().mid(0, 8)), ConversionError);
    EXPECT_THROW(DbHeaderText::compose(nineLines() << QStringLiteral("tenth")), ConversionError);
    QStringList tooLong = nineLines();
    // One 480-character line cannot fit with the other lines in the 480-byte text; the error
    // message must mention the size.
    tooLong[dbfile::NumberLine] = QString(480, QLatin1Char('9'));
    try {
        DbHeaderText::compose(tooLong);
        FAIL() << "an oversized header was accepted";
    } catch (const ConversionError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("480"))) << e.message().toStdString();
    }
}

TEST(DbHeaderText, ParseSplitsAtAnyLineBreakAndStopsAtTheFirstZero)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    // Lines break at CR LF, a bare LF or a bare CR. A final break adds no empty line, and the
    // first zero byte ends the text, so an all-zero text gives no lines.
    const Case cases[] = {
        {"CR LF", QByteArray("a\r\nb\r\n"), {"a", "b"}},
        {"bare LF and CR", QByteArray("a\nb\rc"), {"a", "b", "c"}},
        {"empty lines kept", QByteArray("a\r\n\r\nb\r\n"), {"a", "", "b"}},
        {"zero ends the text", QByteArray("a\r\nb\r\n\0c\r\n", 10), {"a", "b"}},
        {"all zero", QByteArray(480, '\0'), {}},
        {"Windows-1251", QByteArray::fromHex("cff0e8e2e5f20d0a"), {QStringLiteral("Привет")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DbHeaderText::parse(c.bytes), c.lines) << c.name;
}
