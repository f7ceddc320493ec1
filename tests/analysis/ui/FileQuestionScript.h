/*
 * Helpers that answer a modal QFileDialog from the keyboard. whenTheQuestionOpens must be called
 * before the code that opens the dialog and blocks on it, and typeName is meant to run inside its
 * callback.
 */
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace th::test {

// Acts on the file question once it is open, as a person at the keyboard.
inline void whenTheQuestionOpens(const std::function<void(QFileDialog *)> &act)
{
    // Polling every 10 ms works because the dialog's own event loop keeps running the timer while
    // the caller is blocked.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The timer is stopped and scheduled for deletion before act runs, so the action happens
        // once even if act processes events.
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

inline void typeName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed name replace the suggested one. Return then accepts it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace th::test
