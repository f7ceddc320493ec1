/*
 * Runs card preparation without windows. It reads DEVICE, --percent (default 50, range 0 to 100)
 * and --yes, which answers every question. PrintedPreparationView keeps the formatting memo and
 * the information lines in memory and ignores window and progress calls. The lines are printed
 * once prepare returns, whether or not it completed. Only a Completed end gives exit code 0; any
 * other end gives 1.
 */
#include "app/CardDrives.h"
#include "app/Command.h"
#include "app/CommandDialogs.h"
#include "app/Commands.h"

#include "card/CardPreparation.h"
#include "card/CardVolume.h"
#include "card/PreparationView.h"
#include "common/Errors.h"
#include "platform/CardAccess.h"

#include <QDir>
#include <QTextStream>

namespace th {

namespace {

constexpr int kMaxPercent = 100;

// The formatting window's memo and the information memo as text, printed once
// the preparation has ended.
class PrintedPreparationView : public PreparationView
{
public:
    void showFormatWindow() override {}
    void closeFormatWindow() override {}
    // The whole text becomes a single entry, replacing whatever the memo held.
    void setFormatText(const QString &text) override { formatLines = QStringList{text}; }
    void clearFormatMemo() override { formatLines.clear(); }
    // The returned index is what replaceFormatLine later takes: the third line appended gives 2.
    int appendFormatLine(const QString &line) override
    {
        formatLines << line;
        return int(formatLines.size() - 1);
    }
    // The index must come from appendFormatLine after the last clearFormatMemo or setFormatText,
    // since both drop earlier lines.
    void replaceFormatLine(int index, const QString &line) override { formatLines[index] = line; }
    void appendInfoLine(const QString &line) override { infoLines << line; }
    void setAbortEnabled(bool) override {}
    void pieceWritten() override {}
    void preparationEnded() override {}

    void print(QTextStream &out) const
    {
        // All format lines are printed before all information lines, however the two were
        // interleaved.
        for (const QString &line : formatLines + infoLines)
            out << line << '\n';
    }

    QStringList formatLines;
    QStringList infoLines;
};

} // namespace

int runPrepareCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString device = args.positional(QStringLiteral("DEVICE"));
    const auto percentText = args.option(QStringLiteral("--percent"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    args.finish();
    const int percent = percentText ? integerArgument(*percentText, QStringLiteral("--percent")) : 50;
    // The range is checked on the parsed number, so "--percent 150" is a usage error.
    if (percent < 0 || percent > kMaxPercent)
        throw UsageError(QStringLiteral("--percent: ожидается число от 0 до 100, задано %1").arg(percent));

    // Both streams are the error stream, and --yes gives the answer, so standard output carries
    // only the printed memo.
    CommandDialogs dialogs(context.err, context.err, yes);
    CardVolume volume(dialogs);
    volume.setSelectedEntry(preparedCardEntry(device, context.options.devices));
    const auto formatter = card_access::formatter();
    PrintedPreparationView view;
    CardPreparation preparation(volume, *formatter, view, QDir::currentPath());
    const PreparationEnd end = preparation.prepare(percent);
    view.print(context.out);
    return end == PreparationEnd::Completed ? 0 : 1;
}

} // namespace th
