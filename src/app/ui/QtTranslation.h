#pragma once

class QCoreApplication;
class QTranslator;

namespace th {

// Loads Qt's own Russian texts (standard buttons "Да", "Нет", "Отмена") into
// `translator` and installs it; false when the translation is not installed.
bool installQtTranslation(QCoreApplication &app, QTranslator &translator);

} // namespace th
