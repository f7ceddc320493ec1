/*
 * Drives CardPreparation end to end against a volume image, a scripted formatter, scripted dialogs
 * and a recording view. Each test sets the formatter's result, the free space the space query
 * returns and sometimes the dialog answers. It then calls prepare with a percentage and checks the
 * returned PreparationEnd. It also checks the data file, the marker sector on the image, the memo
 * and info lines, and the temporary files in the work folder. Without a header placed on the image
 * at sector 100, preparation cannot find the file's first sector.
 */
#include "card/CardPreparation.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "platform/VolumeFormatter.h"
#include "support/ScriptedDialogs.h"
#include "PreparationRecordingView.h"
#include "VolumeImage.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace th {
namespace {

using test::RecordingView;
using test::ScriptedDialogs;
using test::VolumeImage;

// One MiB, the size of each piece of the data file; the marker checks count 2048 sectors per
// piece.
constexpr std::int64_t kMiB = 1 << 20;
// The sector where the scripted formatter puts the data-file header and where the marker's first
// sector is expected to point.
constexpr std::uint32_t kHeaderSector = 100;

// A formatter that does what the test says; it can also put the data file's
// header text where the volume's file data would place the file.
struct ScriptedFormatter : VolumeFormatter
{
    // Records the request and the call count, then returns the scripted result; the request's
    // mount point is filled in when the run succeeded without naming one.
    FormatResult format(const FormatRequest &request) override
    {
        ++calls;
        seen = request;
        FormatResult r = result;
        if (r.started && r.exitCode == 0 && r.mountPoint.isEmpty())
            r.mountPoint = request.mountPoint;
        // Writes the header on the image at sector 100, so preparation's later search for it
        // succeeds.
        if (placeHeaderOn)
            placeHeaderOn->writeSector(kHeaderSector, VolumeImage::headerSector(0));
        return r;
    }

    // Defaults to a started run with exit code 0 and three output lines; only the third follows
    // the two lines preparation skips, so the memo shows "Writing: done".
    FormatResult result{true, {}, 0, QByteArray("mkfs\r\nCreating\r\nWriting: done\r\n"), {}};
    const VolumeImage *placeHeaderOn = nullptr;
    FormatRequest seen;
    int calls = 0;
};

struct PreparationFixture : ::testing::Test
{
    // Selects the image's volume and seeds the marker sector with a nonzero marker, so a test can
    // tell whether preparation cleared, kept or rewrote it. The space query records the root it
    // was asked about and returns space.
    PreparationFixture()
    {
        volume.setSelectedEntry(image.entry());
        image.writeSector(MarkerSector::kSector, MarkerSector{40, 2088}.encode());
        preparation.setSpaceQuery([this](const QString &root) {
            spaceAskedFor = root;
            return space;
        });
    }

    QString dataFile() const { return image.dataFilePath(); }
    bool workFileExists(const QString &name) const { return QFile::exists(QDir(work.path()).filePath(name)); }
    QString byteText(std::int64_t n) const { return QLocale().toString(qlonglong(n)); }

    // Big enough to hold sector 100 plus 16 more.
    VolumeImage image{kHeaderSector + 16};
    QTemporaryDir work;
    ScriptedDialogs dialogs;
    CardVolume volume{dialogs};
    ScriptedFormatter formatter;
    RecordingView view;
    // Declared after the members it refers to, so those are built first and destroyed after it.
    CardPreparation preparation{volume, formatter, view, work.path()};
    // 64 MiB in total and 2 MiB free, unless a test changes it.
    DriveSpace space{64 * kMiB, 2 * kMiB};
    QString spaceAskedFor;
};

TEST_F(PreparationFixture, FormatterFailureShowsItsCodeAndLeavesNoFile)
{
    // The formatter started but failed: the marker is zeroed, no data file is made, the window
    // stays open and both temporary files remain.
    formatter.result.exitCode = 1;
    formatter.result.output = QByteArray("mkfs\r\nCreating\r\n\x8F\xE0\xA8 \xC4 x\r\n");

    EXPECT_EQ(preparation.prepare(50), PreparationEnd::FormatFailed);

    // Only the output lines after the first two are decoded and shown, followed by a blank line
    // and the error with its code.
    EXPECT_EQ(view.lines, QStringList({QStringLiteral("При   x"), QStringLiteral(" "),
                                       QStringLiteral("Ошибка форматирование, код ошибки - 1")}));
    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_FALSE(QFile::exists(dataFile()));
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(view.closed);
    EXPECT_FALSE(view.ended);
    EXPECT_TRUE(workFileExists(QStringLiteral("log.txt")));
    EXPECT_TRUE(workFileExists(QStringLiteral("OK.txt")));
    EXPECT_EQ(formatter.seen.label, QStringLiteral("TornvelSD"));
    EXPECT_EQ(formatter.seen.device, image.imagePath());
    EXPECT_EQ(formatter.seen.mountPoint, image.rootPath());
    // The formatter gets the OK.txt file in the work folder as its input file.
    EXPECT_EQ(formatter.seen.inputFile, QDir(work.path()).filePath(QStringLiteral("OK.txt")));
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Предупреждение: вся информация на SD ") + image.rootPath()
                                                 + QStringLiteral(": будет удалена"));
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
}

TEST_F(PreparationFixture, ExitCodeIsShownUnsigned)
{
    // -1 is printed as 4294967295, which is 2^32 - 1, so the code is shown as an unsigned 32-bit
    // value.
    formatter.result.exitCode = -1;
    EXPECT_EQ(preparation.prepare(50), PreparationEnd::FormatFailed);
    EXPECT_EQ(view.lines.last(), QStringLiteral("Ошибка форматирование, код ошибки - 4294967295"));
}

TEST_F(PreparationFixture, FormatterThatCannotStartChangesNothing)
{
    const SectorBuffer marker = image.readSector(MarkerSector::kSector);
    // The formatter could not start: the marker stays as seeded, unlike in a failed run, which
    // zeroes it. The memo holds only the heading line, and an error message follows the warning.
    formatter.result = {false, QStringLiteral("программа mkfs.exfat не найдена"), 0, {}, {}};

    EXPECT_EQ(preparation.prepare(50), PreparationEnd::FormatterNotStarted);

    EXPECT_EQ(image.readSector(MarkerSector::kSector), marker);
    EXPECT_FALSE(QFile::exists(dataFile()));
    EXPECT_EQ(view.lines, QStringList{QStringLiteral("Форматирование карты SD ") + image.rootPath() + u':'});
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("mkfs.exfat не найдена")));
}

TEST_F(PreparationFixture, CancelledOrNoCardLeavesEverything)
{
    // The first run declines the warning. The second has no card selected and reports that.
    // Neither run calls the formatter or opens the window, and OK.txt still exists after both.
    dialogs.answers = {false};
    EXPECT_EQ(preparation.prepare(50), PreparationEnd::Cancelled);
    volume.setSelectedEntry(std::nullopt);
    EXPECT_EQ(preparation.prepare(50), PreparationEnd::Cancelled);

    EXPECT_EQ(formatter.calls, 0);
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("Не выбран SD"));
    EXPECT_NE(image.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_TRUE(workFileExists(QStringLiteral("OK.txt")));
}

TEST_F(PreparationFixture, CompletedCardHasFileAndMarker)
{
    // 50% of 6 MiB + 5 bytes is 3 MiB + 2 bytes, rounded down to 3 whole pieces; the marker then
    // runs from 100 to 100 + 3 × 2048 = 6244, as the info line shows.
    formatter.placeHeaderOn = &image;
    space = {64 * kMiB, 6 * kMiB + 5};

    EXPECT_EQ(preparation.prepare(50), PreparationEnd::Completed);

    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 3 * kMiB);
    EXPECT_EQ(bytes.left(44), QByteArray("TH_Data.bin - data file for ThermoHygrometer"));
    // After the 44-byte header text, every remaining byte of the file is zero.
    EXPECT_EQ(bytes.mid(44).count('\0'), bytes.size() - 44);

    const MarkerSector marker = MarkerSector::decode(image.readSector(MarkerSector::kSector));
    EXPECT_TRUE(MarkerSector::isValid(image.readSector(MarkerSector::kSector)));
    EXPECT_EQ(marker.firstSector, kHeaderSector);
    EXPECT_EQ(marker.endSector, kHeaderSector + 3 * 2048);

    // The memo keeps the formatter's line, the totals in the locale's number format and the
    // creation heading; the progress line ends with the 100% text.
    EXPECT_EQ(view.lines,
              QStringList(
                  {QStringLiteral("Writing: done"), QStringLiteral(" "), QStringLiteral("Форматирование завершено"),
                   QStringLiteral(" "),
                   QStringLiteral("Общий объем носителя ") + byteText(64 * kMiB) + QStringLiteral(" байт"),
                   QStringLiteral("Свободный объем носителя  ") + byteText(6 * kMiB + 5) + QStringLiteral(" байт"),
                   QStringLiteral(" "), QStringLiteral("Создание файла, 50% свободного места"),
                   QStringLiteral("Выполнено 100%, Создание файла завершено")}));
    EXPECT_EQ(view.info, QStringList({QStringLiteral("Файл \"") + image.rootPath()
                                          + QStringLiteral("/TH_Data.bin\" создан, размер ") + byteText(3 * kMiB)
                                          + QStringLiteral(" байт"),
                                      QStringLiteral("Первый и последний сектора файла \"Data.bin\" - 100...6244")}));
    EXPECT_EQ(spaceAskedFor, image.rootPath());
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(view.ended);
    EXPECT_TRUE(view.abortEnabled);
    // Three pieces are recorded, and once preparation completes both temporary files are gone.
    EXPECT_EQ(volume.recordedBlocks, 3u);
    EXPECT_FALSE(workFileExists(QStringLiteral("log.txt")));
    EXPECT_FALSE(workFileExists(QStringLiteral("OK.txt")));
}

TEST_F(PreparationFixture, StopAfterSomePiecesLeavesShorterFileAndNoMarker)
{
    formatter.placeHeaderOn = &image;
    space = {64 * kMiB, 10 * kMiB};
    // Asking to stop inside the callback for the third piece leaves a 4 MiB file, no marker and no
    // info lines.
    view.onPiece = [this](int pieces) {
        if (pieces == 3)
            preparation.stop();
    };

    EXPECT_EQ(preparation.prepare(100), PreparationEnd::Stopped);

    EXPECT_EQ(QFileInfo(dataFile()).size(), 4 * kMiB);
    EXPECT_EQ(view.lines.last(), QStringLiteral("Прервано"));
    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_TRUE(view.info.isEmpty());
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(workFileExists(QStringLiteral("OK.txt")));
}

TEST_F(PreparationFixture, ProgressLineChangesOnlyWithTheWholePercentage)
{
    formatter.placeHeaderOn = &image;
    // Progress lines are rewritten only when the whole percentage changes: 1 piece goes straight
    // to 100%, 2 pieces give 50% then 100%, and 4 pieces step by 25%.
    const struct
    {
        std::int64_t pieces;
        QStringList progress;
    } cases[] = {
        {1, {QStringLiteral("Выполнено 100%, Создание файла завершено")}},
        {2, {QStringLiteral("Выполнено 50%"), QStringLiteral("Выполнено 100%, Создание файла завершено")}},
        {4,
         {QStringLiteral("Выполнено 25%"), QStringLiteral("Выполнено 50%"), QStringLiteral("Выполнено 75%"),
          QStringLiteral("Выполнено 100%, Создание файла завершено")}},
    };
    for (const auto &c : cases) {
        view.progress.clear();
        space = {64 * kMiB, c.pieces * kMiB};
        EXPECT_EQ(preparation.prepare(100), PreparationEnd::Completed);
        EXPECT_EQ(view.progress, c.progress) << c.pieces;
    }

    view.progress.clear();
    // progress holds only rewrites, so its count leaves out the creation heading that was appended
    // first.
    space = {64 * kMiB, 60 * kMiB};
    EXPECT_EQ(preparation.prepare(100), PreparationEnd::Completed);
    ASSERT_FALSE(view.progress.isEmpty());
    EXPECT_EQ(view.progress.first(), QStringLiteral("Выполнено 3%"));
    // From k = 2 on every piece moves the whole percentage (100 / 60 > 1).
    EXPECT_EQ(view.progress.size(), 58 + 1);
}

TEST_F(PreparationFixture, AtLeastOnePiece)
{
    formatter.placeHeaderOn = &image;
    // Each case would give less than one piece: 0% of 50 MiB, 50% of 1 MiB, and free space of -1
    // at 100%. Each still writes one 1 MiB piece, with the marker ending at 100 + 2048.
    for (const auto &[free, percent] : {std::pair<std::int64_t, int>{50 * kMiB, 0}, {kMiB, 50}, {-1, 100}}) {
        space = {-1, free};
        EXPECT_EQ(preparation.prepare(percent), PreparationEnd::Completed);
        EXPECT_EQ(QFileInfo(dataFile()).size(), kMiB) << free << " " << percent;
        EXPECT_EQ(MarkerSector::decode(image.readSector(MarkerSector::kSector)).endSector, kHeaderSector + 2048);
    }
    // A total of -1 is printed as it is.
    EXPECT_TRUE(view.lines.contains(QStringLiteral("Общий объем носителя -1 байт")));
}

TEST_F(PreparationFixture, HeaderSectorNotFoundWritesNoMarker)
{
    // No header is placed at sector 100, so the search fails: no marker is written, only the
    // file-created info line appears, and an error message names the marker sector.
    EXPECT_EQ(preparation.prepare(50), PreparationEnd::MarkerNotWritten);
    EXPECT_EQ(image.readSector(MarkerSector::kSector), SectorBuffer{});
    EXPECT_EQ(view.info.size(), 1);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("Маркерный сектор")))
        << dialogs.messages.last().text.toStdString();
}

} // namespace
} // namespace th
