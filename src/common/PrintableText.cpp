/*
 * Rewrites the by-value copy in place, each Other_Control character becoming "?".
 */
#include "common/PrintableText.h"

namespace th {

QString printableText(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace th
