#include "card/CardMap.h"

#include "card/BlockWalk.h"
#include "common/PrintableText.h"
#include "common/TimeBase.h"

#include <QHash>

namespace th {

namespace {

CardMapNode leaf(const QString &text)
{
    return {text, {}, CardMapNode::kNoSector, CardMapNode::kNoStateImage};
}

CardMapNode branch(const QString &text, QList<CardMapNode> children)
{
    return {text, std::move(children), CardMapNode::kNoSector, CardMapNode::kNoStateImage};
}

CardMapNode fileNode(const QString &sdFileName, const CardFileSectors &sectors)
{
    return branch(QStringLiteral("Файл \"") + sdFileName + u'"',
                  {leaf(QStringLiteral("Начальный сектор файла - ") + QString::number(sectors.fileFirstSector)),
                   leaf(QStringLiteral("Последний сектор файла - ") + QString::number(sectors.fileLastSector)),
                   leaf(QStringLiteral("Занято секторов - ") + QString::number(sectors.usedSectors))});
}

CardMapNode sensorNode(const QString &text, const Descriptor &sensor, const QString &recheckDate)
{
    return branch(text, {leaf(QStringLiteral("Номер датчика - ") + printableText(sensor.numberString())),
                         leaf(QStringLiteral("Следующая поверка - ") + recheckDate),
                         leaf(QStringLiteral("UID датчика - ") + sensor.uidText())});
}

QList<CardMapNode> blockChildren(const WalkedBlock &block)
{
    const BlockHeader &h = block.header;
    // The instrument's re-check date stands for its sensors too.
    const QString recheckDate = h.instrument.recheckDateText();
    return {
        leaf(QStringLiteral("Время начала блока - ") + dateTimeText(record2DateTime(h.startTime))),
        leaf(QStringLiteral("Время конца блока - ") + dateTimeText(record2DateTime(h.endTime))),
        branch(QStringLiteral("Термогигрометр"),
               {leaf(QStringLiteral("Номер ТГ - ") + printableText(h.instrument.numberString())),
                leaf(QStringLiteral("Следующая поверка - ") + recheckDate),
                leaf(QStringLiteral("UID ТГ - ") + h.instrument.uidText())}),
        sensorNode(QStringLiteral("Внутренний датчик"), h.internalSensor, recheckDate),
        sensorNode(QStringLiteral("Внешний датчик"), h.externalSensor, recheckDate),
        branch(QStringLiteral("Блок данных"),
               {leaf(QStringLiteral("Всего точек данных - ") + QString::number(h.dataPointCount())),
                leaf(QStringLiteral("Длина данных в байтах - ") + QString::number(h.dataLength)),
                leaf(QStringLiteral("Длина блока в секторах - ") + QString::number(h.blockLength)),
                leaf(QStringLiteral("Начальный сектор блока - ") + QString::number(block.headerSector))}),
        leaf(QStringLiteral("Блок данных был записан на диск - ")
             + (h.isRecorded() ? QStringLiteral("     Да") : QStringLiteral("     Нет"))),
    };
}

} // namespace

CardMap buildCardMap(const QString &sdFileName, const CardFileSectors &sectors,
                     const RegistrationCheck &isRegistered)
{
    const BlockWalk walk = walkBlocks(sdFileName);

    CardMap map;
    map.lastUsedSector = walk.lastUsedSector;
    map.blockHeaderBuffer = walk.lastSector;
    map.damage = walkDamageText(walk, sdFileName);
    map.nodes.reserve(walk.blocks.size() + 1);
    map.nodes.append(fileNode(sdFileName, sectors));

    // One look at the data folder per instrument and build.
    QHash<QString, bool> registered;
    int k = 0;
    for (const WalkedBlock &block : walk.blocks) {
        const QString number = block.header.instrument.numberString();
        map.thNumberString = number;

        CardMapNode node = branch(QString::number(++k) + QStringLiteral(" Данные с ТГ №") + number,
                                  blockChildren(block));
        node.headerSector = block.headerSector;
        if (!block.header.isRecorded()) {
            node.stateIndex = CardMapNode::kNewBlockImage;
            map.newBlocks = true;
        }
        auto known = registered.constFind(number);
        if (known == registered.constEnd())
            known = registered.insert(number, isRegistered(number));
        if (!*known) {
            node.stateIndex = CardMapNode::kUnregisteredImage;
            map.newBlocks = true;
        }
        map.nodes.append(std::move(node));
    }
    return map;
}

} // namespace th
