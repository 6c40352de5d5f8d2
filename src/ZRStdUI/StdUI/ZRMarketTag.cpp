/*
 * Paints a small rounded badge whose label and two colour tokens come from one table row, picked
 * by market. The setters store the new state and ask for layout and repaint. Font size and line
 * height are cached from a theme font token at construction and after style or font changes,
 * whereas the colours are looked up by token during painting.
 */
#include "ZRStdUI/StdUI/ZRMarketTag.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

// One row of kMarkets. The rows must stand in the order of the Market enum because entryOf uses
// the enum value as index. The kUnknown row stays last: it is both the fallback and the upper
// bound of the range check.
struct MarketEntry
{
    const char *label;
    const char *text;
    const char *bg;
};

// kSZ shares the colours of kSH.
constexpr MarketEntry kMarkets[] = {
    {"SH", "ct-market-sh-text", "ct-market-sh-bg"},
    {"SZ", "ct-market-sh-text", "ct-market-sh-bg"},
    {"BD", "ct-market-bd-text", "ct-market-bd-bg"},
    {"MF", "ct-market-mf-text", "ct-market-mf-bg"},
    {"HK", "ct-market-hk-text", "ct-market-hk-bg"},
    {"US", "ct-market-us-text", "ct-market-us-bg"},
    {"CC", "ct-market-cc-text", "ct-market-cc-bg"},
    {"", "ct-market-unknown-text", "ct-market-unknown-bg"},
};

// Values outside 0 ... 7 get the kUnknown row instead of reading past the table: 4 gives "HK",
// while 9 or -1 gives the row with the empty label.
const MarketEntry &entryOf(ZRMarketTag::Market market)
{
    const int i = int(market);
    return kMarkets[(i >= 0 && i <= int(ZRMarketTag::kUnknown)) ? i : int(ZRMarketTag::kUnknown)];
}

} // namespace

ZRMarketTag::ZRMarketTag(QWidget *parent)
    : ZRMarketTag(kHK, parent)
{
}

ZRMarketTag::ZRMarketTag(Market market, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(kTagHeight);
    refreshFontMetrics();
    setMarket(market);
}

void ZRMarketTag::setMarket(Market market)
{
    m_market = market;
    const QString label = defaultTextFor(market);
    if (label != m_text) {
        m_text = label;
        updateGeometry();
    }
    // Needed even when the text stays the same: after setText("US") on a kHK tag, setMarket(kUS)
    // finds an equal label but must still change the colours.
    update();
}

void ZRMarketTag::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize ZRMarketTag::sizeHint() const
{
    // A label 12 px wide asks for 18 x 14. The advance is measured with textFont, the font
    // paintEvent draws with, so a tag of this size shows its text in full.
    return {QFontMetrics(textFont()).horizontalAdvance(m_text) + 2 * kPaddingH, kTagHeight};
}

QSize ZRMarketTag::minimumSizeHint() const
{
    return {2 * kPaddingH, kTagHeight};
}

QString ZRMarketTag::defaultTextFor(Market market)
{
    return QString::fromLatin1(entryOf(market).label);
}

QString ZRMarketTag::textColorToken() const
{
    return QString::fromLatin1(entryOf(m_market).text);
}

QString ZRMarketTag::bgColorToken() const
{
    return QString::fromLatin1(entryOf(m_market).bg);
}

// Family and other attributes come from the widget's own font; only size and weight are replaced.
QFont ZRMarketTag::textFont() const
{
    QFont f = font();
    f.setPixelSize(m_fontPx);
    f.setWeight(QFont::DemiBold);
    return f;
}

// Without the token, 8/11 px apply. The warning is held back while the loader has no tokens at
// all, since then nothing is wrong with this particular name.
void ZRMarketTag::refreshFontMetrics()
{
    const ZRFontTokenLoader &loader = ZRFontTokenLoader::instance();
    if (const auto *token = loader.token(QStringLiteral("caption2"))) {
        m_fontPx = token->fontSize;
        m_lineHeight = token->lineHeight;
        return;
    }
    m_fontPx = 8;
    m_lineHeight = 11;
    if (loader.tokenCount() > 0)
        ZRLOG_WARN(StdUI, "[ZRMarketTag] 字体 token 不存在 name='{}'，已回退 {}/{}px", "caption2", 8, 11);
}

void ZRMarketTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bg = zrColorOf(bgColorToken());
    if (bg.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(rect(), kRadius, kRadius);
    }
    // With a height of 14 and a line height of 11 the top is 1.5; the floating-point division
    // keeps that half pixel.
    const QRectF textRect(kPaddingH, (height() - m_lineHeight) / 2.0, width() - 2 * kPaddingH, m_lineHeight);
    const QFont f = textFont();
    QString shown = m_text;
    if (width() < sizeHint().width())
        shown = QFontMetrics(f).elidedText(m_text, Qt::ElideRight, width() - 2 * kPaddingH);
    const QColor fg = zrColorOf(textColorToken());
    if (!shown.isEmpty() && fg.isValid()) {
        p.setFont(f);
        p.setPen(fg);
        p.drawText(textRect, Qt::AlignCenter, shown);
    }
}

void ZRMarketTag::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        refreshFontMetrics();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
