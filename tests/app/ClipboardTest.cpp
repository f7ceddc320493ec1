/*
 * Checks that TRusClipboard puts Cyrillic text with CRLF breaks on the system clipboard unchanged
 * and reads it back the same, and that linesText ends every line, even an empty one, with CRLF
 * while no lines give an empty string.
 */
#include "app/TRusClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace th;

TEST(Clipboard, CyrillicTextGoesOnAsUnicode)
{
    const TRusClipboard cb;
    const QString text = QStringLiteral("Установка времени 09.02.2019 10:05  , код 20\r\nДа Нет ё Ё\r\n");
    cb.setTextBuf(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(cb.text(), text);
}

TEST(Clipboard, ListingLinesEachEndWithCrLf)
{
    const struct
    {
        QStringList lines;
        QString text;
    } cases[] = {
        {{QStringLiteral("Начальный сектор блока - 1, длина 2 секторов"), QStringLiteral(" ")},
         QStringLiteral("Начальный сектор блока - 1, длина 2 секторов\r\n \r\n")},
        {{QString()}, QStringLiteral("\r\n")},
        {{}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRusClipboard::linesText(c.lines), c.text);

    const TRusClipboard cb;
    cb.setTextBuf(QStringLiteral("x"));
    // Setting the empty text from no lines must replace the earlier "x" rather than leave it on
    // the clipboard.
    cb.setTextBuf(TRusClipboard::linesText({}));
    EXPECT_EQ(cb.text(), QString());
}
