/*
 * Builds the card map from a walk over the card data file's blocks and turns it into display
 * nodes. buildCardMap keeps what the walk reports (used sectors, last tested sector, damage text),
 * builds the file node at once and stores each walked block with its state image. It asks the
 * registration callback only once per distinct instrument number. CardMap::node builds a block's
 * node and its children only on request, by top-level index, with index 0 standing for the file
 * node.
 */
#include "card/CardMap.h"

#include "card/BlockWalk.h"
#include "common/PrintableText.h"
#include "common/TimeBase.h"

#include <QHash>

namespace th {

namespace {

// A node with no children and no header sector, so isBlock() is false for it.
CardMapNode leaf(const QString &text)
{
    return {text, {}, CardMapNode::kNoSector, CardMapNode::kNoStateImage};
}

CardMapNode branch(const QString &text, QList<CardMapNode> children)
{
    return {text, std::move(children), CardMapNode::kNoSector, CardMapNode::kNoStateImage};
}

// The three leaves keep a fixed order: first sector, last sector, used sectors.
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

// Child order matters: start time and end time come first, because cardMapClick reads children 0
// and 1 as the block's start and end labels.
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

// The index must lie in 0..nodeCount()-1. Index k from 1 upward maps to blocks[k-1], so index 3
// reads blocks.at(2) and its text begins with "3".
CardMapNode CardMap::node(qsizetype index) const
{
    if (index == 0)
        return fileNode;
    const CardMapBlock &block = blocks.at(index - 1);
    const QString number = block.walked.header.instrument.numberString();
    CardMapNode node = branch(QString::number(index) + QStringLiteral(" Данные с ТГ №") + printableText(number),
                              blockChildren(block.walked));
    // Setting headerSector makes isBlock() true and gives headerPosition() a sector to work from;
    // a missing state image stays kNoStateImage.
    node.headerSector = block.walked.headerSector;
    node.stateIndex = block.stateIndex;
    return node;
}

CardMap buildCardMap(const QString &sdFileName, const CardFileSectors &sectors, const RegistrationCheck &isRegistered)
{
    // If the walk throws, nothing below runs and no map is returned, so the caller's previous map
    // is left untouched.
    BlockWalk walk = walkBlocks(sdFileName);

    CardMap map;
    map.lastUsedSector = walk.lastUsedSector;
    map.blockHeaderBuffer = walk.lastSector;
    map.damage = walkDamageText(walk, sdFileName);
    map.fileNode = fileNode(sdFileName, sectors);
    map.blocks.reserve(walk.blocks.size());

    // One look at the data folder per instrument and build.
    QHash<QString, bool> registered;
    for (const WalkedBlock &walked : walk.blocks) {
        CardMapBlock block{walked};
        const QString number = block.walked.header.instrument.numberString();
        // Overwritten on every block, so it ends as the last block's number, or stays empty when
        // the walk found no block.
        map.thNumberString = number;
        if (!block.walked.header.isRecorded()) {
            block.stateIndex = CardMapNode::kNewBlockImage;
            map.newBlocks = true;
        }
        // The hash caches each instrument's answer: ten blocks from two instruments cause only two
        // isRegistered calls.
        auto known = registered.constFind(number);
        if (known == registered.constEnd())
            known = registered.insert(number, isRegistered(number));
        // This runs after the not-recorded check, so a block that is both unrecorded and
        // unregistered shows kUnregisteredImage; newBlocks is set in both cases.
        if (!*known) {
            block.stateIndex = CardMapNode::kUnregisteredImage;
            map.newBlocks = true;
        }
        map.blocks.append(block);
    }
    return map;
}

} // namespace th
