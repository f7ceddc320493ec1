#pragma once

#include <QDBusMessage>
#include <QString>

#include <optional>

namespace th {

// What was asked of UDisks2 for a card, as messages name it.
enum class UDisksAction { Access, Unmount, Format, Mount };

// Why UDisks2 did not do what it was asked.
struct UDisksFailure
{
    QString name;    // the D-Bus error name
    QString message; // UDisks2's own words

    // The error of a reply; nothing when the reply is not an error.
    static std::optional<UDisksFailure> of(const QDBusMessage &reply);

    // Polkit said no, or the person dismissed the password prompt.
    bool refused() const;
    bool dismissed() const;
    // Something still holds the device (a file system daemon just ending).
    bool busy() const;

    // What the user reads: the action, the card and why.
    QString text(UDisksAction what, const QString &card) const;
};

} // namespace th
