/*
 * Shows the structure of one database file as read-only, unwrapped text in a window whose size and
 * position are kept in the settings. showFile stores the file name, brings the window forward and
 * runs showFileStruct, which gathers the lines from FileStructure, shows them even when reading
 * throws, and then warns about any damage dbFileDamageText reports.
 */
#include "database/ui/TfFileStruct.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowGeometry.h"
#include "common/UserDialogs.h"
#include "database/DbFileDamage.h"
#include "database/FileStructure.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace th {

TfFileStruct::TfFileStruct(const WindowServices &services)
    : m_services(services)
    , m_dialogs(services.dialogs)
{
    setObjectName(QStringLiteral("fFileStruct"));
    setWindowTitle(QStringLiteral("Просмотр структуры файла базы данных"));
    resize(kDesignSize);
    re = named<QTextEdit>("re");
    re->setReadOnly(true);
    re->setLineWrapMode(QTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(re);
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfFileStruct::~TfFileStruct()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfFileStruct::showFile(const QString &dbFileName)
{
    fileName = dbFileName;
    // Shown first, so that the lines read before a failure are seen with its message.
    show();
    raise();
    activateWindow();
    guarded(m_dialogs, [this] { showFileStruct(); });
}

void TfFileStruct::showFileStruct()
{
    re->clear();
    QStringList lines;
    const auto show = [&] { re->setPlainText(lines.join(QLatin1Char('\n'))); };
    // On an exception the lines read so far are shown, and the exception goes on to the guarded
    // caller.
    try {
        FileStructure::showFileStruct(fileName, lines);
    } catch (...) {
        show();
        throw;
    }
    show();
    // The damage check runs only after a read that did not throw; an empty text means no warning.
    if (const QString damage = dbFileDamageText(fileName); !damage.isEmpty())
        m_dialogs.warning(damage);
}

void TfFileStruct::FormCreate()
{
    restoreStoredGeometry(*this, m_services.settings, StoredSize::Taken);
}

void TfFileStruct::FormDestroy()
{
    storeGeometry(*this, m_services.settings);
}

} // namespace th
