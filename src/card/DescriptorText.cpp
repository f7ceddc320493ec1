/*
 * Converts descriptor bytes into their texts and back. Name bytes stop at the first zero and
 * blanks show as "_"; serial bytes below '0' are digit values and get 0x30 added.
 * encodeNumberField undoes this except for "_" or blanks inside a name.
 */
#include "card/DescriptorText.h"

namespace th {

namespace {

constexpr QChar kBlankSubstitute = QLatin1Char('_');
constexpr std::uint8_t kDigitZero = 0x30;
constexpr int kLowestYearText = 2;

QString hexByte(std::uint8_t b)
{
    // Two upper-case hex digits; BCD byte 0x25 reads "25".
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

std::uint8_t bcdByte(int value)
{
    // Expects 0 to 99: 37 gives 0x37.
    return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

} // namespace

QString getNumberString(const NumberField &field)
{
    QString text;
    // Stops at the first zero byte; name bytes after it are ignored.
    for (int i = 0; i < cardfile::kNameSize && field[static_cast<std::size_t>(i)] != 0; ++i)
        text += QLatin1Char(static_cast<char>(field[static_cast<std::size_t>(i)]));
    text = text.leftJustified(cardfile::kNameSize, QLatin1Char(' '));
    // Blanks inside the name become "_" too: "AB C" reads "AB_C______".
    text.replace(QLatin1Char(' '), kBlankSubstitute);
    for (int i = cardfile::kNameSize; i < cardfile::kNumberFieldSize; ++i) {
        std::uint8_t b = field[static_cast<std::size_t>(i)];
        // Values 0 to 9 become '0' to '9'; bytes from 0x30 up are kept.
        if (b < kDigitZero)
            b = static_cast<std::uint8_t>(b + kDigitZero);
        text += QLatin1Char(static_cast<char>(b));
    }
    return text;
}

QString getUIDString(const Uid &uid)
{
    QString text;
    for (const std::uint8_t b : uid)
        text += hexByte(b);
    return text;
}

QString getDataString(const BcdDate &date, int yearShift)
{
    const auto [century, year, month, day] = date;
    bool ok = false;
    // The BCD year is read through its hex text: 0x24 gives 24, but 0x2A gives "2A", which fails
    // base-10 parsing and becomes -1.
    int yearValue = hexByte(year).toInt(&ok, 10);
    if (!ok)
        yearValue = -1;
    QString yearText = QString::number(yearValue + yearShift);
    // Padded to two digits: a shifted year of 5 reads "05", and -1 shifted by 2 reads "01".
    if (yearText.size() < kLowestYearText)
        yearText.prepend(QLatin1Char('0'));
    return hexByte(day) + QLatin1Char('/') + hexByte(month) + QLatin1Char('/') + hexByte(century) + yearText;
}

NumberField encodeNumberField(const QString &numberString)
{
    NumberField field{};
    QString name = numberString.left(cardfile::kNameSize);
    // Only trailing "_" and blanks go, leaving zero bytes; inner ones are stored as they are.
    while (!name.isEmpty() && (name.endsWith(kBlankSubstitute) || name.endsWith(QLatin1Char(' '))))
        name.chop(1);
    for (qsizetype i = 0; i < name.size(); ++i)
        field[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(name.at(i).unicode());
    const QString serial = numberString.mid(cardfile::kNameSize, cardfile::kSerialSize);
    for (qsizetype i = 0; i < serial.size(); ++i) {
        const QChar c = serial.at(i);
        const auto b = static_cast<std::uint8_t>(c.unicode());
        field[static_cast<std::size_t>(cardfile::kNameSize + i)] =
            c.isDigit() && c.unicode() < 0x80 ? static_cast<std::uint8_t>(b - kDigitZero) : b;
    }
    return field;
}

BcdDate encodeBcdDate(const QDate &date)
{
    // 7 March 2024 gives {0x20, 0x24, 0x03, 0x07}.
    return {bcdByte(date.year() / 100), bcdByte(date.year() % 100), bcdByte(date.month()), bcdByte(date.day())};
}

} // namespace th
