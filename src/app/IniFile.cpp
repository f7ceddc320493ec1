/*
 * Keeps a settings file as a list of lines, loaded once in the constructor and edited in place, so
 * comments, blank lines and unknown keys survive each save. Lookups scan that list. findSection
 * takes the first matching header, and findKey searches only up to the next header. putLine
 * replaces a key's line or inserts a new one, and each setter then rewrites the whole file. Typed
 * reads parse integers with parseIniInteger and reals with the default QLocale, and fall back to
 * the caller's default on any failure.
 */
#include "app/IniFile.h"

#include "common/Errors.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace th {

namespace {

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    // The brackets and the spaces inside them are stripped, so " [ Main ] " gives "Main".
    return t.mid(1, t.size() - 2).trimmed();
}

// Key of a "key=value" line, or a null string for other lines.
QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq is -1 when there is no '=' and 0 for a line that starts with '='; both give no key. A
    // line starting with ';' is a comment even when it holds '='.
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return {};
    return line.left(eq).trimmed();
}

} // namespace

std::optional<int> parseIniInteger(const QString &text)
{
    bool ok = false;
    int value = 0;
    // The size test makes a bare "0x" fall to the decimal branch, where it fails. toLongLong
    // accepts a sign, so "0x-1" is rejected by the v >= 0 check.
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qlonglong v = text.mid(2).toLongLong(&ok, 16);
        ok = ok && v >= 0 && v <= 0xFFFFFFFFLL;
        // Values up to 0xFFFFFFFF are reinterpreted as 32 bits: "0xFFFFFFFF" gives -1 and
        // "0x80000000" gives INT_MIN.
        value = static_cast<int>(static_cast<quint32>(v));
    } else {
        value = text.toInt(&ok, 10);
    }
    if (!ok)
        return std::nullopt;
    return value;
}

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
    load();
}

void IniFile::load()
{
    // Without blocking: a FIFO must not hold the program up. A missing or
    // unreadable file reads as empty, and every value takes its default.
    const int fd = ::open(QFile::encodeName(m_fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    QFile file;
    // AutoCloseHandle hands the descriptor to QFile. If open fails, QFile does not own it, so it
    // is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    struct stat st = {};
    const bool described = ::fstat(fd, &st) == 0;
    // A folder can be opened read-only, so it has to be caught here. m_lines stays empty, and a
    // later save fails with FileError.
    if (described && S_ISDIR(st.st_mode))
        return; // nothing to read; writing it fails and says so
    // A device, a FIFO or a huge file is no settings file: reading it could
    // take all memory, and saving would replace it.
    if (!described || !S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("Файл настроек %1 не является обычным файлом").arg(m_fileName));
    // One byte past the limit is read, so a file longer than its fstat size is still caught: a
    // file of 1048577 bytes fails either test.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (st.st_size > kMaxFileSize || bytes.size() > kMaxFileSize) {
        throw FileError(QStringLiteral("Файл настроек %1 слишком велик (%2 байт): файл настроек не может быть "
                                       "больше %3 байт")
                            .arg(m_fileName)
                            .arg(std::max<qint64>(st.st_size, bytes.size()))
                            .arg(kMaxFileSize));
    }
    const QString text = QString::fromUtf8(bytes);
    // Splitting on '\n' and chopping a trailing '\r' reads both LF and CRLF files. save writes LF
    // only.
    m_lines = text.split(QLatin1Char('\n'));
    for (QString &line : m_lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // This drops the empty element left by the final newline. Because save adds one '\n' per line,
    // "a\n" loads as ["a"] and saves back as "a\n".
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

void IniFile::save() const
{
    // QSaveFile writes a temporary file and renames it only on commit, so a failed write leaves
    // the old file unchanged.
    QSaveFile file(m_fileName);
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileError(QStringLiteral("Ошибка записи файла настроек %1: %2").arg(m_fileName, file.errorString()));
    }
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    // The search stops at the next header. Key lines above the first section are never found.
    for (int i = sectionLine + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        if (keyOf(m_lines[i]).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const QString &line = m_lines[k];
    // The value is everything after the first '=', untrimmed: "key = v" gives " v", and "a=b=c"
    // gives "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    putLine(section, key, value);
    save();
}

void IniFile::setValues(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[key, value] : values)
        putLine(section, key, value);
    save();
}

void IniFile::putLine(const QString &section, const QString &key, const QString &value)
{
    QString flat = value;
    // Line breaks become spaces because the value must stay on one line. Otherwise the rest would
    // load as a separate line.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + flat;
    int s = findSection(section);
    if (s < 0) {
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(line);
    } else if (const int k = findKey(s, key); k >= 0) {
        // The whole line is rebuilt as key=value, so the old spacing and the key's original case
        // are replaced.
        m_lines[k] = line;
    } else {
        int end = s + 1;
        while (end < m_lines.size() && !isSectionLine(m_lines[end]))
            ++end;
        // The new key goes after the section's last non-blank line, so a blank line before the
        // next header stays in place: ["[a]","x=1","","[b]"] becomes ["[a]","x=1","y=2","","[b]"].
        // The end > s + 1 bound keeps it below the header.
        while (end > s + 1 && m_lines[end - 1].trimmed().isEmpty())
            --end;
        m_lines.insert(end, line);
    }
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto text = value(section, key);
    if (!text)
        return defaultValue;
    return parseIniInteger(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero integer reads as true. Text such as "true" is not an integer and gives the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readReal(const QString &section, const QString &key, double defaultValue) const
{
    const auto text = value(section, key);
    if (!text || text->isEmpty())
        return defaultValue;
    bool ok = false;
    // The default locale's separator is used, as in realText. Under a locale with a decimal comma,
    // "1.5" fails and gives the default.
    const double v = QLocale().toDouble(*text, &ok);
    return ok ? v : defaultValue;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto text = value(section, key);
    if (!text)
        return defaultValue;
    // Longer values are cut to kMaxStringLength characters on reading; the file itself keeps the
    // full text.
    return text->left(kMaxStringLength);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString IniFile::realText(double value)
{
    QLocale locale;
    // Without this, a locale could write 12345.5 as "12,345.5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

void IniFile::writeReal(const QString &section, const QString &key, double value)
{
    setValue(section, key, realText(value));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    setValue(section, key, value);
}

} // namespace th
