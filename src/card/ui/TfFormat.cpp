/*
 * A window holding one read-only text field that implements FormatLog for a card preparation.
 * Lines are addressed by text block number, so the index appendLogLine returns is the one
 * replaceLogLine takes. The window's geometry is restored when it is made and stored when it is
 * destroyed, both inside guarded().
 */
#include "card/ui/TfFormat.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowGeometry.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace th {

TfFormat::TfFormat(const WindowServices &services)
    : m_services(services)
{
    setObjectName(QStringLiteral("fFormat"));
    setWindowTitle(QStringLiteral("SD formatting"));
    resize(kDesignSize);
    Memo1 = named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    // Runs after Memo1 exists, because FormCreate puts it into the layout.
    guarded(m_services.dialogs, [this] { FormCreate(); });
}

TfFormat::~TfFormat()
{
    guarded(m_services.dialogs, [this] { FormDestroy(); });
}

void TfFormat::FormCreate()
{
    Memo1->clear();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // Only the position persists.
    restoreStoredGeometry(*this, m_services.settings, StoredSize::Ignored);
}

void TfFormat::FormDestroy()
{
    storeGeometry(*this, m_services.settings);
}

void TfFormat::showLog()
{
    show();
    // Brings the window forward even when it was already shown.
    raise();
}

void TfFormat::closeLog()
{
    hide();
}

void TfFormat::setLogText(const QString &text)
{
    Memo1->setPlainText(text);
    // Painting at once matters because the preparation writes without returning to the event loop
    // between writes.
    Memo1->repaint();
}

void TfFormat::clearLog()
{
    Memo1->clear();
}

int TfFormat::appendLogLine(const QString &line)
{
    Memo1->appendPlainText(line);
    // The appended line is the document's last block, so its number is blockCount() - 1.
    return Memo1->document()->blockCount() - 1;
}

void TfFormat::replaceLogLine(int index, const QString &line)
{
    QTextCursor cursor(Memo1->document()->findBlockByNumber(index));
    // The selection spans the block's whole text, so insertText replaces the line without adding
    // or removing blocks.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
    Memo1->repaint();
}

} // namespace th
