/*
 * Parses the text of /proc/self/mountinfo into MountEntry records and picks the first mount of
 * each block device. Each line is split on spaces. The fields before the lone "-" give the device
 * numbers, the root and the mount point; the two fields after it give the type and the source.
 * Paths are decoded from the kernel's octal escapes.
 */
#include "platform/MountInfo.h"

#include <QSet>
#include <QStringList>

namespace th {

namespace {

bool isOctal(const QByteArray &digits)
{
    for (char c : digits) {
        if (c < '0' || c > '7')
            return false;
    }
    return true;
}

// The kernel writes space, tab, newline and backslash in paths as \ooo.
QString unescapeMountPath(const QString &field)
{
    QByteArray bytes = field.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A backslash counts as an escape only when three octal digits follow it; for example,
        // "\040" becomes a space.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && isOctal(bytes.mid(i + 1, 3))) {
            const int code = bytes.mid(i + 1, 3).toInt(nullptr, 8);
            // Three octal digits can reach 0777, which does not fit a byte, so such a sequence
            // stays as plain text.
            if (code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    // Bytes are turned back into UTF-8 only after all escapes are decoded, so a name escaped byte
    // by byte comes back whole.
    return QString::fromUtf8(out);
}

} // namespace

QList<MountEntry> parseMountInfo(const QString &text)
{
    QList<MountEntry> entries;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        // Optional fields sit between field 6 and the "-", so the separator is at index 6 or
        // later, and two fields must follow it.
        if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size())
            continue;
        // Field 2 is "major:minor", for example "8:17"; any other shape drops the line.
        const QStringList numbers = fields[2].split(u':');
        if (numbers.size() != 2)
            continue;
        MountEntry entry;
        bool majorOk = false;
        bool minorOk = false;
        entry.major = numbers[0].toInt(&majorOk);
        entry.minor = numbers[1].toInt(&minorOk);
        if (!majorOk || !minorOk)
            continue;
        entry.root = unescapeMountPath(fields[3]);
        entry.mountPoint = unescapeMountPath(fields[4]);
        entry.fsType = fields[separator + 1];
        entry.source = unescapeMountPath(fields[separator + 2]);
        entries.append(entry);
    }
    return entries;
}

QList<MountEntry> firstBlockMounts(const QList<MountEntry> &mounts)
{
    QList<MountEntry> first;
    QSet<QPair<int, int>> seen;
    for (const MountEntry &mount : mounts) {
        // A block device mounted in several places keeps only its first line in the table.
        if (!mount.isBlockVolume() || seen.contains({mount.major, mount.minor}))
            continue;
        seen.insert({mount.major, mount.minor});
        first.append(mount);
    }
    return first;
}

} // namespace th
