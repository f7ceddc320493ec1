#pragma once

#include <QString>
#include <QStringList>

namespace th {

// The program's clipboard object. Text goes on the clipboard as Unicode text;
// receivers that want an 8-bit form convert it themselves, so Cyrillic letters
// survive whatever the user's locale is (this platform's clipboard has no
// locale item to add).
class TRusClipboard
{
public:
    void setTextBuf(const QString &text) const;
    QString text() const;

    // Every line followed by CR LF, as a listing goes on the clipboard.
    static QString linesText(const QStringList &lines);
};

} // namespace th
