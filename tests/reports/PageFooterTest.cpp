/*
 * Draws only the page footer into a fresh PDF and reads it back with poppler, checking the label,
 * the number and the underlined blank left for page 0. Each test writes its own file in a
 * temporary directory. Positions are compared in points within 0.01 pt.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"

#include "reports/PageFooter.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportDocument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::kPointsPerUnit;

// Only the footer is drawn here, so its position is checked far more tightly than in the logbook
// tests.
constexpr double kTolerance = 0.01;
constexpr int kFooterY = 6700;

class PageFooterTest : public ::testing::Test
{
protected:
    // Every check depends on poppler's command-line tools, so the whole fixture is skipped when
    // they are absent.
    void SetUp() override
    {
        if (!test::popplerAvailable())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    // The file name carries the page number, so separate calls do not overwrite each other.
    QString drawFooter(int pageNumber)
    {
        const QString file = dir.filePath(QStringLiteral("footer%1.pdf").arg(pageNumber));
        auto document = newReportDocument(file);
        drawPageFooter(document->canvas(), pageNumber);
        // The document is handed over to be saved, and the file is read back only after this call
        // returns.
        saveReportDocument(std::move(document));
        return file;
    }

    QTemporaryDir dir;
};

TEST_F(PageFooterTest, LabelStartsWithLatinCAndNumberFollows)
{
    const QList<test::PdfWord> words = test::pdfWords(drawFooter(17));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].text, QStringLiteral("C\u0442\u0440."));
    // Checks code point 0x43 because a look-alike letter from another script would pass the text
    // comparison.
    EXPECT_EQ(words[0].text.at(0).unicode(), 0x43);
    EXPECT_NEAR(words[0].xMin, 4250 * kPointsPerUnit, kTolerance);
    EXPECT_NEAR(words[0].yMin, kFooterY * kPointsPerUnit, kTolerance);
    EXPECT_EQ(words[1].text, QStringLiteral("17"));
    // The number starts 250 units to the right of the label, on the same baseline row.
    EXPECT_NEAR(words[1].xMin, 4500 * kPointsPerUnit, kTolerance);
    EXPECT_NEAR(words[1].yMin, kFooterY * kPointsPerUnit, kTolerance);
}

// A page number of 0 prints no number, only the label and a line where the number would go.
TEST_F(PageFooterTest, PageZeroLeavesAnUnderlinedBlank)
{
    const QString file = drawFooter(0);
    const QList<test::PdfWord> words = test::pdfWords(file);
    ASSERT_EQ(words.size(), 1);
    EXPECT_EQ(words[0].text, QStringLiteral("C\u0442\u0440."));

    // At 600 dpi one pixel is one page unit: look for the underline in the number's cell.
    const QRect numberCell(4490, kFooterY, 400, 100);
    const QImage cell = test::renderPdf(file, 600, numberCell);
    ASSERT_EQ(cell.size(), numberCell.size());
    // Finds the longest horizontal run of dark pixels in any row of the cell; only a drawn line
    // can reach past 150.
    int longest = 0;
    for (int y = 0; y < cell.height(); ++y) {
        int run = 0;
        for (int x = 0; x < cell.width(); ++x) {
            // The run resets on every light pixel and restarts at the left edge of each row.
            run = qGray(cell.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 150); // ten blanks of about 21 units each
}

} // namespace
} // namespace th
