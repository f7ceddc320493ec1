#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace th::test {

// Makes a fresh temporary folder the current folder for the lifetime of the
// object and goes back to the previous one afterwards.
class TempCurrentFolder
{
public:
    TempCurrentFolder()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~TempCurrentFolder() { QDir::setCurrent(m_previous); }

    TempCurrentFolder(const TempCurrentFolder &) = delete;
    TempCurrentFolder &operator=(const TempCurrentFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace th::test
