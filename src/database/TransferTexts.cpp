#include "database/TransferTexts.h"

namespace th::transfertext {

namespace {

QString registerPrefix()
{
    return QStringLiteral("Термогигрометр ");
}

QString registerSuffix()
{
    return QStringLiteral(" в базе данных отсутствует. Зарегистрировать его?");
}

} // namespace

QString blockStarted(int blockNumber)
{
    return QStringLiteral("Начата запись блока №%1").arg(blockNumber);
}

QString blockWritten(const QString &numberString, DateTime blockStart, qint64 byteLength)
{
    return QStringLiteral("Блок данных с Термогигрометра ") + numberString + QStringLiteral("  (начало блока ")
           + dateTimeText(blockStart) + QStringLiteral(") длина записанного блока - ") + QString::number(byteLength)
           + QStringLiteral(" байт");
}

QString blockWrittenOk()
{
    return QStringLiteral("Блок успешно записан");
}

QString blankLine()
{
    return QStringLiteral(" ");
}

QString noBlockSelected()
{
    return QStringLiteral("Не выбран блок данных");
}

QString registerQuestion(const QString &numberString)
{
    return registerPrefix() + numberString + registerSuffix();
}

bool isRegisterQuestion(const QString &text)
{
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

QString blockNotWritten(int blockNumber)
{
    return QStringLiteral("Блок данных №%1 не записан в базу данных и не отмечен на карте как записанный.")
        .arg(blockNumber);
}

QString blockNotMarked(int blockNumber)
{
    return QStringLiteral("Блок данных №%1 записан в базу данных, но не отмечен на карте как записанный: ")
        .arg(blockNumber);
}

} // namespace th::transfertext
