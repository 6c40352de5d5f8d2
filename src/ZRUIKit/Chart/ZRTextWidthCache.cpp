/*
 * Measures text widths through a hash keyed by the text alone, which holds because metricsFor
 * empties it whenever the font changes.
 */
#include "ZRUIKit/Chart/ZRTextWidthCache.h"

namespace {

constexpr qsizetype kMaxTexts = 512;

} // namespace

const QFontMetricsF &ZRTextWidthCache::metricsFor(const QFont &font)
{
    if (!m_metrics || font != m_font) {
        m_font = font;
        m_metrics.emplace(font);
        m_advances.clear();
    }
    return *m_metrics;
}

double ZRTextWidthCache::advance(const QFont &font, const QString &text)
{
    // Has to come before the lookup, as it drops widths measured in another font.
    const QFontMetricsF &metrics = metricsFor(font);
    if (const auto found = m_advances.constFind(text); found != m_advances.constEnd())
        return *found;
    if (m_advances.size() >= kMaxTexts)
        m_advances.clear();
    const double width = metrics.horizontalAdvance(text);
    m_advances.insert(text, width);
    return width;
}

double ZRTextWidthCache::ascent(const QFont &font)
{
    return metricsFor(font).ascent();
}
