#pragma once

namespace th {

class ReportCanvas;

// "Cтр. " and the page number of a logbook page; number 0 leaves an underlined
// blank to be filled in by hand.
void drawPageFooter(ReportCanvas &canvas, int pageNumber);

} // namespace th
