/*
 * Produces the demo's rows from a pseudo-random engine that starts from a fixed seed, so a run can
 * be repeated. Each row gets quote figures derived from one another, a trend text, a shared
 * picture and an alternating flag, in the cell order the demo's column table expects. The pictures
 * are painted once and then handed out as implicitly shared copies.
 */
#include "ZRStdUI/TableDemo/ZRPerfDemoRowGenerator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <random>

namespace ZRPerfDemoRowGenerator {

namespace {

constexpr unsigned kSeed = 20260901;

QImage makeThumbnail(int i)
{
    QImage image(56, 36, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; clearing them keeps the corners outside the rounded
    // rectangle transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Hue steps of 47 degrees give the eight pictures distinct colours: 0, 47, 94 up to 329 for i
    // = 7.
    const QColor base = QColor::fromHsv((i * 47) % 360, 170, 215);
    QLinearGradient gradient(0, 0, 0, 36);
    gradient.setColorAt(0, base.lighter(120));
    gradient.setColorAt(1, base.darker(125));
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 56, 36), 4, 4);
    painter.fillPath(path, gradient);
    QPolygonF line;
    // Seven points at x = 4, 12 up to 52, with y between 5 and 31, so the curve stays inside the
    // 56 by 36 picture; i shifts its phase.
    for (int k = 0; k <= 6; ++k)
        line << QPointF(4 + 8 * k, 18 - 13 * std::sin(0.9 * k + 1.3 * i));
    painter.setPen(QPen(QColor(255, 255, 255, 210), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    return image;
}

} // namespace

const QList<QImage> &thumbnails()
{
    // A function-local static: built once, safely when two generations overlap.
    static const QList<QImage> images = [] {
        QList<QImage> list;
        for (int i = 0; i < 8; ++i)
            list << makeThumbnail(i);
        return list;
    }();
    return images;
}

// The engine is local, so overlapping calls share no random state. Adding, removing or moving a
// draw changes all the values drawn after it. A count of zero or less gives an empty list.
QList<ZRTableRow> generate(int count)
{
    static const std::array<const char *, 10> first = {"Global", "Asia", "United", "Premier", "Advanced",
                                                        "Superior", "National", "Pioneer", "Dynamic", "Quantum"};
    static const std::array<const char *, 10> second = {"Technology", "Energy", "Finance", "Healthcare",
                                                         "Industries", "Resources", "Logistics", "Digital",
                                                         "Capital", "Materials"};
    static const std::array<const char *, 6> third = {"Berhad", "Group", "Holdings", "Corp", "Inc", "Ltd"};
    const QList<QImage> &images = thumbnails();
    std::mt19937 rng(kSeed);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    QList<ZRTableRow> rows;
    rows.reserve(qMax(0, count));
    for (int i = 0; i < count; ++i) {
        const double prev = uniform(0.1, 20.0);
        const double open = prev * uniform(0.98, 1.02);
        // Low is at most the smaller of prev and open, and high at least the larger, so last falls
        // in a valid range. With prev 10 and open 10.1, low is between 9.5 and 10 and high between
        // 10.1 and 10.605.
        const double low = std::min(prev, open) * uniform(0.95, 1.0);
        const double high = std::max(prev, open) * uniform(1.0, 1.05);
        const double last = uniform(low, high);
        const double change = last - prev;
        const double changePct = prev == 0 ? 0 : change / prev * 100;
        const qint64 volume = std::uniform_int_distribution<qint64>(1000, 50000999)(rng);
        const double amount = double(volume) * last / 10000;

        QString code;
        const int letters = 3 + pick(3);
        for (int k = 0; k < letters; ++k)
            code += QChar('A' + pick(26));
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(first[pick(10)]), QLatin1String(second[pick(10)]),
                                      QLatin1String(third[pick(6)]));
        ZRTableRow row;
        row.cells.reserve(22);
        // The position of a cell is its column: 11 quote cells, 8 filler figures, then trend text,
        // picture and flag make 22, matching kColumns in the demo page.
        row.cells << code << name << last << change << changePct << prev << open << high << low << volume
                  << amount << uniform(0, 90) << uniform(0, 5) << uniform(-30, 100) << uniform(1, 5000)
                  << uniform(1, 5000) << uniform(-30, 120) << uniform(0.1, 30) << uniform(0.1, 30);
        // Moves within 0.05 percent count as flat: 0.04 gives "平", which equals neither trend box.
        row.cells << (changePct > 0.05 ? QStringLiteral("涨") : changePct < -0.05 ? QStringLiteral("跌")
                                                                                 : QStringLiteral("平"));
        row.cells << images.at(i % 8) << (i % 2 == 0);
        rows << std::move(row);
    }
    return rows;
}

} // namespace ZRPerfDemoRowGenerator
