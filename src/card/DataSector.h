#pragma once

#include "card/CardWord.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// A data sector: a 2-byte prefix that no reader interprets, then 85 words.
namespace th {

// Word k (0 to 84) of a data sector; zero where a short buffer ends.
Word48 dataWordAt(const QByteArray &sector, int k);
// A data sector holding up to 85 words, zero after them.
QByteArray encodeDataSector(std::uint16_t prefix, const QList<Word48> &words);

} // namespace th
