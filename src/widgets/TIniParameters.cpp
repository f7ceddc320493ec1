/*
 * Persists typed values and the state of controls in one ini file. The typed put and get forward
 * to IniFile, and get passes the current value as the default. The control overloads build a key
 * from the object name and a kind suffix and read or write the control's state. The window
 * overloads store position and size and correct them on loading. manage() chooses the overload by
 * the object's kind and the saving flag, and manageWithchildren() applies it to a whole object
 * tree.
 */
#include "widgets/TIniParameters.h"

#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

namespace th {

namespace {

const QString kTextSuffix = QStringLiteral(".text");
const QString kItemIndexSuffix = QStringLiteral(".ItemIndex");
const QString kCheckedSuffix = QStringLiteral(".checked");
const QString kValueSuffix = QStringLiteral(".Value");
const QString kTopSuffix = QStringLiteral(".Top");
const QString kLeftSuffix = QStringLiteral(".Left");
const QString kHeightSuffix = QStringLiteral(".Height");
const QString kWidthSuffix = QStringLiteral(".Width");

// A stored position this close to the screen's far edge (or beyond) would hide the window.
constexpr int kScreenEdgeMargin = 20;
constexpr int kMinimumWindowExtent = 50;

// For controls a non-empty ident is the whole key, with no suffix: an edit named "path" gives
// "path.text", while the ident "dir" gives "dir".
QString keyOf(const QObject *object, const QString &ident, const QString &suffix)
{
    return ident.isEmpty() ? object->objectName() + suffix : ident;
}

// For windows the ident replaces only the name and the suffix is always added: the ident "main"
// gives "main.Top", "main.Left" and so on.
QString windowKey(const QWidget *window, const QString &ident, const QString &suffix)
{
    return (ident.isEmpty() ? window->objectName() : ident) + suffix;
}

// An empty name would give a bare suffix as the key, and "qt_" names belong to Qt's inner widgets,
// so neither is stored.
bool isInternal(const QObject *object)
{
    const QString name = object->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

QSize screenSize(const QWidget *window)
{
    // Falls back to the primary screen when the window has none; with no screen at all the size is
    // empty, 0 by 0.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

TIniParameters::TIniParameters(const QString &fileName)
    : m_iniFile(fileName)
{
}

void TIniParameters::put(int i, const QString &ident, const QString &section)
{
    m_iniFile.writeInteger(section, ident, i);
}

void TIniParameters::put(bool b, const QString &ident, const QString &section)
{
    m_iniFile.writeBool(section, ident, b);
}

void TIniParameters::put(double r, const QString &ident, const QString &section)
{
    m_iniFile.writeReal(section, ident, r);
}

void TIniParameters::put(const QString &s, const QString &ident, const QString &section)
{
    m_iniFile.writeString(section, ident, s);
}

void TIniParameters::get(int &i, const QString &ident, const QString &section) const
{
    // The current value is the default, so when the key is missing i keeps its value.
    i = m_iniFile.readInteger(section, ident, i);
}

void TIniParameters::get(bool &b, const QString &ident, const QString &section) const
{
    b = m_iniFile.readBool(section, ident, b);
}

void TIniParameters::get(double &r, const QString &ident, const QString &section) const
{
    r = m_iniFile.readReal(section, ident, r);
}

void TIniParameters::get(QString &s, const QString &ident, const QString &section) const
{
    s = m_iniFile.readString(section, ident, s);
}

void TIniParameters::put(const QLineEdit *edit, const QString &ident, const QString &section)
{
    put(edit->text(), keyOf(edit, ident, kTextSuffix), section);
}

void TIniParameters::put(const RadioGroup *group, const QString &ident, const QString &section)
{
    put(group->itemIndex(), keyOf(group, ident, kItemIndexSuffix), section);
}

void TIniParameters::put(const QCheckBox *box, const QString &ident, const QString &section)
{
    put(box->isChecked(), keyOf(box, ident, kCheckedSuffix), section);
}

void TIniParameters::put(const QSpinBox *spin, const QString &ident, const QString &section)
{
    put(spin->value(), keyOf(spin, ident, kValueSuffix), section);
}

void TIniParameters::put(const QWidget *window, const QString &ident, const QString &section)
{
    put(window->y(), windowKey(window, ident, kTopSuffix), section);
    put(window->x(), windowKey(window, ident, kLeftSuffix), section);
    put(window->height(), windowKey(window, ident, kHeightSuffix), section);
    put(window->width(), windowKey(window, ident, kWidthSuffix), section);
}

void TIniParameters::get(QLineEdit *edit, const QString &ident, const QString &section) const
{
    // Seeding with the control's current state means a missing key leaves the control as it is;
    // each control loader below does the same.
    QString text = edit->text();
    get(text, keyOf(edit, ident, kTextSuffix), section);
    edit->setText(text);
}

void TIniParameters::get(RadioGroup *group, const QString &ident, const QString &section) const
{
    int index = group->itemIndex();
    get(index, keyOf(group, ident, kItemIndexSuffix), section);
    group->setItemIndex(index);
}

void TIniParameters::get(QCheckBox *box, const QString &ident, const QString &section) const
{
    bool checked = box->isChecked();
    get(checked, keyOf(box, ident, kCheckedSuffix), section);
    box->setChecked(checked);
}

void TIniParameters::get(QSpinBox *spin, const QString &ident, const QString &section) const
{
    int value = spin->value();
    get(value, keyOf(spin, ident, kValueSuffix), section);
    spin->setValue(value); // the spin box clamps it to its range
}

void TIniParameters::get(QWidget *window, const QString &ident, const QString &section) const
{
    // With an empty screen size the limit is 0 - 20 = -20, so any top or left above -20 becomes 0.
    const QSize screen = screenSize(window);

    int top = window->y();
    get(top, windowKey(window, ident, kTopSuffix), section);
    // On a 1080-high screen a stored top of 1070 is above 1060 and becomes 540. Only the far edge
    // is checked; negative values pass unchanged.
    if (top > screen.height() - kScreenEdgeMargin)
        top = screen.height() / 2;
    // Each coordinate is applied at once while the other keeps its current value, so the left read
    // next starts from the window's actual x.
    window->move(window->x(), top);

    int left = window->x();
    get(left, windowKey(window, ident, kLeftSuffix), section);
    if (left > screen.width() - kScreenEdgeMargin)
        left = screen.width() / 2;
    window->move(left, window->y());

    int height = window->height();
    get(height, windowKey(window, ident, kHeightSuffix), section);
    // A stored height of 10 gives 50; the width step that follows keeps the height just set.
    window->resize(window->width(), std::max(height, kMinimumWindowExtent));

    int width = window->width();
    get(width, windowKey(window, ident, kWidthSuffix), section);
    window->resize(std::max(width, kMinimumWindowExtent), window->height());
}

void TIniParameters::manage(QObject *object, const QString &section)
{
    // Kinds are tested in a fixed order; a spin box is not a single-line edit.
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        m_saving ? put(edit, {}, section) : get(edit, {}, section);
    // Every kind is tested in turn, with no else, so an object that matches several kinds is
    // handled by each matching branch.
    if (auto *group = qobject_cast<RadioGroup *>(object))
        m_saving ? put(group, {}, section) : get(group, {}, section);
    if (auto *box = qobject_cast<QCheckBox *>(object))
        m_saving ? put(box, {}, section) : get(box, {}, section);
    if (auto *spin = qobject_cast<QSpinBox *>(object))
        m_saving ? put(spin, {}, section) : get(spin, {}, section);
    // Only top-level widgets store geometry; the cast to const QWidget * selects the window
    // overload of put.
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow())
        m_saving ? put(static_cast<const QWidget *>(widget), {}, section) : get(widget, {}, section);
}

void TIniParameters::manageWithchildren(QObject *object, const QString &section)
{
    // Inner objects of Qt's own widgets may hold our controls (a tab widget's
    // pages), so the walk goes through them and only their storing is skipped.
    const QObjectList children = object->children();
    // The walk is depth-first, so each object's whole subtree is handled before the object itself;
    // when loading, a window's geometry is applied after all its controls.
    for (QObject *child : children)
        manageWithchildren(child, section);
    if (!isInternal(object))
        manage(object, section);
}

} // namespace th
