/*
 * Builds and reads the 480-byte header text. linesOf puts a registration into the nine header
 * lines in their fixed order and cuts the three typed lines. compose turns line breaks into
 * blanks, cuts the editable lines again, encodes to Windows-1251, checks the byte count and pads
 * with zeros. parse goes the other way, stopping at the first zero byte and splitting at any line
 * end. cutEditable is shared by linesOf and compose so that both cut the same way.
 */
#include "database/DbHeaderText.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace th {

namespace {

bool isEditableLine(qsizetype index)
{
    return index == dbfile::LocationLine || index == dbfile::CompanyLine || index == dbfile::PersonLine;
}

QString singleLine(QString line)
{
    // A CR or LF left inside a line would be read back by parse as an extra line, which would
    // shift every later line.
    return line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Windows-1251 bytes of a text. Characters the code page lacks come out of the
// encoder as SUB; they and any zero byte (which would end the text early)
// are written as "?".
QByteArray toWindows1251(const QString &text)
{
    constexpr char kSubstitute = 0x1A;
    QStringEncoder encoder(dbfile::kHeaderEncoding);
    QByteArray bytes = encoder.encode(text);
    // Replacing zero bytes keeps parse, which stops at the first zero, from losing the rest of the
    // text.
    bytes.replace(kSubstitute, '?').replace('\0', '?');
    return bytes;
}

} // namespace

QStringList DbHeaderText::linesOf(const DbRegistration &r)
{
    return {r.numberString,         r.productionDate,       cutEditable(r.location),
            cutEditable(r.company), cutEditable(r.person),  r.internalSensorNumber,
            r.internalSensorDate,   r.externalSensorNumber, r.externalSensorDate};
}

QString DbHeaderText::cutEditable(const QString &line)
{
    // Lengths count UTF-16 code units, not characters.
    if (line.size() <= dbfile::kEditableLineLength)
        return line;
    qsizetype length = dbfile::kEditableLineLength;
    // For example, a 70-unit line with a high surrogate at index 63 keeps 63 units, so the pair at
    // 63 and 64 is dropped whole rather than split.
    if (line.at(length - 1).isHighSurrogate())
        --length; // never split a character in two
    return line.left(length);
}

QByteArray DbHeaderText::compose(const QStringList &lines)
{
    if (lines.size() != dbfile::kHeaderLineCount) {
        throw ConversionError(QStringLiteral("Заголовок файла базы данных должен состоять из %1 строк, а не из %2")
                                  .arg(dbfile::kHeaderLineCount)
                                  .arg(lines.size()));
    }
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = singleLine(lines.at(i));
        // A line is cut before CR LF is added, so the line end itself is never cut off.
        text += (isEditableLine(i) ? cutEditable(line) : line) + QLatin1String(dbfile::kLineEnd);
    }
    QByteArray bytes = toWindows1251(text);
    // The limit is on encoded bytes, so it is checked after encoding; the nine CR LF ends alone
    // already use 18 of the 480 bytes.
    if (bytes.size() > dbfile::kHeaderTextSize) {
        throw ConversionError(
            QStringLiteral("Заголовок файла базы данных длиннее %1 байт").arg(dbfile::kHeaderTextSize));
    }
    // Zero padding brings the text to exactly 480 bytes.
    bytes.append(dbfile::kHeaderTextSize - bytes.size(), '\0');
    return bytes;
}

QStringList DbHeaderText::parse(const QByteArray &text)
{
    const qsizetype zero = text.indexOf('\0');
    QStringDecoder decoder(dbfile::kHeaderEncoding);
    // With no zero byte (a negative index) the whole text is decoded.
    const QString decoded = decoder.decode(zero < 0 ? text : text.left(zero));
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            // CR LF counts as one line end, while a lone CR or LF each end a line, so "\n\n" gives
            // an empty line.
            if (c == QLatin1Char('\r') && i + 1 < decoded.size() && decoded.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
        }
    }
    // A last line with no line end is still kept, while a text that ends with CR LF gets no
    // trailing empty line: "a\r\nb" gives two lines, "a\r\n" gives one.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

} // namespace th
