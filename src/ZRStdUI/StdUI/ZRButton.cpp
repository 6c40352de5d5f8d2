/*
 * Turns a style, a size mode and the mouse state into a painted button. The setters store a value
 * and, where colours or font depend on it, rebind the colour tokens through applyColors() and the
 * font through applyFont(), then request layout and repaint. The mouse handlers only keep the
 * hovered and pressed flags, which paintEvent() reads to choose the fill. Font changes must
 * precede updateGeometry(), because sizeHint() measures the text with the widget's current font.
 */
#include "ZRStdUI/StdUI/ZRButton.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPainter>

namespace {

// The keys stand in enum order, so a new style needs its key at the same position: kDanger is 5
// and picks the sixth entry. A value outside the table falls back to the primary key.
const char *styleKeyOf(ZRButton::ZRButtonStyle style)
{
    static constexpr const char *keys[] = {
        "style_skin_stdui_btn_primary", "style_skin_stdui_btn_primary_light", "style_skin_stdui_btn_secondary",
        "style_skin_stdui_btn_secondary_light", "style_skin_stdui_btn_text", "style_skin_stdui_btn_danger",
        "style_skin_stdui_btn_link", "style_skin_stdui_btn_neutral", "style_skin_stdui_btn_outline",
    };
    const int index = int(style);
    return (index >= 0 && index < int(std::size(keys))) ? keys[index] : keys[0];
}

// A token that yields no colour gives an invalid QColor. It is static because the function returns
// a reference that must outlive the call.
const QColor &colorOf(ZRTokenColor &token)
{
    static const QColor none;
    const QColor *c = token.get();
    return c ? *c : none;
}

} // namespace

QColor zrBlendOverlay(const QColor &base, const QColor &overlay)
{
    // Only a partly transparent overlay on an opaque base is mixed, channel by channel. With a
    // base red of 200 and an overlay red of 0 at alpha 51 (a = 0.2), the result is 200 * 0.8 + 0 *
    // 0.2 = 160.
    const int alpha = overlay.alpha();
    if (alpha == 255 || alpha == 0 || base.alpha() != 255)
        return overlay;
    const double a = overlay.alphaF();
    const auto mix = [a](double b, double o) { return b * (1 - a) + o * a; };
    return QColor::fromRgbF(float(mix(base.redF(), overlay.redF())), float(mix(base.greenF(), overlay.greenF())),
                            float(mix(base.blueF(), overlay.blueF())), 1.0f);
}

ZRButton::ZRButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    applyColors();
    // With the initial style and size flags this returns at once, so a plain button keeps the font
    // it inherits.
    applyFont();
}

ZRButton::~ZRButton() = default;

void ZRButton::setZrStyle(ZRButtonStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    applyColors();
    applyFont();
    // The link style has its own size hint, so a change of style can change the layout too.
    updateGeometry();
    update();
}

ZRButton::ZRButtonStyle ZRButton::zrStyle() const
{
    return m_style;
}

QString ZRButton::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRButtonStyle>().valueToKey(m_style));
}

void ZRButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Switching one size on drops the other; switching it off leaves the other flag alone, which
    // ends in the normal size.
    if (compact)
        m_large = false;
    applyFont();
    updateGeometry();
    update();
}

bool ZRButton::isCompact() const
{
    return m_compact;
}

void ZRButton::setLarge(bool large)
{
    if (large == m_large)
        return;
    m_large = large;
    if (large)
        m_compact = false;
    applyFont();
    updateGeometry();
    update();
}

bool ZRButton::isLarge() const
{
    return m_large;
}

void ZRButton::setCornerRadius(int radius)
{
    // Clamping comes before the comparison, so -5 on a radius of 0 counts as no change.
    radius = std::max(0, radius);
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
}

int ZRButton::cornerRadius() const
{
    return m_cornerRadius;
}

QSize ZRButton::sizeHint() const
{
    // The text width matters for link, large and compact only; the normal size is 100 by 32
    // whatever the text. A text 60 wide gives 92 by 36 when large and 84 by 28 when compact.
    const int advance = std::max(0, fontMetrics().horizontalAdvance(text()));
    if (m_style == kLink) {
        const auto *body = ZRFontTokenLoader::instance().token(QStringLiteral("body"));
        return QSize(advance, body ? body->lineHeight : 16);
    }
    if (m_large)
        return QSize(std::max(32, advance + 32), 36);
    if (m_compact)
        return QSize(std::max(24, advance + 24), 28);
    return QSize(100, 32);
}

void ZRButton::applyColors()
{
    const QString key = QLatin1String(styleKeyOf(m_style));
    m_background.setToken(key + QStringLiteral("/background"));
    m_text.setToken(key + QStringLiteral("/text"));
    m_hoverBackground.setToken(key + QStringLiteral("/hover_background"));
    m_pressedBackground.setToken(key + QStringLiteral("/pressed_background"));
    m_disabledBackground.setToken(key + QStringLiteral("/disable_background"));
    m_disabledText.setToken(key + QStringLiteral("/disable_text"));
    const bool outline = m_style == kOutline;
    // An empty border token marks a style without a border; paintEvent() tests for exactly that.
    m_border.setToken(outline ? key + QStringLiteral("/border") : QString());
    m_disabledBorder.setToken(outline ? key + QStringLiteral("/disable_border") : QString());
}

void ZRButton::applyFont()
{
    if (m_style != kLink && !m_compact && !m_large)
        return;
    // A link keeps the body font even when the large flag is set, matching sizeHint(), which tests
    // for link first.
    const bool large = m_large && m_style != kLink;
    const QString name = large ? QStringLiteral("headline2") : QStringLiteral("body");
    const int fallback = large ? 14 : 12;
    const ZRFontTokenLoader &fonts = ZRFontTokenLoader::instance();
    int pixelSize = fallback;
    // A missing token is logged only if the loader holds other tokens; with none loaded the
    // fallback size is used silently.
    if (const auto *token = fonts.token(name))
        pixelSize = token->fontSize;
    else if (fonts.tokenCount() > 0)
        ZRLOG_WARN(StdUI, "[ZRButton] 字体 token 不存在 name='{}'，token 字号回退为 {}px", name, fallback);
    QFont f = font();
    f.setFamilies({QStringLiteral("Microsoft YaHei")});
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Normal);
    setFont(f);
}

void ZRButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    QAbstractButton::mousePressEvent(event);
}

void ZRButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    update();
    // The base call comes last because it can emit clicked(), and a slot may delete the button; no
    // member is touched afterwards.
    QAbstractButton::mouseReleaseEvent(event);
}

void ZRButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ZRButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_pressed = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ZRButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    QColor fill;
    // Disabled wins over pressed, and pressed over hovered. The two overlays are blended over the
    // normal background, while the disabled colour replaces it.
    if (!enabled)
        fill = colorOf(m_disabledBackground);
    else if (m_pressed)
        fill = zrBlendOverlay(colorOf(m_background), colorOf(m_pressedBackground));
    else if (m_hovered)
        fill = zrBlendOverlay(colorOf(m_background), colorOf(m_hoverBackground));
    else
        fill = colorOf(m_background);

    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), m_cornerRadius, m_cornerRadius);

    if (!m_border.token().isEmpty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(enabled ? colorOf(m_border) : colorOf(m_disabledBorder), 1.0));
        // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the line stays
        // sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    }
    painter.setFont(font());
    painter.setPen(enabled ? colorOf(m_text) : colorOf(m_disabledText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ZRButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && (m_style == kLink || m_compact)
        && !ZRThemeManager::inSkinClearPass()) {
        // The font is read again from its token, and the size hint follows because it is measured
        // with that font.
        applyFont();
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}
