#pragma once

#include <QString>

#include <stdexcept>

namespace th {

// A failure the user should read about: the message is Russian and names the
// file or device. Windows catch it at the handler boundary and show it in an
// error box; the command line prints it on stderr.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Opening, reading or writing a file failed.
class FileError : public Error
{
public:
    using Error::Error;
};

// A text or a set of bytes does not form the value it should (a date, a number).
class ConversionError : public Error
{
public:
    using Error::Error;
};

// The card's device could not be opened, read or written.
class DeviceError : public Error
{
public:
    using Error::Error;
};

} // namespace th
