#pragma once

#include <functional>

namespace th {

class UserDialogs;

// Runs a window handler so that no exception reaches the event loop: a th::Error
// shows its message in an error box, any other exception its text. Returns
// false when the handler ended with an exception.
bool guarded(UserDialogs &dialogs, const std::function<void()> &handler);

} // namespace th
