/*
 * Turns a style preset into a font and a palette colour on a QLabel, and takes over painting where
 * QLabel's own does not serve. The style, weight and numeric setters go through applyFont, which
 * ends in applyColor, while a colour key needs applyColor alone. What was applied is remembered,
 * so a style change can put the font back and a colour flip can reuse a palette. Elided and
 * wrapped text are painted here; the default mode stays with QLabel unless correctedBaseline finds
 * that a line's ink would be cut off.
 */
#include "ZRStdUI/StdUI/ZRLabel.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

namespace {

struct Preset
{
    const char *fontToken;
    const char *colorToken;
};

// The rows are indexed by the enum's value, so a new style needs its row at the same position.
// kCaption1 and kCaption2 share the caption1 font, and kCaption3 (6) takes caption2. A value
// outside the table gets the body preset.
Preset presetOf(ZRLabel::ZRLabelStyle style)
{
    static constexpr Preset presets[] = {
        {"headline1", "ct-text-h1"},   {"headline2", "ct-text-h2"},  {"headline3", "ct-text-h3"},
        {"body", "ct-text-h2"},        {"caption1", "ct-text-h2"},   {"caption1", "ct-text-h2"},
        {"caption2", "ct-text-h2"},    {"largetitle", "ct-text-h1"}, {"bigtitle1", "ct-text-h1"},
        {"ns-headline", "ct-text-h1"}, {"ns-caption1", "ct-text-h2"}, {"ns-caption2", "ct-text-h2"},
        {"bigtitle2", "ct-text-h1"},
    };
    const int index = int(style);
    return (index >= 0 && index < int(std::size(presets))) ? presets[index] : Preset{"body", "ct-text-h2"};
}

// The match is exact and case-sensitive; any other name, an empty one included, gives the normal
// weight.
QFont::Weight weightOf(const QString &text)
{
    if (text == QLatin1String("SemiBold"))
        return QFont::DemiBold;
    if (text == QLatin1String("Medium"))
        return QFont::Medium;
    if (text == QLatin1String("Bold"))
        return QFont::Bold;
    if (text == QLatin1String("Light"))
        return QFont::Light;
    return QFont::Normal;
}

// applyColor writes these groups and textColorIs checks them; sharing the list keeps the two in
// agreement.
constexpr QPalette::ColorGroup kTextColorGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

const ZRFontTokenLoader::FontToken *tokenOf(ZRLabel::ZRLabelStyle style)
{
    return ZRFontTokenLoader::instance().token(QLatin1String(presetOf(style).fontToken));
}

} // namespace

ZRLabel::ZRLabel(QWidget *parent)
    : ZRLabel(QString(), parent)
{
}

ZRLabel::ZRLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Set before the text, so the text is never examined for markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    applyFont();
}

ZRLabel::~ZRLabel() = default;

void ZRLabel::setZrStyle(ZRLabelStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    applyFont();
    update();
}

ZRLabel::ZRLabelStyle ZRLabel::zrStyle() const
{
    return m_style;
}

QString ZRLabel::zrStyleName() const
{
    // A value without an enum key gives a null string.
    return QString::fromLatin1(QMetaEnum::fromType<ZRLabelStyle>().valueToKey(m_style));
}

void ZRLabel::setTextColorKey(const QString &key)
{
    if (key == m_textColorKey)
        return;
    m_textColorKey = key;
    applyColor();
    update();
}

QString ZRLabel::textColorKey() const
{
    return m_textColorKey;
}

void ZRLabel::setNumericFont(bool on)
{
    if (on == m_numericFont)
        return;
    m_numericFont = on;
    applyFont();
    update();
}

bool ZRLabel::numericFont() const
{
    return m_numericFont;
}

void ZRLabel::setFontWeight(QFont::Weight weight)
{
    // A weight equal to the token's own is still stored, so it survives a later change of style.
    if (m_weight && *m_weight == weight)
        return;
    m_weight = weight;
    applyFont();
    update();
}

void ZRLabel::clearFontWeight()
{
    if (!m_weight)
        return;
    m_weight.reset();
    applyFont();
    update();
}

std::optional<QFont::Weight> ZRLabel::fontWeight() const
{
    return m_weight;
}

void ZRLabel::setColorSpans(const QList<ZRLabelColorSpan> &spans)
{
    // Spans are not checked against the text here; paintWrapped clamps them, so they may be set
    // before the text.
    m_spans = spans;
    update();
}

QList<ZRLabel::ZRLabelColorSpan> ZRLabel::colorSpans() const
{
    return m_spans;
}

void ZRLabel::setTextOverflow(ZRLabelOverflow mode)
{
    if (mode == m_overflow)
        return;
    m_overflow = mode;
    QSizePolicy policy = sizePolicy();
    // In wrap mode the height depends on the width, so the policy follows the mode and
    // updateGeometry makes the layout ask again.
    policy.setHeightForWidth(mode == kWrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

ZRLabel::ZRLabelOverflow ZRLabel::textOverflow() const
{
    return m_overflow;
}

// heightForWidth and paintWrapped both take their line pitch from here, which is what makes the
// reserved height fit the painted lines.
int ZRLabel::lineHeight() const
{
    if (const auto *token = tokenOf(m_style); token && token->lineHeight > 0)
        return token->lineHeight;
    const QFontMetrics metrics(font());
    return metrics.lineSpacing() > 0 ? metrics.lineSpacing() : metrics.height();
}

int ZRLabel::heightForWidth(int width) const
{
    if (m_overflow == kWrap)
        return wrappedLineCount(width) * lineHeight();
    return QLabel::heightForWidth(width);
}

bool ZRLabel::hasHeightForWidth() const
{
    return m_overflow == kWrap ? true : QLabel::hasHeightForWidth();
}

// Counts lines by laying the text out with the same font and wrap mode as paintWrapped. Change the
// two together, or the label reserves the wrong height. Without a usable width one line is
// assumed.
int ZRLabel::wrappedLineCount(int width) const
{
    const QString content = text();
    if (content.isEmpty())
        return 0;
    if (width <= 0)
        return 1;
    QTextLayout layout(content, font());
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

QFont ZRLabel::styleFont(ZRLabelStyle style, bool numeric, const QFont &base, std::optional<QFont::Weight> weight)
{
    const auto *token = tokenOf(style);
    if (!token)
        return base;
    // An explicit weight wins over the token's. The numeric branch builds its font without base,
    // whereas the other keeps base's remaining attributes, such as italic.
    const QFont::Weight shown = weight.value_or(weightOf(token->weight));
    if (numeric)
        return zrNumberFont(token->fontSize, shown);
    QFont f = base;
    f.setFamilies({QStringLiteral("Microsoft YaHei")});
    if (token->fontSize > 0)
        f.setPixelSize(token->fontSize);
    f.setWeight(shown);
    return f;
}

void ZRLabel::applyFont()
{
    const char *tokenName = presetOf(m_style).fontToken;
    const ZRFontTokenLoader &fonts = ZRFontTokenLoader::instance();
    if (fonts.token(QLatin1String(tokenName))) {
        const QFont f = styleFont(m_style, m_numericFont, font(), m_weight);
        setFont(f);
        // Kept for changeEvent, which puts this font back after a style change.
        m_appliedFont = f;
        m_fontApplied = true;
    } else if (fonts.tokenCount() > 0) {
        ZRLOG_WARN(StdUI, "[ZRLabel] 字体 token 不存在 name='{}'，zrStyle 未生效", tokenName);
    }
    applyColor();
}

void ZRLabel::applyColor()
{
    const QString token = m_textColorKey.isEmpty() ? QLatin1String(presetOf(m_style).colorToken) : m_textColorKey;
    m_textColor.setToken(token);
    m_textColor.resolve();
    if (token.isEmpty())
        return;
    const QColor color = m_textColor.value();
    const QPalette current = palette();
    // A trend label flips between two colours: while nothing else changed
    // the palette since our last change, the one before it is still whole
    // and saves copying and editing a palette on every flip.
    const bool currentIsOurs = m_paletteApplied && current.isCopyOf(m_appliedPalette);
    // For colours A, B, A: the first two calls each build a palette, and the second keeps A's as
    // the prior one. The third finds A there and swaps the two, so further flips build nothing.
    if (currentIsOurs && m_priorIsOurs && textColorIs(m_priorPalette, color)) {
        const QPalette prior = m_priorPalette;
        m_priorPalette = current;
        setPalette(prior);
    } else {
        QPalette p = current;
        const QBrush brush(color);
        for (QPalette::ColorGroup group : kTextColorGroups) {
            p.setBrush(group, QPalette::WindowText, brush);
            p.setBrush(group, QPalette::Text, brush);
        }
        m_priorPalette = current;
        // A palette that someone else set is marked as not ours, so it is never swapped back in.
        m_priorIsOurs = currentIsOurs;
        setPalette(p);
    }
    // Read back from the widget, because setPalette may merge in inherited values and isCopyOf
    // compares shared data, not colours.
    m_appliedPalette = palette();
    m_paletteApplied = true;
}

bool ZRLabel::textColorIs(const QPalette &palette, const QColor &color)
{
    for (QPalette::ColorGroup group : kTextColorGroups) {
        if (palette.color(group, QPalette::WindowText) != color || palette.color(group, QPalette::Text) != color)
            return false;
    }
    return true;
}

void ZRLabel::changeEvent(QEvent *event)
{
    // A style change can replace the font and palette, so both are applied again, except during
    // the theme manager's clear pass. If no token font was ever applied, applyFont tries the
    // lookup again.
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass()) {
        if (m_fontApplied)
            setFont(m_appliedFont);
        else
            applyFont();
        applyColor();
    }
    QLabel::changeEvent(event);
}

std::optional<int> ZRLabel::correctedBaseline() const
{
    const QString content = text();
    // The correction handles one line of plain text; for anything else nullopt leaves the painting
    // to QLabel.
    if (content.isEmpty() || content.contains(QLatin1Char('\n')) || wordWrap() || textFormat() == Qt::RichText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(content)))
        return std::nullopt;
    const QFontMetrics metrics(font());
    // The ink box depends on the text and the font alone, so a change of height reuses it.
    if (content != m_inkText || font() != m_inkFont) {
        m_inkText = content;
        m_inkFont = font();
        m_ink = metrics.tightBoundingRect(content);
    }
    return inkKeepingBaseline(metrics, m_ink, height(), contentsRect());
}

std::optional<int> ZRLabel::inkKeepingBaseline(const QFontMetrics &metrics, const QRect &ink, int height,
                                               const QRect &contents)
{
    // The ink box is relative to the baseline, with negative values above it. Ink that does not
    // extend both above the baseline and below it gets no correction.
    if (!(ink.top() < 0 && ink.bottom() >= 0))
        return std::nullopt;
    // Take ink from -10 to 3 in a height of 14: lowest is 14 - 1 - 3 = 10 and highest is 10. With
    // ascent 13, font height 17 and contents of 14 from the top, natural is 13 - 1 = 12, so 10 is
    // returned and the ink fills rows 0 to 13. At a height of 13 lowest drops to 9, below highest,
    // and no baseline fits.
    const int lowest = height - 1 - ink.bottom();
    const int highest = -ink.top();
    if (lowest < highest)
        return std::nullopt;
    const int natural = metrics.ascent() + (contents.height() - metrics.height()) / 2 + contents.top();
    const int clamped = std::clamp(natural, highest, lowest);
    if (clamped == natural)
        return std::nullopt;
    return clamped;
}

void ZRLabel::paintEvent(QPaintEvent *event)
{
    if (m_overflow == kElideRight) {
        QPainter painter(this);
        paintElided(painter);
        return;
    }
    if (m_overflow == kWrap) {
        QPainter painter(this);
        paintWrapped(painter);
        return;
    }
    const std::optional<int> baseline = correctedBaseline();
    // No correction needed or possible, so QLabel paints as usual.
    if (!baseline) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect contents = contentsRect();
    const int advance = QFontMetrics(font()).horizontalAdvance(text());
    int x = contents.left();
    if (alignment() & Qt::AlignHCenter)
        x = contents.left() + (contents.width() - advance) / 2;
    else if (alignment() & Qt::AlignRight)
        x = contents.right() + 1 - advance;
    painter.drawText(x, *baseline, text());
}

void ZRLabel::paintElided(QPainter &painter)
{
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Elided to the full widget width because it is drawn into the full rect. This mode always
    // aligns left and does not consult the label's alignment.
    const QString elided = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, elided);
}

void ZRLabel::paintWrapped(QPainter &painter)
{
    const QString content = text();
    QTextLayout layout(content, font());
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment() & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);

    QList<QTextLayout::FormatRange> ranges;
    const int size = int(content.size());
    for (const ZRLabelColorSpan &span : m_spans) {
        if (span.length <= 0 || span.colorKey.isEmpty())
            continue;
        // In a text of 10 characters, start 8 with length 5 colours 8 and 9, and start -3 with
        // length 5 colours 0 and 1. A start of 20 gives begin and end 10 and is skipped. The sum
        // is 64-bit because start plus length can exceed an int.
        const int begin = std::clamp(span.start, 0, size);
        const qint64 endWide = qint64(span.start) + span.length;
        const int end = int(std::clamp<qint64>(endWide, begin, size));
        if (begin >= end)
            continue;
        QTextLayout::FormatRange range;
        range.start = begin;
        range.length = end - begin;
        range.format.setForeground(QBrush(ZRTokenColor(span.colorKey).value()));
        ranges << range;
    }
    if (!ranges.isEmpty())
        layout.setFormats(ranges);

    const int pitch = lineHeight();
    int y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y + (pitch - line.height()) / 2));
        y += pitch;
    }
    layout.endLayout();
    // This pen colours the text that no span covers.
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, 0));
}
