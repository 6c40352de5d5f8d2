/*
 * Draws and lays out the trading-password form at fixed coordinates, with a height that follows
 * the error text. The input frame and the confirm button are painted by the view itself, while
 * child widgets supply the text, the edit and the icons. Changes of text, language or style run
 * through relayout, which places the children from the same rectangles that painting and hit
 * testing use. Confirming by click or by Enter emits confirmClicked, unless a running submit has
 * disabled it; the password is read and checked elsewhere.
 */
#include "ZRUIKit/Order/ZRUnlockTradeView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRUIKit/Order/CZRTradePasswordEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kUnlockInputX = 24;
constexpr int kUnlockInputY = 24;
constexpr int kUnlockInputWidth = 252;
constexpr int kUnlockInputHeight = 36;
// The right edge of the input, 24 + 252, to which the confirm button is aligned.
constexpr int kUnlockRight = 276;

} // namespace

// The widgets are children of the view and are deleted by it, so the pointers here own nothing.
// The enabled state starts in step with the colour key the constructor gives the confirm label.
struct ZRUnlockTradeView::Private
{
    CZRTradePasswordEdit *edit = nullptr;
    ZRLabel *error = nullptr;
    ZRLabel *confirm = nullptr;
    ZRLabel *forget = nullptr;
    ZRIconButton *visibility = nullptr;
    ZRIconButton *clear = nullptr;
    bool confirmEnabled = true;
    ZRTokenColor surface{QStringLiteral("ct-block-prominent")};
};

ZRUnlockTradeView::ZRUnlockTradeView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrUnlockTradeView"));
    setFixedWidth(kWidth);
    QFont base = font();
    base.setFamily(QStringLiteral("Microsoft YaHei"));
    base.setWeight(QFont::Normal);
    setFont(base);

    d->edit = new CZRTradePasswordEdit(this);
    d->edit->setObjectName(QStringLiteral("zrUnlockTradePassword"));
    d->edit->setProperty("zrUnlockTradePwd", true);
    d->edit->setFrame(false);
    d->edit->setEchoMode(QLineEdit::Password);
    d->edit->setFixedHeight(20);

    d->error = new ZRLabel(this);
    d->error->setObjectName(QStringLiteral("zrUnlockTradeError"));
    d->error->setZrStyle(ZRLabel::kNsCaption1);
    d->error->setTextColorKey(QStringLiteral("ct-text-warn"));
    d->error->setTextOverflow(ZRLabel::kWrap);
    d->error->hide();

    d->confirm = new ZRLabel(this);
    d->confirm->setObjectName(QStringLiteral("zrUnlockTradeConfirm"));
    d->confirm->setZrStyle(ZRLabel::kBody);
    d->confirm->setTextColorKey(QStringLiteral("ct-text-h1"));
    d->confirm->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the view, whose mouseReleaseEvent tests them against the
    // painted button.
    d->confirm->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Kept for the layout; this form never shows it.
    d->forget = new ZRLabel(this);
    d->forget->setObjectName(QStringLiteral("zrUnlockTradeForgetPassword"));
    d->forget->setZrStyle(ZRLabel::kBody);
    d->forget->setFontWeight(QFont::DemiBold);
    d->forget->setTextColorKey(QStringLiteral("ct-text-h1"));
    d->forget->setTextOverflow(ZRLabel::kElideRight);
    d->forget->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->forget->hide();

    d->visibility = new ZRIconButton(QStringLiteral("icon_eye_off_16.svg"), FIconColorStyle::H2, this);
    d->visibility->setObjectName(QStringLiteral("zrUnlockTradePasswordVisible"));
    d->visibility->setFixedSize(20, 20);
    d->visibility->setIconMargins(2);
    d->visibility->setCheckable(true);
    d->visibility->setCheckedSvgIconName(QStringLiteral("icon_eye_on_16.svg"));
    d->visibility->setCheckedIconColorStyle(FIconColorStyle::H2);
    // Without focus of its own, a click on the icon leaves the caret in the edit.
    d->visibility->setFocusPolicy(Qt::NoFocus);
    d->visibility->setCursor(Qt::PointingHandCursor);
    connect(d->visibility, &QAbstractButton::toggled, this, [this](bool on) {
        d->edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });

    d->clear = new ZRIconButton(QStringLiteral("icon_close_12.svg"), FIconColorStyle::H2, this);
    d->clear->setObjectName(QStringLiteral("zrUnlockTradePasswordClear"));
    d->clear->setFixedSize(20, 20);
    d->clear->setIconMargins(4);
    d->clear->setFocusPolicy(Qt::NoFocus);
    d->clear->setCursor(Qt::PointingHandCursor);
    d->clear->hide();
    connect(d->clear, &QAbstractButton::clicked, this, [this] {
        d->edit->wipe();
        d->edit->setFocus(Qt::OtherFocusReason);
    });
    connect(d->edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Acts only when the text turns from empty to filled or back. The first character finds
        // the icon hidden and the text not empty, so the icon appears and the edit narrows; the
        // second changes nothing. isHidden is used because isVisible is also false while the
        // parent is not shown.
        if (d->clear->isHidden() == text.isEmpty())
            return;
        d->clear->setVisible(!text.isEmpty());
        relayout();
    });
    // Enter obeys the same flag as a click, so it cannot send a second submit while one is
    // running.
    connect(d->edit, &QLineEdit::returnPressed, this, [this] {
        if (d->confirmEnabled)
            Q_EMIT confirmClicked();
    });

    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    // Comes after all children exist, since it sets their texts and lays them out.
    retranslate();
    applyTheme();
}

ZRUnlockTradeView::~ZRUnlockTradeView()
{
    IZRMessageDispatch::unBind(this);
}

QString ZRUnlockTradeView::password() const
{
    return d->edit->text();
}

void ZRUnlockTradeView::clearPassword()
{
    d->edit->wipe();
}

void ZRUnlockTradeView::focusPasswordInput()
{
    d->edit->setFocus(Qt::OtherFocusReason);
}

void ZRUnlockTradeView::setErrorText(const QString &text)
{
    // The text goes in before relayout, because the error height and the button position are
    // computed from it. The repaint is needed as the painted button moves with them.
    d->error->setText(text);
    d->error->setVisible(!text.isEmpty());
    relayout();
    updateGeometry();
    update();
}

QString ZRUnlockTradeView::errorText() const
{
    return d->error->text();
}

void ZRUnlockTradeView::setPlaceholderText(const QString &text)
{
    d->edit->setPlaceholderText(text);
}

void ZRUnlockTradeView::setSubmitting(bool submitting)
{
    d->edit->setEnabled(!submitting);
    d->visibility->setEnabled(!submitting);
    d->clear->setEnabled(!submitting);
    // Disabling the edit does not stop a click on the painted button; this flag does.
    setConfirmEnabled(!submitting);
}

void ZRUnlockTradeView::setConfirmEnabled(bool enabled)
{
    if (d->confirmEnabled == enabled)
        return;
    d->confirmEnabled = enabled;
    // Only the label's colour changes here; the button's border takes its colour from the flag in
    // paintEvent.
    d->confirm->setTextColorKey(enabled ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-disable"));
    update();
}

bool ZRUnlockTradeView::isConfirmEnabled() const
{
    return d->confirmEnabled;
}

void ZRUnlockTradeView::setSurfaceToken(const QString &token)
{
    if (token.isEmpty() || token == d->surface.token())
        return;
    d->surface.setToken(token);
    update();
}

int ZRUnlockTradeView::errorLineHeight() const
{
    const int lineHeight = QFontMetrics(d->error->font()).height();
    // At least one line of the font, even if the label reports a smaller height for this width.
    return std::max(d->error->heightForWidth(kUnlockInputWidth), lineHeight);
}

int ZRUnlockTradeView::errorHeight() const
{
    // The 8 is the gap between the input, which ends at 60, and the error line, which starts at
    // 68.
    return d->error->text().isEmpty() ? 0 : errorLineHeight() + 8;
}

QRect ZRUnlockTradeView::inputRect() const
{
    return {kUnlockInputX, kUnlockInputY, kUnlockInputWidth, kUnlockInputHeight};
}

QRect ZRUnlockTradeView::confirmButtonRect() const
{
    // The text plus 12 on each side, but no less than 48: a text of 60 gives a width of 84 and a
    // left edge of 276 - 84 = 192.
    const int width = std::max(QFontMetrics(d->confirm->font()).horizontalAdvance(d->confirm->text()) + 24, 48);
    // The button moves down by exactly errorHeight(): an error of 16 puts it at 108 instead of 84,
    // and sizeHint grows from 136 to 160. The space below the button stays 24 in both cases.
    const int y = d->error->text().isEmpty() ? 84 : errorLineHeight() + 92;
    return {kUnlockRight - width, y, width, 28};
}

QRect ZRUnlockTradeView::forgetPasswordRect() const
{
    const QRect button = confirmButtonRect();
    // Ends 10 before the button: with the button at 192 the width is 158, and 24 + 158 = 182. A
    // very wide button gives a width of 0 rather than a negative one.
    return {kUnlockInputX, button.y(), std::max(0, button.x() - 34), 28};
}

QRect ZRUnlockTradeView::forgetPasswordHitRect() const
{
    QRect area = forgetPasswordRect();
    // Only the part covered by the text reacts, not the empty space up to the button.
    area.setWidth(std::min(area.width(), QFontMetrics(d->forget->font()).horizontalAdvance(d->forget->text())));
    return area;
}

QSize ZRUnlockTradeView::sizeHint() const
{
    return {kWidth, errorHeight() + 136};
}

QSize ZRUnlockTradeView::minimumSizeHint() const
{
    return sizeHint();
}

// Uses isHidden and the stored texts, so it also gives the right layout before the view is first
// shown.
void ZRUnlockTradeView::relayout()
{
    const bool clearShown = !d->clear->isHidden();
    d->visibility->setGeometry(248, 32, 20, 20);
    d->clear->setGeometry(224, 32, 20, 20);
    // Leaves 4 before the next icon: 32 + 188 = 220 with the clear icon at 224, or 32 + 212 = 244
    // with the visibility icon at 248.
    d->edit->setGeometry(32, 32, clearShown ? 188 : 212, 20);
    if (!d->error->text().isEmpty())
        d->error->setGeometry(kUnlockInputX, 68, kUnlockInputWidth, errorLineHeight());
    const QRect button = confirmButtonRect();
    const int confirmLine = QFontMetrics(d->confirm->font()).height();
    // The label sits inside the painted frame, 12 in from each side and centred in height.
    d->confirm->setGeometry(button.x() + 12, button.y() + (button.height() - confirmLine) / 2, button.width() - 24,
                            confirmLine);
    const QRect forget = forgetPasswordRect();
    const int forgetLine = QFontMetrics(d->forget->font()).height();
    d->forget->setGeometry(forget.x(), forget.y() + (forget.height() - forgetLine) / 2, forget.width(), forgetLine);
    // A changed height brings a resize event, which calls relayout once more; that pass finds the
    // height already set and the recursion ends.
    setFixedHeight(sizeHint().height());
}

void ZRUnlockTradeView::retranslate()
{
    d->edit->setPlaceholderText(IZRLang::tr(60155));
    d->confirm->setText(IZRLang::tr(60156));
    d->forget->setText(IZRLang::tr(60207));
    // Runs after the new texts are set, as the button's width and the error-free space beside it
    // depend on them.
    relayout();
    update();
}

void ZRUnlockTradeView::applyTheme()
{
    QPalette palette = d->edit->palette();
    // The edit's own background is transparent so that the input frame painted by the view shows
    // through.
    palette.setColor(QPalette::All, QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::All, QPalette::Text, zrColorOf(QStringLiteral("ct-text-h1")));
    palette.setColor(QPalette::All, QPalette::PlaceholderText, zrColorOf(QStringLiteral("ct-text-h3")));
    d->edit->setPalette(palette);
}

void ZRUnlockTradeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The colours are put into the palette as fixed values and the positions come from font
    // metrics, so both are worked out again when the style changes.
    if (event->type() == QEvent::StyleChange) {
        applyTheme();
        relayout();
        update();
    }
}

void ZRUnlockTradeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    if (confirmButtonRect().contains(pos)) {
        if (d->confirmEnabled)
            Q_EMIT confirmClicked();
        // A click on the disabled button ends here without a signal.
        return;
    }
    if (!d->forget->isHidden() && forgetPasswordHitRect().contains(pos))
        Q_EMIT forgetPasswordClicked();
}

void ZRUnlockTradeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no colour for the surface token, the background is left unpainted.
    if (const QColor *surface = d->surface.get())
        painter.fillRect(rect(), *surface);
    QPainterPath input;
    // The half-pixel inset centres the 1-wide pen on pixel centres, which keeps the straight edges
    // sharp under antialiasing and inside the rectangle.
    input.addRoundedRect(QRectF(inputRect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(input, zrColorOf(QStringLiteral("ct-block-page")));
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-input")), 1));
    painter.drawPath(input);
    QPainterPath button;
    // The button is an outline only; its text is the confirm label, drawn over it as a child
    // widget.
    button.addRoundedRect(QRectF(confirmButtonRect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(QPen(zrColorOf(d->confirmEnabled ? QStringLiteral("ct-line-input") : QStringLiteral("ct-text-disable")), 1));
    painter.drawPath(button);
}

void ZRUnlockTradeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}
