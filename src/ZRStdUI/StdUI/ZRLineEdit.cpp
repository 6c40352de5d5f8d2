/*
 * Adds theme-driven looks to a single-line text field, along with a clear button made on demand.
 * Both constructors run setUp, which ties text changes to the button's visibility, while resize
 * events keep the button at the right edge. A change of style, error state or application style
 * leads back to applyPalette, which looks the placeholder colour up in the theme again.
 */
#include "ZRStdUI/StdUI/ZRLineEdit.h"

#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMetaEnum>
#include <QStyle>

ZRLineEdit::ZRLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setUp();
}

ZRLineEdit::ZRLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    setUp();
}

ZRLineEdit::~ZRLineEdit() = default;

void ZRLineEdit::setUp()
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setProperty("isErrorState", false);
    setHeightLevel(kHeight30);
    applyPalette();
    connect(this, &QLineEdit::textChanged, this, &ZRLineEdit::updateClearButton);
}

// Starts from the current palette so that only the placeholder brush changes, in all colour
// groups. A token without a colour gives black.
void ZRLineEdit::applyPalette()
{
    QPalette pal = palette();
    const QString text = ZRColorLoader::instance().getColor(QStringLiteral("ct-text-h3"));
    const QColor color = text.isEmpty() ? QColor(Qt::black) : QColor(text);
    pal.setBrush(QPalette::All, QPalette::PlaceholderText, color);
    setPalette(pal);
}

void ZRLineEdit::setZrStyle(ZRLineEditStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    setReadOnly(style == kReadOnly);
    applyPalette();
}

ZRLineEdit::ZRLineEditStyle ZRLineEdit::zrStyle() const
{
    return m_style;
}

QString ZRLineEdit::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRLineEditStyle>().valueToKey(m_style));
}

// The enumerator's value is the height in pixels: kHeight36 fixes the field at 36. There is no
// early return for an equal level because setUp passes kHeight30, which m_heightLevel already
// holds, and the height must still be fixed.
void ZRLineEdit::setHeightLevel(ZRHeightLevel level)
{
    m_heightLevel = level;
    setFixedHeight(int(level));
}

ZRLineEdit::ZRHeightLevel ZRLineEdit::heightLevel() const
{
    return m_heightLevel;
}

void ZRLineEdit::setErrorState(bool on)
{
    if (m_errorState == on)
        return;
    // Stored before setProperty, whose nested call would otherwise still see the old value and
    // recurse without end.
    m_errorState = on;
    // The property system calls back into here with an equal value: stops above.
    setProperty("isErrorState", on);
    style()->unpolish(this);
    style()->polish(this);
    applyPalette();
}

bool ZRLineEdit::isErrorState() const
{
    return m_errorState;
}

void ZRLineEdit::addClearButton()
{
    if (m_clearButton)
        return;
    m_clearButton = new ZRButton(this);
    m_clearButton->setZrStyle(ZRButton::kText);
    m_clearButton->setText(QStringLiteral("x"));
    m_clearButton->setFixedSize(20, 20);
    m_clearButton->setCursor(Qt::ArrowCursor);
    connect(m_clearButton, &ZRButton::clicked, this, [this] {
        clear();
        Q_EMIT clearButtonClicked();
    });
    // Keeps typed text out from under the button: 20 px of button plus the 4 px gap that
    // placeClearButton leaves.
    setTextMargins(0, 0, 24, 0);
    placeClearButton();
    updateClearButton();
}

void ZRLineEdit::removeClearButton()
{
    if (!m_clearButton)
        return;
    delete m_clearButton;
    // The other methods take null to mean "no button", and addClearButton can then build a new
    // one.
    m_clearButton = nullptr;
    setTextMargins(0, 0, 0, 0);
}

ZRButton *ZRLineEdit::clearButton() const
{
    return m_clearButton;
}

void ZRLineEdit::updateClearButton()
{
    if (!m_clearButton)
        return;
    const bool visible = !text().isEmpty();
    // isVisibleTo asks whether the button would show along with the field, so the comparison also
    // works while the field itself is hidden.
    if (m_clearButton->isVisibleTo(this) != visible)
        m_clearButton->setVisible(visible);
}

void ZRLineEdit::placeClearButton()
{
    // In a field of 200 x 30 the 20 px button lands at x = 176, y = 5.
    if (m_clearButton)
        m_clearButton->move(width() - m_clearButton->width() - 4, (height() - m_clearButton->height()) / 2);
}

void ZRLineEdit::focusInEvent(QFocusEvent *event)
{
    // A focus that only comes with the window's activation is not the user's.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        clearFocus();
        event->accept();
        return;
    }
    QLineEdit::focusInEvent(event);
}

void ZRLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeClearButton();
}

void ZRLineEdit::changeEvent(QEvent *event)
{
    // setPalette raises a palette change, not a style change, so this does not trigger itself.
    if (event->type() == QEvent::StyleChange)
        applyPalette();
    QLineEdit::changeEvent(event);
}
