/*
 * Unit tests for the text helpers preparation uses: decoding formatter output byte by byte,
 * choosing which output lines are shown, and creating and deleting the temporary files in a work
 * folder.
 */
#include "card/Cp866Text.h"
#include "card/TmpFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;

// Each case maps its bytes one to one onto the given characters; ASCII passes through unchanged,
// including 0x7F.
TEST(PreparationText, Cp866BytesByteByByte)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\x8F\xE0\xA8"), QStringLiteral("При")},
        {QByteArray("\xC4"), QStringLiteral(" ")},
        {QByteArray("\x80\x9F\xA0\xAF"), QStringLiteral("АЯап")},
        {QByteArray("\xE0\xEF\xF0\xF1"), QStringLiteral("ряЁё")},
        {QByteArray("\xB0\xDF\xF2\xFF"), QStringLiteral("    ")},
        {QByteArray("Format 100%"), QStringLiteral("Format 100%")},
        {QByteArray("\x7F"), QString(QChar(0x7F))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeCp866(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// A line may end in CR LF, a lone CR or a lone LF. An empty line between two breaks is kept, and a
// last line with no break still counts. A trailing break adds no empty line, and input with fewer
// than three lines gives an empty list.
TEST(PreparationText, OutputLinesAfterTheFirstTwo)
{
    const struct
    {
        QByteArray log;
        QStringList lines;
    } cases[] = {
        {QByteArray("one\r\ntwo\r\n\x8F\xE0\xA8\r\nfour\r\n"), {QStringLiteral("При"), QStringLiteral("four")}},
        {QByteArray("one\rtwo\nthree\r\n\r\nfive"), {QStringLiteral("three"), QString(), QStringLiteral("five")}},
        {QByteArray("one\r\ntwo\r\n"), {}},
        {QByteArray("one\r\ntwo"), {}},
        {QByteArray(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatterOutputLines(c.log), c.lines) << c.log.toStdString();
}

// Both files hold OK followed by CR LF. deleteTmpFiles removes whichever files are present and
// copes with one already being gone.
TEST(PreparationText, TmpFilesHoldOkAndAreDeletedWhereTheyExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tmp_files::createTmpFiles(dir.path());
    for (const QString &name : {QStringLiteral("log.txt"), QStringLiteral("OK.txt")}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), QByteArray("OK\r\n"));
    }
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("log.txt"))));
    tmp_files::deleteTmpFiles(dir.path());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
