// Texts from a card or a database file reach the terminal with their control
// characters made "?": an instrument name holding an escape sequence, a line
// break or an 8-bit control neither steers the terminal nor breaks the map's
// two-spaces-per-level lines, and header lines of a database file show the
// same way in details and structure.
#include "database/DbTestFile.h"
#include "database/TransferTestCard.h"

#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "support/ProgramRun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

// An escape sequence that clears the screen, a line break that would start a
// false block line, and an 8-bit CSI.
const QString kHostileName = QStringLiteral("T\x1b[2J\n5 F") + QChar(0x9B);
const QString kShownNumber = QStringLiteral("T?[2J?5_F?001234");

// Any C0 or C1 control character, or DEL.
bool holdsControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

class PrintableTextsTest : public ::testing::Test
{
protected:
    ProgramRun run(const QStringList &arguments) const
    {
        return runThservice(QStringList{QStringLiteral("--settings"), folders.root.filePath(QStringLiteral("t.ini")),
                                        QStringLiteral("--data"), folders.dataFolder()}
                            + arguments);
    }

    TransferFolders folders;
};

TEST_F(PrintableTextsTest, MapLinesKeepTheirTreeFormat)
{
    TestInstrument instrument;
    instrument.number = kHostileName + QStringLiteral("001234");
    const QList<Word48> words = wordsFrom(minuteOf({2019, 3, 1}, 8, 0), 10);
    CardFileBuilder builder;
    builder.appendBlock(headerFor(instrument, words), words);
    folders.writeCard(builder);
    const QString card = QFileInfo(folders.cardFile()).path();

    const ProgramRun map = run({QStringLiteral("map"), card});
    ASSERT_EQ(map.code, 0) << map.err.toStdString();
    // The file node with three children, one block node with 7 children, 9 grandchildren and 4 more.
    ASSERT_EQ(map.out.size(), 4 + 1 + 7 + 9 + 4);
    const QRegularExpression treeLine(QStringLiteral("^(  )*[^ ]"));
    for (const QString &line : map.out) {
        EXPECT_FALSE(holdsControl(line)) << line.toStdString();
        EXPECT_TRUE(treeLine.match(line).hasMatch()) << line.toStdString();
    }
    EXPECT_EQ(map.out.at(4), QStringLiteral("1 Данные с ТГ №") + kShownNumber + QStringLiteral(" [нет в базе]"));
    EXPECT_TRUE(map.out.contains(QStringLiteral("    Номер ТГ - ") + kShownNumber));

    // Such a number cannot name a database file; the refusal shows it the same way.
    const ProgramRun transfer =
        run({QStringLiteral("transfer"), card, QStringLiteral("--location"), QStringLiteral("Склад"),
             QStringLiteral("--company"), QStringLiteral("ООО"), QStringLiteral("--person"), QStringLiteral("Иванов")});
    EXPECT_EQ(transfer.code, 1);
    EXPECT_TRUE(transfer.err.contains(QStringLiteral("\"") + kShownNumber + QStringLiteral("\"")))
        << transfer.err.toStdString();
    for (const QString &line : transfer.err.trimmed().split(u'\n'))
        EXPECT_FALSE(holdsControl(line)) << line.toStdString();
}

TEST_F(PrintableTextsTest, HeaderLinesOfADatabaseFileShowWithoutControlCharacters)
{
    DbRegistration registration = sampleRegistration();
    registration.location = QStringLiteral("Склад\x1b[8m №2");
    registration.company = QStringLiteral("ООО\a\b\t\"Ромашка\"");
    registration.externalSensorNumber = QStringLiteral("SE-9\x1b]0;x\x07") + QStringLiteral("000077");
    DbFile(folders.dbPath(registration.numberString))
        .create({DbHeaderText::compose(DbHeaderText::linesOf(registration)), minuteOf({2019, 3, 15}), 0.0});

    const ProgramRun details = run({QStringLiteral("details"), registration.numberString});
    ASSERT_EQ(details.code, 0) << details.err.toStdString();
    EXPECT_TRUE(details.out.contains(QStringLiteral("Месторасположение ТермоГигрометра: Склад?[8m №2")));
    EXPECT_TRUE(details.out.contains(QStringLiteral("Название организации: ООО???\"Ромашка\"")));

    const ProgramRun structure = run({QStringLiteral("structure"), registration.numberString});
    ASSERT_EQ(structure.code, 0) << structure.err.toStdString();
    EXPECT_TRUE(structure.out.contains(QStringLiteral("Номер датчика -  SE-9?]0;x?000077")));
    for (const QString &line : details.out + structure.out)
        EXPECT_FALSE(holdsControl(line)) << line.toStdString();
}

} // namespace
