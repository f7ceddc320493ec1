/*
 * Checks the instrument block drawn at the top of reports. For the logbook and graph layouts, each
 * label and value must land at its page position in a saved PDF, found through poppler word
 * extraction. On a raster, labels must be bold and values underlined, and a label-value line must
 * move y down one line. Positions are given in page units and compared in points.
 */
#include "PdfProbe.h"
#include "QtPrinters.h"

#include "reports/InstrumentBlock.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportDocument.h"
#include "reports/ReportHeader.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::kPointsPerUnit;

// Word positions must match to a hundredth of a point.
constexpr double kTolerance = 0.01;

TReportHeader sampleHeader()
{
    TReportHeader header;
    header.location = QStringLiteral("Склад");
    header.company = QStringLiteral("Ромашка");
    header.responsiblePerson = QStringLiteral("Иванов");
    header.sensorName = QStringLiteral("Внутренний датчик");
    header.serialNumber = QStringLiteral("А12345");
    header.nextCheckDate = QDate(2024, 5, 1);
    return header;
}

// Where the first word of an entry must start, in page units.
struct ExpectedWord
{
    QString word;
    int x;
    int y;
};

struct LayoutCase
{
    const char *name;
    InstrumentBlockLayout layout;
    PageOrientation orientation;
    // These are the top-left corners of each label in page units; the value is drawn one text line
    // plus 10 units below it. linesX is where the sensor, serial and check date lines start.
    int locationX, locationY, companyX, companyY, personX, personY, signatureX, signatureY, linesX;
};

const LayoutCase kLayouts[] = {
    {"logbook", InstrumentBlockLayout::Logbook, PageOrientation::Portrait, 600, 400, 2600, 400, 2600, 650, 2600, 900,
     600},
    {"graph", InstrumentBlockLayout::Graph, PageOrientation::Landscape, 200, 500, 2500, 500, 5000, 500, 5000, 1000,
     200},
};

TEST(InstrumentBlockTest, EntriesStandWhereTheLayoutPutsThem)
{
    // pdfWords needs poppler-utils, so the test is skipped without them.
    if (!test::popplerAvailable())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        auto document = newReportDocument(file, c.orientation);
        ReportCanvas &canvas = document->canvas();
        // Starting from the title size shows that drawInstrumentBlock does not depend on the size
        // it is handed.
        canvas.setFontSize(kTitleFontSize); // the block sets its own size
        drawInstrumentBlock(canvas, sampleHeader(), c.layout);

        canvas.setFontSize(kBodyFontSize);
        canvas.setFontStyle(FontStyle::Bold);
        // Expected positions are measured in the bold body font, with each value one text height
        // plus 10 units below its label.
        const int below = canvas.textHeight() + 10;
        // On the three single lines the value starts right after the label text, trailing space
        // included, as in "Датчик ".
        const auto after = [&](const QString &label) { return c.linesX + canvas.textWidth(label); };
        const std::vector<ExpectedWord> expected{
            {QStringLiteral("Месторасположение"), c.locationX, c.locationY},
            {QStringLiteral("Склад"), c.locationX, c.locationY + below},
            {QStringLiteral("Организация"), c.companyX, c.companyY},
            {QStringLiteral("Ромашка"), c.companyX, c.companyY + below},
            {QStringLiteral("Ответственное"), c.personX, c.personY},
            {QStringLiteral("Иванов"), c.personX, c.personY + below},
            {QStringLiteral("Подпись"), c.signatureX, c.signatureY},
            {QString(36, QLatin1Char('_')), c.signatureX, c.signatureY + below},
            {QStringLiteral("Датчик"), c.linesX, 950},
            {QStringLiteral("Внутренний"), after(QStringLiteral("Датчик ")), 950},
            {QStringLiteral("Серийный"), c.linesX, 1050},
            {QStringLiteral("А12345"), after(QStringLiteral("Серийный № ")), 1050},
            {QStringLiteral("Следущая"), c.linesX, 1150},
            {QStringLiteral("01.05.2024"), after(QStringLiteral("Следущая поверка ")), 1150},
        };
        // Saving writes the PDF before its words are read back.
        saveReportDocument(std::move(document));

        const QList<test::PdfWord> words = test::pdfWords(file);
        for (const ExpectedWord &e : expected) {
            SCOPED_TRACE(e.word.toStdString());
            const auto word = test::findWord(words, e.word);
            ASSERT_TRUE(word.has_value());
            EXPECT_NEAR(word->xMin, e.x * kPointsPerUnit, kTolerance);
            EXPECT_NEAR(word->yMin, e.y * kPointsPerUnit, kTolerance);
        }
    }
}

// A white picture in page units with a canvas on it, for looking at the ink.
class Picture
{
public:
    // A 1600 by 400 grayscale image gives one pixel per page unit.
    Picture()
        : image(1600, 400, QImage::Format_Grayscale8)
    {
        image.fill(Qt::white);
        painter.begin(&image);
    }
    QImage finish()
    {
        painter.end();
        return image;
    }

    QImage image;
    QPainter painter;
    // canvas is built on painter, so it must be declared after painter; the constructor body then
    // begins painting on the image.
    ReportCanvas canvas{painter};
};

int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // A pixel counts as ink when its gray level is under 128.
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

// The longest run of dark pixels in any row of the area.
int longestDarkRun(const QImage &image, const QRect &area)
{
    int longest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            // The run restarts at every light pixel and at each new row.
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST(InstrumentBlockTest, LabelIsBoldAndValueUnderlinedNotBold)
{
    const QString label = QStringLiteral("Организация");
    const QString value = QStringLiteral("Ромашка");
    constexpr int x = 100;
    constexpr int y = 50;

    Picture drawn;
    drawLabelOverValue(drawn.canvas, label, value, x, y);
    const int cell = drawn.canvas.textHeight();
    drawn.canvas.setFontStyle(FontStyle::Bold);
    const int labelWidth = drawn.canvas.textWidth(label);
    drawn.canvas.setFontStyle(FontStyle::Normal);
    const int valueWidth = drawn.canvas.textWidth(value);
    const QImage image = drawn.finish();

    // The value is drawn one text height plus 10 units below the label, as in the layout test.
    const int valueY = y + cell + 10;
    const QRect labelCell(x, y, labelWidth, cell);
    const QRect valueCell(x, valueY, valueWidth, cell);
    // An underline is a dark row covering at least 90% of the value's width, while the label's
    // longest run stays under half its width.
    EXPECT_GE(longestDarkRun(image, valueCell), valueWidth * 9 / 10) << "value underlined";
    EXPECT_LT(longestDarkRun(image, labelCell), labelWidth / 2) << "label not underlined";

    // The same texts in the normal style: the label had more ink, the value's
    // letters (above the underline) the same.
    Picture plain;
    plain.canvas.textOut(x, y, label);
    plain.canvas.textOut(x, valueY, value);
    const QImage reference = plain.finish();
    // The bold label puts down more than 10% more ink than the normal-style reference.
    EXPECT_GT(inkIn(image, labelCell), inkIn(reference, labelCell) * 11 / 10);
    // The top three quarters of the value cell leave out the underline, so equal ink there shows
    // the value letters are not bold.
    const QRect valueLetters(x, valueY, valueWidth, cell * 3 / 4);
    EXPECT_EQ(inkIn(image, valueLetters), inkIn(reference, valueLetters));
}

TEST(InstrumentBlockTest, LabelValueLineAdvancesByOneLine)
{
    Picture picture;
    int y = 950;
    drawLabelValueLine(picture.canvas, 200, y, QStringLiteral("Датчик "), QStringLiteral("Внешний датчик"));
    // Each call adds 100 units to y.
    EXPECT_EQ(y, 1050);
    drawLabelValueLine(picture.canvas, 200, y, QStringLiteral("Серийный № "), QString());
    // An empty value still advances y by one line.
    EXPECT_EQ(y, 1150);
}

} // namespace
} // namespace th
