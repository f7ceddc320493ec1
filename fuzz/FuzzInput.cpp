/*
 * Splits each fuzz input into leading parameter bytes, read in order, and a remainder. The
 * remainder is handed out either as bytes or as the contents of one temporary file per process,
 * which every call rewrites. The locale is pinned once, when the first input is built.
 */
#include "FuzzInput.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <cstdlib>

namespace th::fuzz {

namespace {

// The program's own runs and the tests use the Russian locale; the texts under test depend on it.
void pinLocale()
{
    // The static's initializer runs once per process, so only the first input sets the default
    // locale.
    static const bool pinned = [] {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        return true;
    }();
    (void)pinned;
}

QString inputFileTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    // /dev/shm, when writable, keeps the constantly rewritten file in memory.
    const QString folder = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("thservice-fuzz-XXXXXX.bin"));
}

QTemporaryFile &inputFile()
{
    static QTemporaryFile file(inputFileTemplate());
    if (!file.isOpen() && !file.open())
        std::abort(); // without its input file the harness tests nothing
    return file;
}

} // namespace

FuzzInput::FuzzInput(const std::uint8_t *data, std::size_t size)
    : m_data(data)
    , m_size(size)
{
    pinLocale();
}

std::uint8_t FuzzInput::byte()
{
    // Past the end this gives 0 and no longer advances.
    return m_taken < m_size ? m_data[m_taken++] : 0;
}

std::uint16_t FuzzInput::word()
{
    // The low byte is read in its own statement so it comes first. Bytes 0x34, 0x12 give 0x1234.
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

QByteArray FuzzInput::rest() const
{
    return QByteArray(reinterpret_cast<const char *>(m_data + m_taken), static_cast<qsizetype>(m_size - m_taken));
}

QString FuzzInput::restAsFile() const
{
    QTemporaryFile &file = inputFile();
    const QByteArray bytes = rest();
    // Truncating first means a shorter input leaves no tail of the previous one. The flush lets
    // code that opens the path by name see the bytes.
    if (!file.resize(0) || !file.seek(0) || file.write(bytes) != bytes.size() || !file.flush())
        std::abort();
    return file.fileName();
}

} // namespace th::fuzz
