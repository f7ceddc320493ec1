#pragma once

class QTranslator;

namespace th {

// Loads Qt's own Russian texts (standard buttons "Да", "Нет", "Отмена") into
// `translator` and installs it in the running application; false when the
// translation is not installed.
bool installQtTranslation(QTranslator &translator);

} // namespace th
