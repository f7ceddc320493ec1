/*
 * A Clock whose now() returns the public current value, which tests may change.
 */
#pragma once

#include "common/Clock.h"

namespace th::test {

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now)
        : current(std::move(now))
    {
    }
    QDateTime now() const override { return current; }

    QDateTime current;
};

} // namespace th::test
