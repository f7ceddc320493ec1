/*
 * Runs a handler and turns any exception it throws into an error box through the given dialogs, so
 * the caller learns only whether the handler finished.
 */
#include "widgets/HandlerGuard.h"

#include "common/Errors.h"
#include "common/UserDialogs.h"

#include <exception>

namespace th {

bool guarded(UserDialogs &dialogs, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Error &e) {
        dialogs.error(e.message());
    } catch (const std::exception &e) {
        dialogs.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Whatever was thrown is unknown here, so a fixed message stands in for its text.
        dialogs.error(QStringLiteral("Непредвиденная ошибка"));
    }
    return false;
}

} // namespace th
