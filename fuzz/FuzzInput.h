#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace th::fuzz {

// One fuzz input: a few leading bytes pick the parameters of the call under
// test, the rest is the file it reads. The file goes to one temporary file per
// process, rewritten for every input.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size);

    // The next leading byte; 0 once the input is used up.
    std::uint8_t byte();
    // The next two leading bytes, little-endian.
    std::uint16_t word();
    // The bytes after the ones taken so far.
    QByteArray rest() const;
    // Writes rest() to the process's temporary file and gives its path.
    QString restAsFile() const;

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_taken = 0;
};

} // namespace th::fuzz
