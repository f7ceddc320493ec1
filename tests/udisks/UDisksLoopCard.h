#pragma once

#include "support/UDisksDaemons.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace th::test {

// A card for the UDisks2 tests: an image in the fixture's folder on a loop
// device that UDisks2 set up (Manager.LoopSetup), formatted and mounted through
// UDisks2 as root when a test asks, as a desktop would mount an inserted card.
// The fixture detaches it at the end, whatever happened.
class UDisksLoopCard
{
public:
    static constexpr qint64 kImageBytes = qint64(64) << 20;

    UDisksLoopCard(UDisksDaemons &daemons, const QString &name);

    // Empty when the loop device is there; else what went wrong.
    const QString &failure() const { return m_failure; }
    const QString &device() const { return m_device; }
    const QString &mountPoint() const { return m_mountPoint; }

    // Block.Format with exFAT and the label.
    bool format(const QString &label);
    // Filesystem.Mount where UDisks2 puts it (/media/root/<label>).
    bool mount();
    bool unmount();
    // Loop.Delete: the card is taken out.
    bool remove();
    // Writes a card data file through the mount and the marker sector naming
    // it, as a prepared card holds them (the file is whole MiB pieces).
    bool initialise(const QByteArray &dataFile);

private:
    bool call(const QString &interface, const QString &method, const QVariantList &arguments);

    QString m_device;
    QString m_mountPoint;
    QString m_failure;
};

// A test against the fixture's daemons, with one new card (a blank image on a
// loop device, neither formatted nor mounted). Skipped, with the reason, where
// the daemons cannot start. A test that needs polkit rules gives them.
class UDisksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        daemons = std::make_unique<UDisksDaemons>(polkitRules());
        if (!daemons->skipReason().isEmpty())
            GTEST_SKIP() << "skipped: " << daemons->skipReason().toStdString();
        loopCard = std::make_unique<UDisksLoopCard>(*daemons, QStringLiteral("card"));
        ASSERT_TRUE(loopCard->failure().isEmpty()) << loopCard->failure().toStdString();
    }
    virtual QString polkitRules() const { return {}; }

    std::unique_ptr<UDisksDaemons> daemons;
    std::unique_ptr<UDisksLoopCard> loopCard;
};

// Rules for the fixture's polkitd: the user gets the answer ("YES" or "NO")
// for reading a card, mounting it and formatting it, whether UDisks2 counts
// the device as the system's (as loop devices are) or not.
QString polkitRules(const QString &user, const QString &answer);

} // namespace th::test
