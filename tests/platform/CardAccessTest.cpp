#include "platform/CardAccess.h"
#include "platform/DriveMonitor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

// The tests run without the machine's system bus (their environment names none):
// cards are reached directly and the monitor watches nothing.
TEST(CardAccess, WithoutUDisks2OnTheBusCardsAreReachedDirectly)
{
    EXPECT_EQ(card_access::current(), card_access::Path::Direct);
    EXPECT_FALSE(DriveMonitor().isWatching());

    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("card.img"));
    const RawVolume volume = card_access::openVolume(image, RawVolume::Mode::ReadOnly);
    EXPECT_FALSE(volume.isOpen());
    EXPECT_EQ(volume.openError(), ENOENT);
    EXPECT_TRUE(volume.refusal().isEmpty());
}

} // namespace
} // namespace th
