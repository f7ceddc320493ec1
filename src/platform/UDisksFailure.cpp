/*
 * Turns a UDisks2 reply into a failure record and a failure into a Russian sentence for the user.
 * Classification goes by the D-Bus error name, with busy() also matching the message text. text()
 * checks dismissed before refused, since the dismissal name also starts with NotAuthorized.
 */
#include "platform/UDisksFailure.h"

namespace th {

namespace {

const QString kErrorPrefix = QStringLiteral("org.freedesktop.UDisks2.Error.");
const QString kDismissed = kErrorPrefix + QStringLiteral("NotAuthorizedDismissed");

QString actionText(UDisksAction action)
{
    switch (action) {
    case UDisksAction::Access:
        return QStringLiteral("доступ к карте");
    case UDisksAction::Unmount:
        return QStringLiteral("отмонтирование карты");
    case UDisksAction::Format:
        return QStringLiteral("форматирование карты");
    case UDisksAction::Mount:
        return QStringLiteral("монтирование карты");
    }
    // Reached only for a value outside the enumeration, giving an empty action text.
    return {};
}

} // namespace

std::optional<UDisksFailure> UDisksFailure::of(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    // A message that is neither a reply nor an error, such as an invalid one, is reported under
    // the standard NoReply name.
    if (reply.type() != QDBusMessage::ErrorMessage)
        return UDisksFailure{QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                             QStringLiteral("служба UDisks2 не ответила")};
    return UDisksFailure{reply.errorName(), reply.errorMessage()};
}

bool UDisksFailure::refused() const
{
    // NotAuthorized, NotAuthorizedCanObtain, NotAuthorizedDismissed; AccessDenied from the bus itself.
    return name.startsWith(kErrorPrefix + QStringLiteral("NotAuthorized"))
           || name == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
}

bool UDisksFailure::dismissed() const
{
    return name == kDismissed;
}

bool UDisksFailure::busy() const
{
    // Matching "busy" anywhere in the message, case ignored, also catches errors under other names
    // whose text reports a busy target.
    return name == kErrorPrefix + QStringLiteral("DeviceBusy")
           || message.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
}

QString UDisksFailure::text(UDisksAction what, const QString &card) const
{
    const QString action = actionText(what);
    if (dismissed())
        return QStringLiteral("Запрос разрешения на %1 %2 отменён.").arg(action, card);
    if (refused())
        return QStringLiteral("Система не разрешила %1 %2 (служба UDisks2, polkit). "
                              "Разрешение даёт администратор компьютера.")
            .arg(action, card);
    // Any other error shows UDisks2's own message as the reason.
    return QStringLiteral("Ошибка службы UDisks2 (%1 %2): %3").arg(action, card, message);
}

} // namespace th
