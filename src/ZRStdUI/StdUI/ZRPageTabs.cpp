/*
 * Paints a row of captions and turns mouse positions into the caller's tab ids. relayout()
 * measures each caption and stores its width; size hints, tab rectangles, hit testing and painting
 * add up those stored widths, so a change of text, current tab or font must go through it. The
 * current and the hovered tab are remembered as ids, with -1 for none, and a click on another
 * enabled tab changes the first and emits the signal.
 */
#include "ZRStdUI/StdUI/ZRPageTabs.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kHeight = 36;
constexpr int kLead = 8;
constexpr int kGap = 4;
// With the height of 28 this leaves 4 above and 4 below in the 36-high strip.
constexpr int kTabTop = 4;
constexpr int kTabHeight = 28;
constexpr int kCaptionPad = 16;
constexpr int kFallbackPx = 14;

} // namespace

ZRPageTabs::ZRPageTabs(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_MouseTracking);
    refreshFontSize();
}

void ZRPageTabs::addTab(const QString &text, int id, bool enabled)
{
    // The width stays 0 until relayout() measures it.
    m_tabs.append(Tab{text, id, enabled, 0});
    relayout();
}

void ZRPageTabs::setTabText(int id, const QString &text)
{
    const int i = indexOfId(id);
    if (i < 0 || m_tabs[i].text == text)
        return;
    m_tabs[i].text = text;
    relayout();
}

void ZRPageTabs::setTabEnabled(int id, bool enabled)
{
    const int i = indexOfId(id);
    if (i < 0 || m_tabs[i].enabled == enabled)
        return;
    m_tabs[i].enabled = enabled;
    // Otherwise enabling the tab again would bring the highlight back without a mouse move.
    if (!enabled && m_hoverId == id)
        m_hoverId = -1;
    update();
}

void ZRPageTabs::clear()
{
    m_tabs.clear();
    m_currentId = -1;
    m_hoverId = -1;
    relayout();
}

void ZRPageTabs::setCurrentId(int id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    // The current caption is drawn heavier and can be wider, so a change of current tab moves the
    // tabs after it.
    relayout();
    update();
}

void ZRPageTabs::setHoverHighlightEnabled(bool on)
{
    if (on == m_hoverHighlight)
        return;
    m_hoverHighlight = on;
    setAttribute(Qt::WA_MouseTracking, on);
    if (!on)
        m_hoverId = -1;
    update();
}

void ZRPageTabs::setBackgroundToken(const QString &token)
{
    m_backgroundToken = token;
    update();
}

QSize ZRPageTabs::sizeHint() const
{
    // Widths 60 and 50 give 8 + 64 + 54 + 4 = 130. The last gap and the extra one together form a
    // right margin of 8, equal to the lead; an empty strip gets 16.
    int w = kLead;
    for (const Tab &t : m_tabs)
        w += t.width + kGap;
    w += kGap;
    if (m_tabs.isEmpty())
        w += kGap;
    return {w, kHeight};
}

QSize ZRPageTabs::minimumSizeHint() const
{
    return {(m_tabs.isEmpty() ? 0 : m_tabs.first().width) + 16, kHeight};
}

int ZRPageTabs::indexOfId(int id) const
{
    // With duplicate ids the first tab is found.
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id == id)
            return i;
    }
    return -1;
}

int ZRPageTabs::memberLeft(int index) const
{
    int x = kLead;
    // Widths 60 and 50 put the tabs at 8 and 72; an index past the end gives the position after
    // the last tab and its gap.
    for (int i = 0; i < index && i < m_tabs.size(); ++i)
        x += m_tabs[i].width + kGap;
    return x;
}

QRect ZRPageTabs::tabRect(int index) const
{
    return {memberLeft(index), kTabTop, m_tabs[index].width, kTabHeight};
}

int ZRPageTabs::indexAt(const QPoint &pos) const
{
    // Rows 4 to 31 belong to the tabs. The gaps between tabs also give -1, as no rectangle
    // contains them.
    if (pos.y() < kTabTop || pos.y() > kTabTop + kTabHeight - 1)
        return -1;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

QFont ZRPageTabs::tabFont(bool current, bool enabled) const
{
    QFont f = font();
    f.setPixelSize(m_fontPx);
    f.setWeight(current && enabled ? QFont::DemiBold : QFont::Normal);
    return f;
}

QColor ZRPageTabs::textColor(bool enabled) const
{
    return zrColorOf(enabled ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-disable"));
}

void ZRPageTabs::relayout()
{
    // Measured with the same font that paintEvent() uses, or the caption would not fit its
    // rectangle. An advance of 44 gives a width of 60, which leaves 8 on each side of the centred
    // text.
    for (Tab &t : m_tabs)
        t.width = QFontMetrics(tabFont(t.id == m_currentId, t.enabled)).horizontalAdvance(t.text) + kCaptionPad;
    // Tells a surrounding layout that the size hints have changed.
    updateGeometry();
    update();
}

void ZRPageTabs::refreshFontSize()
{
    const ZRFontTokenLoader &loader = ZRFontTokenLoader::instance();
    if (const auto *token = loader.token(QStringLiteral("headline2"))) {
        m_fontPx = token->fontSize;
        return;
    }
    m_fontPx = kFallbackPx;
    // Warns only when tokens are loaded but this one is absent; with an empty token table the
    // fallback is silent.
    if (loader.tokenCount() > 0)
        ZRLOG_WARN(StdUI, "[ZRPageTabs] 字体 token 不存在 name='{}'，已回退 {}px", "headline2", kFallbackPx);
}

void ZRPageTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), zrColorOf(m_backgroundToken.isEmpty() ? QStringLiteral("ct-block-page") : m_backgroundToken));
    const QColor hover = zrColorOf(QStringLiteral("ct-block-hover"));
    const QColor bar = zrColorOf(QStringLiteral("ct-block-reverse"));
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab &t = m_tabs[i];
        const QRect r = tabRect(i);
        const bool current = t.id == m_currentId;
        // The hovered id may be that of a disabled tab, since mouseMoveEvent() does not check, so
        // the enabled state is tested here.
        if (m_hoverHighlight && t.id == m_hoverId && t.enabled) {
            p.setPen(Qt::NoPen);
            p.setBrush(hover);
            p.drawRoundedRect(r, 2, 2);
        }
        p.setFont(tabFont(current, t.enabled));
        p.setPen(textColor(t.enabled));
        p.drawText(r, Qt::AlignCenter, t.text);
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(bar);
            // A 16 x 4 bar on the tab's lowest rows: a tab at x 8 with width 60 has its centre at
            // 37 and bottom at 31, so the bar covers x 29 to 44 and y 28 to 31.
            p.drawRect(QRect(r.center().x() - 8, r.bottom() - 3, 16, 4));
        }
    }
}

void ZRPageTabs::mouseMoveEvent(QMouseEvent *event)
{
    if (m_hoverHighlight) {
        const int i = indexAt(event->position().toPoint());
        const int id = i < 0 ? -1 : m_tabs[i].id;
        if (id != m_hoverId) {
            m_hoverId = id;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void ZRPageTabs::leaveEvent(QEvent *event)
{
    if (m_hoverId != -1) {
        m_hoverId = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void ZRPageTabs::mouseReleaseEvent(QMouseEvent *event)
{
    const int i = indexAt(event->position().toPoint());
    if (i < 0 || !m_tabs[i].enabled)
        return;
    const int id = m_tabs[i].id;
    if (id == m_currentId)
        return;
    // State and widths are updated before the signal, so a slot sees the new current id and
    // matching rectangles.
    m_currentId = id;
    relayout();
    Q_EMIT currentChanged(id);
}

void ZRPageTabs::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    const auto type = event->type();
    if (type == QEvent::ApplicationFontChange || type == QEvent::FontChange || type == QEvent::StyleChange) {
        // The size is read again before measuring, because relayout() builds its fonts from it.
        refreshFontSize();
        relayout();
    }
    update();
}
