#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace th {

// A plain ini file: "[section]" lines and "key=value" lines, UTF-8. Values are
// stored as they stand on one line (no quoting or escaping), so a hand-edited
// file reads as it looks. Keys and sections match without regard to case.
// Every write reaches the disk at once; a write that fails raises FileError.
// Only a regular file of at most kMaxFileSize bytes is read: a device, a FIFO
// or a larger file raises FileError naming it (a folder reads as empty).
class IniFile
{
public:
    // Far above any settings file the program writes (a few KiB).
    static constexpr qint64 kMaxFileSize = qint64{1024} * 1024;

    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Sets several values and writes the file once.
    void setValues(const QString &section, const QList<std::pair<QString, QString>> &values);

    // Typed values in the program's formats; a missing or unreadable value gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    double readReal(const QString &section, const QString &key, double defaultValue) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeReal(const QString &section, const QString &key, double value);
    void writeString(const QString &section, const QString &key, const QString &value);

    // A real as the file holds it: up to 15 significant digits, the locale's decimal separator.
    static QString realText(double value);

    // Longest string value read back.
    static constexpr int kMaxStringLength = 2047;

private:
    void load();
    void save() const;
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    void putLine(const QString &section, const QString &key, const QString &value);

    QString m_fileName;
    QStringList m_lines;
};

// Parses an integer as the settings file stores it: decimal with an optional
// minus sign, or hexadecimal after "0x".
std::optional<int> parseIniInteger(const QString &text);

} // namespace th
