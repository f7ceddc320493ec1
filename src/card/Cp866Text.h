#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The formatter's output as the formatting window shows it: bytes of the DOS
// Cyrillic code page 866, of which only the letters are kept.
namespace th {

// Byte by byte: ASCII as is, the Cyrillic letters of code page 866 (with Ё
// and ё), and a blank for every other byte from 0x80 up (line drawing and the like).
QString decodeCp866(const QByteArray &bytes);

// The lines of a log (ending at CR, LF or CR LF) after its first two, decoded;
// nothing when it has fewer than three lines.
QStringList formatterOutputLines(const QByteArray &log);

} // namespace th
