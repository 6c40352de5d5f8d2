/*
 * Lays out and paints a section header: a title with optional icon, tag, tip, pager, dropdown
 * arrow, action area and subtitle, or two split titles side by side. Optional children are created
 * hidden on first use. Setters store the full text or flag and then run relayout(), which decides
 * visibility, shortened text and geometry. It also records the rectangles that painting and the
 * mouse handlers use, so these must not be trusted after a state change until relayout() has run.
 */
#include "ZRStdUI/StdUI/ZRSectionTitle.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Total height once there is a subtitle, the same for all levels.
constexpr int kSubtitleHeight = 62;

// Per-level geometry. The title and arrow offsets count from the top of the dropdown plate and
// centre the item in it: a 22-pixel title in a 28-pixel plate gets 3, the 8-pixel arrow gets 10.
// subtitleLift is subtitleGap plus the 16-pixel subtitle, for example 6 + 16 = 22; keep them in
// step.
struct LevelLayout
{
    ZRSectionTitle::LevelMetrics metrics;
    int titleOffset;
    int arrowOffset;
    int subtitleGap;
    int subtitleLift;
    ZRLabel::ZRLabelStyle labelStyle;
};

const LevelLayout &layoutOf(ZRSectionTitle::Level level)
{
    static const LevelLayout table[] = {
        {{40, "ns-headline", 24, 28}, 2, 10, 6, 22, ZRLabel::kNsHeadline},
        {{40, "headline1", 22, 28}, 3, 10, 4, 20, ZRLabel::kH1},
        {{36, "headline2", 20, 28}, 4, 10, 4, 20, ZRLabel::kH2},
        {{36, "body", 16, 24}, 4, 8, 4, 20, ZRLabel::kBody},
    };
    const int i = int(level);
    // A level outside the table falls back to the second row.
    return table[(i >= 0 && i <= 3) ? i : 1];
}

// Measures with the widget's own font, so the result changes with its style and weight.
int advance(const QWidget *w, const QString &text)
{
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

ZRLabel *makeLabel(QWidget *parent, ZRLabel::ZRLabelStyle style, const char *color, QFont::Weight weight)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(style);
    label->setTextColorKey(QLatin1String(color));
    label->setFontWeight(weight);
    // Labels let the mouse through because the title widget does its own hit testing on the stored
    // rectangles.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

} // namespace

ZRSectionTitle::LevelMetrics ZRSectionTitle::metricsOf(Level level)
{
    return layoutOf(level).metrics;
}

ZRSectionTitle::ZRSectionTitle(QWidget *parent)
    : QWidget(parent)
    , m_splitStyle(ZRLabel::kH2)
{
    // Delivers mouse moves with no button held, which the hover plate and the cursor shape depend
    // on.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Must come before relayout(), which uses the title and subtitle labels without a null check.
    buildChildren();
    relayout();
}

ZRSectionTitle::~ZRSectionTitle() = default;

void ZRSectionTitle::buildChildren()
{
    m_titleLabel = makeLabel(this, ZRLabel::kH1, "ct-text-h1", QFont::Medium);
    m_subtitleLabel = makeLabel(this, ZRLabel::kBody, "ct-text-h2", QFont::Normal);
}

// Both labels are created together, so a test of the left one covers the right one too. They take
// the style last stored by setLevel(), which may have run before they existed.
void ZRSectionTitle::ensureSplitLabels()
{
    if (m_leftLabel)
        return;
    const auto style = ZRLabel::ZRLabelStyle(m_splitStyle);
    m_leftLabel = makeLabel(this, style, "ct-text-h1", QFont::Medium);
    m_rightLabel = makeLabel(this, style, "ct-text-h1", QFont::Medium);
    m_rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

ZRLabel *ZRSectionTitle::tagLabel()
{
    if (!m_tagLabel)
        m_tagLabel = makeLabel(this, ZRLabel::kNsCaption1, "ct-text-h2", QFont::Normal);
    return m_tagLabel;
}

ZRSvgWidget *ZRSectionTitle::makeIcon(int size)
{
    auto *icon = new ZRSvgWidget(this);
    icon->setIconSize(size);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->hide();
    return icon;
}

ZRSvgWidget *ZRSectionTitle::titleIcon()
{
    if (!m_titleIcon)
        m_titleIcon = makeIcon(20);
    return m_titleIcon;
}

ZRSvgWidget *ZRSectionTitle::tipIcon()
{
    if (!m_tipIcon)
        m_tipIcon = makeIcon(12);
    return m_tipIcon;
}

void ZRSectionTitle::ensureArrow()
{
    if (m_arrow)
        return;
    m_arrow = new ZRIconButton(QStringLiteral("icon_arrow_down_f_8.svg"), FIconColorStyle::H2, this);
    m_arrow->setFixedSize(8, 8);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // setExpanded() may have been called before the arrow existed, so the arrow picks up the
    // stored state here.
    m_arrow->setRotate(m_expanded ? 180 : 0);
    m_arrow->hide();
}

// Creates both page buttons as a pair; other code tests m_prevButton and then uses either.
void ZRSectionTitle::ensurePager()
{
    if (m_prevButton)
        return;
    const auto makePager = [this](const char *icon) {
        auto *b = new ZRIconButton(QLatin1String(icon), FIconColorStyle::H2, this);
        b->setFixedSize(24, 24);
        b->setIconMargins(8);
        b->hide();
        return b;
    };
    m_prevButton = makePager("icon_arrow_left_8.svg");
    connect(m_prevButton, &ZRIconButton::clicked, this, &ZRSectionTitle::prevPageRequested);
    m_nextButton = makePager("icon_arrow_right_8.svg");
    connect(m_nextButton, &ZRIconButton::clicked, this, &ZRSectionTitle::nextPageRequested);
}

ZRIconButton *ZRSectionTitle::actionIconButton()
{
    if (!m_actionIconButton) {
        m_actionIconButton = new ZRIconButton(QString(), FIconColorStyle::H2, this);
        m_actionIconButton->setFixedSize(24, 24);
        m_actionIconButton->hide();
        connect(m_actionIconButton, &ZRIconButton::clicked, this, &ZRSectionTitle::actionIconClicked);
    }
    return m_actionIconButton;
}

ZRButton *ZRSectionTitle::actionTextButton()
{
    if (!m_actionTextButton) {
        m_actionTextButton = new ZRButton(this);
        m_actionTextButton->setZrStyle(ZRButton::kText);
        m_actionTextButton->hide();
        connect(m_actionTextButton, &ZRButton::clicked, this, &ZRSectionTitle::actionTextClicked);
    }
    return m_actionTextButton;
}

QString ZRSectionTitle::actionText() const
{
    return m_actionTextButton ? m_actionTextButton->text() : QString();
}

// Clearing an icon keeps the child and blanks its name, so a button with an empty name counts as
// absent.
bool ZRSectionTitle::hasActionIcon() const
{
    return m_actionIconButton && !m_actionIconButton->svgIconName().isEmpty();
}

// Texts and flags can change the size hint as well as the painted plates, so the parent layout is
// notified and a repaint is requested after the new geometry is set.
void ZRSectionTitle::relayoutAndRepaint()
{
    relayout();
    updateGeometry();
    update();
}

void ZRSectionTitle::setTitle(const QString &text)
{
    if (text == m_title)
        return;
    m_title = text;
    m_titleLabel->setText(text);
    relayoutAndRepaint();
}

void ZRSectionTitle::setSubtitle(const QString &text)
{
    if (text == m_subtitle)
        return;
    m_subtitle = text;
    m_subtitleLabel->setText(text);
    relayoutAndRepaint();
}

void ZRSectionTitle::setTagText(const QString &text)
{
    if (text == m_tagText)
        return;
    m_tagText = text;
    // An empty tag does not create the label, but an existing one must be blanked. A non-empty
    // m_tagText therefore guarantees that m_tagLabel exists.
    if (!text.isEmpty() || m_tagLabel)
        tagLabel()->setText(text);
    relayoutAndRepaint();
}

void ZRSectionTitle::setSplitTitles(const QString &left, const QString &right)
{
    if (left == m_leftTitle && right == m_rightTitle)
        return;
    m_leftTitle = left;
    m_rightTitle = right;
    // One non-empty side is enough for the split form; two empty strings return to the single
    // title, and the labels stay for reuse.
    m_split = !left.isEmpty() || !right.isEmpty();
    if (m_split)
        ensureSplitLabels();
    if (m_leftLabel) {
        m_leftLabel->setText(left);
        m_rightLabel->setText(right);
    }
    if (m_split && m_dropdownEnabled)
        ZRLOG_WARN(StdUI, "[ZRSectionTitle] 左右平铺双标题与可下拉同开，双标题形态忽略可下拉与各图标槽");
    relayoutAndRepaint();
}

void ZRSectionTitle::setTitleIcon(const QString &name, const QString &colorToken)
{
    titleIcon()->setIconColorToken(colorToken);
    m_titleIcon->setSvgName(name);
    relayoutAndRepaint();
}

void ZRSectionTitle::clearTitleIcon()
{
    if (m_titleIcon)
        m_titleIcon->setSvgName(QString());
    relayoutAndRepaint();
}

void ZRSectionTitle::setTipIcon(const QString &name, const QString &colorToken)
{
    tipIcon()->setIconColorToken(colorToken);
    m_tipIcon->setSvgName(name);
    relayoutAndRepaint();
}

void ZRSectionTitle::clearTipIcon()
{
    if (m_tipIcon)
        m_tipIcon->setSvgName(QString());
    relayoutAndRepaint();
}

void ZRSectionTitle::setActionIcon(const QString &name, FIconColorStyle style)
{
    actionIconButton()->setIconColorStyle(style);
    m_actionIconButton->setSvgIconName(name);
    relayoutAndRepaint();
}

void ZRSectionTitle::clearActionIcon()
{
    if (m_actionIconButton)
        m_actionIconButton->setSvgIconName(QString());
    relayoutAndRepaint();
}

void ZRSectionTitle::setActionText(const QString &text)
{
    // With no button yet actionText() is empty, so setting an empty text returns here without
    // creating one.
    if (text == actionText())
        return;
    actionTextButton()->setText(text);
    relayoutAndRepaint();
}

bool ZRSectionTitle::hasTitleIcon() const
{
    return !m_split && m_titleIcon && !m_titleIcon->svgName().isEmpty();
}

bool ZRSectionTitle::hasTip() const
{
    return !m_split && m_tipIcon && !m_tipIcon->svgName().isEmpty();
}

void ZRSectionTitle::setActionAreaVisible(bool visible)
{
    if (visible == m_actionAreaVisible)
        return;
    m_actionAreaVisible = visible;
    relayoutAndRepaint();
}

void ZRSectionTitle::setPagerVisible(bool visible)
{
    if (visible == m_pagerVisible)
        return;
    m_pagerVisible = visible;
    if (visible)
        ensurePager();
    relayoutAndRepaint();
}

void ZRSectionTitle::setPagerButtonEnabled(bool prev, bool next)
{
    // Lets callers set the enabled state before the pager is shown; the buttons stay hidden until
    // relayout() finds the pager visible.
    ensurePager();
    if (prev == m_prevButton->isEnabled() && next == m_nextButton->isEnabled())
        return;
    m_prevButton->setEnabled(prev);
    m_nextButton->setEnabled(next);
    update();
}

bool ZRSectionTitle::isPrevPageEnabled() const
{
    return !m_prevButton || m_prevButton->isEnabled();
}

bool ZRSectionTitle::isNextPageEnabled() const
{
    return !m_nextButton || m_nextButton->isEnabled();
}

void ZRSectionTitle::setDropdownEnabled(bool on)
{
    if (on == m_dropdownEnabled)
        return;
    m_dropdownEnabled = on;
    if (on)
        ensureArrow();
    // Drops the interaction state as well, so that enabling the dropdown again does not start out
    // hovered, pressed or expanded.
    if (!on) {
        m_dropdownHovered = false;
        m_dropdownPressed = false;
        m_expanded = false;
        if (m_arrow)
            m_arrow->setRotate(0);
    }
    relayoutAndRepaint();
}

// Changes the arrow direction and the plate colour but no sizes, so a repaint is enough.
void ZRSectionTitle::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (m_arrow)
        m_arrow->setRotate(expanded ? 180 : 0);
    update();
}

void ZRSectionTitle::setLevel(Level level)
{
    if (level == m_level)
        return;
    m_level = level;
    const auto style = layoutOf(level).labelStyle;
    // Remembered for split labels that are created later.
    m_splitStyle = style;
    m_titleLabel->setZrStyle(style);
    if (m_leftLabel) {
        m_leftLabel->setZrStyle(style);
        m_rightLabel->setZrStyle(style);
    }
    relayoutAndRepaint();
}

int ZRSectionTitle::controlHeight() const
{
    return m_subtitle.isEmpty() ? metricsOf(m_level).controlHeight : kSubtitleHeight;
}

// Height of the tallest item in the title row, on which the others are centred. At the body level,
// text of 16 grows to 20 with a tip icon and to 24 with a dropdown. Split titles ignore icons,
// pager and dropdown. The action area is not counted: its 24-pixel buttons may stick out of a
// 22-pixel row by a pixel on each side.
int ZRSectionTitle::contentRowHeight() const
{
    const LevelMetrics m = metricsOf(m_level);
    int h = m.textHeight;
    if (!m_subtitle.isEmpty() && h < 24)
        h = 24;
    if (m_split)
        return h;
    if (hasTitleIcon() || hasTip())
        h = qMax(h, 20);
    if (m_pagerVisible)
        h = qMax(h, 24);
    if (m_dropdownEnabled)
        h = qMax(h, m.plateHeight);
    return h;
}

int ZRSectionTitle::actionAreaWidth() const
{
    if (!m_actionAreaVisible)
        return 0;
    const bool icon = hasActionIcon();
    const QString text = actionText();
    if (text.isEmpty())
        return icon ? 24 : 0;
    // Text 30 pixels wide gives a 46-pixel button; an icon adds 24 plus a gap of 4, making 74. The
    // button pointer is valid here because a non-empty text implies it was created.
    return qMax(advance(m_actionTextButton, text) + 16, 24) + (icon ? 28 : 0);
}

// Sums what follows the title. The dropdown plate adds 28, a tag its text plus 12, a tip 2 + 20.
// The pager is two 24-pixel buttons with 4 between them, 52 in all, after a gap of 8, or 4 behind
// a dropdown. These numbers must match the offsets in relayout().
int ZRSectionTitle::trailingWidthWithoutTitle() const
{
    int w;
    if (m_tagText.isEmpty())
        w = m_dropdownEnabled ? 28 : 0;
    else
        w = advance(m_tagLabel, m_tagText) + (m_dropdownEnabled ? 40 : 12);
    if (hasTip())
        w += 22;
    if (m_pagerVisible)
        w += m_dropdownEnabled ? 56 : 60;
    return w;
}

int ZRSectionTitle::naturalTitleWidth() const
{
    return advance(m_titleLabel, m_title);
}

QSize ZRSectionTitle::sizeHint() const
{
    int w = m_split ? advance(m_leftLabel, m_leftTitle) + advance(m_rightLabel, m_rightTitle) + 4
                    : naturalTitleWidth() + trailingWidthWithoutTitle();
    const int action = actionAreaWidth();
    if (action > 0)
        w += action + 12;
    // The 28 is the left margin of 16 plus the right margin of 12.
    return {w + 28, controlHeight()};
}

QSize ZRSectionTitle::minimumSizeHint() const
{
    // The title is left out because relayout() can shorten it down to nothing.
    return {trailingWidthWithoutTitle() + 28, controlHeight()};
}

QString ZRSectionTitle::elide(const QString &text, int width, const QFont &font)
{
    // Without this a too narrow width could still yield an ellipsis.
    if (width <= 0)
        return QString();
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

// The single place that positions and shows children. It works from the right edge inwards for the
// action area, then from the left for the title and what follows it. Text is shortened from the
// stored full strings, not from the labels, so widening the widget brings it back.
void ZRSectionTitle::relayout()
{
    const LevelLayout &lv = layoutOf(m_level);
    const int R = contentRowHeight();
    // Top of the title row. For a 22-pixel level without subtitle it is (40 - 22) / 2 = 9. With
    // one, the row grows to 24 and (62 - 20 - 24) / 2 is 9 again; the subtitle then spans 37 to
    // 53, leaving 9 below.
    const int T = (controlHeight() - (m_subtitle.isEmpty() ? 0 : lv.subtitleLift) - R) / 2;
    const int textH = lv.metrics.textHeight;

    const bool dropdownOn = m_dropdownEnabled && !m_split;
    const bool pagerOn = m_pagerVisible && !m_split;
    const bool tagOn = !m_tagText.isEmpty() && !m_split;
    const bool titleIconOn = hasTitleIcon();
    const bool tipOn = hasTip();
    const bool actionOn = m_actionAreaVisible && actionAreaWidth() > 0;
    const bool actionIconOn = actionOn && hasActionIcon();
    const bool actionTextOn = actionOn && !actionText().isEmpty();
    const int prevOffset = dropdownOn ? 4 : 8;
    const int nextOffset = dropdownOn ? 32 : 36;

    // Cleared first so that items not placed in this pass leave no clickable or painted area
    // behind.
    m_dropdownRect = m_tipRect = m_prevRect = m_nextRect = QRect();
    // The right limit for the remaining items; the action area moves it left.
    int right = width() - 12;

    // Action area, from the right.
    if (m_actionIconButton)
        m_actionIconButton->setVisible(actionIconOn);
    if (m_actionTextButton)
        m_actionTextButton->setVisible(actionTextOn);
    // Example at width 400 with 30-pixel text and an icon: the text button takes 342 to 388, the
    // icon 314 to 338, and right ends at 302. With the icon alone it takes 364 to 388 and right
    // ends at 352.
    if (actionOn) {
        const int y = T + (R - 24) / 2;
        int iconX;
        int limit;
        if (actionTextOn) {
            const int w = qMax(advance(m_actionTextButton, m_actionTextButton->text()) + 16, 24);
            right -= w;
            m_actionTextButton->setGeometry(right, y, w, 24);
            iconX = right - 28;
            limit = right - 4;
        } else {
            iconX = width() - 36;
            limit = right;
        }
        if (actionIconOn) {
            m_actionIconButton->setGeometry(iconX, y, 24, 24);
            limit = iconX;
        }
        right = limit - 12;
    }

    // Split titles.
    if (m_leftLabel) {
        m_leftLabel->setVisible(m_split);
        m_rightLabel->setVisible(m_split);
    }
    if (m_split) {
        // Two equal halves with a gap of 4. With right at 388 each is 184 wide, at 16 to 200 and
        // 204 to 388. A limit of 16 or less gives a width of 0 instead of a negative one.
        const int h = qMax((right > 16 ? right - 20 : -4) / 2, 0);
        const int y = T + (R - textH) / 2;
        const QFont f = m_leftLabel->font();
        m_leftLabel->setText(elide(m_leftTitle, h, f));
        m_rightLabel->setText(elide(m_rightTitle, h, f));
        m_leftLabel->setGeometry(16, y, h, textH);
        m_rightLabel->setGeometry(h + 20, y, h, textH);
    } else if (m_leftLabel) {
        m_leftLabel->setText(m_leftTitle);
        m_rightLabel->setText(m_rightTitle);
    }

    // An icon pushes the title by its 20 pixels plus a gap of 8.
    const int titleX = titleIconOn ? 44 : 16;
    if (m_titleIcon)
        m_titleIcon->setVisible(titleIconOn);
    if (titleIconOn)
        m_titleIcon->setGeometry(16, T + (R - 20) / 2, 20, 20);

    const int tw = tagOn ? advance(m_tagLabel, m_tagText) + 8 : 0;
    const int pagerW = pagerOn ? prevOffset + 52 : 0;
    // Width to keep free behind the title: a tag needs a gap of 4 before it and a tip takes 22, so
    // both together add 26 to the tag width.
    const int trailing = tagOn ? pagerW + tw + (tipOn ? 26 : 4) : pagerW + (tipOn ? 22 : 0);
    const int plateX = titleIconOn ? 36 : 8;
    if (m_arrow)
        m_arrow->setVisible(dropdownOn);

    int x;
    const QFont titleFont = m_titleLabel->font();
    if (dropdownOn) {
        const int room = qMax(right - plateX - trailing - 28, 0);
        const QString shown = elide(m_title, room, titleFont);
        m_titleLabel->setText(shown);
        // Measured on the shortened text, so the plate hugs what is shown. For 100 pixels and no
        // icon the plate spans 8 to 136, the title starts at 16 and the arrow at 120, with 8
        // pixels of padding at either end.
        const int H = QFontMetrics(titleFont).horizontalAdvance(shown);
        const int plateH = lv.metrics.plateHeight;
        const int plateY = T + (R - plateH) / 2;
        m_dropdownRect = QRect(plateX, plateY, H + 28, plateH);
        m_titleLabel->setGeometry(titleX, plateY + lv.titleOffset, H, textH);
        m_titleLabel->show();
        m_arrow->setGeometry(titleIconOn ? H + 48 : H + 20, plateY + lv.arrowOffset, 8, 8);
        // QRect::right() is the last pixel inside the rectangle, so one more gives the first free
        // position.
        x = m_dropdownRect.right() + 1;
    } else if (m_split) {
        m_titleLabel->setText(m_title);
        m_titleLabel->hide();
        x = titleX;
    } else {
        // The title gets what the trailing items leave over, so a long title is shortened before
        // they are pushed out.
        const int room = qMax(right - trailing - titleX, 0);
        const QString shown = elide(m_title, room, titleFont);
        m_titleLabel->setText(shown);
        const int w = QFontMetrics(titleFont).horizontalAdvance(shown);
        m_titleLabel->setGeometry(titleX, T + (R - textH) / 2, w, textH);
        m_titleLabel->setVisible(true);
        x = titleX + w;
    }

    if (m_tagLabel)
        m_tagLabel->setVisible(tagOn);
    if (tagOn) {
        m_tagLabel->setGeometry(x + 4, T + (R - 16) / 2, tw, 16);
        x += tw + 4;
    }

    if (m_tipIcon)
        m_tipIcon->setVisible(tipOn);
    if (tipOn) {
        // The clickable square is 20 pixels wide, 4 more than the 12-pixel icon on each side.
        m_tipRect = QRect(x + 2, T + (R - 20) / 2, 20, 20);
        m_tipIcon->setGeometry(m_tipRect.x() + 4, m_tipRect.y() + 4, 12, 12);
        x += 22;
    }

    if (m_prevButton) {
        m_prevButton->setVisible(pagerOn);
        m_nextButton->setVisible(pagerOn);
    }
    if (pagerOn) {
        const int y = T + (R - 24) / 2;
        m_prevRect = QRect(x + prevOffset, y, 24, 24);
        m_nextRect = QRect(x + nextOffset, y, 24, 24);
        m_prevButton->setGeometry(m_prevRect);
        m_nextButton->setGeometry(m_nextRect);
    }

    if (!m_subtitle.isEmpty()) {
        // Uses the same right limit as the title row, so the subtitle stops short of the action
        // area.
        const int w = qMax(right - 16, 0);
        m_subtitleLabel->setText(elide(m_subtitle, w, m_subtitleLabel->font()));
        m_subtitleLabel->setGeometry(16, T + lv.subtitleGap + R, w, 16);
        m_subtitleLabel->show();
    } else {
        m_subtitleLabel->setText(QString());
        m_subtitleLabel->hide();
    }
}

// Draws just the plates; labels and icons are child widgets and appear on top of them.
void ZRSectionTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_dropdownEnabled && m_dropdownRect.isValid() && isEnabled()) {
        const QColor *c = nullptr;
        // Expanded takes precedence over hover and press. A null colour means no plate is drawn.
        if (m_expanded)
            c = m_plateExpanded.get();
        else if (m_dropdownHovered || m_dropdownPressed)
            c = m_plateHover.get();
        if (c) {
            p.setBrush(*c);
            p.drawRoundedRect(m_dropdownRect, 2, 2);
        }
    }
    if (m_prevButton && m_prevButton->isVisible()) {
        const QColor c = m_pagerPlate.value();
        if (c.isValid()) {
            p.setBrush(c);
            p.drawRoundedRect(m_prevRect, 2, 2);
            p.drawRoundedRect(m_nextRect, 2, 2);
        }
    }
}

void ZRSectionTitle::updateCursorFor(const QPoint &pos)
{
    const bool hand = (m_dropdownEnabled && m_dropdownRect.contains(pos)) || (m_tipRect.isValid() && m_tipRect.contains(pos));
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZRSectionTitle::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool hovered = m_dropdownEnabled && m_dropdownRect.contains(pos);
    if (hovered != m_dropdownHovered) {
        m_dropdownHovered = hovered;
        update();
    }
    updateCursorFor(pos);
    QWidget::mouseMoveEvent(event);
}

// A press is only remembered here; the click signal waits for a release inside the same area.
// Presses elsewhere go to the base class.
void ZRSectionTitle::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_dropdownEnabled && m_dropdownRect.contains(pos)) {
            m_dropdownPressed = true;
            update();
            event->accept();
            return;
        }
        if (m_tipRect.isValid() && m_tipRect.contains(pos)) {
            m_tipPressed = true;
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ZRSectionTitle::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dropdownPressed) {
        // Cleared before the signal, so a slot that changes this widget does not find it still
        // pressed.
        m_dropdownPressed = false;
        update();
        if (m_dropdownRect.contains(pos))
            Q_EMIT dropdownClicked();
        event->accept();
        return;
    }
    if (m_tipPressed) {
        m_tipPressed = false;
        if (m_tipRect.contains(pos))
            Q_EMIT tipClicked();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZRSectionTitle::leaveEvent(QEvent *event)
{
    // Forgets pending presses, so a later release does not count as a click.
    m_dropdownPressed = false;
    m_tipPressed = false;
    if (m_dropdownHovered) {
        m_dropdownHovered = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void ZRSectionTitle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRSectionTitle::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
        // Text widths depend on the font, so shortening and positions must be worked out again.
        relayout();
        break;
    case QEvent::EnabledChange:
        applyDimEffect();
        break;
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// Dims the widget while disabled. A graphics effect also covers the children, so labels and icons
// fade along with the plates.
void ZRSectionTitle::applyDimEffect()
{
    if (!isEnabled()) {
        if (!m_dimEffect) {
            m_dimEffect = new QGraphicsOpacityEffect(this);
            m_dimEffect->setOpacity(0.4);
            setGraphicsEffect(m_dimEffect);
        }
        return;
    }
    if (m_dimEffect) {
        setGraphicsEffect(nullptr); // deletes the effect
        // The effect no longer exists at this point; resetting the pointer makes the next
        // disabling create a new one.
        m_dimEffect = nullptr;
    }
}
