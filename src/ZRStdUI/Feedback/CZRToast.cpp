/*
 * Lays out and paints a message bubble whose size follows its text. present() stores the level,
 * measures the text, resizes the widget and places the label and the two stacked icons by hand,
 * since there is no layout. paintEvent() then draws the plate behind those children, taking the
 * border colour from the stored level. Plate colours are looked up at each paint, whereas the
 * shadow effect keeps its own copy, which changeEvent() renews.
 */
#include "ZRStdUI/Feedback/CZRToast.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kIconX = 17;
constexpr int kIconSize = 16;
constexpr int kTextX = 37;
constexpr int kTextY = 13;
constexpr int kHorizontalExtra = 54; // 17 + 16 + 4 on the left, 17 on the right
constexpr int kVerticalExtra = 26;   // 13 above and below
constexpr int kMinTextHeight = 16;

const QString kCheckMark = QStringLiteral("icon_feedback_check_mark.svg");
const QString kWarningMark = QStringLiteral("icon_feedback_warning_mark.svg");

QColor shadowColor()
{
    return zrColorOf(QStringLiteral("ct-shadow-soft"));
}

} // namespace

struct CZRToast::Private
{
    ZRLabel *label = nullptr;
    ZRSvgWidget *circle = nullptr;
    ZRSvgWidget *mark = nullptr;
    QGraphicsDropShadowEffect *shadow = nullptr;
    EnZRFeedbackLevel level = kZRFeedbackInfo;
};

CZRToast::CZRToast(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrUserFeedbackToast"));
    // Clicks pass through to whatever lies beneath, and together with the next two settings the
    // bubble takes neither input nor focus from the user's work.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    d->label = new ZRLabel(this);
    // Markup characters in a message are shown as they are instead of being read as rich text.
    d->label->setTextFormat(Qt::PlainText);
    d->label->setZrStyle(ZRLabel::kBody);
    d->label->setTextColorKey(QStringLiteral("ct-text-h1"));
    d->label->setTextOverflow(ZRLabel::kWrap);

    d->circle = new ZRSvgWidget(this);
    d->circle->setSvgName(QStringLiteral("icon_feedback_circle_16.svg"));
    d->circle->setIconSize(kIconSize);
    d->circle->setIconColorToken(levelToken(kZRFeedbackInfo));

    d->mark = new ZRSvgWidget(this);
    d->mark->setSvgName(kWarningMark);
    d->mark->setIconSize(kIconSize);
    d->mark->setIconColorToken(QStringLiteral("ct-icon-anti"));

    d->shadow = new QGraphicsDropShadowEffect(this);
    d->shadow->setBlurRadius(16);
    d->shadow->setOffset(0, 8);
    d->shadow->setColor(shadowColor());
    setGraphicsEffect(d->shadow);
    // An explicit hide keeps Qt from showing this child together with its parent before a message
    // exists.
    hide();
}

CZRToast::~CZRToast() = default;

QString CZRToast::levelToken(int level)
{
    switch (level) {
    case kZRFeedbackInfo:
        return QStringLiteral("ct-icon-link");
    case kZRFeedbackSuccess:
        return QStringLiteral("ct-notification-success");
    case kZRFeedbackError:
        return QStringLiteral("ct-icon-warn");
    // The parameter is a plain int, so a value outside the named levels also ends here and still
    // gets a colour.
    default:
        return QStringLiteral("ct-icon-highlight");
    }
}

void CZRToast::present(const QString &text, EnZRFeedbackLevel level, int maxWidth)
{
    d->level = level;
    d->label->setText(text);
    d->circle->setIconColorToken(levelToken(level));
    d->mark->setSvgName(level == kZRFeedbackSuccess ? kCheckMark : kWarningMark);

    // Rounded up, as a label even a fraction narrower than its text would wrap the last word.
    const int natural = int(std::ceil(QFontMetricsF(d->label->font()).horizontalAdvance(text)));
    // With maxWidth 300 and a natural width of 400 the text gets 246 and the bubble 300; with a
    // natural width of 100 the bubble shrinks to 154. The lower bound of 1 keeps a tiny maxWidth
    // from producing a zero or negative width.
    const int w = std::max(1, std::min(maxWidth - kHorizontalExtra, natural));
    const int h = d->label->heightForWidth(w);
    const int textHeight = std::max(h, kMinTextHeight);
    resize(w + kHorizontalExtra, textHeight + kVerticalExtra);

    // Centres the icon on the text block: a text 32 high puts it at y = 13 + 8 = 21.
    const QRect iconRect(kIconX, kTextY + (textHeight - kIconSize) / 2, kIconSize, kIconSize);
    d->circle->setGeometry(iconRect);
    d->mark->setGeometry(iconRect);
    d->label->setGeometry(kTextX, kTextY, w, textHeight);
    update();
}

QString CZRToast::text() const
{
    return d->label->text();
}

EnZRFeedbackLevel CZRToast::level() const
{
    return d->level;
}

QString CZRToast::markSvgName() const
{
    return d->mark->svgName();
}

void CZRToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border;
    if (auto colors = ZRUiResProvider::instance().svgColors(levelToken(d->level)); colors && colors->normal.isValid())
        border = colors->normal;
    else
        border = zrColorOf(QStringLiteral("ct-icon-h1"));
    painter.setPen(QPen(border, 1.0, Qt::SolidLine));
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-prominent")));
    // Insetting by half a unit centres the one-unit pen inside the widget's edge, so the border is
    // not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0, Qt::AbsoluteSize);
}

void CZRToast::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        d->shadow->setColor(shadowColor());
        update();
    }
}
