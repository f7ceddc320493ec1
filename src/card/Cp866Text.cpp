/*
 * Turns code page 866 bytes into text, one character per byte, and splits a formatter log into
 * lines, dropping its first two.
 */
#include "card/Cp866Text.h"

namespace th {

namespace {

constexpr int kSkippedLines = 2;

QChar cp866Char(std::uint8_t byte)
{
    if (byte < 0x80)
        return QChar(byte);
    // Bytes 0x80 to 0xAF are 48 letters that run on without a gap in Unicode too: 0xA0 lands on а,
    // right after Я.
    if (byte <= 0xAF) // А to Я, then а to п
        return QChar(char16_t(u'А' + (byte - 0x80)));
    if (byte >= 0xE0 && byte <= 0xEF) // р to я
        return QChar(char16_t(u'р' + (byte - 0xE0)));
    if (byte == 0xF0)
        return QChar(u'Ё');
    if (byte == 0xF1)
        return QChar(u'ё');
    // 0xB0 to 0xDF and 0xF2 to 0xFF become blanks.
    return QChar(u' ');
}

QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // CR LF ends one line; "a\n\nb" still gives an empty line between "a" and "b".
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        lines << line;
        line.clear();
    }
    // A last line without a terminator is kept; a trailing line end adds no empty line.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

QString decodeCp866(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text += cp866Char(std::uint8_t(c));
    return text;
}

QStringList formatterOutputLines(const QByteArray &log)
{
    const QList<QByteArray> lines = splitLines(log);
    QStringList decoded;
    for (qsizetype i = kSkippedLines; i < lines.size(); ++i)
        decoded << decodeCp866(lines.at(i));
    return decoded;
}

} // namespace th
