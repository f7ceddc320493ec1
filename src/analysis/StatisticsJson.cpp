/*
 * Turns a PeriodStatistics into one indented JSON document for other programs. Small helpers
 * render minutes and days as fixed-pattern strings and absent numbers as null. quantityObject
 * builds the same min, min_at, max, max_at and mean fields for either quantity, and statisticsJson
 * adds the MKT to the temperature object only. The excursions and gaps follow as arrays of
 * objects.
 */
#include "analysis/StatisticsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace th {

namespace {

QJsonValue minuteValue(DeviceMinute m)
{
    // A fixed pattern rather than the locale's, so readers get the same form everywhere, e.g.
    // 2020-03-05T14:20.
    return minuteDateTime(m).toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

QJsonValue dayValue(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QJsonValue optionalNumber(const std::optional<double> &value)
{
    // Gives an explicit JSON null where the period has no value, instead of dropping the key.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject quantityObject(const QuantityStatistics &q)
{
    // A default QJsonValue is null, so a missing extreme and its minute both come out as null,
    // just as the mean does.
    return {
        {QStringLiteral("min"), q.min ? QJsonValue(q.min->value) : QJsonValue()},
        {QStringLiteral("min_at"), q.min ? minuteValue(q.min->at) : QJsonValue()},
        {QStringLiteral("max"), q.max ? QJsonValue(q.max->value) : QJsonValue()},
        {QStringLiteral("max_at"), q.max ? minuteValue(q.max->at) : QJsonValue()},
        {QStringLiteral("mean"), optionalNumber(q.mean)},
    };
}

QString quantityName(RangeKind kind)
{
    return kind == RangeKind::Temperature ? QStringLiteral("temperature") : QStringLiteral("humidity");
}

} // namespace

QByteArray statisticsJson(const PeriodStatistics &s, const QString &instrument)
{
    QJsonObject temperature = quantityObject(s.temperature);
    // MKT is a temperature figure, so only the temperature object carries it; humidity has no such
    // key.
    temperature.insert(QStringLiteral("mkt"), optionalNumber(s.mkt));

    QJsonArray excursions;
    // Each excursion names its quantity, because temperature and humidity runs share one array.
    for (const Excursion &e : s.excursions) {
        excursions.append(QJsonObject{
            {QStringLiteral("quantity"), quantityName(e.quantity)},
            {QStringLiteral("from"), minuteValue(e.first)},
            {QStringLiteral("to"), minuteValue(e.last)},
            {QStringLiteral("minutes"), e.minutes()},
            {QStringLiteral("peak"), e.peak},
        });
    }
    QJsonArray gaps;
    for (const Gap &g : s.gaps) {
        gaps.append(QJsonObject{
            {QStringLiteral("from"), minuteValue(g.first)},
            {QStringLiteral("to"), minuteValue(g.last)},
            {QStringLiteral("minutes"), g.minutes()},
        });
    }

    // QJsonObject keeps its keys sorted, so the written order is alphabetical, not the order
    // listed here.
    const QJsonObject root{
        {QStringLiteral("instrument"), instrument},
        {QStringLiteral("sensor"),
         s.sensor == SensorSide::Internal ? QStringLiteral("internal") : QStringLiteral("external")},
        {QStringLiteral("from"), dayValue(s.span.firstDay())},
        {QStringLiteral("to"), dayValue(s.span.lastDay())},
        {QStringLiteral("minutes"), s.minutes},
        {QStringLiteral("readings"), s.readings},
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("humidity"), quantityObject(s.humidity)},
        {QStringLiteral("out_of_range"), QJsonObject{{QStringLiteral("temperature_minutes"), s.temperatureOutOfRange},
                                                     {QStringLiteral("humidity_minutes"), s.humidityOutOfRange}}},
        {QStringLiteral("excursions"), excursions},
        {QStringLiteral("gaps"), gaps},
    };
    // toJson gives UTF-8 bytes, ready to write out unchanged.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace th
