/*
 * Writes the readings of a span to an .xlsx workbook with libxlsxwriter. The workbook is built in
 * a temporary file beside the target and renamed into place only once it is closed and synced to
 * disk. writeXlsx sets up one sheet with widths, formats and a frozen heading row, then streams
 * rows from forEachExportRow, each a date-time cell and one number per chosen column. Any library
 * error, and the row limit, throw FileError; the temporary file is then removed by QTemporaryFile.
 * The final file takes the target's permissions if the target exists, otherwise those the umask
 * gives.
 */
#include "analysis/XlsxExport.h"

#include "common/Errors.h"
#include "database/MinuteRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace th {

namespace {

constexpr double kTenths = 10.0;
// Excel rejects sheet names longer than 31 characters.
constexpr int kSheetNameLength = 31;
constexpr char kDateTimeFormat[] = "dd.mm.yyyy hh:mm";
constexpr char kReadingFormat[] = "0.0";
constexpr double kDateTimeWidth = 17;
constexpr double kReadingWidth = 13;
const QString kDateTimeHeading = QStringLiteral("Дата и время");

// Frees a workbook that an exception leaves unclosed; after workbook_close nothing is left for it
// to free.
struct WorkbookFree
{
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

FileError writeError(const QString &path, const QString &reason)
{
    return FileError(QStringLiteral("Ошибка записи файла %1: %2").arg(path, reason));
}

// Turns a libxlsxwriter error code into FileError, using the library's own message.
void check(lxw_error error, const QString &path)
{
    if (error != LXW_NO_ERROR)
        throw writeError(path, QString::fromUtf8(lxw_strerror(error)));
}

// Permissions of a new file as the user's umask makes them.
QFile::Permissions newFilePermissions()
{
    // umask cannot be read without being set: setting 0 returns the old mask, and the next line
    // puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022: 0666 & ~022 = 0644, so the owner reads and writes while group and
    // others only read.
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions permissions;
    const std::pair<mode_t, QFile::Permission> bits[] = {{S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner},
                                                         {S_IRGRP, QFile::ReadGroup}, {S_IWGRP, QFile::WriteGroup},
                                                         {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}};
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

} // namespace

QString xlsxSheetName(const QString &instrument)
{
    QString name = instrument;
    // Each of the characters Excel forbids in sheet names becomes '_'; e.g. "A:1'" ends up as
    // "A_1".
    for (QChar &c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name.truncate(kSheetNameLength);
    // Excel needs a non-empty name, so a name that is left empty becomes "_".
    return name.isEmpty() ? QStringLiteral("_") : name;
}

qint64 writeXlsx(const QString &dbFileName, const QString &instrument, const MinuteSpan &span, SensorChoice sensors,
                 const QString &path, const ExportProgress &progress)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Created in the target's folder so the final rename stays within one file system;
    // QTemporaryFile fills in the XXXXXX.
    QTemporaryFile part(folder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw writeError(path, part.errorString());
    // Closed so that libxlsxwriter can open the file by name; the object still owns the name and
    // deletes the file when it goes out of scope, until autoRemove is turned off.
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());

    lxw_workbook_options options{};
    // In this mode the library needs rows written in ascending order, which the time-ordered rows
    // below provide.
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    Workbook workbook(workbook_new_opt(partName.constData(), &options));
    if (!workbook)
        throw writeError(path, QStringLiteral("не удалось создать книгу Excel"));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), xlsxSheetName(instrument).toUtf8().constData());
    if (!sheet)
        throw writeError(path, QStringLiteral("не удалось создать лист Excel"));
    lxw_format *heading = workbook_add_format(workbook.get());
    format_set_bold(heading);
    lxw_format *dateTime = workbook_add_format(workbook.get());
    format_set_num_format(dateTime, kDateTimeFormat);
    lxw_format *reading = workbook_add_format(workbook.get());
    format_set_num_format(reading, kReadingFormat);

    const std::vector<ExportColumn> columns = exportColumns(sensors);
    // Column 0 holds the date-time and the readings fill columns 1 to lastColumn, so lastColumn
    // equals the number of reading columns.
    const auto lastColumn = static_cast<lxw_col_t>(columns.size());
    check(worksheet_set_column(sheet, 0, 0, kDateTimeWidth, nullptr), path);
    // The column range is inclusive, 1 to lastColumn.
    check(worksheet_set_column(sheet, 1, lastColumn, kReadingWidth, nullptr), path);
    // Freezes row 0, so the headings stay in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    check(worksheet_write_string(sheet, 0, 0, kDateTimeHeading.toUtf8().constData(), heading), path);
    for (lxw_col_t c = 0; c < lastColumn; ++c)
        check(worksheet_write_string(sheet, 0, c + 1, columns[c].heading.toUtf8().constData(), heading), path);

    qint64 rows = 0;
    forEachExportRow(dbFileName, span, progress, [&](DeviceMinute minute, const MinuteRecord &record) {
        // Tested before writing: once 1,048,575 reading rows are written, the sheet (with its
        // heading) is full, and the next row throws.
        if (rows == kXlsxMaxReadingRows) {
            throw writeError(path, QStringLiteral("лист Excel вмещает не больше %1 строк показаний; "
                                                  "выберите период короче или формат CSV")
                                       .arg(kXlsxMaxReadingRows));
        }
        // Incremented first, so the first reading lands in row 1, below the headings.
        const auto row = static_cast<lxw_row_t>(++rows);
        check(worksheet_write_number(sheet, row, 0, min2date(minute), dateTime), path);
        for (lxw_col_t c = 0; c < lastColumn; ++c) {
            const int tenths = record.reading(columns[c].sensor, columns[c].quantity);
            // Readings are tenths: 85 is written as 8.5, shown with one decimal.
            check(worksheet_write_number(sheet, row, c + 1, tenths / kTenths, reading), path);
        }
    });

    // workbook_close writes and frees the workbook itself, so ownership is released from the smart
    // pointer first to avoid a second free.
    check(workbook_close(workbook.release()), path);
    // On disk before it takes the target's name, so a crash leaves the old file or the whole new one.
    QFile written(part.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw writeError(path, written.errorString());
    // Flushes the data to disk before the rename; without it a crash after the rename could leave
    // an incomplete file under the target's name.
    if (::fdatasync(written.handle()) != 0)
        throw writeError(path, QString::fromLocal8Bit(std::strerror(errno)));
    written.close();
    // A file replaced keeps its permissions; a new one gets those of the umask
    // rather than the private ones of the temporary file.
    const QFileInfo target(path);
    if (!QFile::setPermissions(part.fileName(), target.exists() ? target.permissions() : newFilePermissions()))
        throw writeError(path, QStringLiteral("не удалось задать права доступа"));
    // rename replaces an existing target in one step, so readers see either the old file or the
    // complete new one.
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0)
        throw writeError(path, QString::fromLocal8Bit(std::strerror(errno)));
    // Reached only after a successful rename; any earlier throw leaves autoRemove on, so the
    // partial file is deleted.
    part.setAutoRemove(false);
    return rows;
}

} // namespace th
