/*
 * Wraps a line edit and lays a magnifier and a clear button over it as siblings outside the
 * layout. An event filter on the edit and the button keeps the hover, focus and input-method
 * flags. refreshState() derives icon, margins, button visibility and colours from those flags and
 * the style, so code that changes one of them calls it afterwards. Text changes are forwarded as
 * they come, while Return and navigation keys are held back during composition.
 */
#include "ZRStdUI/StdUI/ZRSearchEdit.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontTokenLoader.h"
#include "ZRStdUI/Theme/ZRRepolish.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QTimer>
#include <QToolButton>

namespace {

// Maps a token's weight name to a Qt weight; an unknown or empty name gives Normal.
int weightOf(const QString &name)
{
    if (name == QLatin1String("SemiBold"))
        return QFont::DemiBold;
    if (name == QLatin1String("Medium"))
        return QFont::Medium;
    if (name == QLatin1String("Bold"))
        return QFont::Bold;
    if (name == QLatin1String("Light"))
        return QFont::Light;
    return QFont::Normal;
}

} // namespace

ZRSearchEdit::ZRSearchEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_edit = new ZRLineEdit(this);
    // Focus given to the wrapper lands in the edit, so callers can treat the two as one widget.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    m_edit->setTextMargins(32, 0, 0, 0);
    layout->addWidget(m_edit);

    m_icon = new ZRSvgWidget(this);
    m_icon->setSvgName(QStringLiteral("icon_stock_search_normal_20.svg"));
    m_icon->setFixedSize(20, 20);
    // The icon lies over the edit; letting the mouse through makes a click on it place the cursor
    // in the edit.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_edit, &QLineEdit::textChanged, this, &ZRSearchEdit::textChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        // The Return that confirms a composition must not start a search.
        if (!m_composing && !m_justCommitted)
            Q_EMIT returnPressed();
    });

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("zrSearchClear"));
    m_clear->setAutoRaise(true);
    auto *clearIcon = new ZRSvgWidget(m_clear);
    clearIcon->setSvgName(QStringLiteral("icon_stock_search_close_12.svg"));
    clearIcon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    clearIcon->setIconSize(12);
    clearIcon->move(2, 2);
    clearIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clear->setFixedSize(16, 16);
    // The top-bar button shows only while the edit has focus. If a click took that focus, the
    // button would hide before the click completed.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    m_clear->installEventFilter(this);
    connect(m_clear, &QToolButton::clicked, m_edit, &QLineEdit::clear);

    // Clear button visibility depends on whether the text is empty, so typing the first character
    // or deleting the last one needs a refresh.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { refreshState(); });

    applyStyleVariant();
    m_edit->setPlaceholderText(IZRLang::tr(70003));

    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZRSearchEdit::~ZRSearchEdit()
{
    // The bound callback captures this, so it must be gone before the object is.
    IZRMessageDispatch::unBind(this);
}

void ZRSearchEdit::setZrStyle(ZRSearchEditStyle style)
{
    m_style = style;
    m_edit->setZrStyle(ZRLineEdit::kDefault);
    applyStyleVariant();
    update();
}

QString ZRSearchEdit::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRSearchEditStyle>().valueToKey(m_style));
}

void ZRSearchEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

QString ZRSearchEdit::text() const
{
    return m_edit ? m_edit->text() : QString();
}

void ZRSearchEdit::setPlaceholderText(const QString &text)
{
    m_edit->setPlaceholderText(text);
}

// Ids of zero or below and the current id are ignored. So after a literal placeholder, passing the
// id already stored does not bring the translated text back.
void ZRSearchEdit::setPlaceholderTextId(int id)
{
    if (id <= 0 || id == m_placeholderId)
        return;
    m_placeholderId = id;
    retranslate();
}

void ZRSearchEdit::setResultNavigationEnabled(bool on)
{
    m_resultNavigation = on;
}

void ZRSearchEdit::retranslate()
{
    m_edit->setPlaceholderText(IZRLang::tr(unsigned(m_placeholderId)));
}

QString ZRSearchEdit::fontTokenName() const
{
    return m_style == kPopupField ? QStringLiteral("headline2") : QStringLiteral("Body");
}

// The order matters: the variant property is set first because style sheet selectors see a changed
// property only after a repolish, and the token font comes last because a repolish can replace the
// font.
void ZRSearchEdit::applyStyleVariant()
{
    if (m_edit) {
        QString variant;
        ZRLineEdit::ZRHeightLevel level = ZRLineEdit::kHeight30;
        if (m_style == kTopBar) {
            variant = QStringLiteral("topbar");
            level = ZRLineEdit::kHeight28;
        } else if (m_style == kPopupField) {
            variant = QStringLiteral("popupField");
            level = ZRLineEdit::kHeight36;
        }
        m_edit->setHeightLevel(level);
        m_edit->setProperty("zrSearchVariant", variant);
        zrRepolish(m_edit);
        if (m_style != kDefault)
            applyTokenFont();
    }
    refreshState();
}

void ZRSearchEdit::applyTokenFont()
{
    if (m_style == kDefault)
        return;
    const auto *token = ZRFontTokenLoader::instance().token(fontTokenName());
    // Without a token the edit keeps its font and nothing is cached, so reapplyAppliedFont() tries
    // the lookup again next time.
    if (!token)
        return;
    QFont f = m_edit->font();
    f.setPixelSize(token->fontSize);
    f.setWeight(QFont::Weight(weightOf(token->weight)));
    m_edit->setFont(f);
    m_appliedFont = f;
    m_fontApplied = true;
}

// Restores the cached font after a repolish or style change, falling back to the token lookup if
// none was applied yet.
void ZRSearchEdit::reapplyAppliedFont()
{
    if (m_style == kDefault)
        return;
    if (m_fontApplied)
        m_edit->setFont(m_appliedFont);
    else
        applyTokenFont();
}

// Recomputes the whole look from the current flags. It runs on hover, focus, text, size and style
// changes, so the icon setters are called only for values that differ.
void ZRSearchEdit::refreshState()
{
    if (!m_edit)
        return;
    const bool disabled = !isEnabled() || !m_edit->isEnabled();
    const bool focused = !disabled && m_focused;
    const bool hovered = !disabled && m_hovered;

    const bool popup = m_style == kPopupField;
    const QString svg = popup ? QStringLiteral("icon_stock_search_active_16.svg")
                              : QStringLiteral("icon_stock_search_normal_20.svg");
    if (m_icon->svgName() != svg)
        m_icon->setSvgName(svg);
    const QString token = m_style == kTopBar ? QStringLiteral("ct-icon-h2") : QStringLiteral("ct-icon-h1");
    if (m_icon->iconColorToken() != token)
        m_icon->setIconColorToken(token);
    const FWidgetState state = disabled ? FWidgetState::Disabled : FWidgetState::Normal;
    if (m_icon->iconState() != state)
        m_icon->setIconState(state);
    const double opacity = disabled ? 0.4 : 1.0;
    if (!qFuzzyCompare(m_icon->iconOpacity(), opacity))
        m_icon->setIconOpacity(opacity);
    const int size = popup ? 16 : 20;
    if (m_icon->iconSize() != size) {
        m_icon->setIconSize(size);
        m_icon->setFixedSize(size, size);
    }
    const int iconX = m_style == kTopBar ? 4 : popup ? 10 : 8;
    // The icon is centred by hand because no layout manages it: at height 28 and size 20 it sits
    // at y 4.
    m_icon->move(iconX, (height() - size) / 2);
    m_icon->raise();

    // Text starts just right of the icon. Default: 8 + 20 leaves a gap of 4 before 32. Top bar: 4
    // + 20, then 1 more. Popup: 10 + 16, then 3 more.
    int left = 32;
    bool showClear = false;
    if (m_style == kTopBar) {
        left = 25;
        showClear = focused && !m_edit->text().isEmpty();
    } else if (popup) {
        left = 29;
    }
    m_clear->setVisible(showClear);
    if (showClear) {
        // The 16-pixel button ends 4 pixels from the right edge. The right text margin of 21
        // covers those 20 pixels and one more, so text does not run under it.
        m_clear->move(width() - 20, (height() - 16) / 2);
        m_clear->raise();
    }
    m_edit->setTextMargins(left, 0, showClear ? 21 : 0, 0);

    // An unset property also reads as false, so the isValid() test makes the first run store a
    // definite value for the style sheet.
    if (m_edit->property("zrHovered").toBool() != hovered || !m_edit->property("zrHovered").isValid()) {
        m_edit->setProperty("zrHovered", hovered);
        zrRepolish(m_edit);
        reapplyAppliedFont();
    }

    if (m_style == kTopBar) {
        const char *name = disabled ? "ct-text-disable" : focused ? "ct-text-h2" : "ct-text-h3";
        // If the lookup yields no colour, the palette stays as it is.
        if (const auto color = ZRUiResProvider::instance().color(QLatin1String(name))) {
            QPalette pal = m_edit->palette();
            pal.setColor(QPalette::All, QPalette::PlaceholderText, *color);
            m_edit->setPalette(pal);
        }
    }
}

// The clear button covers part of the edit, so the mouse over it must still count as hovering the
// field.
bool ZRSearchEdit::cursorHovered() const
{
    return (m_edit && m_edit->underMouse()) || (m_clear && m_clear->isVisible() && m_clear->underMouse());
}

void ZRSearchEdit::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    refreshState();
}

// Moving between the edit and the button sends a Leave to one and an Enter to the other. Waiting
// for the next event loop turn reads the final position once, so the hover look does not flicker.
void ZRSearchEdit::scheduleHoverCheck()
{
    QTimer::singleShot(0, this, [this] { setHovered(cursorHovered()); });
}

bool ZRSearchEdit::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_clear) {
        if (type == QEvent::Enter || type == QEvent::Leave)
            scheduleHoverCheck();
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);

    switch (type) {
    case QEvent::Enter:
    case QEvent::Leave:
        scheduleHoverCheck();
        break;
    case QEvent::FocusIn: {
        m_focused = true;
        refreshState();
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only focus the user moved by mouse, Tab or shortcut is announced. A plain setFocus()
        // call or a window activation updates the look but stays silent.
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)
            Q_EMIT focusEntered();
        break;
    }
    case QEvent::FocusOut:
        m_focused = false;
        refreshState();
        break;
    case QEvent::InputMethod: {
        const auto *ime = static_cast<QInputMethodEvent *>(event);
        const bool composing = !ime->preeditString().isEmpty();
        if (composing != m_composing) {
            m_composing = composing;
            Q_EMIT compositionChanged(composing);
        }
        // The preedit is already empty at commit time, so m_composing alone would let the
        // confirming key through. This flag covers the rest of the current event loop turn.
        if (!ime->commitString().isEmpty()) {
            m_justCommitted = true;
            QTimer::singleShot(0, this, [this] { m_justCommitted = false; });
        }
        break;
    }
    case QEvent::KeyPress:
        if (m_resultNavigation && !m_composing && !m_justCommitted) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up
                || key == Qt::Key_Down) {
                Q_EMIT navigationKey(key);
                // Consuming the key keeps it from the edit, so with navigation enabled Return
                // arrives as navigationKey and not also as returnPressed.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ZRSearchEdit::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void ZRSearchEdit::leaveEvent(QEvent *event)
{
    scheduleHoverCheck();
    QWidget::leaveEvent(event);
}

void ZRSearchEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshState();
}

void ZRSearchEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        reapplyAppliedFont();
        refreshState();
    } else if (event->type() == QEvent::EnabledChange) {
        refreshState();
    }
    QWidget::changeEvent(event);
}

// Hands input-method events sent to the wrapper on to the edit. They pass eventFilter() on the
// way, so the composition flags stay right.
void ZRSearchEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_edit)
        QCoreApplication::sendEvent(m_edit, event);
}
