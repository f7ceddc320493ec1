// The Debian package made by CPack from the install rules: its fields, its
// files, its desktop entry and the program started from an unpacked copy.
#include "support/SystemTool.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace th::test {
namespace {

// Stripping a debug build's program and reading its libraries takes a while.
constexpr int kCpackTimeoutMs = 240'000;

const QString kBinary = QStringLiteral("usr/bin/thservice");
const QString kDesktopEntry = QStringLiteral("usr/share/applications/thservice.desktop");
const QString kIcon = QStringLiteral("usr/share/icons/hicolor/scalable/apps/thservice.svg");

// One package for the whole suite: building it takes a few seconds.
class DebianPackageTest : public ::testing::Test
{
protected:
    // Runs CPack once for the suite and keeps its exit code, output and the single .deb path in
    // static fields for every test. If either dpkg tool is missing, it returns early with
    // s_cpackCode still at -1 and s_deb empty.
    static void SetUpTestSuite()
    {
        s_work = std::make_unique<QTemporaryDir>();
        if (findTool(QStringLiteral("dpkg-deb")).isEmpty() || findTool(QStringLiteral("dpkg-shlibdeps")).isEmpty())
            return;
        QProcess cpack;
        cpack.setProcessChannelMode(QProcess::MergedChannels);
        cpack.start(test::cpackProgram(), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                           test::buildFolder() + QStringLiteral("/CPackConfig.cmake"),
                                           QStringLiteral("-B"), s_work->filePath(QStringLiteral("out"))});
        // On a timeout cpack is killed, and the second wait collects the killed process before its
        // output is read.
        const bool finished = cpack.waitForFinished(kCpackTimeoutMs);
        if (!finished)
            cpack.kill();
        cpack.waitForFinished();
        s_cpackOutput = QString::fromLocal8Bit(cpack.readAll());
        // A timeout or a crash gives -1, so SetUp's check for 0 fails and shows the output.
        s_cpackCode = finished && cpack.exitStatus() == QProcess::NormalExit ? cpack.exitCode() : -1;
        const QStringList debs =
            QDir(s_work->filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // The path is set only when exactly one .deb exists; zero or several leave it empty, which
        // SetUp reports.
        if (debs.size() == 1)
            s_deb = s_work->filePath(QStringLiteral("out/") + debs.first());
    }
    static void TearDownTestSuite() { s_work.reset(); }

    void SetUp() override
    {
        // The skip checks only for dpkg-deb; every other failure to build the package is reported
        // as a failure with cpack's output.
        if (findTool(QStringLiteral("dpkg-deb")).isEmpty())
            GTEST_SKIP() << "dpkg-deb is not installed: no Debian package can be made here";
        ASSERT_EQ(s_cpackCode, 0) << s_cpackOutput.toStdString();
        ASSERT_FALSE(s_deb.isEmpty()) << "no single .deb in the output: " << s_cpackOutput.toStdString();
    }

    static QString dpkgDeb(const QStringList &arguments)
    {
        QString output;
        // A failing dpkg-deb adds a test failure but still returns what it printed, so the
        // caller's own checks run as well.
        EXPECT_EQ(runTool(QStringLiteral("dpkg-deb"), arguments, &output), 0) << output.toStdString();
        return output;
    }

    static QString field(const QString &name) { return dpkgDeb({QStringLiteral("--field"), s_deb, name}); }

    // The package unpacked into a fresh folder, as dpkg would lay it out under /.
    static QString unpacked()
    {
        // The package is unpacked only once and the same folder is reused by later tests in the
        // suite, since s_work lives until TearDownTestSuite.
        const QString root = s_work->filePath(QStringLiteral("root"));
        if (!QDir(root).exists())
            dpkgDeb({QStringLiteral("-x"), s_deb, root});
        return root;
    }

    static inline std::unique_ptr<QTemporaryDir> s_work;
    static inline int s_cpackCode = -1;
    static inline QString s_cpackOutput;
    static inline QString s_deb;
};

// The package's Architecture field must match the architecture of the machine running the test.
QString dpkgArchitecture()
{
    QString architecture;
    runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, &architecture);
    return architecture;
}

// The keys of a desktop entry's main group with their values.
QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

// Flattens a dependency field into bare package names: "a (>= 1) | b, c" gives a, b and c. Both
// sides of an alternative count as present.
QStringList alternatives(const QString &list)
{
    QStringList names;
    for (const QString &item : list.split(u',', Qt::SkipEmptyParts)) {
        for (const QString &alternative : item.split(u'|')) {
            // "libqt6core6 (>= 6.4.0)" names the package libqt6core6.
            names << alternative.trimmed().section(u' ', 0, 0);
        }
    }
    return names;
}

TEST_F(DebianPackageTest, FieldsNameTheProgramAndWhatItNeedsAtRunTime)
{
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("thservice"));
    EXPECT_EQ(field(QStringLiteral("Version")), QStringLiteral(THSERVICE_VERSION));
    EXPECT_EQ(field(QStringLiteral("Architecture")), dpkgArchitecture());
    EXPECT_FALSE(field(QStringLiteral("Maintainer")).isEmpty());
    const QString description = field(QStringLiteral("Description"));
    EXPECT_TRUE(description.startsWith(QStringLiteral("Service program"))) << description.toStdString();
    EXPECT_FALSE(description.contains(u';')) << description.toStdString();

    // The listed names are checked only for presence, so extra or reordered dependencies do not
    // fail the test.
    const QStringList depends = alternatives(field(QStringLiteral("Depends")));
    // Libraries found by dpkg-shlibdeps, then what is loaded or started at run time.
    for (const char *name : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins",
                             "qt6-translations-l10n", "fonts-liberation2", "exfatprogs", "exfat-fuse", "util-linux"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(name)))
            << name << " missing in " << depends.join(u',').toStdString();
    }
    // The Excel writer's library, whatever its soname's package is called.
    EXPECT_TRUE(std::any_of(depends.cbegin(), depends.cend(), [](const QString &name) {
        return name.startsWith(QLatin1String("libxlsxwriter"));
    })) << depends.join(u',').toStdString();
    const QStringList recommends = alternatives(field(QStringLiteral("Recommends")));
    for (const char *viewer : {"evince", "okular", "qpdfview", "mupdf"})
        EXPECT_TRUE(recommends.contains(QLatin1String(viewer))) << viewer;
}

TEST_F(DebianPackageTest, HoldsTheProgramItsDesktopEntryAndItsIcon)
{
    // dpkg-deb --contents prints one ls-style line per entry, with the path in the last
    // space-separated field.
    const QStringList lines = dpkgDeb({QStringLiteral("--contents"), s_deb}).split(u'\n');
    QStringList files;
    for (const QString &line : lines) {
        // "-rwxr-xr-x root/root 123 2024-01-01 10:00 ./usr/bin/thservice"
        const QString path = line.section(u' ', -1);
        // Directory lines start with 'd' and are left out, so only files and links are kept.
        if (!line.startsWith(u'd'))
            files << path;
    }
    for (const QString &expected : {kBinary, kDesktopEntry, kIcon})
        EXPECT_TRUE(files.contains(QStringLiteral("./") + expected)) << expected.toStdString();
    // filter matches substrings, so value(0) takes the first line that mentions the binary's path,
    // or an empty string if none does.
    const QString binaryLine = lines.filter(QStringLiteral("./") + kBinary).value(0);
    EXPECT_TRUE(binaryLine.startsWith(QStringLiteral("-rwxr-xr-x root/root"))) << binaryLine.toStdString();
}

TEST_F(DebianPackageTest, UnpackedProgramStartsAndWorks)
{
    // The copy unpacked from the package is run, not the one in the build tree, so a missing
    // library or plugin in the package shows up here.
    const QString program = QDir(unpacked()).filePath(kBinary);
    QString help;
    ASSERT_EQ(runTool(program, {QStringLiteral("--help")}, &help), 0) << help.toStdString();
    QString builtHelp;
    ASSERT_EQ(runTool(test::thserviceProgram(), {QStringLiteral("--help")}, &builtHelp), 0);
    // The packaged program must print the same help as the one built in the tree.
    EXPECT_EQ(help, builtHelp);
    EXPECT_TRUE(help.contains(QStringLiteral("thservice"))) << help.toStdString();

    // A headless command loads Qt's platform plugin and writes and reads a card file.
    QTemporaryDir card;
    QString output;
    // simulate writes one day of card data into the folder, and map then reads it back with the
    // same unpacked program.
    ASSERT_EQ(runTool(program, {QStringLiteral("simulate"), card.path(), QStringLiteral("--days"), QStringLiteral("1")},
                      &output),
              0)
        << output.toStdString();
    ASSERT_EQ(runTool(program, {QStringLiteral("map"), card.path()}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Данные с ТГ №"))) << output.toStdString();
}

TEST_F(DebianPackageTest, DesktopEntryStartsTheProgramWithItsIconInRussian)
{
    const QString entryPath = QDir(unpacked()).filePath(kDesktopEntry);
    // The validator is optional: without it only the key checks below run.
    const QString validator = findTool(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QString complaints;
        EXPECT_EQ(runTool(validator, {entryPath}, &complaints), 0) << complaints.toStdString();
        EXPECT_TRUE(complaints.isEmpty()) << complaints.toStdString();
    }

    const QMap<QString, QString> entry = desktopEntryKeys(entryPath);
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("thservice"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("thservice"));
    EXPECT_EQ(entry.value(QStringLiteral("Name[ru]")), QStringLiteral("ТермоГигрометр — сервис"));
    EXPECT_FALSE(entry.value(QStringLiteral("Name")).isEmpty());
    EXPECT_TRUE(entry.value(QStringLiteral("Comment[ru]")).contains(QStringLiteral("термогигрометра")));
    EXPECT_FALSE(entry.value(QStringLiteral("Comment")).isEmpty());
    // Exec must name a file in usr/bin of the unpacked tree that can be executed.
    EXPECT_TRUE(QFileInfo(QDir(unpacked()).filePath(QStringLiteral("usr/bin/") + entry.value(QStringLiteral("Exec"))))
                    .isExecutable());

    QFile icon(QDir(unpacked()).filePath(kIcon));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    // The whole icon is read to its end, so any XML error after the root element is also caught.
    QXmlStreamReader svg(&icon);
    ASSERT_TRUE(svg.readNextStartElement());
    EXPECT_EQ(svg.name().toString(), QStringLiteral("svg"));
    EXPECT_EQ(svg.attributes().value(QStringLiteral("viewBox")).toString(), QStringLiteral("0 0 128 128"));
    // Reads to the end only to surface parse errors.
    while (!svg.atEnd())
        svg.readNext();
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
}

} // namespace
} // namespace th::test
