/*
 * Prepares a card in a fixed order of steps. It checks the selection and the user's confirmation,
 * holds raw volume access, and formats through VolumeFormatter. It then stores and shows the
 * formatter output and clears the marker sectors. Next it writes the data file piece by piece,
 * with progress lines and a stop check after each piece, and finally writes the marker. All text
 * goes to the view and errors go to the volume's dialogs. Temporary files in the work folder are
 * created when prepare starts and deleted when createDataFile ends.
 */
#include "card/CardPreparation.h"

#include "card/CardDataFileWriter.h"
#include "card/CardFileLayout.h"
#include "card/CardVolume.h"
#include "card/Cp866Text.h"
#include "card/MarkerWriter.h"
#include "card/PreparationView.h"
#include "card/TmpFiles.h"
#include "common/Errors.h"
#include "common/UserDialogs.h"
#include "platform/VolumeFormatter.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>

namespace th {

namespace {

const QString kVolumeLabel = QStringLiteral("TornvelSD");
const QString kBlank = QStringLiteral(" ");
constexpr int kPercentBase = 100;
// The progress line counts as showing 1 % before the first piece of the loop.
constexpr std::int64_t kFirstShownPercent = 1;

// Formats with the current locale, so digit grouping follows the system settings.
QString byteCount(std::int64_t bytes)
{
    return QLocale().toString(qlonglong(bytes));
}

// Truncates any older log, and throws FileError when the open, the full write or the flush fails.
void writeLog(const QString &path, const QByteArray &output)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(output) != output.size() || !file.flush())
        throw FileError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
}

} // namespace

// Only references are kept, so the volume, the formatter and the view must outlive this object.
CardPreparation::CardPreparation(CardVolume &volume, VolumeFormatter &formatter, PreparationView &view,
                                 QString workFolder)
    : m_volume(volume)
    , m_formatter(formatter)
    , m_view(view)
    , m_workFolder(std::move(workFolder))
{
}

void CardPreparation::createTmpFiles() const
{
    tmp_files::createTmpFiles(m_workFolder);
}

void CardPreparation::deleteTmpFiles() const
{
    tmp_files::deleteTmpFiles(m_workFolder);
}

// The window is cleared and shown even when the log cannot be opened; in that case it simply stays
// empty.
void CardPreparation::decodeAndLoad() const
{
    m_view.clearFormatMemo();
    m_view.showFormatWindow();
    QFile log(QDir(m_workFolder).filePath(tmp_files::kLogFile));
    if (!log.open(QIODevice::ReadOnly))
        return;
    for (const QString &line : formatterOutputLines(log.readAll()))
        m_view.appendFormatLine(line);
}

PreparationEnd CardPreparation::prepare(int percent)
{
    createTmpFiles();
    UserDialogs &dialogs = m_volume.dialogs();
    const auto entry = m_volume.selectedEntry();
    if (!entry) {
        dialogs.error(QStringLiteral("Не выбран SD"));
        return PreparationEnd::Cancelled;
    }
    // A folder copy has no raw volume, so there is nothing to format or mark.
    if (!entry->hasRawVolume()) {
        dialogs.error(
            QStringLiteral("%1 - папка с копией карты: подготовить можно только саму карту.").arg(entry->root));
        return PreparationEnd::Cancelled;
    }
    const QString x = entry->root;
    if (!dialogs.confirm(QStringLiteral("Предупреждение: вся информация на SD ") + x
                             + QStringLiteral(": будет удалена"),
                         ConfirmButtons::OkCancel, MessageIcon::Warning))
        return PreparationEnd::Cancelled;
    // Raw access (the marker sector) is asked for before anything changes, and
    // kept until the end: a refusal, or a prompt that times out while the data
    // file is written, cannot leave a formatted card without its marker.
    if (!m_volume.holdVolume())
        return PreparationEnd::NoAccess;
    // From this point on, every return or exception releases the held volume.
    const auto release = qScopeGuard([this] { m_volume.releaseVolume(); });

    m_view.showFormatWindow();
    m_view.setFormatText(QStringLiteral("Форматирование карты SD ") + x + QStringLiteral(":"));

    // A mount point is passed only for a mounted volume; a raw device entry gets an empty one.
    const QString mountPoint = entry->kind == DriveEntry::Kind::Volume ? entry->root : QString();
    const FormatResult format = m_formatter.format(
        {entry->device, mountPoint, kVolumeLabel, QDir(m_workFolder).filePath(tmp_files::kAnswerFile)});
    if (!format.started) {
        // Nothing has been changed on the card: no file and no marker.
        dialogs.error(QStringLiteral("Не удалось запустить форматирование карты %1: %2").arg(x, format.startError));
        return PreparationEnd::FormatterNotStarted;
    }
    // The log has to be on disk before decodeAndLoad reads it back.
    writeLog(QDir(m_workFolder).filePath(tmp_files::kLogFile), format.output);
    decodeAndLoad();

    const QString result = format.exitCode != 0 ? QStringLiteral("Ошибка форматирование, код ошибки - ")
                                                      + QString::number(std::uint32_t(format.exitCode))
                                                : QStringLiteral("Форматирование завершено");
    // The marker is cleared right after formatting, before the exit code is checked, so it is
    // cleared even when formatting failed.
    unMarkSectors(m_volume);
    m_view.appendFormatLine(kBlank);
    m_view.appendFormatLine(result);
    if (format.exitCode != 0)
        return PreparationEnd::FormatFailed;

    // The card is already formatted here; the scope guard still releases the volume as the
    // exception leaves.
    if (format.mountPoint.isEmpty())
        throw DeviceError(QStringLiteral("Карта %1 отформатирована, но не смонтирована: файл данных создать "
                                         "негде. Смонтируйте её и начните подготовку снова.")
                              .arg(entry->device));
    // The formatter may mount the card at another path. The selected entry is updated so that
    // later steps and later selections use the new root.
    if (format.mountPoint != entry->root) {
        DriveEntry remounted = *entry;
        remounted.kind = DriveEntry::Kind::Volume;
        remounted.root = format.mountPoint;
        m_volume.setSelectedEntry(remounted);
    }
    return createDataFile(format.mountPoint, percent);
}

PreparationEnd CardPreparation::createDataFile(const QString &mountPoint, int percent)
{
    const DriveSpace space = m_space(mountPoint);
    m_view.appendFormatLine(kBlank);
    m_view.appendFormatLine(QStringLiteral("Общий объем носителя ") + byteCount(space.totalBytes)
                            + QStringLiteral(" байт"));
    m_view.appendFormatLine(QStringLiteral("Свободный объем носителя  ") + byteCount(space.freeBytes)
                            + QStringLiteral(" байт"));

    m_view.setAbortEnabled(true);
    m_view.appendFormatLine(kBlank);
    m_view.appendFormatLine(QStringLiteral("Создание файла, ") + QString::number(percent)
                            + QStringLiteral("% свободного места"));
    const int progressLine = m_view.appendFormatLine(QStringLiteral("Выполнено 0%"));

    // The number of pieces for `percent` of the free space; the loop writes exactly this many
    // unless it is stopped.
    const std::int64_t pieces = CardDataFileWriter::pieceCount(space.freeBytes, percent);
    const QString path = mountPoint + QStringLiteral("/") + QString::fromLatin1(cardfile::kFileName);
    std::int64_t size = 0;
    {
        CardDataFileWriter file(path);
        m_abortFlag = false;
        // One piece is always written before the loop, so the file is never empty, even when
        // pieceCount is 0 or 1.
        file.writePiece();
        m_volume.recordedBlocks = 1;
        std::int64_t shownPercent = kFirstShownPercent;
        // The flag is tested after each piece and the view call, so a stop takes effect only after
        // the current piece is written.
        for (std::int64_t k = 1; k < pieces; ++k) {
            file.writePiece();
            m_volume.recordedBlocks = std::uint32_t(k + 1);
            m_view.pieceWritten();
            if (m_abortFlag)
                break;
            // Integer percent: with 200 pieces, k=3 gives 1, equal to the starting shown value, so
            // there is no update; k=4 gives 2 and the line is rewritten. The line changes only
            // when the whole percent changes.
            const std::int64_t donePercent = k * kPercentBase / pieces;
            if (donePercent != shownPercent) {
                m_view.replaceFormatLine(progressLine, QStringLiteral("Выполнено ") + QString::number(donePercent)
                                                           + QStringLiteral("%"));
                shownPercent = donePercent;
            }
        }
        // The writer's scope ends here, so the file is finished and closed before any marker is
        // written.
        size = file.finish();
    }

    // Stays Stopped only on the abort path; a completed loop leads to Completed or
    // MarkerNotWritten.
    PreparationEnd end = PreparationEnd::Stopped;
    if (m_abortFlag) {
        m_view.replaceFormatLine(progressLine, QStringLiteral("Прервано"));
    } else {
        m_view.replaceFormatLine(progressLine, QStringLiteral("Выполнено 100%, Создание файла завершено"));
        m_view.appendInfoLine(QStringLiteral("Файл \"") + path + QStringLiteral("\" создан, размер ") + byteCount(size)
                              + QStringLiteral(" байт"));
        // An empty result means no marker was written, and the end becomes MarkerNotWritten.
        const auto markerLine = markSectors(m_volume);
        if (markerLine)
            m_view.appendInfoLine(*markerLine);
        end = markerLine ? PreparationEnd::Completed : PreparationEnd::MarkerNotWritten;
    }
    m_view.closeFormatWindow();
    m_view.preparationEnded();
    deleteTmpFiles();
    return end;
}

} // namespace th
