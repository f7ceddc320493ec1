#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>

// Little-endian fields at fixed offsets of a byte buffer: card sectors, the
// marker sector, device database headers and minute records. The one reader
// of the program: bytes past the end of a short buffer read as zero, so a
// decoder never reads outside its input.
namespace th {

// A read-only view of bytes: a QByteArray, a sector array or a pointer and size.
struct ByteView
{
    ByteView(const QByteArray &bytes)
        : data(reinterpret_cast<const std::uint8_t *>(bytes.constData()))
        , size(bytes.size())
    {
    }
    template <std::size_t N>
    ByteView(const std::array<std::uint8_t, N> &bytes)
        : data(bytes.data())
        , size(qsizetype(N))
    {
    }
    ByteView(const char *bytes, qsizetype length)
        : data(reinterpret_cast<const std::uint8_t *>(bytes))
        , size(length)
    {
    }

    const std::uint8_t *data;
    qsizetype size;
};

// A writable view; the caller sizes the buffer to hold the fields it puts.
struct MutableByteView
{
    MutableByteView(QByteArray &bytes)
        : data(reinterpret_cast<std::uint8_t *>(bytes.data()))
    {
    }
    template <std::size_t N>
    MutableByteView(std::array<std::uint8_t, N> &bytes)
        : data(bytes.data())
    {
    }
    explicit MutableByteView(char *bytes)
        : data(reinterpret_cast<std::uint8_t *>(bytes))
    {
    }

    std::uint8_t *data;
};

template <std::size_t N>
std::array<std::uint8_t, N> bytesAt(ByteView buffer, qsizetype offset)
{
    std::array<std::uint8_t, N> bytes{};
    if (offset >= 0 && offset + qsizetype(N) <= buffer.size) {
        std::memcpy(bytes.data(), buffer.data + offset, N);
        return bytes;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const qsizetype at = offset + qsizetype(i);
        if (at >= 0 && at < buffer.size)
            bytes[i] = buffer.data[at];
    }
    return bytes;
}

template <typename T>
T fieldAt(ByteView buffer, qsizetype offset)
{
    return qFromLittleEndian<T>(bytesAt<sizeof(T)>(buffer, offset).data());
}

inline std::uint16_t uint16At(ByteView buffer, qsizetype offset)
{
    return fieldAt<std::uint16_t>(buffer, offset);
}
inline std::int16_t int16At(ByteView buffer, qsizetype offset)
{
    return fieldAt<std::int16_t>(buffer, offset);
}
inline std::uint32_t uint32At(ByteView buffer, qsizetype offset)
{
    return fieldAt<std::uint32_t>(buffer, offset);
}
inline std::int32_t int32At(ByteView buffer, qsizetype offset)
{
    return fieldAt<std::int32_t>(buffer, offset);
}
inline std::uint64_t uint64At(ByteView buffer, qsizetype offset)
{
    return fieldAt<std::uint64_t>(buffer, offset);
}

template <std::size_t N>
void putBytes(MutableByteView buffer, qsizetype offset, const std::array<std::uint8_t, N> &bytes)
{
    std::memcpy(buffer.data + offset, bytes.data(), N);
}

template <typename T>
void putField(MutableByteView buffer, qsizetype offset, T value)
{
    qToLittleEndian<T>(value, buffer.data + offset);
}

inline void putUint16(MutableByteView buffer, qsizetype offset, std::uint16_t value)
{
    putField(buffer, offset, value);
}
inline void putInt16(MutableByteView buffer, qsizetype offset, std::int16_t value)
{
    putField(buffer, offset, value);
}
inline void putUint32(MutableByteView buffer, qsizetype offset, std::uint32_t value)
{
    putField(buffer, offset, value);
}
inline void putUint64(MutableByteView buffer, qsizetype offset, std::uint64_t value)
{
    putField(buffer, offset, value);
}

} // namespace th
