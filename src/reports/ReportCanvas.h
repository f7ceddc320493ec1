#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace th {

// Font sizes of report pages, in points at a font resolution of 96 per inch.
constexpr int kBodyFontSize = 57;
constexpr int kTitleFontSize = 77;

enum class FontStyle { Normal, Bold, Underline };
enum class PenStyle { Solid, Dotted };

// Drawing surface of a report page in page units (1/600 inch, origin top-left,
// y downwards). It keeps the current font, text colour, pen and position, and
// draws through any QPainter: the PDF writer's or a QImage's in tests.
class ReportCanvas
{
public:
    explicit ReportCanvas(QPainter &painter);

    void setFontSize(int pointSize);
    void setFontStyle(FontStyle style);
    void setTextColor(const QColor &color);

    // Places the text by the top-left corner of its character cell.
    void textOut(int x, int y, const QString &text);
    int textWidth(const QString &text) const;
    // Height of a character cell in the current font.
    int textHeight() const;

    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    void setPenStyle(PenStyle style);

    void moveTo(int x, int y);
    // Draws from the current position to (x, y), which becomes the current position.
    void lineTo(int x, int y);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2).
    void rectangle(int x1, int y1, int x2, int y2);

    int pageWidth() const;
    int pageHeight() const;

    // Em height in page units of a font point size.
    static int emHeight(int pointSize);

private:
    void applyLinePen();

    QPainter &m_painter;
    QFont m_font;
    QColor m_textColor;
    QColor m_penColor;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    QPoint m_position;
};

} // namespace th
