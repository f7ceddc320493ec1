// Database files that a transfer must not write into: one whose header cannot
// be read (empty, cut inside the header, no nine header lines) and one that is
// a symbolic link. The real program stops at the block with a message naming
// the file; the file, and a link's target, keep every byte, and the block
// stays unrecorded on the card.
#include "DbTestFile.h"
#include "TransferTestCard.h"

#include "support/ProgramRun.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);

class DamagedDbFileTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CardFileBuilder builder;
        const QList<Word48> words = wordsFrom(kStart, 100);
        builder.appendBlock(headerFor(TestInstrument{}, words), words);
        folders.writeCard(builder);
        card = folders.cardBytes();
    }

    ProgramRun transfer() const
    {
        return runThservice({QStringLiteral("--settings"), folders.root.filePath(QStringLiteral("thservice.ini")),
                             QStringLiteral("--data"), folders.dataFolder(), QStringLiteral("transfer"),
                             QFileInfo(folders.cardFile()).path()});
    }

    // A database file made by a sound transfer of the same card, elsewhere.
    QByteArray soundDbFile() const
    {
        TransferFolders other;
        QFile::copy(folders.cardFile(), other.cardFile());
        const ProgramRun r = runThservice(
            {QStringLiteral("--settings"), other.root.filePath(QStringLiteral("thservice.ini")),
             QStringLiteral("--data"), other.dataFolder(), QStringLiteral("transfer"),
             QFileInfo(other.cardFile()).path(), QStringLiteral("--location"), QStringLiteral("Склад"),
             QStringLiteral("--company"), QStringLiteral("ООО"), QStringLiteral("--person"), QStringLiteral("Иванов")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return fileBytes(other.dbPath(kNumber));
    }

    // The run failed at the block for the reason, naming the file, and changed nothing.
    void expectRefused(const ProgramRun &r, const QString &reason) const
    {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(folders.dbPath(kNumber) + reason)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(
            QStringLiteral("Блок данных №1 не записан в базу данных и не отмечен на карте как записанный.")))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.join(u'\n').contains(QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО")));
        EXPECT_TRUE(folders.cardBytes() == card) << "the block was marked as recorded";
    }

    TransferFolders folders;
    QByteArray card;
};

TEST_F(DamagedDbFileTransferTest, AHeaderThatCannotBeReadIsDamagedAndLeftAlone)
{
    const QByteArray sound = soundDbFile();
    ASSERT_GT(sound.size(), 512);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString reason;
    };
    const QString tooShort = QStringLiteral(" повреждён: он короче заголовка");
    const Case cases[] = {
        {"an empty file", {}, tooShort},
        {"a file cut inside its header", sound.left(230), tooShort},
        {"a file cut just before its last header byte", sound.left(511), tooShort},
        {"a header of zeros", QByteArray(512, '\0'), QStringLiteral(" повреждён: в его заголовке меньше 9 строк")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putFileBytes(folders.dbPath(kNumber), c.bytes);
        const ProgramRun r = transfer();
        expectRefused(r, c.reason);
        EXPECT_TRUE(fileBytes(folders.dbPath(kNumber)) == c.bytes) << "the damaged file was written";
    }
}

TEST_F(DamagedDbFileTransferTest, ASymbolicLinkIsNotFollowed)
{
    // The link leads out of the data folder: to a small file, or to a sound database file.
    const QString target = folders.root.filePath(QStringLiteral("elsewhere.THD"));
    ASSERT_TRUE(QFile::link(target, folders.dbPath(kNumber)));
    for (const QByteArray &bytes : {QByteArray("25 bytes of someone else."), soundDbFile()}) {
        putFileBytes(target, bytes);
        const ProgramRun r = transfer();
        expectRefused(r, QStringLiteral(" является символической ссылкой"));
        EXPECT_TRUE(fileBytes(target) == bytes) << "the link's target was written";
        EXPECT_TRUE(QFileInfo(folders.dbPath(kNumber)).isSymLink());
    }
}

} // namespace
