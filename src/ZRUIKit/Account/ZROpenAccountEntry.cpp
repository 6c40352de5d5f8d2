/*
 * Paints a glowing button from gradient tables and keeps its visibility in step with the user's
 * account state. Account messages and refreshState() end in applyState(), which asks shouldShow()
 * afresh and acts when the answer differs from m_shown. updateContent() sets the label, sizes the
 * widget from preferredWidth() and then places the label in it. paintEvent() picks a table by
 * theme and turns its entries into brushes through stateless helpers.
 */
#include "ZRUIKit/Account/ZROpenAccountEntry.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct EntryStop
{
    // A fraction from 0 to 1 in an EntryLayer, but a distance in pixels in the lists given to
    // entryHighlightBrush().
    double position;
    int r, g, b;
    double a;
};

// A radial layer: an ellipse centred at (cx, cy) with axes ending at (ax, ay)
// and (bx, by), all relative to the widget's size.
struct EntryLayer
{
    double opacity;
    double cx, cy, ax, ay, bx, by;
    std::vector<EntryStop> stops;
};

// Alpha is scaled from 0..1 to 0..255 and rounded, so 0.568 becomes 144.84 and then 145.
QColor entryColor(const EntryStop &stop)
{
    return QColor(stop.r, stop.g, stop.b, int(std::lround(stop.a * 255)));
}

// The gradient is a circle of radius 10 at the origin; the transform carries (10, 0) and (0, 10)
// to the two axis ends and the origin to the centre, which makes it a skewed ellipse. With w = 100
// and h = 28, the border layers' centre lands at about (81, -1.5), just above the top edge.
QBrush entryLayerBrush(const EntryLayer &layer, double w, double h)
{
    QRadialGradient gradient(QPointF(0, 0), 10);
    for (const EntryStop &stop : layer.stops)
        gradient.setColorAt(stop.position, entryColor(stop));
    QBrush brush(gradient);
    brush.setTransform(QTransform((layer.ax - layer.cx) * w / 10, (layer.ay - layer.cy) * h / 10,
                                  (layer.bx - layer.cx) * w / 10, (layer.by - layer.cy) * h / 10, layer.cx * w,
                                  layer.cy * h));
    return brush;
}

// A horizontal highlight whose stops, given in pixels, are mirrored at both ends.
QBrush entryHighlightBrush(const std::vector<EntryStop> &stops, double w)
{
    QLinearGradient gradient(0, 0, w, 0);
    for (const EntryStop &stop : stops) {
        // Positions past the middle are cut to w / 2, so the stop at 1000 gives 0.5 from both ends
        // and the halves meet there. At w = 72 a stop at 4.4 lands at 0.061 and 0.939.
        const double a = std::min(stop.position, w / 2) / w;
        gradient.setColorAt(a, entryColor(stop));
        gradient.setColorAt(1 - a, entryColor(stop));
    }
    return QBrush(gradient);
}

const std::array<EntryLayer, 2> kEntryBlackLayers = {{
    {0.2, 0.7625, 0, 0.31034, 1.30357, -0.11554, -1.3517,
     {{0, 17, 17, 17, 1}, {0.36483, 17, 17, 17, 1}, {0.67792, 87, 42, 0, 1}, {0.83426, 85, 34, 18, 1},
      {1, 91, 64, 9, 1}}},
    {0.2, 0.41379, 0.05357, 0.80172, 1.0, -0.53264, 1.71811,
     {{0, 17, 17, 17, 1}, {0.72582, 22, 76, 134, 1}, {1, 193, 102, 18, 0.93}}},
}};
const EntryLayer kEntryBlackBorder = {0.24, 0.81034, -0.05357, 0.33621, 1.28571, -2.26038, -4.86442,
                                      {{0, 245, 245, 245, 1}, {0.0001, 117, 0, 219, 1}, {0.77404, 217, 75, 10, 1},
                                       {1, 14, 71, 176, 1}}};
const std::array<EntryLayer, 2> kEntryWhiteLayers = {{
    {0.2, 0.86207, 0.08929, 0.31034, 1.30357, 0.10287, -1.39082,
     {{0, 255, 255, 255, 1}, {0.36483, 255, 255, 255, 1}, {0.67792, 255, 208, 165, 1}, {0.83426, 255, 216, 247, 1},
      {1, 217, 230, 255, 1}}},
    {0.2, 0.41379, 0.05357, 0.80172, 1.0, -0.53264, 1.71811,
     {{0, 255, 255, 255, 0}, {0.72582, 221, 237, 255, 0.568}, {1, 255, 195, 0, 0.71}}},
}};
const EntryLayer kEntryWhiteBorder = {0.56, 0.81034, -0.05357, 0.33621, 1.28571, -2.26038, -4.86442,
                                      {{0, 245, 245, 245, 1}, {0.55424, 255, 219, 161, 1}, {0.82738, 188, 243, 255, 1},
                                       {1, 245, 211, 255, 1}}};

QPen entryThinPen(const QBrush &brush)
{
    return QPen(brush, 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

ZROpenAccountEntry::ZROpenAccountEntry(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(28);
    setMinimumWidth(72);
    setCursor(Qt::PointingHandCursor);
    m_label = new ZRLabel(this);
    m_label->setZrStyle(ZRLabel::kH2);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    applyLabelColor();
    // One handler serves all five messages and ignores the body: the state is read again from the
    // user data service, so a repeated message changes nothing.
    for (const ZRMsgId id : {kZRMsg_LoginSuccess, kZRMsg_Logout, kZRMsg_LoginReady, kZRMsg_LoginFailed,
                             kZRMsg_AccountUpdate})
        IZRMessageDispatch::bind(
            id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { applyState(); }, this);
    updateContent();
    applyState();
}

ZROpenAccountEntry::~ZROpenAccountEntry() = default;

bool ZROpenAccountEntry::shouldShow(const ZRUserInfo &info, bool hasProfile)
{
    return !(hasProfile && info.uin != 0 && info.clientStatus == 31);
}

bool ZROpenAccountEntry::shouldShow()
{
    IZRUserDataService *user = IZRUserDataService::instance();
    return !user || shouldShow(user->userInfo(), user->hasUserInfo());
}

void ZROpenAccountEntry::refreshState()
{
    applyState();
}

QSize ZROpenAccountEntry::sizeHint() const
{
    return QSize(preferredWidth(), 28);
}

// Compares with m_shown and not with isVisible(), which is also false while a parent is hidden. As
// m_shown starts true, a new entry that should show gets no setVisible() call and appears with its
// parent.
void ZROpenAccountEntry::applyState()
{
    const bool visible = shouldShow();
    if (visible == m_shown)
        return;
    m_shown = visible;
    ZRLOG_INFO(Trade, "[open-account] visibility -> {}", visible);
    setVisible(visible);
}

void ZROpenAccountEntry::applyLabelColor()
{
    m_label->setTextColorKey(QStringLiteral("ct-text-highlight"));
}

// The order matters: the widget's width is measured from the new text, and the label's from the
// new widget width. A text 100 pixels wide gives 116 and 100; one 40 wide falls to the minimum of
// 72, with a label of 56.
void ZROpenAccountEntry::updateContent()
{
    m_label->setText(IZRLang::tr(10021));
    setFixedWidth(preferredWidth());
    const int lineHeight = m_label->fontMetrics().height();
    m_label->setGeometry(8, (28 - lineHeight) / 2, width() - 16, lineHeight);
}

int ZROpenAccountEntry::preferredWidth() const
{
    if (!m_label)
        return 72;
    return std::max(72, m_label->fontMetrics().horizontalAdvance(m_label->text()) + 16);
}

void ZROpenAccountEntry::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The signal goes out on the press, not the release, and comes last, so nothing here touches
    // the widget after the slots have run.
    event->accept();
    Q_EMIT openRequested();
}

void ZROpenAccountEntry::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        m_background.setToken(QStringLiteral("ct-block-page"));
        applyLabelColor();
        update();
    } else if (event->type() == QEvent::LanguageChange) {
        updateContent();
    }
    QWidget::changeEvent(event);
}

void ZROpenAccountEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const bool white = ZRThemeManager::instance().currentTheme() == kZRThemeWhite;
    QPainterPath fill;
    fill.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
    // Inset by half the 0.5 pen width, so the stroke stays inside the widget instead of being cut
    // at its edge.
    const QRectF edgeRect = QRectF(0, 0, w, h).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath edge;
    edge.addRoundedRect(edgeRect, 8, 8);

    painter.fillPath(fill, m_background.value());
    for (const EntryLayer &layer : white ? kEntryWhiteLayers : kEntryBlackLayers) {
        // Without the restore, the layer's opacity would carry over into the overlay and the
        // highlights.
        painter.save();
        painter.setOpacity(layer.opacity);
        painter.fillPath(fill, entryLayerBrush(layer, w, h));
        painter.restore();
    }
    const EntryLayer &border = white ? kEntryWhiteBorder : kEntryBlackBorder;
    painter.save();
    painter.setOpacity(border.opacity);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(entryThinPen(entryLayerBrush(border, w, h)));
    painter.drawPath(edge);
    painter.restore();
    if (white)
        return;

    // At 28 pixels, 0.035 is about one pixel: the alpha falls from 161 to 5 within the first row
    // and climbs to 103 in the last, which draws a bright rim at top and bottom.
    QLinearGradient overlay(0, 0, 0, h);
    overlay.setColorAt(0, QColor(232, 219, 243, int(0.635 * 255)));
    overlay.setColorAt(0.035, QColor(232, 219, 243, int(0.02 * 255)));
    overlay.setColorAt(0.965, QColor(255, 236, 228, int(0.02 * 255)));
    overlay.setColorAt(1, QColor(255, 236, 228, int(0.405 * 255)));
    painter.fillPath(fill, overlay);

    const double L = edgeRect.left(), T = edgeRect.top(), R = edgeRect.right(), B = edgeRect.bottom(), r = 8;
    // Qt counts arc angles counter-clockwise from three o'clock, so -90 turns clockwise. Both
    // paths stay open: with T = 0.25 and B = 27.75 the top one ends at y = 8.25 and the bottom one
    // at 19.75, leaving the straight sides without highlight.
    QPainterPath top(QPointF(L, T + r));
    top.arcTo(QRectF(L, T, 2 * r, 2 * r), 180, -90);
    top.lineTo(R - r, T);
    top.arcTo(QRectF(R - 2 * r, T, 2 * r, 2 * r), 90, -90);
    QPainterPath bottom(QPointF(R, B - r));
    bottom.arcTo(QRectF(R - 2 * r, B - 2 * r, 2 * r, 2 * r), 0, -90);
    bottom.lineTo(L + r, B);
    bottom.arcTo(QRectF(L, B - 2 * r, 2 * r, 2 * r), 270, -90);
    painter.setBrush(Qt::NoBrush);
    // The alpha reaches 0 at 6.8 pixels from either end, so just the corners light up and the long
    // top line stays clear.
    painter.setPen(entryThinPen(entryHighlightBrush(
        {{0, 232, 219, 243, 0.1}, {3, 232, 219, 243, 0.1}, {4.4, 232, 219, 243, 0.5}, {6.8, 232, 219, 243, 0},
         {1000, 232, 219, 243, 0}},
        w)));
    painter.drawPath(top);
    painter.setPen(entryThinPen(entryHighlightBrush(
        {{0, 255, 236, 228, 0.1}, {3.2, 255, 236, 228, 0.1}, {4.6, 255, 236, 228, 0.3}, {7, 255, 236, 228, 0},
         {1000, 255, 236, 228, 0}},
        w)));
    painter.drawPath(bottom);
}
