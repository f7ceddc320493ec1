// Only a regular settings file of sane size is read: the real program given a
// device, a FIFO or a huge file as its settings says so at once, and neither
// hangs, nor fills its memory, nor replaces what it was given.
#include "app/IniFile.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace th;
using namespace th::test;

namespace {

TEST(SettingsFileLimit, OnlyARegularFileOfSaneSizeIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("settings.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.ini"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray line = "[General]\neDataDir.text=" + QByteArray(1000, 'x') + '\n';
        for (qint64 written = 0; written <= IniFile::kMaxFileSize; written += line.size())
            ASSERT_EQ(file.write(line), line.size());
    }
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));

    const QString notRegular = QStringLiteral(" не является обычным файлом");
    const struct
    {
        QString settings;
        QString message;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("/dev/zero") + notRegular},
        {link, link + notRegular},
        {fifo, fifo + notRegular},
        {huge, huge + QStringLiteral(" слишком велик")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        const ProgramRun r = runThservice({QStringLiteral("--settings"), c.settings, QStringLiteral("devices")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Файл настроек ") + c.message)) << r.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/zero")).exists());
    struct stat st = {};
    ASSERT_EQ(::stat("/dev/zero", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    EXPECT_GT(QFileInfo(huge).size(), IniFile::kMaxFileSize);

    // A settings file of ordinary size is read as before.
    const QString fine = dir.filePath(QStringLiteral("fine.ini"));
    {
        QFile file(fine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\neDataDir.text=" + QFile::encodeName(dir.filePath(QStringLiteral("D"))) + '\n');
    }
    const ProgramRun r = runThservice({QStringLiteral("--settings"), fine, QStringLiteral("devices")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

} // namespace
