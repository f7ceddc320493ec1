/*
 * Draws on an 800 × 600 white raster image through `ReportCanvas` and checks pixels to confirm the
 * canvas's line, rectangle, pen and text behaviour. Each test draws first, then calls `finished()`
 * once to end the painter before reading pixels. Canvas coordinates map one to one onto image
 * pixels here.
 */
#include "reports/ReportCanvas.h"
#include "reports/ReportColors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace th {
namespace {

// A white picture in page units with a canvas drawing on it.
class CanvasTest : public ::testing::Test
{
protected:
    // The painter is started in the body, after the image is filled white. The canvas member keeps
    // a reference to this painter, so the painter is declared before it.
    CanvasTest()
        : image(800, 600, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
    }

    // Ending the painter flushes all drawing into the image, so pixels are read only after this
    // call.
    const QImage &finished()
    {
        painter.end();
        return image;
    }

    static bool dark(const QImage &picture, int x, int y) { return qGray(picture.pixel(x, y)) < 128; }

    // The rows (top, bottom) of the area that hold any ink, or (-1, -1).
    static std::pair<int, int> inkRows(const QImage &picture, const QRect &area)
    {
        // Both values stay at -1 if no row of the area holds a dark pixel.
        int top = -1;
        int bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (dark(picture, x, y)) {
                    // Each row stops at its first dark pixel. `top` keeps the first inked row and
                    // `bottom` the last, so a band inked on rows 95 to 104 gives (95, 104).
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return {top, bottom};
    }

    // Declaration order matters: image, then painter, then a canvas that refers to the painter.
    QImage image;
    QPainter painter;
    ReportCanvas canvas{painter};
};

TEST_F(CanvasTest, LinesRunFromTheCurrentPosition)
{
    canvas.moveTo(10, 10);
    canvas.lineTo(300, 10);
    canvas.lineTo(300, 200);
    // If `moveTo` drew a line, the segment from (300, 200) to (400, 300) would pass its midpoint
    // (350, 250).
    canvas.moveTo(400, 300);
    canvas.lineTo(500, 300);
    const QImage &picture = finished();
    EXPECT_TRUE(dark(picture, 150, 10));
    EXPECT_TRUE(dark(picture, 300, 100));
    EXPECT_TRUE(dark(picture, 450, 300));
    // Nothing between the end of the second line and the moved-to point.
    EXPECT_FALSE(dark(picture, 350, 250));
    EXPECT_FALSE(dark(picture, 150, 100));
}

TEST_F(CanvasTest, RectangleIsAnOutline)
{
    // Dark pixels on all four sides, at x 50 and 250 and y 60 and 160, show the arguments are the
    // opposite corners. The centre (150, 110) must stay white.
    canvas.rectangle(50, 60, 250, 160);
    const QImage &picture = finished();
    for (const QPoint p : {QPoint(50, 100), QPoint(250, 100), QPoint(150, 60), QPoint(150, 160)})
        EXPECT_TRUE(dark(picture, p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_FALSE(dark(picture, 150, 110));
}

TEST_F(CanvasTest, PenColourWidthAndStyle)
{
    canvas.setPenColor(reportColors::green);
    canvas.setPenWidth(10);
    canvas.moveTo(100, 100);
    canvas.lineTo(700, 100);
    canvas.setPenStyle(PenStyle::Dotted);
    canvas.moveTo(100, 300);
    canvas.lineTo(700, 300);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenWidth(1);
    canvas.moveTo(100, 500);
    canvas.lineTo(700, 500);
    const QImage &picture = finished();

    EXPECT_EQ(QColor(picture.pixel(400, 100)), reportColors::green);
    // A pen 10 units wide inks exactly 10 rows where it crosses x = 400.
    const auto [top, bottom] = inkRows(picture, QRect(400, 80, 1, 40));
    EXPECT_EQ(bottom - top + 1, 10);

    // Dots as long as the pen is wide, with gaps between them.
    int dots = 0;
    int longestDot = 0;
    int run = 0;
    // A new dot is counted at each change from light to dark, and each dot's length is tracked
    // through `run`.
    for (int x = 100; x < 700; ++x) {
        if (dark(picture, x, 300)) {
            dots += run == 0 ? 1 : 0;
            longestDot = std::max(longestDot, ++run);
        } else {
            run = 0;
        }
    }
    EXPECT_GE(dots, 15);
    EXPECT_LE(longestDot, 11);

    const auto [thinTop, thinBottom] = inkRows(picture, QRect(400, 490, 1, 20));
    // After the width goes back to 1, the solid line covers at most 2 rows, allowing for
    // anti-aliasing.
    EXPECT_LE(thinBottom - thinTop + 1, 2);
}

TEST_F(CanvasTest, TextFillsItsCellBelowAndRightOfThePoint)
{
    struct Case
    {
        int fontSize;
        FontStyle style;
        QString text;
    };
    const Case cases[] = {
        {kBodyFontSize, FontStyle::Normal, QStringLiteral("ЁЙДрду")},
        {kTitleFontSize, FontStyle::Bold, QStringLiteral("ЁЙДрду")},
    };
    // The two cases are drawn 200 units apart so that their inked areas cannot overlap.
    int y = 20;
    std::vector<QRect> cells;
    for (const Case &c : cases) {
        canvas.setFontSize(c.fontSize);
        canvas.setFontStyle(c.style);
        canvas.textOut(100, y, c.text);
        cells.emplace_back(100, y, canvas.textWidth(c.text), canvas.textHeight());
        y += 200;
    }
    const QImage &picture = finished();
    for (const QRect &cell : cells) {
        SCOPED_TRACE(cell.y());
        // The cell is searched with 20 units of margin at each side and 40 above and below, so ink
        // spilling out of the cell is caught.
        const auto [top, bottom] = inkRows(picture, cell.adjusted(-20, -40, 20, 40));
        EXPECT_GE(top, cell.top());
        EXPECT_LE(bottom, cell.bottom());
        // For a cell 80 units high, the top of the ink must lie above y + 20 and the bottom below
        // y + 60.
        EXPECT_LT(top, cell.top() + cell.height() / 4) << "accented capitals reach near the top of the cell";
        EXPECT_GT(bottom, cell.top() + cell.height() * 3 / 4) << "descenders reach near its bottom";
    }
}

TEST_F(CanvasTest, TextTakesItsOwnColour)
{
    canvas.setPenColor(reportColors::blue);
    canvas.setTextColor(reportColors::red);
    canvas.setFontStyle(FontStyle::Bold);
    canvas.textOut(100, 100, QStringLiteral("Тревога"));
    const int width = canvas.textWidth(QStringLiteral("Тревога"));
    const int height = canvas.textHeight();
    const QImage &picture = finished();
    int red = 0;
    int other = 0;
    // Pen and text colours are set separately: only exact red counts as text. Anti-aliased edges
    // blend red with white and keep a high red value, while any blue ink has red below 200 and
    // would count as other.
    for (int y = 100; y < 100 + height; ++y) {
        for (int x = 100; x < 100 + width; ++x) {
            const QColor c(picture.pixel(x, y));
            if (c == reportColors::red)
                ++red;
            else if (c != Qt::white && c.red() < 200)
                ++other;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
}

} // namespace
} // namespace th
