/*
 * Draws one notification card and runs its life: setContent fits the text and places the child
 * widgets, showing the card starts a single-shot timer, and hiding it stops the timer. The close
 * button and the timer both end in dismiss, which hides the card and emits dismissed. A left press
 * and release inside an actionable card emits clicked instead, without hiding it. The card does
 * not delete itself; that is left to whoever receives the signals.
 */
#include "ZRStdUI/Notification/CZRNotificationCard.h"

#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kBodyWidth = 360;
constexpr int kBodyHeight = 60;
const QChar kEllipsis(0x2026);

} // namespace

struct CZRNotificationCard::Private
{
    // These widgets, the timer and the shadow are children of the card, so Qt deletes them and the
    // pointers here own nothing.
    ZRSvgWidget *logo = nullptr;
    ZRLabel *title = nullptr;
    ZRLabel *body = nullptr;
    ZRIconButton *close = nullptr;
    QTimer *lifetimeTimer = nullptr;
    QGraphicsDropShadowEffect *shadow = nullptr;
    int bodyLineCount = 0;
    int lifetimeMs = 6000;
    bool actionable = false;
    bool pressed = false;

    // Whether the text, wrapped at the body's width, takes at most three lines.
    bool fits(const QString &text) const
    {
        // Measuring goes through the label itself, so each call overwrites the displayed text. The
        // caller has to set the final text afterwards.
        body->setText(text);
        return body->heightForWidth(kBodyWidth) <= kMaxBodyLines * body->lineHeight();
    }
};

CZRNotificationCard::CZRNotificationCard(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrNotificationCard"));
    setFocusPolicy(Qt::NoFocus);

    d->logo = new ZRSvgWidget(this);
    d->logo->setObjectName(QStringLiteral("zrNotificationCardLogo"));
    d->logo->setPreserveColors(true);
    d->logo->setSvgName(QStringLiteral("icon_app_logo_64.svg"));
    d->logo->setIconSize(64);

    d->title = new ZRLabel(this);
    d->title->setObjectName(QStringLiteral("zrNotificationCardTitle"));
    d->title->setZrStyle(ZRLabel::kH1);
    d->title->setFontWeight(QFont::DemiBold);
    d->title->setTextColorKey(QStringLiteral("ct-text-h1"));
    d->title->setTextOverflow(ZRLabel::kElideRight);
    d->title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    d->body = new ZRLabel(this);
    d->body->setObjectName(QStringLiteral("zrNotificationCardBody"));
    d->body->setZrStyle(ZRLabel::kH2);
    d->body->setTextColorKey(QStringLiteral("ct-text-h1"));
    d->body->setTextOverflow(ZRLabel::kWrap);
    d->body->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    d->close = new ZRIconButton(QStringLiteral("icon_close_12.svg"), FIconColorStyle::H1, this);
    d->close->setObjectName(QStringLiteral("zrNotificationCardClose"));
    d->close->setFixedSize(20, 20);
    d->close->setIconMargins(4);
    connect(d->close, &ZRIconButton::clicked, this, &CZRNotificationCard::dismiss);

    d->lifetimeTimer = new QTimer(this);
    d->lifetimeTimer->setSingleShot(true);
    connect(d->lifetimeTimer, &QTimer::timeout, this, &CZRNotificationCard::dismiss);

    d->shadow = new QGraphicsDropShadowEffect(this);
    d->shadow->setBlurRadius(16);
    d->shadow->setOffset(0, 8);
    d->shadow->setColor(zrColorOf(QStringLiteral("ct-shadow-soft")));
    setGraphicsEffect(d->shadow);

    // Gives the card its fixed size and child geometry before any real content arrives, with the
    // body hidden.
    setContent(QString(), QString());
    // An explicit hide keeps the new card from appearing together with its parent; it needs its
    // own show().
    hide();
}

CZRNotificationCard::~CZRNotificationCard() = default;

void CZRNotificationCard::setContent(const QString &title, const QString &body)
{
    d->title->setText(title);

    QString shown = body;
    if (!body.isEmpty() && !d->fits(body)) {
        // The longest prefix that still fits with the ellipsis.
        qsizetype lower = 0;
        qsizetype upper = body.size();
        // Binary search over the prefix length. Rounding the middle up guarantees progress: with
        // lower 4 and upper 5 it tries 5, where rounding down would try 4 for ever. For 100
        // characters it tries 50 first, then 75 if that fits, and upper becomes 74 if 75 does not.
        // If no prefix fits, lower stays 0 and only the ellipsis remains.
        while (upper > lower) {
            const qsizetype middle = (lower + upper + 1) / 2;
            if (d->fits(body.left(middle) + kEllipsis))
                lower = middle;
            else
                upper = middle - 1;
        }
        shown = body.left(lower) + kEllipsis;
    }
    // Replaces the last text tried by fits, and must come before the line count, which measures
    // the label.
    d->body->setText(shown);
    // Wrapped height divided by line height: 60 / 20 gives 3 lines. The lower bound of 1 on the
    // divisor prevents a division by zero.
    d->bodyLineCount = shown.isEmpty()
                           ? 0
                           : std::clamp(d->body->heightForWidth(kBodyWidth) / std::max(d->body->lineHeight(), 1), 0,
                                        int(kMaxBodyLines));

    setFixedSize(kWidth, kHeight);
    const int h = d->title->lineHeight();
    d->logo->setGeometry(16, 23, 64, 64);
    d->title->setGeometry(96, 12, 330, h);
    // Centred on the title line: a line height of 28 puts the 20 pixel button at y = 12 + 4 = 16.
    // Its right edge, 456, matches that of the body.
    d->close->setGeometry(436, 12 + (h - 20) / 2, 20, 20);
    // Starts 4 pixels below the title. With a title line of 28 the body spans 44 to 104 in the 110
    // pixel card.
    d->body->setGeometry(96, h + 16, kBodyWidth, kBodyHeight);
    d->body->setVisible(!shown.isEmpty());
    update();
}

QString CZRNotificationCard::title() const
{
    return d->title->text();
}

QString CZRNotificationCard::body() const
{
    return d->body->text();
}

int CZRNotificationCard::bodyLineCount() const
{
    return d->bodyLineCount;
}

void CZRNotificationCard::setLifetimeMs(int ms)
{
    d->lifetimeMs = ms;
}

int CZRNotificationCard::lifetimeMs() const
{
    return d->lifetimeMs;
}

void CZRNotificationCard::setActionable(bool actionable)
{
    d->actionable = actionable;
    setCursor(actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool CZRNotificationCard::isActionable() const
{
    return d->actionable;
}

// Hiding first stops the timer through hideEvent, so a card closed by hand does not time out
// later. The signal comes last because its receiver may discard the card.
void CZRNotificationCard::dismiss()
{
    hide();
    Q_EMIT dismissed();
}

void CZRNotificationCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one pixel outline on whole pixels and keeps it inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(path, zrColorOf(QStringLiteral("ct-block-prominent")));
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-list")), 1));
    painter.drawPath(path);
}

// Every show event starts the full lifetime again; time spent before a hide is not deducted.
void CZRNotificationCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (d->lifetimeMs > 0)
        d->lifetimeTimer->start(d->lifetimeMs);
}

void CZRNotificationCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    d->lifetimeTimer->stop();
}

void CZRNotificationCard::mousePressEvent(QMouseEvent *event)
{
    if (d->actionable && event->button() == Qt::LeftButton) {
        // Accepting the press keeps it from passing on to the parent. The flag lets the release
        // tell a click begun on this card from a stray release.
        d->pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CZRNotificationCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (d->actionable && event->button() == Qt::LeftButton) {
        const bool wasPressed = d->pressed;
        d->pressed = false;
        // Pressing, dragging off the card and releasing there is no click.
        if (wasPressed && rect().contains(event->position().toPoint())) {
            event->accept();
            Q_EMIT clicked();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}
