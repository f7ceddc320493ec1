// The program run as an ordinary user, without the "disk" group, against the
// fixture's real udisksd: polkit (with the fixture's rule) lets the user read
// and prepare a card, or refuses, and the user reads why.
#include "UDisksLoopCard.h"
#include "card/CardMapFixture.h"
#include "card/MarkerSector.h"
#include "platform/RawVolume.h"
#include "support/ProgramRun.h"
#include "support/SystemTool.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace th {
namespace {

using test::ProgramRun;
using test::UDisksDaemons;

const QString kUser = QStringLiteral("nobody");
constexpr qint64 kPieceBytes = qint64(MarkerSector::kSectorsPerPiece) * kSectorSize;
constexpr auto kEveryone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                           | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Runs a program as the ordinary user "nobody", with no supplementary groups
// at all (so not "disk"), at home in a folder of the fixture.
class OrdinaryUser
{
public:
    explicit OrdinaryUser(const UDisksDaemons &daemons)
        : m_env(daemons.environment())
        , m_home(QDir(daemons.folder()).filePath(QStringLiteral("home")))
    {
        const passwd *user = ::getpwnam(kUser.toLatin1().constData());
        const QString setpriv = test::findTool(QStringLiteral("setpriv"));
        const QString runtime = QDir(m_home).filePath(QStringLiteral("runtime"));
        if (!user || setpriv.isEmpty() || !QDir().mkpath(runtime) || !QFile::setPermissions(m_home, kEveryone)
            || ::chown(QFile::encodeName(runtime).constData(), user->pw_uid, user->pw_gid) != 0) {
            m_skipReason = QStringLiteral("needs the user nobody and setpriv");
            return;
        }
        m_env.insert(QStringLiteral("HOME"), m_home);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_setpriv = setpriv;
        m_ids = {QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                 QStringLiteral("--clear-groups")};
    }

    const QString &skipReason() const { return m_skipReason; }
    QString home() const { return m_home; }

    ProgramRun run(const QString &program, const QStringList &arguments) const
    {
        return test::runProgram(m_setpriv, m_ids + QStringList{program} + arguments, m_env, m_home);
    }
    ProgramRun thservice(const QStringList &arguments) const
    {
        return run(test::thserviceProgram(),
                   QStringList{QStringLiteral("--settings"), QDir(m_home).filePath(QStringLiteral("thservice.ini")),
                               QStringLiteral("--data"), QDir(m_home).filePath(QStringLiteral("Data"))}
                       + arguments);
    }

private:
    QProcessEnvironment m_env;
    QString m_home;
    QString m_setpriv;
    QStringList m_ids;
    QString m_skipReason;
};

SectorBuffer markerOf(const QString &device)
{
    SectorBuffer bytes{};
    EXPECT_TRUE(RawVolume::open(device, RawVolume::Mode::ReadOnly).readSector(MarkerSector::kSector, bytes));
    return bytes;
}

// The fixture's daemons with polkit's answer for the user, the user, and a new card.
template <const char *answer>
class UserTest : public test::UDisksTest
{
protected:
    void SetUp() override
    {
        test::UDisksTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        user = std::make_unique<OrdinaryUser>(*daemons);
        if (!user->skipReason().isEmpty())
            GTEST_SKIP() << "skipped: " << user->skipReason().toStdString();
    }
    QString polkitRules() const override { return test::polkitRules(kUser, QString::fromLatin1(answer)); }

    std::unique_ptr<OrdinaryUser> user;
};

constexpr char kYes[] = "YES";
constexpr char kNo[] = "NO";
using UDisksAllowedUser = UserTest<kYes>;
using UDisksRefusedUser = UserTest<kNo>;

TEST_F(UDisksAllowedUser, ReadsAndPreparesACardWithoutTheDiskGroup)
{
    // A new card, never formatted, that nobody has mounted.
    const test::UDisksLoopCard &card = *loopCard;

    // The user is in no group but its own and cannot open the device itself.
    const ProgramRun groups = user->run(test::findTool(QStringLiteral("id")), {QStringLiteral("-G")});
    EXPECT_EQ(groups.out, QStringList(QString::number(::getpwnam("nobody")->pw_gid)));
    EXPECT_NE(user->run(test::findTool(QStringLiteral("head")), {QStringLiteral("-c1"), card.device()}).code, 0);

    const ProgramRun prepare =
        user->thservice({QStringLiteral("--device"), card.device(), QStringLiteral("prepare"), card.device(),
                         QStringLiteral("--percent"), QStringLiteral("10"), QStringLiteral("--yes")});
    ASSERT_EQ(prepare.code, 0) << prepare.out.join(u'\n').toStdString() << prepare.err.toStdString();
    EXPECT_TRUE(prepare.out.contains(QStringLiteral("Форматирование завершено")));
    ASSERT_TRUE(MarkerSector::isValid(markerOf(card.device())));

    // UDisks2 mounted the new file system for the user, who reads the card.
    const QString mountPoint = QStringLiteral("/media/%1/TornvelSD").arg(kUser);
    EXPECT_TRUE(prepare.out.contains(QStringLiteral("Карта смонтирована: ") + mountPoint))
        << prepare.out.join(u'\n').toStdString();
    const ProgramRun info = user->thservice({QStringLiteral("card-info"), mountPoint});
    EXPECT_EQ(info.code, 0) << info.out.join(u'\n').toStdString() << info.err.toStdString();
    EXPECT_EQ(info.out.value(3), QStringLiteral("Занято секторов - 0"));
}

TEST_F(UDisksRefusedUser, ReadsWhyAndTheCardStaysAsItWas)
{
    // An initialised card, mounted as a desktop would mount it.
    test::UDisksLoopCard &card = *loopCard;
    ASSERT_TRUE(card.format(QStringLiteral("CARD")) && card.mount()) << card.failure().toStdString();
    ASSERT_TRUE(card.initialise(test::CardMapFixture::threeBlocks().bytes(kPieceBytes)))
        << card.failure().toStdString();
    const SectorBuffer marker = markerOf(card.device());
    const QString refusal = QStringLiteral("Система не разрешила доступ к карте %1 (CARD) (служба UDisks2, polkit). "
                                           "Разрешение даёт администратор компьютера.")
                                .arg(card.device());

    const ProgramRun info = user->thservice({QStringLiteral("card-info"), card.device()});
    EXPECT_EQ(info.code, 1);
    ASSERT_EQ(info.out.size(), 2) << info.out.join(u'\n').toStdString() << info.err.toStdString();
    EXPECT_TRUE(info.out[0].endsWith(QStringLiteral("> ошибка доступа"))) << info.out[0].toStdString();
    EXPECT_EQ(info.out[1], refusal);

    const ProgramRun prepare = user->thservice(
        {QStringLiteral("--device"), card.device(), QStringLiteral("prepare"), card.device(), QStringLiteral("--yes")});
    EXPECT_EQ(prepare.code, 1);
    EXPECT_TRUE(prepare.err.contains(refusal)) << prepare.err.toStdString();
    // Nothing was done: same marker, same file, still mounted where it was.
    EXPECT_EQ(markerOf(card.device()), marker);
    EXPECT_TRUE(QFileInfo::exists(QDir(card.mountPoint()).filePath(QStringLiteral("TH_Data.bin"))));
}

} // namespace
} // namespace th
