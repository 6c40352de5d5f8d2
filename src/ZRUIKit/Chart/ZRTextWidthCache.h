#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <optional>

// The advance of texts in one font, each text measured once: a legend asks
// for the same few texts at every push and paint, and shaping them is far
// dearer than looking them up. Another font forgets them; so does growing
// past a few hundred texts (values that keep changing). Main thread only.
class ZRUIKIT_EXPORT ZRTextWidthCache
{
public:
    double advance(const QFont &font, const QString &text);
    double ascent(const QFont &font);

private:
    const QFontMetricsF &metricsFor(const QFont &font);

    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    QHash<QString, double> m_advances;
};
