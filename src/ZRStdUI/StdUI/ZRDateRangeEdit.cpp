#include "ZRStdUI/StdUI/ZRDateRangeEdit.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRDateRangePopup.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kCaretMs = 530;
constexpr int kCalendarReopenGuardMs = 200;

} // namespace

struct ZRDateRangeEdit::Private
{
    EnZRDateEditMode mode = EnZRDateEditMode::kRange;
    EnZRDateEditSize size = EnZRDateEditSize::k24;
    QDate from;
    QDate to;
    QDate defaultFrom;
    QDate defaultTo;
    QDate minimum;
    QDate maximum;
    bool clearable = true;
    bool alignRight = false;
    int offset = -1;
    bool hovered = false;
    bool caretOn = false;
    ZRSvgWidget *icon = nullptr;
    ZRDateRangePopup *popup = nullptr;
    QTimer caret;
    QElapsedTimer sinceClose;
    int reopenGuardMs = kCalendarReopenGuardMs;
};

ZRDateRangeEdit::ZRDateRangeEdit(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrDateRangeEdit"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFixedHeight(int(d->size));
    d->icon = new ZRSvgWidget(this);
    d->icon->setIconSize(12);
    d->icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->caret.setInterval(kCaretMs);
    connect(&d->caret, &QTimer::timeout, this, [this] {
        d->caretOn = !d->caretOn;
        update();
    });
    syncIcon();
    layoutIcon();
}

ZRDateRangeEdit::~ZRDateRangeEdit()
{
    // The popup's hide on destruction must not call back into a half-destroyed edit.
    if (d->popup) {
        disconnect(d->popup, nullptr, this, nullptr);
        delete d->popup;
    }
}

QDate ZRDateRangeEdit::from() const { return d->from; }
QDate ZRDateRangeEdit::to() const { return d->to; }

bool ZRDateRangeEdit::hasValue() const
{
    return d->from.isValid() || (d->mode == EnZRDateEditMode::kRange && d->to.isValid());
}

void ZRDateRangeEdit::setRange(const QDate &from, const QDate &to)
{
    d->from = from;
    d->to = d->mode == EnZRDateEditMode::kRange ? to : from;
    syncIcon();
    update();
}

void ZRDateRangeEdit::setDate(const QDate &date)
{
    d->from = d->to = date;
    syncIcon();
    update();
}

void ZRDateRangeEdit::setDefaultRange(const QDate &from, const QDate &to)
{
    d->defaultFrom = from;
    d->defaultTo = to;
}

void ZRDateRangeEdit::setDateLimits(const QDate &minimum, const QDate &maximum)
{
    d->minimum = minimum;
    d->maximum = maximum;
    if (d->popup)
        d->popup->setDateLimits(minimum, maximum);
}

void ZRDateRangeEdit::setMode(EnZRDateEditMode mode)
{
    if (d->mode == mode)
        return;
    d->mode = mode;
    if (mode != EnZRDateEditMode::kRange)
        d->to = d->from;
    if (d->popup && d->popup->isVisible())
        d->popup->hide();
    syncIcon();
    update();
}

ZRDateRangeEdit::EnZRDateEditMode ZRDateRangeEdit::mode() const { return d->mode; }

void ZRDateRangeEdit::setSizeLevel(EnZRDateEditSize size)
{
    if (d->size == size)
        return;
    d->size = size;
    setFixedHeight(int(size));
    layoutIcon();
    updateGeometry();
    update();
}

ZRDateRangeEdit::EnZRDateEditSize ZRDateRangeEdit::sizeLevel() const { return d->size; }

void ZRDateRangeEdit::setClearable(bool clearable)
{
    d->clearable = clearable;
    if (d->popup)
        d->popup->setClearable(clearable);
    syncIcon();
}

bool ZRDateRangeEdit::isClearable() const { return d->clearable; }

void ZRDateRangeEdit::setPopupPlacement(Qt::AlignmentFlag alignment, int offset)
{
    d->alignRight = alignment == Qt::AlignRight;
    d->offset = offset;
}

bool ZRDateRangeEdit::isPopupVisible() const { return d->popup && d->popup->isVisible(); }

ZRDateRangePopup *ZRDateRangeEdit::popup() const { return d->popup; }
QString ZRDateRangeEdit::iconName() const { return d->icon->svgName(); }
QString ZRDateRangeEdit::iconColorToken() const { return d->icon->iconColorToken(); }

QSize ZRDateRangeEdit::sizeHint() const { return {kDefaultWidth, int(d->size)}; }
QSize ZRDateRangeEdit::minimumSizeHint() const { return {120, int(d->size)}; }

QRect ZRDateRangeEdit::iconBoxRect() const { return {width() - 24, (height() - 20) / 2, 20, 20}; }

void ZRDateRangeEdit::layoutIcon() { d->icon->move(iconBoxRect().topLeft() + QPoint(4, 4)); }

bool ZRDateRangeEdit::showsClear() const
{
    return d->clearable && isEnabled() && d->hovered && hasValue() && !isPopupVisible();
}

void ZRDateRangeEdit::syncIcon()
{
    d->icon->setIconColorToken(isEnabled() ? QStringLiteral("ct-icon-h2") : QStringLiteral("ct-icon-h3"));
    d->icon->setSvgName(showsClear() ? QStringLiteral("icon_clear_12.svg") : QStringLiteral("icon_calendar_12.svg"));
}

void ZRDateRangeEdit::setHovered(bool hovered)
{
    d->hovered = hovered;
    syncIcon();
    update();
}

void ZRDateRangeEdit::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ZRDateRangeEdit::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!d->hovered)
        setHovered(true);
}

void ZRDateRangeEdit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ZRDateRangeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The click that closed the popup from outside must not reopen it.
    if (d->sinceClose.isValid() && d->sinceClose.elapsed() < d->reopenGuardMs)
        return;
    const QPoint pos = event->position().toPoint();
    if (showsClear() && iconBoxRect().contains(pos)) {
        clearToDefault();
        return;
    }
    const bool toField = d->mode == EnZRDateEditMode::kRange && pos.x() >= iconBoxRect().left() / 2;
    openPopup(toField ? 1 : 0);
}

void ZRDateRangeEdit::setReopenGuardMs(int ms)
{
    d->reopenGuardMs = ms;
}

void ZRDateRangeEdit::expireReopenGuard()
{
    d->sinceClose.invalidate();
}

void ZRDateRangeEdit::openPopup(int focusField)
{
    if (!d->popup) {
        d->popup = new ZRDateRangePopup(this);
        connect(d->popup, &ZRDateRangePopup::draftChanged, this, qOverload<>(&QWidget::update));
        connect(d->popup, &ZRDateRangePopup::committed, this, &ZRDateRangeEdit::onPopupCommitted);
        connect(d->popup, &ZRDateRangePopup::closed, this, &ZRDateRangeEdit::onPopupClosed);
    }
    d->popup->setRangeMode(d->mode == EnZRDateEditMode::kRange);
    d->popup->setClearable(d->clearable);
    d->popup->setDateLimits(d->minimum, d->maximum);
    d->caretOn = true;
    d->caret.start();
    d->popup->openFor(QRect(mapToGlobal(QPoint(0, 0)), size()), d->from, d->to, focusField, d->alignRight,
                      d->offset);
    syncIcon();
    update();
}

void ZRDateRangeEdit::onPopupCommitted(const QDate &from, const QDate &to)
{
    const QDate newTo = d->mode == EnZRDateEditMode::kRange ? to : from;
    if (from == d->from && newTo == d->to)
        return;
    d->from = from;
    d->to = newTo;
    update();
    Q_EMIT rangeChanged(d->from, d->to);
}

void ZRDateRangeEdit::onPopupClosed()
{
    d->caret.stop();
    d->caretOn = false;
    d->sinceClose.restart();
    d->hovered = rect().contains(mapFromGlobal(QCursor::pos()));
    syncIcon();
    update();
}

void ZRDateRangeEdit::clearToDefault()
{
    const bool range = d->mode == EnZRDateEditMode::kRange;
    const bool empty = !d->defaultFrom.isValid() || (range && !d->defaultTo.isValid());
    const QDate newFrom = empty ? QDate() : d->defaultFrom;
    const QDate newTo = empty ? QDate() : (range ? d->defaultTo : d->defaultFrom);
    const bool changed = newFrom != d->from || newTo != d->to;
    d->from = newFrom;
    d->to = newTo;
    syncIcon();
    update();
    if (!changed)
        return;
    if (empty)
        Q_EMIT cleared();
    else
        Q_EMIT rangeChanged(d->from, d->to);
}

void ZRDateRangeEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutIcon();
}

void ZRDateRangeEdit::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (d->popup)
            d->popup->refreshAppearance();
        update();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled() && isPopupVisible())
            d->popup->hide();
        syncIcon();
        update();
        break;
    default:
        break;
    }
}

void ZRDateRangeEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool popupShown = isPopupVisible();
    const int h = height();
    const QColor outline = zrColorOf("ct-line-selected");
    const QColor fill = zrColorOf("ct-block-tertiary");
    if (popupShown && outline.isValid()) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    } else if (!popupShown && fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics fm(font);

    const bool range = d->mode == EnZRDateEditMode::kRange;
    const int iconLeft = iconBoxRect().left();
    const int fieldW = range ? (iconLeft - 40) / 2 : iconLeft - 16;
    const int textTop = (h - 16) / 2;
    const bool enabled = isEnabled();
    for (int field = 0; field < (range ? 2 : 1); ++field) {
        const QRect box(field == 0 ? 8 : 8 + fieldW + 24, textTop, fieldW, 16);
        QString text;
        if (popupShown) {
            text = d->popup->fieldText(field);
        } else {
            const QDate date = field == 0 ? d->from : d->to;
            text = date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
        }
        const bool placeholder = text.isEmpty();
        if (placeholder)
            text = IZRLang::tr(range ? (field == 0 ? 70004 : 70005) : 70006);
        const bool dim = placeholder || (popupShown && d->popup->fieldInvalid(field));
        painter.setOpacity(enabled ? 1.0 : 0.3);
        painter.setPen(zrColorOf(enabled && dim ? "ct-text-h3" : "ct-text-h1"));
        const QString shown = fm.elidedText(text, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter.setOpacity(1.0);
        if (popupShown && d->popup->activeField() == field) {
            if (d->size == EnZRDateEditSize::k28)
                painter.fillRect(QRectF(box.left(), h - 1.5, box.width(), 1.5), zrColorOf("ct-icon-h1"));
            else
                painter.fillRect(QRect(box.left(), h - 2, box.width(), 1), zrColorOf("ct-icon-h1"));
            if (d->caretOn) {
                const int x = std::min(box.left() + (placeholder ? 0 : fm.horizontalAdvance(shown)), box.right() + 1);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillRect(QRect(x, textTop, 1, 16), zrColorOf("ct-text-h1"));
                painter.setRenderHint(QPainter::Antialiasing);
            }
        }
    }
    if (range) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(fieldW + 17, h / 2, 5, 1), zrColorOf(enabled ? "ct-icon-h1" : "ct-text-disable"));
    }
}
