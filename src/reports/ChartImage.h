#pragma once

#include "reports/ChartFrame.h"

#include <QSize>
#include <QString>

#include <optional>

namespace th {

class ChartRenderer;

enum class ChartImageFormat { Png, Pdf };

// The format a file name asks for by its extension (.png or .pdf, any case).
std::optional<ChartImageFormat> chartImageFormat(const QString &path);

// Writes a frame of a chart, drawn at the given size in pixels, as a PNG
// image or a one-page PDF of the same proportions, by the file's extension.
// Error with a message to show when the extension is neither or the file
// cannot be written.
void saveChartImage(const QString &path, const ChartRenderer &renderer, const ChartFrame &frame, QSize size);

} // namespace th
