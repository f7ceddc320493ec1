#include "card/ui/TfFormat.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowSettings.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace th {

TfFormat::TfFormat(TIniParameters &ini, UserDialogs &dialogs)
    : ini(ini)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fFormat"));
    setWindowTitle(QStringLiteral("SD formatting"));
    resize(kDesignSize);
    Memo1 = named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfFormat::~TfFormat()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfFormat::FormCreate()
{
    const QSize designSize = size();
    Memo1->clear();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    loadFormSettings(ini, this);
    // Only the position persists.
    resize(designSize);
}

void TfFormat::FormDestroy()
{
    saveFormSettings(ini, this);
}

} // namespace th
