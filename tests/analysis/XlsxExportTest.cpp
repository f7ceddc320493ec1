/*
 * Exports readings to an .xlsx workbook through exportToFile and reads it back with the system
 * unzip tool, checking cell types, values and number formats rather than raw bytes. sheetCells,
 * sharedStringsOf and styleFormats parse the worksheet, shared-string and style parts with
 * QXmlStreamReader. A cell's style index then picks its format from the list styleFormats builds.
 * The fixture skips when unzip is missing and writes the workbook alone into an "out" folder, so
 * the tests can see nothing else is left there. xlsxSheetName is tested on its own.
 */
#include "analysis/ExportFile.h"
#include "analysis/XlsxExport.h"

#include "AnalysisTestFile.h"
#include "support/SystemTool.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;
using th::test::readingOf;

namespace {

const QDate kDay(2020, 3, 2);

// One cell of a sheet as its XML holds it.
struct Cell
{
    // A type of "s" means the XML value was an index into the shared strings, which sheetCells has
    // already replaced by the text.
    QString type; // empty for a number
    int style = 0;
    QString value;
};

// The cells of a sheet by reference ("A2"), inline and shared strings resolved.
QMap<QString, Cell> sheetCells(const QByteArray &sheetXml, const QStringList &sharedStrings)
{
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(sheetXml);
    // Holds the reference of the last opened cell, so a following value or inline text element is
    // stored in that cell.
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // A cell without an "s" attribute gets style 0, since an empty attribute converts to
            // 0.
            cells[ref] = {xml.attributes().value(QLatin1String("t")).toString(),
                          xml.attributes().value(QLatin1String("s")).toInt(), QString()};
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            Cell &cell = cells[ref];
            cell.value = xml.readElementText();
            // A shared-string index past the end of the list gives an empty string.
            if (cell.type == QLatin1String("s"))
                cell.value = sharedStrings.value(cell.value.toInt());
        }
    }
    return cells;
}

QStringList sharedStringsOf(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    // Every text element is collected in document order, so its position in the list is the index
    // that shared-string cells refer to.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("t"))
            strings << reader.readElementText();
    }
    return strings;
}

// The number format of each cell style: custom codes from <numFmts>, in the
// order of <cellXfs>.
QStringList styleFormats(const QByteArray &stylesXml)
{
    QMap<int, QString> codes;
    QStringList formats;
    QXmlStreamReader xml(stylesXml);
    // Style elements named xf also appear outside cellXfs. The flag keeps only those in cellXfs,
    // whose order is what a cell's style index counts.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            codes[attributes.value(QLatin1String("numFmtId")).toInt()] =
                attributes.value(QLatin1String("formatCode")).toString();
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && xml.name() == QLatin1String("xf"))
            formats << codes.value(attributes.value(QLatin1String("numFmtId")).toInt());
    }
    return formats;
}

class XlsxExportTest : public th::test::AnalysisFileTest
{
protected:
    void SetUp() override
    {
        AnalysisFileTest::SetUp();
        if (th::test::findTool(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is not installed (scripts/setup installs it)";
        // The workbook goes into its own subfolder so a file listing can show it is the only file
        // written.
        output = folder.filePath(QStringLiteral("out/readings.xlsx"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(output).path()));
    }

    QByteArray unzip(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("unzip"), arguments);
        // The command is given 30 seconds. A timeout or a nonzero exit is recorded with the
        // command and unzip's error output.
        EXPECT_TRUE(process.waitForFinished(30'000));
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // With "-p", unzip writes one archive entry to standard output.
    QByteArray entry(const QString &name) { return unzip({QStringLiteral("-p"), output, name}); }

    // The cells of the first sheet; strings may be inline or shared.
    QMap<QString, Cell> cells()
    {
        // "-Z1" lists entry names one per line. Shared strings are read only when the workbook
        // contains that part, since strings may be stored inline instead.
        const bool shared = unzip({QStringLiteral("-Z1"), output}).split('\n').contains("xl/sharedStrings.xml");
        return sheetCells(entry(QStringLiteral("xl/worksheets/sheet1.xml")),
                          shared ? sharedStringsOf(entry(QStringLiteral("xl/sharedStrings.xml"))) : QStringList());
    }

    QString output;
};

} // namespace

TEST_F(XlsxExportTest, ReadsBackAsTypedDateTimeAndNumberCells)
{
    const DeviceMinute first = minuteAt(kDay, 9, 59);
    // readingOf takes raw values in tenths: 215 becomes 21.5, -5 becomes -0.5, 2047 becomes 204.7
    // and 350 becomes 35.0. The second reading falls on the next day, inside the two-day span.
    writeFile({readingOf(first, 215, 456, -5, 350), readingOf(minuteAt(kDay.addDays(1)), 2047, 5, 50, 350)});
    const qint64 rows = exportToFile(path, kNumber, MinuteSpan::ofDays(kDay, kDay.addDays(1)), SensorChoice::Both,
                                     ExportFormat::Xlsx, output);
    // The returned count is the readings written, without the heading row.
    EXPECT_EQ(rows, 2);
    // Only the workbook is left in the folder, with no temporary files beside it.
    EXPECT_EQ(QDir(QFileInfo(output).path()).entryList(QDir::Files), QStringList{QStringLiteral("readings.xlsx")});

    EXPECT_TRUE(entry(QStringLiteral("xl/workbook.xml")).contains("<sheet name=\"TH-01_____001234\""));
    const QByteArray sheet = entry(QStringLiteral("xl/worksheets/sheet1.xml"));
    // A frozen pane split below row 1 keeps the headings in view.
    EXPECT_TRUE(sheet.contains("ySplit=\"1\"") && sheet.contains("state=\"frozen\"")) << sheet.left(1000).toStdString();

    const QMap<QString, Cell> cells = this->cells();
    const QStringList formats = styleFormats(entry(QStringLiteral("xl/styles.xml")));
    const QStringList headings{QStringLiteral("Дата и время"), QStringLiteral("T внутр, °C"),
                               QStringLiteral("Rh внутр, %"), QStringLiteral("T внеш, °C"),
                               QStringLiteral("Rh внеш, %")};
    const QString columns = QStringLiteral("ABCDE");
    for (int c = 0; c < headings.size(); ++c) {
        const Cell heading = cells.value(columns[c] + QStringLiteral("1"));
        // A non-empty cell type marks the heading as text.
        EXPECT_NE(heading.type, QString()) << "a heading is text";
        EXPECT_EQ(heading.value, headings[c]);
    }
    struct Row
    {
        DeviceMinute minute;
        double values[4];
    };
    const Row expected[] = {{first, {21.5, 45.6, -0.5, 35.0}}, {minuteAt(kDay.addDays(1)), {204.7, 0.5, 5.0, 35.0}}};
    for (int r = 0; r < 2; ++r) {
        const QString row = QString::number(r + 2);
        const Cell dateTime = cells.value(QStringLiteral("A") + row);
        EXPECT_EQ(dateTime.type, QString()) << "a date-time is a number";
        // A date-time is stored as a number equal to min2date of the minute, and its style's
        // format shows it as day, month, year and minutes.
        EXPECT_DOUBLE_EQ(dateTime.value.toDouble(), min2date(expected[r].minute));
        EXPECT_EQ(formats.value(dateTime.style), QStringLiteral("dd.mm.yyyy hh:mm"));
        for (int c = 0; c < 4; ++c) {
            const Cell value = cells.value(columns[c + 1] + row);
            EXPECT_EQ(value.type, QString()) << "row " << r << " column " << c;
            EXPECT_DOUBLE_EQ(value.value.toDouble(), expected[r].values[c]);
            EXPECT_EQ(formats.value(value.style), QStringLiteral("0.0"));
        }
    }
    // There is no third data row.
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
}

TEST_F(XlsxExportTest, OneSensorGivesItsTwoColumns)
{
    writeFile({readingOf(minuteAt(kDay, 12), 215, 456, 81, 402)});
    // External alone gives columns B and C with the external headings and values 81 → 8.1 and 402
    // → 40.2. No D1 shows the internal columns are left out.
    exportToFile(path, kNumber, MinuteSpan::ofDays(kDay, kDay), SensorChoice::External, ExportFormat::Xlsx, output);
    const QMap<QString, Cell> cells = this->cells();
    EXPECT_EQ(cells.value(QStringLiteral("B1")).value, QStringLiteral("T внеш, °C"));
    EXPECT_EQ(cells.value(QStringLiteral("C1")).value, QStringLiteral("Rh внеш, %"));
    EXPECT_DOUBLE_EQ(cells.value(QStringLiteral("B2")).value.toDouble(), 8.1);
    EXPECT_DOUBLE_EQ(cells.value(QStringLiteral("C2")).value.toDouble(), 40.2);
    EXPECT_FALSE(cells.contains(QStringLiteral("D1")));
}

// An Excel sheet holds 1,048,576 rows: the heading and 1,048,575 readings.
TEST_F(XlsxExportTest, ReadingsBeyondOneSheetAreRefusedAndNoFileIsLeft)
{
    // One reading more than a sheet can hold under its heading row.
    const int readings = static_cast<int>(kXlsxMaxReadingRows) + 1;
    writeFile(th::test::calmReadings(minuteAt(kDay), readings));
    // The span's end is exclusive, so the first minute plus the reading count covers every reading
    // written.
    const MinuteSpan span = MinuteSpan{minuteAt(kDay), minuteAt(kDay) + static_cast<DeviceMinute>(readings)};
    try {
        exportToFile(path, kNumber, span, SensorChoice::Internal, ExportFormat::Xlsx, output);
        // Reaching this line means the export did not throw.
        ADD_FAILURE() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("выберите период короче или формат CSV")))
            << e.message().toStdString();
    }
    // A refused export leaves no partial workbook behind.
    EXPECT_TRUE(QDir(QFileInfo(output).path()).entryList(QDir::Files).isEmpty());
}

TEST(XlsxSheetNameTest, KeepsOnlyWhatExcelAccepts)
{
    EXPECT_EQ(xlsxSheetName(QStringLiteral("TH-01_____001234")), QStringLiteral("TH-01_____001234"));
    EXPECT_EQ(xlsxSheetName(QStringLiteral("A[1]:*?/\\")), QStringLiteral("A_1______"));
    // Apostrophes at the ends are dropped.
    EXPECT_EQ(xlsxSheetName(QStringLiteral("'TH'")), QStringLiteral("TH"));
    // A 40-character name is cut to 31 characters.
    EXPECT_EQ(xlsxSheetName(QString(40, QLatin1Char('x'))), QString(31, QLatin1Char('x')));
    // A name made only of two apostrophes becomes "_".
    EXPECT_EQ(xlsxSheetName(QStringLiteral("''")), QStringLiteral("_"));
}
