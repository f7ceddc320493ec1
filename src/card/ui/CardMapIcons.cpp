/*
 * Draws the card map's state icons at run time. Each icon is a 16-pixel pixmap, cleared to
 * transparent, with a filled shape and a white mark, wrapped in a QIcon. cardMapStateIcon picks
 * one by the image index that CardMapNode defines, and returns a null icon for any other index.
 */
#include "card/ui/CardMapIcons.h"

#include "card/CardMapNode.h"

#include <QPainter>
#include <QPixmap>

namespace th {

namespace {

constexpr int kSide = 16;
constexpr int kMargin = 1;
constexpr qreal kStroke = 2.5;
const QColor kNewBlockColor(0x2E, 0x9E, 0x3C);
const QColor kUnregisteredColor(0xD3, 0x2F, 0x2F);

QPixmap blankPixmap()
{
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon newBlockIcon()
{
    QPixmap pixmap = blankPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kNewBlockColor);
    // The shape is inset by the margin on every side, so the antialiased edge stays inside the
    // pixmap.
    p.drawEllipse(QRectF(kMargin, kMargin, kSide - 2 * kMargin, kSide - 2 * kMargin));
    p.setPen(QPen(Qt::white, kStroke, Qt::SolidLine, Qt::FlatCap));
    // The plus sign is two strokes of half the side, crossing at the centre, drawn from 4 to 12.
    // Flat caps keep their ends square.
    const qreal mid = kSide / 2.0;
    const qreal arm = kSide / 4.0;
    p.drawLine(QPointF(mid - arm, mid), QPointF(mid + arm, mid));
    p.drawLine(QPointF(mid, mid - arm), QPointF(mid, mid + arm));
    return QIcon(pixmap);
}

QIcon unregisteredIcon()
{
    QPixmap pixmap = blankPixmap();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kUnregisteredColor);
    p.drawRoundedRect(QRectF(kMargin, kMargin, kSide - 2 * kMargin, kSide - 2 * kMargin), 2, 2);
    QFont font = p.font();
    font.setBold(true);
    // The question mark is 12 pixels tall, which leaves room inside the 14-pixel square.
    font.setPixelSize(kSide - 4);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}

} // namespace

QIcon cardMapStateIcon(int stateIndex)
{
    switch (stateIndex) {
    case CardMapNode::kNewBlockImage:
        return newBlockIcon();
    case CardMapNode::kUnregisteredImage:
        return unregisteredIcon();
    default:
        return {};
    }
}

} // namespace th
