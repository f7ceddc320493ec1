/*
 * Checks that th::guarded runs a handler and returns whether it finished without throwing. For
 * each kind of thrown value it must show one Error message: the exception's own text, or a fixed
 * text for a value that is not an exception.
 */
#include "widgets/HandlerGuard.h"

#include "common/Errors.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

TEST(HandlerGuardTest, ShowsTheMessageOfWhatTheHandlerThrows)
{
    const struct
    {
        const char *what;
        std::function<void()> handler;
        bool completes;
        QStringList messages;
    } cases[] = {
        {"nothing", [] {}, true, {}},
        {"file error",
         [] { throw th::FileError("Ошибка открытия файла /tmp/a.THD"); },
         false,
         {"Ошибка открытия файла /tmp/a.THD"}},
        {"device error", [] { throw th::DeviceError("Нет доступа к /dev/sdb1"); }, false, {"Нет доступа к /dev/sdb1"}},
        {"std exception", [] { throw std::runtime_error("bad thing"); }, false, {"bad thing"}},
        {"anything else", [] { throw 42; }, false, {"Непредвиденная ошибка"}},
    };
    for (const auto &c : cases) {
        // Fresh dialogs for each case keep messages from one case out of the next. The "nothing"
        // case expects no message at all.
        th::test::ScriptedDialogs dialogs;
        EXPECT_EQ(th::guarded(dialogs, c.handler), c.completes) << c.what;
        EXPECT_EQ(dialogs.texts(), c.messages) << c.what;
        for (const auto &m : dialogs.messages)
            EXPECT_EQ(m.icon, th::MessageIcon::Error) << c.what;
    }
}

} // namespace
