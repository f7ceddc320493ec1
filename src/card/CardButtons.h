#pragma once

namespace th {

// Enabled states of the card tab's buttons after a selection.
struct CardButtons
{
    bool iniSD = false;     // "Начать"
    bool abort = false;     // "Остановить"
    bool clearFile = false; // "Очистить данные памяти"
    bool browse = false;    // "Просмотр внешней памяти"

    bool operator==(const CardButtons &) const = default;
};

} // namespace th
