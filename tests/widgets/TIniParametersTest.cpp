/*
 * Tests TIniParameters against a settings.ini in a fresh temporary folder for each test. It checks
 * typed put and get with case-insensitive keys, and loading named controls from "Object.Property"
 * lines, with number parsing and clamping. It checks storing them with the window's geometry last,
 * and placing a window by the stored geometry rule against the primary screen. ProbeWindow offers
 * one control of each stored kind plus controls that must yield no key. RadioGroup's item index is
 * checked too.
 */
#include "widgets/RadioGroup.h"
#include "widgets/TIniParameters.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A failed ASSERT here only returns from the helper, but the test is still marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Keys of the "key=value" lines of a settings file, in file order.
QStringList keysOf(const QString &text)
{
    QStringList keys;
    for (const QString &line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Skips lines without '=' and lines that begin with it: "[General]" gives nothing, "a=b"
        // gives "a".
        if (eq > 0)
            keys << line.left(eq);
    }
    return keys;
}

// A small window with one control of every stored kind, plus controls that
// must never be stored (no name, and the inner edit of a spin box).
struct ProbeWindow
{
    ProbeWindow()
    {
        window->setObjectName("fProbe");
        edit = new QLineEdit("design", window.get());
        edit->setObjectName("eText");
        box = new QCheckBox(window.get());
        box->setObjectName("cbBox");
        boxOn = new QCheckBox(window.get());
        boxOn->setObjectName("cbOn");
        boxOn->setChecked(true);
        // Range 0..100 with value 50 sets up the clamping cases (150 to 100, -5 to 0). The spin
        // box's inner edit must never give a key: the test checks that none begins with "qt_".
        spin = new QSpinBox(window.get());
        spin->setObjectName("seSpin");
        spin->setRange(0, 100);
        spin->setValue(50);
        group = new th::RadioGroup("Выбор", {"Первый", "Второй", "Третий"}, window.get());
        group->setObjectName("rgChoice");
        group->setItemIndex(0);
        // This edit has no object name, so it must not give a key such as ".text".
        new QLineEdit("unnamed", window.get());
        window->resize(400, 300);
    }

    QString stateOf(const QString &control) const
    {
        if (control == "eText")
            return edit->text();
        if (control == "cbBox")
            return box->isChecked() ? "1" : "0";
        if (control == "cbOn")
            return boxOn->isChecked() ? "1" : "0";
        if (control == "seSpin")
            return QString::number(spin->value());
        // Any name not matched above reads the radio group's index.
        return QString::number(group->itemIndex());
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit *edit;
    QCheckBox *box;
    QCheckBox *boxOn;
    QSpinBox *spin;
    th::RadioGroup *group;
};

class TIniParametersTest : public ::testing::Test
{
protected:
    QString iniPath() const { return dir.filePath("settings.ini"); }

    QTemporaryDir dir;
};

TEST_F(TIniParametersTest, TypedValuesRoundTripAndKeepDefaultsWhenAbsent)
{
    // Each put is already in the file when a second object reads it, while this one is still
    // alive.
    th::TIniParameters ini(iniPath());
    ini.put(-42, "Number");
    ini.put(true, "Flag");
    ini.put(45000.0, "Day");
    ini.put(QString("Склад №2, стеллаж 3"), "Text");

    th::TIniParameters again(iniPath());
    int number = 0;
    bool flag = false;
    double day = 0;
    QString text;
    // Keys are found without regard to case: "number" and "FLAG" find "Number" and "Flag".
    again.get(number, "number");
    again.get(flag, "FLAG");
    again.get(day, "Day");
    again.get(text, "Text");
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(flag);
    EXPECT_EQ(day, 45000.0);
    EXPECT_EQ(text, "Склад №2, стеллаж 3");

    int missing = 17;
    QString missingText = "design";
    // An absent key leaves the variable's value unchanged, in the three-argument form too.
    again.get(missing, "Absent");
    again.get(missingText, "Absent", "Other");
    EXPECT_EQ(missing, 17);
    EXPECT_EQ(missingText, "design");
    EXPECT_TRUE(readText(iniPath()).startsWith("[General]\n"));
}

TEST_F(TIniParametersTest, LoadsControlsFromStoredTexts)
{
    // Empty lines keep the design states. Hex such as 0x1F reads as 31, while "abc" and a bare
    // "0x" keep the default. Spin values are clamped to the range. Any nonzero number checks a
    // box, a non-number unchecks it and an empty value leaves it as it was. A group index of 9
    // falls to the last item (2), -1 clears the choice and "one" keeps 0.
    const struct
    {
        const char *line;
        const char *control;
        const char *expected;
    } cases[] = {
        {"", "eText", "design"},
        {"", "cbBox", "0"},
        {"", "cbOn", "1"},
        {"", "seSpin", "50"},
        {"", "rgChoice", "0"},
        {"eText.text=", "eText", ""},
        {"eText.text=Цех №1", "eText", "Цех №1"},
        {"ETEXT.TEXT=any case", "eText", "any case"},
        {"seSpin.Value=0x1F", "seSpin", "31"},
        {"seSpin.Value=abc", "seSpin", "50"},
        {"seSpin.Value=150", "seSpin", "100"},
        {"seSpin.Value=-5", "seSpin", "0"},
        {"seSpin.Value=0x", "seSpin", "50"},
        {"cbBox.checked=7", "cbBox", "1"},
        {"cbBox.checked=-1", "cbBox", "1"},
        {"cbBox.checked=yes", "cbBox", "0"},
        {"cbOn.checked=0", "cbOn", "0"},
        {"cbOn.checked=", "cbOn", "1"},
        {"rgChoice.ItemIndex=2", "rgChoice", "2"},
        {"rgChoice.ItemIndex=0x1", "rgChoice", "1"},
        {"rgChoice.ItemIndex=9", "rgChoice", "2"},
        {"rgChoice.ItemIndex=-1", "rgChoice", "-1"},
        {"rgChoice.ItemIndex=one", "rgChoice", "0"},
    };
    for (const auto &c : cases) {
        writeText(iniPath(), QString("[General]\n%1\n").arg(QString::fromUtf8(c.line)));
        th::TIniParameters ini(iniPath());
        ProbeWindow probe;
        // Without setSaving the call loads values from the file into the controls.
        ini.manageWithchildren(probe.window.get());
        EXPECT_EQ(probe.stateOf(c.control), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST_F(TIniParametersTest, StoresEveryNamedControlAndTheWindowLast)
{
    // The values in the file are first loaded, so the box becomes checked and is stored back as 1,
    // and the text stays empty.
    writeText(iniPath(), "[General]\ncbBox.checked=5\neText.text=\n");
    th::TIniParameters ini(iniPath());
    ProbeWindow probe;
    ini.manageWithchildren(probe.window.get());
    // The same call now stores the controls instead of loading them.
    ini.setSaving(true);
    ini.manageWithchildren(probe.window.get());

    const QString text = readText(iniPath());
    EXPECT_TRUE(text.contains("\ncbBox.checked=1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\neText.text=\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nseSpin.Value=50\n"));
    EXPECT_TRUE(text.contains("\nrgChoice.ItemIndex=0\n"));
    EXPECT_TRUE(text.contains("\nfProbe.Width=400\n"));
    EXPECT_TRUE(text.contains("\nfProbe.Height=300\n"));

    const QStringList keys = keysOf(text);
    // Nine keys: five for eText, cbBox, cbOn, seSpin and rgChoice, plus the window's Top, Left,
    // Height and Width.
    EXPECT_EQ(keys.size(), 9) << text.toStdString();
    for (const QString &key : keys) {
        EXPECT_FALSE(key.startsWith("qt_")) << key.toStdString();
        EXPECT_FALSE(key.startsWith(".")) << key.toStdString();
    }
    // The window's own keys come after those of its controls, in Top, Left, Height, Width order.
    EXPECT_EQ(keys.mid(keys.size() - 4),
              (QStringList{"fProbe.Top", "fProbe.Left", "fProbe.Height", "fProbe.Width"}));
}

TEST_F(TIniParametersTest, ControlsUnderAGivenIdent)
{
    th::TIniParameters ini(iniPath());
    ProbeWindow probe;
    // With an ident the key is that ident instead of the object name. Casting to const QWidget*
    // picks the window form, which stores the geometry as "Dialog.Top" and so on.
    ini.put(probe.edit, "Location");
    ini.put(static_cast<const QWidget *>(probe.window.get()), "Dialog");
    EXPECT_EQ(keysOf(readText(iniPath())),
              (QStringList{"Location", "Dialog.Top", "Dialog.Left", "Dialog.Height", "Dialog.Width"}));

    writeText(iniPath(), "[General]\nLocation=Склад\n");
    th::TIniParameters again(iniPath());
    again.get(probe.edit, "Location");
    EXPECT_EQ(probe.edit->text(), "Склад");
}

TEST_F(TIniParametersTest, WindowGeometryRule)
{
    // Stored Top and Left become y and x. A top 19 from the screen's bottom edge is moved to half
    // the screen's height (on a 1080-high screen, 1061 gives 540), and a left beyond the width
    // goes to half the width. A top 20 from that edge is kept, and negative places are kept. A
    // height or width below 50 (10, 49, -7) becomes 50.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const struct
    {
        int top, left, height, width;
        QRect expected; // x, y, width, height
    } cases[] = {
        {10, 20, 200, 300, {20, 10, 300, 200}},
        {screen.height() - 20, screen.width() - 20, 200, 300,
         {screen.width() - 20, screen.height() - 20, 300, 200}},
        {screen.height() - 19, 5, 200, 300, {5, screen.height() / 2, 300, 200}},
        {5, screen.width() + 100, 200, 300, {screen.width() / 2, 5, 300, 200}},
        {-30, -40, 200, 300, {-40, -30, 300, 200}},
        {0, 0, 10, 10, {0, 0, 50, 50}},
        {0, 0, 49, 50, {0, 0, 50, 50}},
        {0, 0, -7, 51, {0, 0, 51, 50}},
    };
    for (const auto &c : cases) {
        writeText(iniPath(), QString("[General]\nfGeo.Top=%1\nfGeo.Left=%2\nfGeo.Height=%3\nfGeo.Width=%4\n")
                                 .arg(c.top)
                                 .arg(c.left)
                                 .arg(c.height)
                                 .arg(c.width));
        th::TIniParameters ini(iniPath());
        QWidget window;
        window.setObjectName("fGeo");
        window.resize(400, 300);
        // manage handles the window alone, without its children.
        ini.manage(&window);
        EXPECT_EQ(QRect(window.pos(), window.size()), c.expected) << c.top << " " << c.left;
    }
}

TEST_F(TIniParametersTest, AbsentGeometryKeepsTheWindowAsItIs)
{
    // With no settings file nothing is changed.
    th::TIniParameters ini(iniPath());
    QWidget window;
    window.setObjectName("fGeo");
    window.move(30, 40);
    window.resize(400, 300);
    ini.manage(&window);
    EXPECT_EQ(QRect(window.pos(), window.size()), QRect(30, 40, 400, 300));
}

TEST(RadioGroupTest, ItemIndexFollowsTheCheckedButton)
{
    th::RadioGroup group("Выбрать датчик", {"Внутренний", "Внешний"});
    // A new group has no checked item. An index of count or more is ignored, and a negative one
    // clears the choice.
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.count(), 2);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(5);
    EXPECT_EQ(group.itemIndex(), 1);
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    group.setItemIndex(-3);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.title(), "Выбрать датчик");
}

} // namespace
