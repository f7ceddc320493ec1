/*
 * Models what a disk may hold after a power cut during a run. It replays a log of a program's file
 * operations against the folder state from before the run. The constructor parses the log into
 * steps, splitting each write into 512-byte sector pieces marked as to whether they grow the file.
 * durableAtEachBoundary works out, after each sync, which pieces and how much of the name and size
 * metadata must already be on disk. cutStates then picks a cut point before each sync. It combines
 * kept or lost later metadata with data kept by whole write calls or torn at random, and builds
 * each result with apply. Duplicate states are dropped by fingerprint.
 */
#include "PowerCutDisk.h"

#include "recorder/PowerCutRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

namespace th::test {

namespace {

constexpr qint64 kSector = 512;

QString folderOf(const QString &path)
{
    // Everything before the last '/', the folder a logged path is in.
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

QByteArray fingerprint(const FolderState &state)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = state.files.cbegin(); it != state.files.cend(); ++it) {
        // Entries are hashed in the map's sorted key order, so equal states always give equal
        // prints. Each entry's size separates its name from its bytes.
        hash.addData(it.key().toUtf8());
        hash.addData(QByteArray::number(it.value().size()));
        hash.addData(it.value());
    }
    return hash.result();
}

void writeInto(QByteArray &content, qint64 offset, const QByteArray &data)
{
    if (content.size() < offset + data.size())
        content.resize(offset + data.size(), '\0');
    std::copy(data.cbegin(), data.cend(), content.begin() + offset);
}

} // namespace

PowerCutDisk::PowerCutDisk(QString root, FolderState before, QHash<QString, quint64> inodes, const QString &logFile)
    : m_root(std::move(root))
    , m_before(std::move(before))
    , m_inodes(std::move(inodes))
{
    // If the log cannot be opened, there are no steps and readLog leaves m_valid as it was.
    readLog(logFile);
}

void PowerCutDisk::readLog(const QString &logFile)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = log.readAll();
    // Keyed by absolute path, as the log records paths. Files present before the run are seeded
    // from m_inodes.
    QHash<QString, quint64> names; // the program's view while it ran
    // Each inode's size as the log progresses, needed to tell which write pieces extend their
    // file.
    QHash<quint64, qint64> sizes;
    for (auto it = m_inodes.cbegin(); it != m_inodes.cend(); ++it) {
        names.insert(m_root + QLatin1Char('/') + it.key(), it.value());
        sizes.insert(it.value(), m_before.files.value(it.key()).size());
    }
    int writes = 0;
    qsizetype at = 0;
    // Each record is a fixed-size header followed by its path, second path and data bytes.
    while (at + qsizetype(sizeof(powercut::Record)) <= bytes.size()) {
        powercut::Record r;
        std::memcpy(&r, bytes.constData() + at, sizeof r);
        at += sizeof r;
        const qsizetype total = qsizetype(r.pathBytes) + r.secondPathBytes + qsizetype(r.dataBytes);
        // A record cut short ends the reading without setting m_valid.
        if (at + total > bytes.size())
            return;
        Step step;
        step.path = QFile::decodeName(bytes.mid(at, r.pathBytes));
        step.second = QFile::decodeName(bytes.mid(at + r.pathBytes, r.secondPathBytes));
        const QByteArray data = bytes.mid(at + r.pathBytes + r.secondPathBytes, qsizetype(r.dataBytes));
        at += total;
        ++m_recordCount;
        step.inode = r.inode;
        switch (r.kind) {
        case powercut::Kind::Create:
            step.type = Step::Create;
            names.insert(step.path, step.inode);
            sizes.insert(step.inode, 0);
            break;
        case powercut::Kind::Write: {
            const qint64 size = sizes.value(step.inode);
            // writes numbers the write calls, so all pieces of one call share a number. continue
            // skips appending a Write step, since its pieces stand in for it.
            addWrite(step.inode, step.path, r.offset, data, size, writes++);
            // The size only grows. At size 1000, writing 100 bytes at 950 gives 1050.
            sizes.insert(step.inode, std::max(size, r.offset + data.size()));
            continue;
        }
        case powercut::Kind::SetSize:
            step.type = Step::SetSize;
            step.length = r.length;
            sizes.insert(step.inode, r.length);
            break;
        case powercut::Kind::SyncFile:
            step.type = Step::SyncFile;
            break;
        case powercut::Kind::SyncFolder:
            step.type = Step::SyncFolder;
            break;
        case powercut::Kind::SyncAll:
            step.type = Step::SyncAll;
            break;
        case powercut::Kind::Rename:
            step.type = Step::Rename;
            // The inode is looked up by the old name, which is dropped before the new name takes
            // it.
            step.inode = names.take(step.path);
            names.insert(step.second, step.inode);
            break;
        case powercut::Kind::Link:
            step.type = Step::Link;
            step.inode = names.value(step.path);
            names.insert(step.second, step.inode);
            break;
        case powercut::Kind::Unlink:
            step.type = Step::Unlink;
            step.inode = names.take(step.path);
            break;
        default:
            // An unknown kind stops the reading with m_valid not set.
            return;
        }
        m_steps.append(step);
    }
    // The log is valid only when its bytes are consumed exactly by whole records.
    m_valid = at == bytes.size();
}

// One piece a sector; those that end past the file's size extend it.
void PowerCutDisk::addWrite(quint64 inode, const QString &path, qint64 offset, const QByteArray &data, qint64 size,
                            int write)
{
    const qint64 end = offset + data.size();
    for (qint64 start = offset; start < end;) {
        // Each piece ends at the next multiple of 512 or at the end of the write. With a size of
        // 520, 30 bytes at offset 500 become [500,512), which does not extend, and [512,530),
        // which extends because 530 > 520.
        const qint64 pieceEnd = std::min((start / kSector + 1) * kSector, end);
        Step piece{Step::Piece, path, {}, inode, start, 0, data.mid(start - offset, pieceEnd - start), write};
        piece.extends = pieceEnd > size;
        m_steps.append(piece);
        start = pieceEnd;
    }
}

int PowerCutDisk::flushCount() const
{
    // Counts the sync steps, which split the log into the boundaries of durableAtEachBoundary.
    return int(std::count_if(m_steps.cbegin(), m_steps.cend(), [](const Step &s) { return s.isSync(); }));
}

int PowerCutDisk::lastMetadataBefore(int index) const
{
    for (int i = index - 1; i >= 0; --i) {
        if (m_steps.at(i).isMetadata())
            return i;
    }
    return -1;
}

// The last metadata index that a file sync of this inode makes durable up to step end. That covers
// its own metadata steps and, for each of its pieces that extends the file, the latest metadata
// step of any file before that piece.
int PowerCutDisk::lastMetadataOf(int end, quint64 inode) const
{
    int last = -1;
    for (int i = end - 1; i >= 0; --i) {
        const Step &s = m_steps.at(i);
        if (s.inode != inode)
            continue;
        if (s.isMetadata())
            last = std::max(last, i);
        else if (s.type == Step::Piece && s.extends)
            last = std::max(last, lastMetadataBefore(i));
    }
    return last;
}

// The last name step (create, link, rename or unlink) with either path in this folder, which is
// what a sync of the folder makes durable.
int PowerCutDisk::lastNameIn(int end, const QString &folder) const
{
    for (int i = end - 1; i >= 0; --i) {
        const Step &s = m_steps.at(i);
        const bool name = s.type == Step::Create || s.type == Step::Link || s.type == Step::Rename
                          || s.type == Step::Unlink;
        if (name && (folderOf(s.path) == folder || (!s.second.isEmpty() && folderOf(s.second) == folder)))
            return i;
    }
    return -1;
}

QList<PowerCutDisk::Durable> PowerCutDisk::durableAtEachBoundary() const
{
    Durable durable;
    // Boundary 0, before any sync, has no piece durable. Each sync appends a copy, so the durable
    // set only grows.
    durable.piece = QList<bool>(m_steps.size(), false);
    QList<Durable> boundaries{durable};
    for (int i = 0; i < m_steps.size(); ++i) {
        const Step &s = m_steps.at(i);
        if (!s.isSync())
            continue;
        int through = -1;
        // SyncAll makes every earlier piece durable, and SyncFile only the earlier pieces of its
        // inode. A folder sync makes no data durable.
        for (int j = 0; j < i; ++j) {
            const Step &earlier = m_steps.at(j);
            if (earlier.type == Step::Piece
                && (s.type == Step::SyncAll || (s.type == Step::SyncFile && earlier.inode == s.inode)))
                durable.piece[j] = true;
        }
        if (s.type == Step::SyncAll)
            through = i - 1;
        else if (s.type == Step::SyncFile)
            through = lastMetadataOf(i, s.inode);
        else
            through = lastNameIn(i, s.path);
        // metadataThrough is a prefix: every metadata step up to that index counts as durable. The
        // max keeps it from moving back.
        durable.metadataThrough = std::max(durable.metadataThrough, through);
        boundaries.append(durable);
    }
    return boundaries;
}

FolderState PowerCutDisk::apply(int end, int metadataThrough, const QList<bool> &keptPieces) const
{
    QHash<QString, quint64> names;
    QHash<quint64, QByteArray> contents;
    for (auto it = m_inodes.cbegin(); it != m_inodes.cend(); ++it) {
        names.insert(m_root + QLatin1Char('/') + it.key(), it.value());
        contents.insert(it.value(), m_before.files.value(it.key()));
    }
    for (int i = 0; i < end; ++i) {
        const Step &s = m_steps.at(i);
        // Steps from end on are never applied. Syncs change no content, metadata past the cut
        // point is lost, and pieces not in keptPieces are lost.
        if (s.isSync() || (s.isMetadata() && i > metadataThrough) || (s.type == Step::Piece && !keptPieces.at(i)))
            continue;
        // operator[] creates empty content for an inode first seen here, as for a created file.
        QByteArray &content = contents[s.inode];
        switch (s.type) {
        case Step::Create:
            names.insert(s.path, s.inode);
            break;
        case Step::Link:
            names.insert(s.second, s.inode);
            break;
        case Step::Rename:
            names.remove(s.path);
            names.insert(s.second, s.inode);
            break;
        case Step::Unlink:
            names.remove(s.path);
            break;
        case Step::SetSize:
            content.resize(s.length, '\0');
            break;
        case Step::Piece:
            if (s.extends)
                writeInto(content, s.offset, s.data);
            else if (s.offset < content.size()) // beyond the size on disk the sector is not part of the file
                writeInto(content, s.offset, s.data.left(content.size() - s.offset));
            break;
        default:
            break;
        }
    }
    FolderState state;
    // Folders come only from the starting state, since the log holds no folder steps.
    for (auto it = m_before.files.cbegin(); it != m_before.files.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('/')))
            state.files.insert(it.key(), {});
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        state.files.insert(it.key().mid(m_root.size() + 1), contents.value(it.value()));
    return state;
}

QList<PowerCutDisk::CutState> PowerCutDisk::cutStates(std::uint32_t seed, int samplesPerPrefix) const
{
    QRandomGenerator random(seed);
    const QList<Durable> durable = durableAtEachBoundary();
    QList<int> flushes;
    for (int i = 0; i < m_steps.size(); ++i) {
        if (m_steps.at(i).isSync())
            flushes << i;
    }
    QSet<QByteArray> seen;
    QList<CutState> states;
    for (int boundary = 0; boundary < durable.size(); ++boundary) {
        // The cut for boundary b lies just before flush b, with b flushes done. The last boundary
        // runs to the end of the log.
        const int end = boundary < flushes.size() ? flushes.at(boundary) : int(m_steps.size());
        const Durable &d = durable.at(boundary);
        QList<int> metadata;
        QList<int> pieces;
        QList<int> writes;
        // Collects the metadata and pieces not yet durable at this cut, and the distinct write
        // calls those pieces belong to.
        for (int i = 0; i < end; ++i) {
            const Step &s = m_steps.at(i);
            if (s.isMetadata() && i > d.metadataThrough)
                metadata << i;
            if (s.type == Step::Piece && !d.piece.at(i)) {
                pieces << i;
                if (!writes.contains(s.write))
                    writes << s.write;
            }
        }
        const QString where =
            boundary == 0
                ? QStringLiteral("before the first flush")
                : QStringLiteral("after flush %1 (%2)").arg(boundary).arg(m_steps.at(flushes.at(boundary - 1)).path);
        // m is how many of the undurable metadata steps survive, always taken in log order, from
        // none to all.
        for (int m = 0; m <= metadata.size(); ++m) {
            // The data kept: by whole write calls, then torn at random sectors.
            QList<std::pair<QString, QList<bool>>> choices;
            const auto byWrites = [&](const QString &what, const std::function<bool(int)> &keep) {
                // Each choice starts from the pieces already durable and decides only the
                // undurable ones.
                QList<bool> kept = d.piece;
                for (int i : pieces)
                    kept[i] = keep(m_steps.at(i).write);
                choices.append({what, kept});
            };
            byWrites(QStringLiteral("no data"), [](int) { return false; });
            byWrites(QStringLiteral("all data"), [](int) { return true; });
            for (int w : writes) {
                byWrites(QStringLiteral("only write %1").arg(w), [w](int x) { return x == w; });
                byWrites(QStringLiteral("all but write %1").arg(w), [w](int x) { return x != w; });
            }
            // The seeded generator makes the sampled tears repeatable. With no undurable pieces,
            // there is nothing to sample.
            for (int sample = 0; sample < samplesPerPrefix && !pieces.isEmpty(); ++sample) {
                QList<bool> kept = d.piece;
                for (int i : pieces)
                    kept[i] = random.bounded(2) == 1;
                choices.append({QStringLiteral("sectors by chance (sample %1)").arg(sample), kept});
            }
            const int through = m == 0 ? d.metadataThrough : metadata.at(m - 1);
            // firstLost is the index of the first metadata step dropped, or end when all are kept.
            const int firstLost = m < metadata.size() ? metadata.at(m) : end;
            for (auto &[what, kept] : choices) {
                // A file extends on disk only after the names and sizes made before the write.
                for (int i : pieces) {
                    if (m_steps.at(i).extends && i > firstLost)
                        kept[i] = false;
                }
                // A sector on disk holds every write to it up to the latest one kept.
                std::map<std::pair<quint64, qint64>, int> latest;
                // For each sector of each inode, finds the index of the latest piece kept.
                for (int i : pieces) {
                    if (kept.at(i))
                        latest[{m_steps.at(i).inode, m_steps.at(i).offset / kSector}] = i;
                }
                for (int i : pieces) {
                    const auto found = latest.find({m_steps.at(i).inode, m_steps.at(i).offset / kSector});
                    // Forces every earlier piece for that sector to be kept, so a sector never
                    // shows a later write without the earlier ones.
                    if (found != latest.end() && i < found->second)
                        kept[i] = true;
                }
                FolderState state = apply(end, through, kept);
                const QByteArray print = fingerprint(state);
                // seen spans all boundaries, so a state reachable at several cuts is listed once,
                // under its first label.
                if (seen.contains(print))
                    continue;
                seen.insert(print);
                states.append({QStringLiteral("%1; metadata made since: %2 of %3; %4")
                                   .arg(where)
                                   .arg(m)
                                   .arg(metadata.size())
                                   .arg(what),
                               std::move(state)});
            }
        }
    }
    return states;
}

} // namespace th::test
