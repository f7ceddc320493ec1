/*
 * Restores and stores a window's position and size through Settings, keyed by the window's object
 * name. restoreStoredGeometry() moves the window and, when asked, resizes it from the stored
 * values. It attaches a one-shot filter that marks the window at its first show, and another that
 * centres it then when no place was stored or the stored place lies on no screen. storeGeometry()
 * writes only for windows that carry the mark.
 */
#include "widgets/WindowGeometry.h"

#include "app/Settings.h"

#include <QEvent>
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace th {

namespace {

// A stored position this close to the screen's far edge (or beyond) would hide the window.
constexpr int kScreenEdgeMargin = 20;
constexpr int kMinimumWindowExtent = 50;

QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// True when the frame overlaps at least one screen; with no screens it is false.
bool onSomeScreen(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&frame](const QScreen *screen) { return screen->geometry().intersects(frame); });
}

// Centres the window on its parent (or its screen) the first time it is shown.
class CentreOnFirstShow : public QObject
{
public:
    explicit CentreOnFirstShow(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first Show centres the window; the filter then detaches itself, and deleteLater
        // defers its deletion until control has left this call.
        if (event->type() == QEvent::Show) {
            centre(*static_cast<QWidget *>(watched));
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    static void centre(QWidget &window)
    {
        // The opener is the active window unless that is this window or a hidden one; without an
        // opener the window centres on the available area of its own screen.
        QWidget *opener = QApplication::activeWindow();
        if (opener == &window || (opener && !opener->isVisible()))
            opener = nullptr;
        const QScreen *screen = opener ? screenOf(*opener) : screenOf(window);
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const QRect around = opener ? opener->frameGeometry() : area;
        QRect frame(QPoint(), window.frameGeometry().size());
        frame.moveCenter(around.center());
        if (!area.isEmpty()) {
            // The frame is kept inside the available area, and a frame wider than the area is
            // pinned to its left edge. In an area from 0 to 1919, an 800-wide frame centred at
            // 1800 starts at 1400 and is clamped to 1119.
            frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
        }
        window.move(frame.topLeft());
    }
};

// Marks the window once it has been shown: only such a window has a place to keep.
class MarkShown : public QObject
{
public:
    explicit MarkShown(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->setProperty(kShownProperty, true);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

    static constexpr const char *kShownProperty = "thShownOnce";
};

} // namespace

void restoreStoredGeometry(QWidget &window, const Settings &settings, StoredSize size)
{
    const StoredGeometry stored = settings.geometry(window.objectName());
    const QScreen *screen = screenOf(window);
    const QSize screenSize = screen ? screen->geometry().size() : QSize();

    // A coordinate that was never stored keeps the current one, and the far-edge rule sends a top
    // within 20 pixels of the bottom to mid-screen.
    int top = stored.top.value_or(window.y());
    if (top > screenSize.height() - kScreenEdgeMargin)
        top = screenSize.height() / 2;
    int left = stored.left.value_or(window.x());
    if (left > screenSize.width() - kScreenEdgeMargin)
        left = screenSize.width() / 2;
    window.move(left, top);
    // The size is applied only when the caller asks for it, and each side is at least 50.
    if (size == StoredSize::Taken) {
        window.resize(std::max(stored.width.value_or(window.width()), kMinimumWindowExtent),
                      std::max(stored.height.value_or(window.height()), kMinimumWindowExtent));
    }

    new MarkShown(window);
    // Centring is needed when either coordinate was never stored, or when the rectangle built from
    // the moved window meets no screen.
    const bool positioned = stored.top && stored.left;
    if (!positioned || !onSomeScreen(QRect(window.pos(), window.size())))
        new CentreOnFirstShow(window);
}

void storeGeometry(const QWidget &window, Settings &settings)
{
    // A window never shown keeps the place stored for it, or gets none.
    if (!window.property(MarkShown::kShownProperty).toBool())
        return;
    // Stores the position and size as one rectangle, the values that restoreStoredGeometry() reads
    // back.
    settings.setGeometry(window.objectName(), QRect(window.pos(), window.size()));
}

} // namespace th
