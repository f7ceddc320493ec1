/*
 * Builds the texts a transfer shows in its memo lines, questions and error messages. Instrument
 * number strings pass through printableText before they are put into a text. Lists of block
 * numbers are joined as "№a, №b", and exactly one block takes the singular wording.
 */
#include "database/TransferTexts.h"

#include "common/PrintableText.h"

#include <QStringList>

namespace th::transfertext {

namespace {

// The question's prefix and suffix are kept apart so that isRegisterQuestion can recognise the
// question whatever number sits between them.
QString registerPrefix()
{
    return QStringLiteral("Термогигрометр ");
}

QString registerSuffix()
{
    return QStringLiteral(" в базе данных отсутствует. Зарегистрировать его?");
}

// For example, {3, 7} gives "№3, №7", and an empty list gives an empty string.
QString numberList(const QList<int> &numbers)
{
    QStringList texts;
    for (const int n : numbers)
        texts << QStringLiteral("№%1").arg(n);
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString blockStarted(int blockNumber)
{
    return QStringLiteral("Начата запись блока №%1").arg(blockNumber);
}

QString blockWritten(const QString &numberString, DateTime blockStart, qint64 byteLength)
{
    // The block start is shown with dateTimeText, and byteLength is shown as a plain number with
    // no grouping.
    return QStringLiteral("Блок данных с Термогигрометра ") + printableText(numberString)
           + QStringLiteral("  (начало блока ") + dateTimeText(blockStart)
           + QStringLiteral(") длина записанного блока - ") + QString::number(byteLength) + QStringLiteral(" байт");
}

QString blockWrittenOk()
{
    return QStringLiteral("Блок успешно записан");
}

QString readingsSkipped(const SkippedReadings &skipped)
{
    QStringList parts;
    // Parts come in a fixed order, after-limit first, and zero counts are left out. For example,
    // afterLimit 2 and withoutMinute 5 give two parts joined by a comma.
    if (skipped.afterLimit > 0) {
        parts << QStringLiteral("позже 00:00 завтрашнего дня - %1 (их перенесёт \"Все блоки\", когда часы ПК "
                                "и ТГ будут верны)")
                     .arg(skipped.afterLimit);
    }
    if (skipped.beforeProduction > 0)
        parts << QStringLiteral("раньше дня выпуска ТГ - %1").arg(skipped.beforeProduction);
    if (skipped.withoutMinute > 0)
        parts << QStringLiteral("до первой установки времени в блоке - %1").arg(skipped.withoutMinute);
    // With no part, nothing was skipped, and the empty result tells the caller to add no line.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Не записаны показания: ") + parts.join(QStringLiteral(", "));
}

QString blankLine()
{
    // The blank line is a single space, not an empty string.
    return QStringLiteral(" ");
}

QString noBlockSelected()
{
    return QStringLiteral("Не выбран блок данных");
}

QString registerQuestion(const QString &numberString)
{
    return registerPrefix() + printableText(numberString) + registerSuffix();
}

bool isRegisterQuestion(const QString &text)
{
    // True for the text of registerQuestion with any number string between the prefix and the
    // suffix.
    return text.startsWith(registerPrefix()) && text.endsWith(registerSuffix());
}

QString overwriteQuestion()
{
    return QStringLiteral("Блок уже отмечен как записанный. Перезаписать его?");
}

QString noNewBlocks()
{
    return QStringLiteral("Нет новых блоков для сохранения на ПК");
}

QString runFinished()
{
    return QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН");
}

QString runSummary(int count)
{
    return QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: %1.").arg(count);
}

QString runSummaryIncomplete(int count)
{
    return QStringLiteral("ЗАПИСАНЫ НЕ ВСЕ БЛОКИ: карта прочитана не до конца. Всего записано блоков: %1.").arg(count);
}

QString blockNotWritten(const QList<int> &blockNumbers)
{
    // Exactly one number takes the singular wording; any other count, an empty list included,
    // takes the plural wording with numberList.
    if (blockNumbers.size() == 1) {
        return QStringLiteral("Блок данных №%1 не записан в базу данных и не отмечен на карте как записанный.")
            .arg(blockNumbers.first());
    }
    return QStringLiteral("Блоки данных %1 не записаны в базу данных и не отмечены на карте как записанные.")
        .arg(numberList(blockNumbers));
}

QString blockNotMarked(const QList<int> &blockNumbers)
{
    if (blockNumbers.size() == 1) {
        // The text ends with ": " because markWrittenBlocks appends the error message directly
        // after it.
        return QStringLiteral("Блок данных №%1 записан в базу данных, но не отмечен на карте как записанный: ")
            .arg(blockNumbers.first());
    }
    return QStringLiteral("Блоки данных %1 записаны в базу данных, но не отмечены на карте как записанные: ")
        .arg(numberList(blockNumbers));
}

QString blockMarkNotConfirmed(const QList<int> &blockNumbers)
{
    if (blockNumbers.size() == 1) {
        // This text also ends with ": ", and markWrittenBlocks appends the flush error after it.
        return QStringLiteral("Блок данных №%1 записан в базу данных и отмечен на карте, но отметка не "
                              "подтверждена картой: ")
            .arg(blockNumbers.first());
    }
    return QStringLiteral("Блоки данных %1 записаны в базу данных и отмечены на карте, но отметки не "
                          "подтверждены картой: ")
        .arg(numberList(blockNumbers));
}

} // namespace th::transfertext
