/*
 * Paints the order summary with its two buttons and hosts one real child widget, the skip-notice
 * check box. Setters store texts and discard a cached picture, which the next paint event rebuilds
 * through paintContent. The buttons are not widgets: the same rectangle functions serve painting
 * and mouse hits, so both stay in step. The footer is placed from the bottom edge, and an optional
 * session row makes the view taller and pushes the rows below it down. While submitting, the
 * buttons and the check box take no input.
 */
#include "ZRUIKit/Order/ZROrderConfirmView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderPaintText.h"
#include "ZRUIKit/Order/ZROrderSideTrend.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Paddings are totals for both sides: a button is its widest text plus 24, but at least 64.
constexpr int kConfirmButtonHeight = 28;
constexpr int kConfirmButtonPadding = 24;
constexpr int kConfirmButtonMinWidth = 64;
constexpr int kConfirmLabelX = 24;
constexpr int kConfirmLabelWidth = 200;
// Values end where the direction box's padding begins: a right-aligned column.
constexpr int kConfirmValueX = 232;
// The column ends at 232 + 264 = 496, which is 8 short of the box's right edge at 16 + 488 = 504.
constexpr int kConfirmValueWidth = 264;
constexpr int kConfirmRowHeight = 20;

} // namespace

// Holds the shown texts and two derived values, the button width and the picture. An empty picture
// means that the content must be painted anew.
struct ZROrderConfirmView::Private
{
    ZRCheckBox *skipNotice = nullptr;
    QString security;
    QString account;
    QString type;
    QString price;
    QString quantity;
    QString period;
    QString session;
    QString total;
    Direction direction = kBuy;
    bool submitting = false;
    // Both buttons' width, measured when the texts or the font change.
    int buttonWidth = kConfirmButtonMinWidth;
    // The painted view; a popup repaints far more often than its content changes.
    QPixmap picture;
};

ZROrderConfirmView::ZROrderConfirmView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrOrderConfirmView"));
    setFixedSize(kWidth, kHeight);
    d->skipNotice = new ZRCheckBox(this);
    d->skipNotice->setObjectName(QStringLiteral("zrOrderConfirmSkipNotice"));
    connect(d->skipNotice, &QAbstractButton::toggled, this, &ZROrderConfirmView::skipNoticeToggled);
    // Colours are baked into the cached picture, so a change of trend colours or theme must
    // discard it; a plain update would draw the old colours again.
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { repaintContent(); }, this);
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { repaintContent(); },
                             this);
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    retranslate();
}

ZROrderConfirmView::~ZROrderConfirmView()
{
    // The bound handlers capture this and must not outlive the view.
    IZRMessageDispatch::unBind(this);
}

// The check box text is set first because relayout measures it. The painted texts are looked up
// while painting, so discarding the picture is enough for them.
void ZROrderConfirmView::retranslate()
{
    d->skipNotice->setText(IZRLang::tr(60211));
    relayout();
    repaintContent();
}

// The field is one of the strings in Private. Each call discards the picture, even for an equal
// text; several setters in a row still cost one rebuild, at the next paint.
void ZROrderConfirmView::setShownText(QString &field, const QString &text)
{
    field = text;
    repaintContent();
}

void ZROrderConfirmView::setSecurityText(const QString &text)
{
    setShownText(d->security, text);
}

void ZROrderConfirmView::setAccountValue(const QString &text)
{
    setShownText(d->account, text);
}

void ZROrderConfirmView::setTypeValue(const QString &text)
{
    setShownText(d->type, text);
}

void ZROrderConfirmView::setPriceValue(const QString &text)
{
    setShownText(d->price, text);
}

void ZROrderConfirmView::setQuantityValue(const QString &text)
{
    setShownText(d->quantity, text);
}

void ZROrderConfirmView::setPeriodValue(const QString &text)
{
    setShownText(d->period, text);
}

void ZROrderConfirmView::setTotalValue(const QString &text)
{
    setShownText(d->total, text);
}

void ZROrderConfirmView::setDirection(Direction direction)
{
    d->direction = direction;
    repaintContent();
}

void ZROrderConfirmView::setSessionValue(const QString &text)
{
    d->session = text;
    // The height comes first, since relayout places the check box from the bottom edge. Qt holds
    // back the resize event of a hidden widget until it is shown, so relayout is also called
    // directly here.
    setFixedHeight(kHeight + sessionShift());
    relayout();
    updateGeometry();
    repaintContent();
}

QString ZROrderConfirmView::securityText() const
{
    return d->security;
}

QString ZROrderConfirmView::accountValue() const
{
    return d->account;
}

QString ZROrderConfirmView::typeValue() const
{
    return d->type;
}

QString ZROrderConfirmView::priceValue() const
{
    return d->price;
}

QString ZROrderConfirmView::quantityValue() const
{
    return d->quantity;
}

QString ZROrderConfirmView::periodValue() const
{
    return d->period;
}

QString ZROrderConfirmView::sessionValue() const
{
    return d->session;
}

QString ZROrderConfirmView::totalValue() const
{
    return d->total;
}

ZROrderConfirmView::Direction ZROrderConfirmView::direction() const
{
    return d->direction;
}

void ZROrderConfirmView::setSkipNotice(bool skip)
{
    if (skip == d->skipNotice->isChecked())
        return;
    // Without the blocker, setting the box from code would emit skipNoticeToggled as if the user
    // had clicked it.
    const QSignalBlocker blocker(d->skipNotice);
    d->skipNotice->setChecked(skip);
}

bool ZROrderConfirmView::skipNotice() const
{
    return d->skipNotice->isChecked();
}

// The flag alone blocks the painted buttons, through mouseReleaseEvent; the check box is a widget
// of its own and has to be disabled separately.
void ZROrderConfirmView::setSubmitting(bool submitting)
{
    d->submitting = submitting;
    d->skipNotice->setEnabled(!submitting);
    repaintContent();
}

bool ZROrderConfirmView::isSubmitting() const
{
    return d->submitting;
}

int ZROrderConfirmView::sessionShift() const
{
    // An empty session means no row at all: the view keeps its base height and the rows below stay
    // where they are.
    return d->session.isEmpty() ? 0 : kSessionRowHeight;
}

int ZROrderConfirmView::buttonWidth() const
{
    return d->buttonWidth;
}

// Measures the texts of cancel, confirm and the submitting state together, so both buttons are
// equally wide and the confirm button keeps its size when its text changes. A widest text of 50
// gives 74; one of 30 gives 54, raised to 64. The font must be the one paintContent uses for the
// buttons.
int ZROrderConfirmView::measureButtonWidth() const
{
    const QFontMetrics metrics(zrOrderTextFont(font(), 12, QFont::DemiBold));
    int widest = 0;
    for (const unsigned int id : {60021u, 60156u, 60248u})
        widest = qMax(widest, metrics.horizontalAdvance(IZRLang::tr(id)));
    return qMax(widest + kConfirmButtonPadding, kConfirmButtonMinWidth);
}

QRect ZROrderConfirmView::confirmButtonRect() const
{
    const int w = buttonWidth();
    // The footer is 64 high, so a 28 high button centred in it starts 46 above the bottom. In a
    // view 520 wide with 64 wide buttons, confirm starts at x = 440 and cancel at 368.
    return QRect(width() - w - 16, height() - 46, w, kConfirmButtonHeight);
}

QRect ZROrderConfirmView::cancelButtonRect() const
{
    const QRect confirm = confirmButtonRect();
    return QRect(confirm.x() - confirm.width() - 8, confirm.y(), confirm.width(), kConfirmButtonHeight);
}

QRect ZROrderConfirmView::checkBoxRect() const
{
    // Centred in the same footer: (64 - 16) / 2 = 24 below its line, which is 40 above the bottom.
    // relayout places the check box with the same numbers, so they must change together.
    return QRect(16, height() - 40, 16, 16);
}

int ZROrderConfirmView::checkTextLeft() const
{
    return 36;
}

QSize ZROrderConfirmView::sizeHint() const
{
    // Reports the present height, which includes the session row when there is one.
    return QSize(kWidth, height());
}

QSize ZROrderConfirmView::minimumSizeHint() const
{
    return sizeHint();
}

void ZROrderConfirmView::relayout()
{
    // Resize and change events lead here too, so a call before the constructor has created the
    // check box must do nothing.
    if (!d->skipNotice)
        return;
    d->buttonWidth = measureButtonWidth();
    d->skipNotice->setFont(zrOrderTextFont(font(), 12, QFont::Normal));
    const int textWidth = QFontMetrics(d->skipNotice->font()).horizontalAdvance(d->skipNotice->text());
    // The extra 20 cover the 16 wide box and a gap of 4, so the text begins at 36, as
    // checkTextLeft returns.
    d->skipNotice->setGeometry(16, height() - 40, textWidth + 20, 16);
}

void ZROrderConfirmView::mouseReleaseEvent(QMouseEvent *event)
{
    // While submitting, a click on either button goes to the base class and emits nothing.
    if (event->button() != Qt::LeftButton || d->submitting) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (confirmButtonRect().contains(at))
        Q_EMIT confirmed();
    else if (cancelButtonRect().contains(at))
        Q_EMIT cancelled();
}

void ZROrderConfirmView::repaintContent()
{
    // An empty pixmap never matches the size of a visible view, so the next paint event builds a
    // new one.
    d->picture = QPixmap();
    update();
}

void ZROrderConfirmView::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // Also true when the view moves to a screen with another pixel ratio. At ratio 1.5 a view of
    // 520 by 300 needs a picture of 780 by 450.
    if (d->picture.size() != pixels || d->picture.devicePixelRatio() != ratio) {
        d->picture = QPixmap(pixels);
        // Set before painting, so that paintContent can work in the widget's logical coordinates
        // at any ratio.
        d->picture.setDevicePixelRatio(ratio);
        d->picture.fill(Qt::transparent);
        QPainter content(&d->picture);
        paintContent(content);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, d->picture);
}

void ZROrderConfirmView::paintContent(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), zrColorOf(QStringLiteral("ct-block-prominent")));

    const QFont titleFont = zrOrderTextFont(font(), 16, QFont::DemiBold);
    const QFont labelFont = zrOrderTextFont(font(), 14, QFont::Normal);
    const QFont valueFont = zrOrderTextFont(font(), 14, QFont::DemiBold);
    // Figures in the numeric families: tabular digits line up row under row.
    QFont figureFont = valueFont;
    figureFont.setFamilies(zrNumericFontFamilies());
    const QColor labelColor = zrColorOf(QStringLiteral("ct-text-h2"));
    const QColor valueColor = zrColorOf(QStringLiteral("ct-text-h1"));
    const QColor lineColor = zrColorOf(QStringLiteral("ct-line-separator"));
    const int s = sessionShift();
    const EnZRTrend trend = zrOrderSideTrend(d->direction == kSell);

    painter.setFont(titleFont);
    painter.setPen(valueColor);
    zrDrawOrderText(painter, QRect(16, 16, 488, 22), d->security);

    // The direction box: a strip in the side's colour under rounded top corners.
    QPainterPath strip;
    // Lies one pixel inside the frame drawn below, which starts at 16, 48 and is 488 wide. Its top
    // corners therefore curve by 3 where the frame's radius is 4, and the frame is drawn
    // afterwards to stay on top.
    const QRectF stripRect(17, 49, 486, 32);
    strip.moveTo(stripRect.left(), stripRect.bottom());
    strip.lineTo(stripRect.left(), stripRect.top() + 3);
    strip.quadTo(stripRect.topLeft(), QPointF(stripRect.left() + 3, stripRect.top()));
    strip.lineTo(stripRect.right() - 3, stripRect.top());
    strip.quadTo(stripRect.topRight(), QPointF(stripRect.right(), stripRect.top() + 3));
    strip.lineTo(stripRect.bottomRight());
    strip.closeSubpath();
    painter.fillPath(strip, zrColorOf(QLatin1String(ZRTrendColor::gradientTokenOf(trend, 20))));
    painter.setPen(QPen(lineColor, 1));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel offsets centre a line of width 1 on one pixel row, which keeps it sharp at ratio
    // 1. The frame holds four rows at a pitch of 32 and grows by the session row.
    painter.drawRoundedRect(QRectF(16, 48, 488, 128 + s).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    struct ConfirmRow
    {
        // The font is held by pointer, so the fonts above must live until the loop below has
        // ended.
        int y;
        unsigned int label;
        QString value;
        const QFont *font;
        QColor color;
    };
    QList<ConfirmRow> rows;
    rows.append({54, 60170, IZRLang::tr(d->direction == kSell ? 60095 : 60094), &valueFont, ZRTrendColor::colorOf(trend)});
    rows.append({86, 60143, d->type, &valueFont, valueColor});
    if (s > 0)
        rows.append({118, 60142, d->session, &valueFont, valueColor});
    // From here on each row moves down by the session row's height. Without a session the price
    // takes the place at 118 itself.
    rows.append({118 + s, 60144, d->price, &figureFont, valueColor});
    rows.append({150 + s, 60145, d->quantity, &figureFont, valueColor});
    rows.append({192 + s, 60179, d->period, &labelFont, valueColor});
    rows.append({224 + s, 60253, d->account, &labelFont, valueColor});
    rows.append({276 + s, 60197, d->total, &figureFont, valueColor});
    for (const ConfirmRow &row : rows) {
        painter.setFont(labelFont);
        painter.setPen(labelColor);
        zrDrawOrderText(painter, QRect(kConfirmLabelX, row.y, kConfirmLabelWidth, kConfirmRowHeight),
                        IZRLang::tr(row.label));
        painter.setFont(*row.font);
        painter.setPen(row.color);
        zrDrawOrderText(painter, QRect(kConfirmValueX, row.y, kConfirmValueWidth, kConfirmRowHeight), row.value,
                        Qt::AlignRight);
    }
    painter.setPen(QPen(lineColor, 1));
    // Halfway between the account row, which ends at 224 + 20 = 244, and the total at 276.
    painter.drawLine(QPointF(24, 260 + s + 0.5), QPointF(495, 260 + s + 0.5));
    painter.drawLine(QPointF(0, height() - 64 + 0.5), QPointF(width(), height() - 64 + 0.5));

    const QFont buttonFont = zrOrderTextFont(font(), 12, QFont::DemiBold);
    const QColor disabledText = zrColorOf(QStringLiteral("ct-text-disable"));
    painter.setFont(buttonFont);
    const QRect cancel = cancelButtonRect();
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-input")), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(cancel).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(d->submitting ? disabledText : valueColor);
    zrDrawOrderText(painter, cancel, IZRLang::tr(60021), Qt::AlignHCenter);

    const QRect confirm = confirmButtonRect();
    painter.setPen(Qt::NoPen);
    // The submitting state changes fill, text colour and label here, but not the rectangle.
    painter.setBrush(zrColorOf(d->submitting ? QStringLiteral("ct-block-tertiary") : QStringLiteral("ct-block-reverse")));
    painter.drawRoundedRect(QRectF(confirm), 8, 8);
    // The reverse block takes the reverse text colour; the neutral button's text
    // token matches the block itself in these skins.
    painter.setPen(d->submitting ? disabledText : zrColorOf(QStringLiteral("ct-text-anti")));
    zrDrawOrderText(painter, confirm, IZRLang::tr(d->submitting ? 60248 : 60156), Qt::AlignHCenter);
}

void ZROrderConfirmView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The check box hangs on the bottom edge, so it has to be placed again whenever the height
    // changes.
    relayout();
    repaintContent();
}

void ZROrderConfirmView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The button width and the check box width were measured with the old font and must be
        // taken again before the picture is rebuilt.
        relayout();
        repaintContent();
    }
}
