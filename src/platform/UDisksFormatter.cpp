/*
 * Formats a card as exFAT through UDisks2 and fills a FormatResult as the formatting window
 * expects. format() finds the block, unmounts it if mounted, formats it with retries while busy,
 * then mounts it. Failures before anything changes report not started; later ones give a started
 * run with a failed exit code.
 */
#include "platform/UDisksFormatter.h"

#include <QStringEncoder>
#include <QThread>

namespace th {

namespace {

const QString kExfat = QStringLiteral("exfat");
constexpr int kFailedStep = 1;
constexpr int kReleaseAttempts = 50;
constexpr int kReleasePauseMs = 100;

// The formatting window's log: lines of code page 866; the window skips the first two.
class FormatLog
{
public:
    explicit FormatLog(QByteArray &output)
        : m_output(output)
    {
    }
    void line(const QString &text)
    {
        m_output += m_encoder(text);
        // Each line ends with CR LF, appended after its encoded text.
        m_output += "\r\n";
    }

private:
    QByteArray &m_output;
    QStringEncoder m_encoder{"IBM866"};
};

} // namespace

UDisksFormatter::UDisksFormatter(QDBusConnection bus)
    : m_udisks(std::move(bus))
{
}

std::optional<UDisksFailure> UDisksFormatter::formatWhenReleased(const UDisksBlock &block, const QString &label) const
{
    std::optional<UDisksFailure> failure;
    // Up to 50 attempts 100 ms apart, about 5 seconds, while the device stays busy after
    // unmounting; any other outcome ends the loop at once.
    for (int attempt = 0; attempt < kReleaseAttempts; ++attempt) {
        failure = m_udisks.format(block, kExfat, label);
        if (!failure || !failure->busy())
            break;
        // The calling thread is blocked for the pause.
        QThread::msleep(kReleasePauseMs);
    }
    return failure;
}

FormatResult UDisksFormatter::format(const FormatRequest &request)
{
    FormatResult result;
    const UDisksObjects objects = m_udisks.objects();
    const UDisksBlock *found = objects.blockNamedBy(request.device);
    if (!found) {
        result.startError = QStringLiteral("служба UDisks2 не знает устройства %1").arg(request.device);
        return result;
    }
    const UDisksBlock block = *found;
    const QString card = UDisksClient::cardName(block);
    // Nothing on the card has changed yet: the preparation reports it as not started.
    const auto notStarted = [&](const UDisksFailure &failure, UDisksAction action) {
        result.started = false;
        result.startError = failure.text(action, card);
        return result;
    };

    FormatLog log(result.output);
    // These are the two lines the window skips.
    log.line(QStringLiteral("UDisks2"));
    log.line(card);
    const bool wasMounted = !block.mountPoints.isEmpty();
    if (wasMounted) {
        if (const auto failure = m_udisks.unmount(block))
            return notStarted(*failure, UDisksAction::Unmount);
        log.line(QStringLiteral("Карта отмонтирована: %1").arg(block.mountPoints.join(QStringLiteral(", "))));
    }
    if (const auto failure = formatWhenReleased(block, request.label)) {
        // The card stays reachable as it was: its old file system is mounted again.
        if (wasMounted) {
            const auto remounted = m_udisks.mount(block);
            if (const auto *point = std::get_if<QString>(&remounted))
                log.line(QStringLiteral("Карта смонтирована снова: %1").arg(*point));
        }
        // A refused format leaves the card unchanged, so it too counts as not started, after the
        // remount attempt.
        if (failure->refused())
            return notStarted(*failure, UDisksAction::Format);
        result.started = true;
        // kFailedStep marks a run that started but failed.
        result.exitCode = kFailedStep;
        log.line(failure->text(UDisksAction::Format, card));
        return result;
    }
    result.started = true;
    log.line(QStringLiteral("Карта отформатирована: exFAT, метка %1").arg(request.label));

    // Mounted after a successful format whether or not the card was mounted before.
    const auto mounted = m_udisks.mount(block);
    if (const auto *failure = std::get_if<UDisksFailure>(&mounted)) {
        result.exitCode = kFailedStep;
        log.line(failure->text(UDisksAction::Mount, card));
        return result;
    }
    // Reached only when the variant holds the mount point, so std::get cannot throw.
    result.mountPoint = std::get<QString>(mounted);
    log.line(QStringLiteral("Карта смонтирована: %1").arg(result.mountPoint));
    return result;
}

} // namespace th
