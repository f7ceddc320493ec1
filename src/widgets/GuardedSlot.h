#pragma once

#include "widgets/HandlerGuard.h"

#include <QObject>

namespace th {

class UserDialogs;

// Connects a signal to a handler of the receiver, run under the error guard:
// an error ends the handler with a message box, never in the event loop.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
void connectGuarded(Sender *sender, Signal signal, Receiver *receiver, UserDialogs &dialogs, Handler handler)
{
    QObject::connect(sender, signal, receiver, [receiver, &dialogs, handler] {
        guarded(dialogs, [receiver, handler] { (receiver->*handler)(); });
    });
}

} // namespace th
