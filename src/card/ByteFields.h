#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstddef>
#include <cstdint>

// Fixed-size fields inside a sector buffer. Reads past the end of a short
// buffer give zero bytes, so a decoder never reads outside its input.
namespace th::cardfile {

template <std::size_t N>
std::array<std::uint8_t, N> bytesAt(const QByteArray &buffer, qsizetype offset)
{
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const qsizetype at = offset + static_cast<qsizetype>(i);
        if (at >= 0 && at < buffer.size())
            bytes[i] = static_cast<std::uint8_t>(buffer.at(at));
    }
    return bytes;
}

inline std::uint32_t uint32At(const QByteArray &buffer, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(bytesAt<4>(buffer, offset).data());
}

inline std::int32_t int32At(const QByteArray &buffer, qsizetype offset)
{
    return static_cast<std::int32_t>(uint32At(buffer, offset));
}

// Writes into a buffer that the caller has sized to hold the field.
template <std::size_t N>
void putBytes(QByteArray &buffer, qsizetype offset, const std::array<std::uint8_t, N> &bytes)
{
    for (std::size_t i = 0; i < N; ++i)
        buffer[offset + static_cast<qsizetype>(i)] = static_cast<char>(bytes[i]);
}

inline void putUint32(QByteArray &buffer, qsizetype offset, std::uint32_t value)
{
    std::array<std::uint8_t, 4> bytes{};
    qToLittleEndian(value, bytes.data());
    putBytes(buffer, offset, bytes);
}

} // namespace th::cardfile
