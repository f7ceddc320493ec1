/*
 * Builds logbook PDFs from readings written through the fixture, reads them back with poppler's
 * tools, and checks the texts, positions, colours and file names. The same checks cover the page
 * footer numbering, how long periods split into documents, and the helper functions `rangeText`,
 * `checkReportPeriod` and `lastDaysPeriod`. Positions are in page units of 1/600 inch. Poppler
 * reports points, so the tests convert with `kPointsPerUnit`. At 600 dpi one rendered pixel is one
 * page unit, so a rectangle in units can be passed straight to the renderers. The fixture's
 * `pageNumber` is handed to each `Logbook`, and the tests read it back afterwards to see how far
 * it advanced.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "common/Errors.h"
#include "reports/Logbook.h"
#include "reports/LogbookPage.h"
#include "reports/ReportPeriod.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::internalReading;
using test::kPointsPerUnit;
using test::minuteOf;
using test::PdfWord;

// 4 units × 0.12 pt per unit gives 0.48 pt of slack for positions read in points.
constexpr double kTolerance = 4 * kPointsPerUnit; // a few page units
const QDate kFirst(2020, 6, 1);

// Converts poppler's points back to page units: 187.2 pt / 0.12 gives 1560 units.
double units(double points)
{
    return points / kPointsPerUnit;
}

// Keeps every word whose top edge lies within 4 units of `y`, in poppler's reading order, so one
// call picks out one printed row and leaves rows 30 units away out of it.
QList<PdfWord> wordsAtY(const QList<PdfWord> &words, int y)
{
    QList<PdfWord> found;
    for (const PdfWord &w : words) {
        if (std::abs(units(w.yMin) - y) < 4)
            found.append(w);
    }
    return found;
}

// Each test writes its readings through the fixture, calls `write`, then inspects the files listed
// in the fixture's `createdFiles`.
class LogbookTest : public test::PdfReportFixture
{
protected:
    // Only the long-means build is exercised here, and the result is the fixture's list of every
    // file created so far, not only those made by this call.
    QStringList write(const QDate &from, const QDate &to, const ReportRequest &r)
    {
        Logbook(r, ReportServices{dialogs, clock, output}, pageNumber).buildLongMeansTable(from, to);
        return createdFiles;
    }

    QStringList write(const QDate &from, const QDate &to) { return write(from, to, request()); }

    // Passed to `Logbook` and advanced by it; the tests expect one step per document written and
    // none when the number is zero or writing fails.
    int pageNumber = 1;
};

TEST_F(LogbookTest, OneDayPageHasTitlePeriodDatesAndFooterInPlace)
{
    // Values are in tenths. Minutes 10 and 20 fall in the morning row, with a temperature mean of
    // (200 + 300) / 2 = 250, printed as "25,0". Minute 800 falls in the 20:00 row with 210,
    // printed as "21,0".
    writeReadings({internalReading(minuteOf(kFirst, 10), 200, 450, 4, 3),
                   internalReading(minuteOf(kFirst, 20), 300, 450, 4, 3),
                   internalReading(minuteOf(kFirst, 800), 210, 440, 4, 3)});
    const QStringList files = write(kFirst, kFirst);
    ASSERT_EQ(files.size(), 1);
    const QList<PdfWord> words = test::pdfWords(files.first());

    const auto journal = test::findWord(words, QStringLiteral("Журнал"));
    const auto registration = test::findWord(words, QStringLiteral("регистрации"));
    ASSERT_TRUE(journal && registration);
    // The title is centred: the midpoint between the left edge of its first word and the right
    // edge of its second word must sit at x = 2479.
    EXPECT_NEAR((journal->xMin + registration->xMax) / 2, 2479 * kPointsPerUnit, kTolerance);
    EXPECT_NEAR(journal->yMin, 1400 * kPointsPerUnit, kTolerance);

    // The period line is "c", first date, "по", last date, and it is centred on the same x as the
    // title.
    const QList<PdfWord> period = wordsAtY(words, 1560);
    ASSERT_EQ(period.size(), 4);
    EXPECT_EQ(period[0].text, QStringLiteral("c"));
    // The code point is checked because a letter that looks the same in another script would also
    // pass the text comparison.
    EXPECT_EQ(period[0].text.at(0).unicode(), 0x63);
    EXPECT_EQ(period[1].text, QStringLiteral("01.06.2020"));
    EXPECT_EQ(period[2].text, QStringLiteral("по"));
    EXPECT_NEAR((period[0].xMin + period[3].xMax) / 2, 2479 * kPointsPerUnit, kTolerance);

    const auto date = test::findWord(words, QStringLiteral("01.06.2020"));
    // The date cell sits at y = 2250, between the morning row at 2120 and the afternoon row at
    // 2270.
    const QList<PdfWord> dateRow = wordsAtY(words, 2250);
    ASSERT_FALSE(dateRow.isEmpty());
    EXPECT_EQ(dateRow.first().text, QStringLiteral("01.06.2020"));
    EXPECT_NEAR(dateRow.first().xMin, 620 * kPointsPerUnit, kTolerance);
    ASSERT_TRUE(date);

    // The footer label sits at (4250, 6700), and the page number written on this first page is
    // "1".
    const auto footer = test::findWord(words, QStringLiteral("C\u0442\u0440."));
    ASSERT_TRUE(footer);
    EXPECT_NEAR(footer->xMin, 4250 * kPointsPerUnit, kTolerance);
    EXPECT_NEAR(footer->yMin, 6700 * kPointsPerUnit, kTolerance);
    EXPECT_TRUE(test::findWord(words, QStringLiteral("1")));

    // Row texts: means of the morning and the afternoon, the time column as printed.
    const QList<PdfWord> morning = wordsAtY(words, 2120);
    QStringList morningTexts;
    for (const PdfWord &w : morning)
        morningTexts << w.text;
    // With the range 15-25, a morning mean of 25,0 is expected to show the alarm result, while
    // humidity 45,0 in 30-50 is normal.
    EXPECT_EQ(morningTexts, (QStringList{QStringLiteral("8:00"), QStringLiteral("25,0"), QStringLiteral("15-25"),
                                         QStringLiteral("Тревога"), QStringLiteral("45,0"), QStringLiteral("30-50"),
                                         QStringLiteral("Норма")}));
    QStringList afternoonTexts;
    for (const PdfWord &w : wordsAtY(words, 2270))
        afternoonTexts << w.text;
    EXPECT_EQ(afternoonTexts, (QStringList{QStringLiteral("20:00"), QStringLiteral("21,0"), QStringLiteral("15-25"),
                                           QStringLiteral("Норма"), QStringLiteral("44,0"), QStringLiteral("30-50"),
                                           QStringLiteral("Норма")}));

    // Headings: the caption over the readings, the column headings and the wide last column.
    const auto caption = test::findWord(words, QStringLiteral("Показания"));
    ASSERT_TRUE(caption);
    // The caption over the readings lies above the heading row at 1970. The date heading at 1950
    // is checked separately below.
    EXPECT_NEAR(units(caption->yMin), 1820, 4);
    QStringList headings;
    for (const PdfWord &w : wordsAtY(words, 1970))
        headings << w.text;
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Время"), QStringLiteral("T,C"), QStringLiteral("T"),
                                     QStringLiteral("норма"), QStringLiteral("результат"), QStringLiteral("Rh,%"),
                                     QStringLiteral("Rh"), QStringLiteral("норма"), QStringLiteral("результат"),
                                     QStringLiteral("Диапазоны"), QStringLiteral("изменялись")}));
    const auto dateHeading = test::findWord(words, QStringLiteral("Дата"));
    ASSERT_TRUE(dateHeading);
    EXPECT_NEAR(units(dateHeading->yMin), 1950, 4);

    EXPECT_TRUE(test::pdfFonts(files.first()).contains(QStringLiteral("LiberationSans")));
    // One document was written, so the counter moved from 1 to 2.
    EXPECT_EQ(pageNumber, 2);
}

TEST_F(LogbookTest, AlarmIsRedAndTheOneDayTableEndsAt2400)
{
    writeReadings({internalReading(minuteOf(kFirst, 10), 300, 450, 4, 3)});
    const QString file = write(kFirst, kFirst).value(0);
    const auto alarm = test::findWord(test::pdfWords(file), QStringLiteral("Тревога"));
    ASSERT_TRUE(alarm);

    // The word's box is converted to units, which at 600 dpi are also pixels, so only the cell of
    // the alarm word is rendered.
    const QRect cell(qRound(units(alarm->xMin)), qRound(units(alarm->yMin)), qRound(units(alarm->xMax - alarm->xMin)),
                     qRound(units(alarm->yMax - alarm->yMin)));
    const QImage picture = test::renderPdfInColour(file, 600, cell);
    int red = 0;
    int black = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // A red count above 200 and no near-black pixel mean the alarm word is drawn wholly in
            // red.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++red;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++black;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_EQ(black, 0);

    // The bottom line of the table runs at y = 2400 from the left border on.
    const QImage rows = test::renderPdf(file, 600, QRect(700, 2395, 1000, 10));
    // Scans the 10-pixel strip from y = 2395 downwards. The first row in which all 1000 pixels are
    // dark is taken as the table's bottom line.
    int darkRow = -1;
    for (int y = 0; y < rows.height() && darkRow < 0; ++y) {
        int dark = 0;
        for (int x = 0; x < rows.width(); ++x)
            dark += qGray(rows.pixel(x, y)) < 128 ? 1 : 0;
        if (dark == rows.width())
            darkRow = 2395 + y;
    }
    EXPECT_NEAR(darkRow, 2400, 1);
}

TEST_F(LogbookTest, FifteenDaysFillOnePageDownTo6600)
{
    // Fifteen days is the most one document holds, as the split test below confirms.
    writeSteadyDays(kFirst, 15);
    const QStringList files = write(kFirst, kFirst.addDays(14));
    ASSERT_EQ(files.size(), 1);
    const QList<PdfWord> words = test::pdfWords(files.first());
    for (int i = 0; i < 15; ++i) {
        // Date rows step by 300 units, so day 15 sits at 2250 + 14 × 300 = 6450.
        const QList<PdfWord> row = wordsAtY(words, 2250 + 300 * i);
        ASSERT_FALSE(row.isEmpty()) << i;
        EXPECT_EQ(row.first().text, shortDateText(kFirst.addDays(i))) << i;
        EXPECT_NEAR(row.first().xMin, 620 * kPointsPerUnit, kTolerance);
    }
    // The strip at 6590 to 6609 is sampled down the column x = 950 to find the closing line near y
    // = 6600.
    const QImage bottom = test::renderPdf(files.first(), 600, QRect(700, 6590, 500, 20));
    int darkRows = 0;
    for (int y = 0; y < bottom.height(); ++y)
        darkRows += qGray(bottom.pixel(250, y)) < 128 ? 1 : 0;
    EXPECT_GE(darkRows, 1);
    // A full page of fifteen days raises no dialog.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LogbookTest, LongPeriodsSplitIntoConsecutiveNumberedPages)
{
    // Each case gives the total days, the expected number of documents and the number of days in
    // the last document.
    struct Split
    {
        int days;
        int documents;
        int lastDocumentDays;
    };
    // Documents hold 15 days each: 16 days give 15 + 1, and 71 days give 4 × 15 + 11, which is 5
    // documents.
    for (const Split s : {Split{1, 1, 1}, Split{15, 1, 15}, Split{16, 2, 1}, Split{70, 5, 10}, Split{71, 5, 11}}) {
        SCOPED_TRACE(s.days);
        createdFiles.clear();
        pageNumber = 3;
        const QStringList files = write(kFirst, kFirst.addDays(s.days - 1));
        ASSERT_EQ(files.size(), s.documents);
        EXPECT_EQ(pageNumber, 3 + s.documents);
        const QList<PdfWord> words = test::pdfWords(files.last());
        // The last document starts 15 days after each earlier one, for example kFirst + 60 when
        // there are 5 documents.
        const QDate lastStart = kFirst.addDays(15 * (s.documents - 1));
        EXPECT_TRUE(test::findWord(words, shortDateText(lastStart)));
        EXPECT_TRUE(test::findWord(words, shortDateText(lastStart.addDays(s.lastDocumentDays - 1))));
        // The day after the expected last day must not appear, so a document never runs past its
        // share.
        EXPECT_FALSE(test::findWord(words, shortDateText(lastStart.addDays(s.lastDocumentDays))));
        // Numbering starts at 3, so the last of 5 documents prints 7, and the counter ends at 8.
        EXPECT_TRUE(test::findWord(words, QString::number(3 + s.documents - 1)));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LogbookTest, SameDayFilesGetNumberedNames)
{
    // 15 + 15 + 2 further days make 33 days, which is three documents.
    const QStringList files = write(kFirst, kFirst.addDays(15 + 15 + 2));
    ASSERT_EQ(files.size(), 3);
    // The base name comes from the fixture's request and clock. Each later file with the same name
    // gets "(1)", "(2)" and so on before the extension.
    const QString base = QDir(pdfDir).filePath(QStringLiteral("_Средние_SI-7______000042_20_05_2024"));
    EXPECT_EQ(files, (QStringList{base + QStringLiteral(".pdf"), base + QStringLiteral("(1).pdf"),
                                  base + QStringLiteral("(2).pdf")}));
    for (const QString &f : files)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(LogbookTest, PageNumberZeroStaysZeroAndPrintsNoNumber)
{
    // Zero turns numbering off: two documents are still written, but the counter is not advanced.
    pageNumber = 0;
    const QStringList files = write(kFirst, kFirst.addDays(16));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(pageNumber, 0);
    // Only the label is left in the footer row, with no number after it.
    const QList<PdfWord> footer = wordsAtY(test::pdfWords(files.last()), 6700);
    ASSERT_EQ(footer.size(), 1);
    EXPECT_EQ(footer.first().text, QStringLiteral("C\u0442\u0440."));
}

TEST_F(LogbookTest, OneDocumentOfMoreThan15DaysKeepsTheLastFifteen)
{
    // `buildMeansTable`, unlike the long build, makes a single document. For 21 days it warns once
    // and keeps the last fifteen, kFirst + 6 to kFirst + 20.
    Logbook(request(), ReportServices{dialogs, clock, output}, pageNumber).buildMeansTable(kFirst, kFirst.addDays(20));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Максимальная длина печати - 14 дней"));
    ASSERT_EQ(createdFiles.size(), 1);
    const QList<PdfWord> period = wordsAtY(test::pdfWords(createdFiles.first()), 1560);
    ASSERT_EQ(period.size(), 4);
    EXPECT_EQ(period[1].text, shortDateText(kFirst.addDays(6)));
    EXPECT_EQ(period[3].text, shortDateText(kFirst.addDays(20)));
}

TEST_F(LogbookTest, ZeroMeanAndChangedRangesShowBlankCells)
{
    // The morning reading is 0/0, which leaves the mean cells blank. The two afternoon readings
    // switch the temperature mask from 4 to 2.
    writeReadings({internalReading(minuteOf(kFirst, 10), 0, 0, 4, 3),
                   internalReading(minuteOf(kFirst, 800), 200, 450, 4, 3),
                   internalReading(minuteOf(kFirst, 900), 200, 450, 2, 3)});
    const QList<PdfWord> words = test::pdfWords(write(kFirst, kFirst).value(0));
    QStringList morning;
    for (const PdfWord &w : wordsAtY(words, 2120))
        morning << w.text;
    EXPECT_EQ(morning, (QStringList{QStringLiteral("8:00"), QStringLiteral("15-25"), QStringLiteral("Норма"),
                                    QStringLiteral("30-50"), QStringLiteral("Норма")}));
    QStringList afternoon;
    for (const PdfWord &w : wordsAtY(words, 2270))
        afternoon << w.text;
    // The afternoon mean is (200 + 200) / 2 = 20,0 and the range shown is that of mask 2. The
    // temperature result stays blank, and the last column marks the change.
    EXPECT_EQ(afternoon, (QStringList{QStringLiteral("20:00"), QStringLiteral("20,0"), QStringLiteral("8-15"),
                                      QStringLiteral("45,0"), QStringLiteral("30-50"), QStringLiteral("Да")}));
}

TEST_F(LogbookTest, HumidityOffKeepsColumnsWithoutTexts)
{
    // With humidity hidden, the humidity heading and its mean must vanish while the layout of the
    // columns stays the same.
    writeReadings({internalReading(minuteOf(kFirst, 10), 200, 450, 4, 3)});
    ReportRequest r = request();
    r.humidityShown = false;
    const QList<PdfWord> words = test::pdfWords(write(kFirst, kFirst, r).value(0));
    EXPECT_TRUE(test::findWord(words, QStringLiteral("T,C")));
    EXPECT_FALSE(test::findWord(words, QStringLiteral("Rh,%")));
    EXPECT_FALSE(test::findWord(words, QStringLiteral("45,0")));
    // Since the humidity headings are gone, `findWord` returns the temperature's "результат", so
    // the measured gap spans the three blank humidity columns.
    const auto changed = test::findWord(words, QStringLiteral("Диапазоны"));
    const auto tResult = test::findWord(words, QStringLiteral("результат"));
    ASSERT_TRUE(changed && tResult);
    // Three empty columns stand between the temperature result and the last column.
    EXPECT_GT(units(changed->xMin - tResult->xMax), 3 * 150);
}

TEST_F(LogbookTest, UnwritableFolderIsReportedAndNothingRecorded)
{
    ReportRequest r = request();
    r.pdfDir = root.filePath(QStringLiteral("missing"));
    // A directory that does not exist must make `write` throw `FileError` naming that directory.
    try {
        write(kFirst, kFirst, r);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(r.pdfDir)) << e.message().toStdString();
    }
    // A failed write leaves no file recorded and the page counter untouched.
    EXPECT_TRUE(createdFiles.isEmpty());
    EXPECT_EQ(pageNumber, 1);
}

// The text gives the limits of the first run of consecutive set bits in the mask, so later bits
// are ignored.
TEST(RangeTextTest, LimitsOfTheFirstRunOfBits)
{
    struct Case
    {
        RangeKind kind;
        int mask;
        const char *text;
    };
    // Humidity mask 5 is bits 0 and 2. The first run is bit 0 alone, so the text is "30-40", not
    // 30-60. Mask 0 has no run and gives an empty text.
    for (const Case c : {Case{RangeKind::Temperature, 0, ""}, Case{RangeKind::Temperature, 4, "15-25"},
                         Case{RangeKind::Temperature, 6, "8-25"}, Case{RangeKind::Temperature, 1, "2-8"},
                         Case{RangeKind::Temperature, 15, "2-30"}, Case{RangeKind::Humidity, 3, "30-50"},
                         Case{RangeKind::Humidity, 8, "60-75"}, Case{RangeKind::Humidity, 5, "30-40"}}) {
        EXPECT_EQ(rangeText(c.kind, c.mask), QString::fromUtf8(c.text)) << c.mask;
    }
}

// `checkReportPeriod` returns the last day to use, or a value that converts to false when the
// period is refused.
TEST(ReportPeriodTest, MessagesAndTheSeventyDayCut)
{
    const QDate first(2020, 1, 1);
    {
        test::ScriptedDialogs d;
        // A start date after the end date gives one information message and no period.
        EXPECT_FALSE(checkReportPeriod(first, first.addDays(-1), kLogbookTooLongQuestion, d));
        ASSERT_EQ(d.messages.size(), 1);
        EXPECT_EQ(d.messages.first().icon, MessageIcon::Information);
        EXPECT_EQ(d.messages.first().text, QStringLiteral("Начальная дата позже конечной даты"));
    }
    {
        test::ScriptedDialogs d;
        // first to first + 70 is 71 days inclusive and passes without a question.
        EXPECT_EQ(checkReportPeriod(first, first.addDays(70), kLogbookTooLongQuestion, d), first.addDays(70));
        EXPECT_TRUE(d.messages.isEmpty());
    }
    // One day more triggers the question passed in as an argument, and the scripted answer decides
    // the result.
    for (const bool yes : {true, false}) {
        test::ScriptedDialogs d;
        d.answers = {yes};
        const auto last = checkReportPeriod(first, first.addDays(71), kGraphTooLongQuestion, d);
        ASSERT_EQ(d.messages.size(), 1);
        EXPECT_EQ(d.messages.first().text, QStringLiteral("Слишком много страниц графиков, продолжить"));
        EXPECT_EQ(d.messages.first().icon, MessageIcon::Information);
        // "Yes" cuts the period to first + 69, which is 70 days. "No" gives no period.
        EXPECT_EQ(last, yes ? std::optional<QDate>(first.addDays(69)) : std::nullopt);
    }
    EXPECT_EQ(kLogbookTooLongQuestion, QStringLiteral("Слишком много страниц журнала, продолжить"));
}

TEST(ReportPeriodTest, TakeLastDays)
{
    // Counting back 7 days from 2 March 2024 passes 29 February: 25, 26, 27, 28, 29 February, then
    // 1 and 2 March.
    const ReportPeriod p = lastDaysPeriod(QDate(2024, 3, 2), 7);
    EXPECT_EQ(p.firstDay, QDate(2024, 2, 25));
    EXPECT_EQ(p.lastDay, QDate(2024, 3, 2));
    EXPECT_EQ(lastDaysPeriod(QDate(2024, 3, 2), 1).firstDay, QDate(2024, 3, 2));
}

} // namespace
} // namespace th
