/*
 * Builds PDF reports directly through newReportDocument, the document's canvas and
 * saveReportDocument or finishReport, then reads them back with poppler-utils. The read-back
 * checks where text lands, how tall it is, the page size and the fonts. Page units become points
 * through kPointsPerUnit, so canvas coordinates are compared with poppler's word boxes after that
 * scaling. The remaining tests give an unwritable target and expect a FileError that names it,
 * with nothing recorded, opened or left on disk.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"

#include "common/Errors.h"
#include "reports/FinishReport.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportDocument.h"
#include "reports/ViewerList.h"
#include "support/LoopFileSystem.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::kPointsPerUnit;
using test::PdfWord;

// Positions in points agree with page units to well within a hundredth of a point.
constexpr double kTolerance = 0.01;

class ReportDocumentTest : public ::testing::Test
{
protected:
    // Every test in this suite is skipped without poppler-utils, including the ones that only
    // check errors.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!test::popplerAvailable())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // Handed to finishReport; a report that saves and opens without trouble must leave it with no
    // messages.
    test::ScriptedDialogs dialogs;
};

// One piece of text to draw; x and y are in page units.
struct PlacedText
{
    int x;
    int y;
    int fontSize;
    FontStyle style;
    QString text;
};

// Placements spread over the page, with both font sizes, all three styles and one Latin word, so
// the position check covers each combination.
const std::vector<PlacedText> kPlacedTexts{
    {600, 400, kBodyFontSize, FontStyle::Normal, QStringLiteral("Проба")},
    {2600, 650, kBodyFontSize, FontStyle::Bold, QStringLiteral("Жирный")},
    {4250, 6700, kBodyFontSize, FontStyle::Underline, QStringLiteral("Подчёркнутый")},
    {1200, 1400, kTitleFontSize, FontStyle::Bold, QStringLiteral("Заголовок")},
    {100, 3000, kTitleFontSize, FontStyle::Normal, QStringLiteral("Latin")},
};

// The coordinates given to textOut are the top-left corner of the text's box, not its baseline.
// For example, x = 600 units must come back from poppler as an xMin of 600 × kPointsPerUnit within
// 0.01 pt.
TEST_F(ReportDocumentTest, TextCellTopLeftLandsWherePlaced)
{
    const QString file = path(QStringLiteral("page.pdf"));
    auto document = newReportDocument(file);
    for (const PlacedText &t : kPlacedTexts) {
        // Font size and style are canvas state that lasts between calls, so both are set again for
        // every text.
        document->canvas().setFontSize(t.fontSize);
        document->canvas().setFontStyle(t.style);
        document->canvas().textOut(t.x, t.y, t.text);
    }
    saveReportDocument(std::move(document));

    const QList<PdfWord> words = test::pdfWords(file);
    for (const PlacedText &t : kPlacedTexts) {
        SCOPED_TRACE(t.text.toStdString());
        const auto word = test::findWord(words, t.text);
        ASSERT_TRUE(word.has_value());
        EXPECT_NEAR(word->xMin, t.x * kPointsPerUnit, kTolerance);
        EXPECT_NEAR(word->yMin, t.y * kPointsPerUnit, kTolerance);
    }
}

// Body and title sizes give em heights of 76 and 103 units. Each text box is that em height times
// (1854 + 434) / 2048 ≈ 1.117, so about 84.9 units for the body size. textHeight() must agree with
// the measured box to within 0.15 pt.
TEST_F(ReportDocumentTest, FontSizesGiveTheirEmHeights)
{
    EXPECT_EQ(ReportCanvas::emHeight(kBodyFontSize), 76);
    EXPECT_EQ(ReportCanvas::emHeight(kTitleFontSize), 103);

    // A text's box is the font's ascent plus descent, a fixed multiple of the em height.
    const QString file = path(QStringLiteral("sizes.pdf"));
    auto document = newReportDocument(file);
    document->canvas().setFontSize(kBodyFontSize);
    document->canvas().textOut(600, 600, QStringLiteral("Малый"));
    document->canvas().setFontSize(kTitleFontSize);
    document->canvas().textOut(600, 1200, QStringLiteral("Большой"));
    // The last size set was the title size, so the body size is set again before textHeight()
    // reads the current font.
    const int bodyCell = [&] {
        document->canvas().setFontSize(kBodyFontSize);
        return document->canvas().textHeight();
    }();
    saveReportDocument(std::move(document));

    const QList<PdfWord> words = test::pdfWords(file);
    const auto small = test::findWord(words, QStringLiteral("Малый"));
    const auto big = test::findWord(words, QStringLiteral("Большой"));
    ASSERT_TRUE(small && big);
    // Liberation Sans: ascent 1854 and descent 434 in 2048 units per em.
    constexpr double kCellPerEm = (1854.0 + 434.0) / 2048.0;
    EXPECT_NEAR(small->yMax - small->yMin, 76 * kPointsPerUnit * kCellPerEm, 0.001);
    EXPECT_NEAR(big->yMax - big->yMin, 103 * kPointsPerUnit * kCellPerEm, 0.001);
    // Looser than the two checks before it because textHeight() returns whole units, so up to a
    // unit is lost to rounding.
    EXPECT_NEAR(small->yMax - small->yMin, bodyCell * kPointsPerUnit, 0.15);
}

// A4 is 595 × 842 pt and 4958 × 7017 units, about 8.33 units per point. Landscape swaps both
// sides.
TEST_F(ReportDocumentTest, PageIsA4InEitherOrientation)
{
    struct Case
    {
        PageOrientation orientation;
        QSizeF points;
        QSize units;
    };
    const Case cases[] = {
        {PageOrientation::Portrait, QSizeF(595, 842), QSize(4958, 7017)},
        {PageOrientation::Landscape, QSizeF(842, 595), QSize(7017, 4958)},
    };
    for (const Case &c : cases) {
        // One file name serves both cases; each save writes it anew before its size is read.
        const QString file = path(QStringLiteral("orientation.pdf"));
        auto document = newReportDocument(file, c.orientation);
        EXPECT_EQ(QSize(document->canvas().pageWidth(), document->canvas().pageHeight()), c.units);
        document->canvas().textOut(200, 200, QStringLiteral("x"));
        saveReportDocument(std::move(document));
        EXPECT_EQ(test::pdfPageSize(file), c.points);
    }
}

// Cyrillic text, including the numero sign, must come back from text extraction unchanged.
// pdffonts must list the regular and bold fonts as embedded and mapped to Unicode.
TEST_F(ReportDocumentTest, CyrillicTextIsEmbeddedAndSearchable)
{
    const QString file = path(QStringLiteral("cyrillic.pdf"));
    auto document = newReportDocument(file);
    document->canvas().textOut(600, 400, QStringLiteral("Месторасположение Термогигрометра"));
    document->canvas().setFontStyle(FontStyle::Bold);
    document->canvas().textOut(600, 600, QStringLiteral("Серийный № 0123"));
    saveReportDocument(std::move(document));

    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Месторасположение Термогигрометра"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Серийный № 0123"))) << text.toStdString();

    const QString fonts = test::pdfFonts(file);
    // The leading newline and trailing space pin the regular font's row, which the
    // "LiberationSans-Bold" entry would not match.
    EXPECT_TRUE(fonts.contains(QStringLiteral("\nLiberationSans "))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold"))) << fonts.toStdString();
    // mid(2) drops pdffonts' header line and its row of dashes.
    for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
        if (line.isEmpty())
            continue;
        // Columns: name, type, encoding, emb, sub, uni, object, generation.
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        // Counted from the end because the name and type columns may contain spaces. The last five
        // columns are emb, sub, uni, object and generation.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "embedded: " << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 3], QStringLiteral("yes")) << "to Unicode: " << line.toStdString();
    }
}

// Three targets that cannot be written: a missing parent folder, a parent that is a plain file,
// and a path under /proc. Each must raise a FileError naming the target, leave createdFiles empty,
// start no viewer and create no file.
TEST_F(ReportDocumentTest, UnwritableFileIsReportedAndNeitherRecordedNorOpened)
{
    QFile blocker(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString targets[] = {
        path(QStringLiteral("missing/report.pdf")), path(QStringLiteral("not-a-folder/report.pdf")),
        QStringLiteral("/proc/thservice-report.pdf"), // not writable even for root
    };
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        QStringList createdFiles;
        auto viewers = std::make_shared<ViewerList>();
        // /bin/true as the viewer would start without trouble, so an unused viewer list shows that
        // opening was never tried.
        ReportOutput output{createdFiles, viewers, QStringLiteral("/bin/true")};
        auto document = newReportDocument(target);
        document->canvas().textOut(100, 100, QStringLiteral("текст"));
        try {
            finishReport(std::move(document), output, false, dialogs);
            // Reached only if finishReport returned normally.
            ADD_FAILURE() << "no error raised";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
        }
        EXPECT_TRUE(createdFiles.isEmpty());
        EXPECT_FALSE(viewers->exists());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// Folder permissions do not stop root, so a loop file system switched to read-only stands in for
// an unwritable folder. When it cannot be set up, the test is skipped with the helper's reason.
TEST_F(ReportDocumentTest, ReadOnlyFolderIsReported)
{
    // A read-only mount stops root too, where folder permissions do not.
    test::LoopFileSystem disk;
    if (!disk.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
    ASSERT_TRUE(disk.setReadOnly(true));
    const QString target = disk.filePath(QStringLiteral("report.pdf"));
    auto document = newReportDocument(target);
    document->canvas().textOut(100, 100, QStringLiteral("текст"));
    try {
        saveReportDocument(std::move(document));
        ADD_FAILURE() << "no error raised";
    } catch (const FileError &e) {
        // The message must begin with the Russian report-write error followed directly by the
        // target path.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка записи файла отчёта ") + target))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target));
}

// finishReport returns the saved path and appends it after the entries already in createdFiles. It
// starts the viewer and shows no message.
TEST_F(ReportDocumentTest, FinishedReportIsRecordedAndOpened)
{
    QStringList createdFiles{QStringLiteral("earlier.pdf")};
    auto viewers = std::make_shared<ViewerList>();
    ReportOutput output{createdFiles, viewers, QStringLiteral("/bin/true")};
    const QString file = path(QStringLiteral("done.pdf"));
    auto document = newReportDocument(file);
    document->canvas().textOut(100, 100, QStringLiteral("готово"));
    EXPECT_EQ(finishReport(std::move(document), output, false, dialogs), file);
    EXPECT_EQ(createdFiles, QStringList({QStringLiteral("earlier.pdf"), file}));
    EXPECT_TRUE(viewers->exists());
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
} // namespace th
