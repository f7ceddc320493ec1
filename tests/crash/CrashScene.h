#pragma once

#include "FolderState.h"

#include "support/ProgramRun.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace th::test {

// Where an operation of the crash tests runs: a work folder holding the card
// folder ("card", with TH_Data.bin) and the data folder ("Data"), the only
// places an operation writes to; the settings file lies outside it.
class CrashScene
{
public:
    CrashScene();

    QString work() const { return m_root.filePath(QStringLiteral("work")); }
    QString card() const { return work() + QStringLiteral("/card"); }
    QString cardFile() const { return card() + QStringLiteral("/TH_Data.bin"); }
    QString data() const { return work() + QStringLiteral("/Data"); }
    QString settings() const { return m_root.filePath(QStringLiteral("thservice.ini")); }
    // A scratch file beside the work folder.
    QString scratch(const QString &name) const { return m_root.filePath(name); }

    // The card of every operation: two instruments, four blocks, none
    // recorded; one block so short that its transfer copy ends inside the
    // growth of the file.
    static QByteArray cardBytes();
    static constexpr int kBlockCount = 4;
    static const QString kFirstInstrument;
    static const QString kSecondInstrument;

private:
    QTemporaryDir m_root;
};

// What the work folder holds before an operation.
enum class Before {
    NothingRegistered, // the card; an empty data folder
    Registered,        // blocks 1 and 3 transferred: both instruments registered
};

// One operation the crash tests interrupt: a thservice command or one of
// crash_operation's (the writes that only the windows make).
struct CrashOperation
{
    const char *id; // names the test case
    const char *name;
    Before before;
    bool driver; // run by crash_operation rather than thservice
    QStringList (*arguments)(const CrashScene &scene);
    // Which blocks are recorded on the card once it is done.
    QList<bool> recordedAfter;
};

const QList<CrashOperation> &crashOperations();

// The program that runs an operation.
QString programOf(const CrashOperation &operation);

// The work folder of each starting point, made once by running thservice.
const FolderState &stateBefore(Before before);

// The recorded flags of the blocks of a card file in a state.
QList<bool> recordedFlags(const FolderState &state);

// What a run printed, for a failure message.
std::string printed(const ProgramRun &run);

// The environment with an AddressSanitizer option added (a sanitizer build
// reads ASAN_OPTIONS; other builds ignore it).
QProcessEnvironment withSanitizerOption(QProcessEnvironment env, const QString &option);

} // namespace th::test
