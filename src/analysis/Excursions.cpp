/*
 * Turns a minute-by-minute stream of one quantity into excursion runs: outside opens or extends
 * the current run, within closes it into the list, and finish closes the last run and hands the
 * list over; mergeExcursions then joins two time-ordered lists.
 */
#include "analysis/Excursions.h"

#include <algorithm>

namespace th {

namespace {

constexpr double kTenths = 10.0;

} // namespace

void ExcursionRuns::outside(DeviceMinute minute, int tenths, int excess)
{
    if (!m_run) {
        m_run = Excursion{m_quantity, minute, minute, tenths / kTenths, minute};
        m_peakExcess = excess;
        return;
    }
    m_run->last = minute;
    // Strictly greater, so a later reading equally far out keeps the earlier peak and its minute.
    if (excess > m_peakExcess) {
        m_run->peak = tenths / kTenths;
        m_run->peakAt = minute;
        m_peakExcess = excess;
    }
}

void ExcursionRuns::within()
{
    if (m_run) {
        m_runs.push_back(*m_run);
        m_run.reset();
    }
}

std::vector<Excursion> ExcursionRuns::finish()
{
    within();
    return std::move(m_runs);
}

std::vector<Excursion> mergeExcursions(std::vector<Excursion> temperature, const std::vector<Excursion> &humidity)
{
    const auto middle = static_cast<std::ptrdiff_t>(temperature.size());
    temperature.insert(temperature.end(), humidity.begin(), humidity.end());
    std::inplace_merge(temperature.begin(), temperature.begin() + middle, temperature.end(),
                       [](const Excursion &a, const Excursion &b) { return a.first < b.first; });
    return temperature;
}

} // namespace th
