/*
 * Asks a yes/no question and delivers the answer by signal. The setters choose texts, icon and
 * optional rows; openFor then adds up the heights of the rows in use, sizes the panel and shows
 * it. Confirm marks the question as answered, closes and emits confirmed, while every other close
 * ends in closeEvent and emits cancelled. openFor clears both answer flags, so one popup can ask
 * again.
 */
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRButtonTextIds.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Language text id of the check box's first label; setDontRemindText replaces that text.
constexpr unsigned int kTextDontRemind = 60609;

// Gives title and message the same wrapping, colour and starting style; setTitle later makes the
// message smaller in rank when there is a title above it.
ZRLabel *makeTextLabel(const char *name, QWidget *parent)
{
    auto *label = new ZRLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setZrStyle(ZRLabel::kH2);
    label->setTextColorKey(QStringLiteral("ct-text-h1"));
    label->setTextOverflow(ZRLabel::kWrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

CZRQuestionPopup::CZRQuestionPopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrQuestionPopup"));
    setWindowModality(Qt::ApplicationModal);
    setTitleBarVisible(false);
    setMinimumPanelSize(QSize(320, 116));

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(16);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_iconHolder = new QWidget(content);
    m_iconHolder->setFixedSize(32, 32);
    m_icon = new ZRSvgWidget(m_iconHolder);
    m_icon->setObjectName(QStringLiteral("zrQuestionIcon"));
    m_icon->setIconBackdropColorToken(QStringLiteral("ct-icon-anti"));
    m_icon->setIconSize(24);
    // Centres the 24-pixel icon in the 32-pixel holder: (32 - 24) / 2 = 4.
    m_icon->move(4, 4);
    top->addWidget(m_iconHolder, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(8);
    m_titleLabel = makeTextLabel("zrQuestionTitle", content);
    m_titleLabel->hide();
    m_messageLabel = makeTextLabel("zrQuestionMessage", content);
    column->addWidget(m_titleLabel);
    column->addWidget(m_messageLabel);

    // The box sits in a row widget of its own so that hiding the row also removes the 8-pixel
    // margin above it.
    m_dontRemindRow = new QWidget(content);
    auto *rowLayout = new QHBoxLayout(m_dontRemindRow);
    rowLayout->setContentsMargins(0, 8, 0, 0);
    rowLayout->setSpacing(0);
    m_dontRemindCheck = new ZRCheckBox(IZRLang::tr(kTextDontRemind), m_dontRemindRow);
    m_dontRemindCheck->setObjectName(QStringLiteral("zrQuestionDontRemind"));
    m_dontRemindCheck->setFont(zrPopupBodyFont(m_dontRemindCheck->font()));
    m_dontRemindCheck->setCursor(Qt::PointingHandCursor);
    rowLayout->addWidget(m_dontRemindCheck);
    rowLayout->addStretch();
    m_dontRemindRow->hide();
    column->addWidget(m_dontRemindRow);
    // Takes up spare height when the icon is taller than the text, which keeps the text at the
    // top.
    column->addStretch();
    top->addLayout(column, 1);
    layout->addLayout(top);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    m_cancelButton = new CZRQuestionButton(false, content);
    m_cancelButton->setObjectName(QStringLiteral("zrQuestionCancel"));
    m_cancelButton->setText(IZRLang::tr(kZRTextCancel));
    m_confirmButton = new CZRQuestionButton(true, content);
    m_confirmButton->setObjectName(QStringLiteral("zrQuestionConfirm"));
    m_confirmButton->setText(IZRLang::tr(kZRTextConfirm));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    layout->addLayout(buttons);

    setContentWidget(content);
    setIcon(kQuestion);

    // Cancel needs no flag or signal of its own: closing without m_confirmed set is what
    // closeEvent reports as cancelled.
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_confirmButton, &QAbstractButton::clicked, this, [this] {
        // Must come before close, or closeEvent would emit cancelled for a confirmed question.
        m_confirmed = true;
        close();
        Q_EMIT confirmed();
    });
}

CZRQuestionPopup::~CZRQuestionPopup() = default;

// Set texts and visibility first, since the sizes are fixed here for this opening.
void CZRQuestionPopup::openFor(QWidget *host)
{
    m_confirmed = false;
    m_cancelReported = false;
    int sum = 0;
    int rows = 0;
    for (ZRLabel *label : {m_titleLabel, m_messageLabel}) {
        // isHidden is the label's own setting and is valid before the popup is shown, unlike
        // isVisible.
        if (label->isHidden())
            continue;
        const int h = label->heightForWidth(kTextWidth);
        label->setFixedSize(kTextWidth, h);
        sum += h;
        ++rows;
    }
    if (!m_dontRemindRow->isHidden()) {
        // The 8 is the row's own top margin, not the gap between rows, which is added below.
        sum += m_dontRemindCheck->sizeHint().height() + 8;
        ++rows;
    }
    for (CZRQuestionButton *button : {m_cancelButton, m_confirmButton})
        button->setFixedWidth(zrPopupButtonWidth(button, button->text()));

    // Gaps of 8 lie between rows, so n rows have n - 1 of them; 6 is the column's top margin. A
    // title of 22 and a message of 40 give 62 + 8 + 6 = 76.
    const int textHeight = (rows >= 2 ? sum + 8 * (rows - 1) : sum) + 6;
    // The icon holder, when shown, keeps this part at least 32 high.
    const int upperHeight = std::max(textHeight, m_iconHolder->isHidden() ? 0 : 32);
    const int titleBarHeight = isTitleBarVisible() ? titleBar()->height() : 0;
    // 56 is the top margin 24, the gap of 16 above the buttons and the bottom margin 16. A single
    // message line of 20 gives 26, raised to 32 by the icon; with a 28-pixel button and no title
    // bar that makes 116, the minimum panel height.
    applyLayout(host, 320, upperHeight + m_confirmButton->height() + titleBarHeight + 56);
    present();
}

// With a title the message drops to body style; without one it takes the heading style itself, so
// an empty title restores the look of a new popup.
void CZRQuestionPopup::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    m_titleLabel->setVisible(!title.isEmpty());
    m_messageLabel->setZrStyle(title.isEmpty() ? ZRLabel::kH2 : ZRLabel::kBody);
}

void CZRQuestionPopup::setMessage(const QString &message)
{
    // Spans hold positions in the old text, so they are dropped before the new one is set.
    m_messageLabel->setColorSpans({});
    m_messageLabel->setText(zrPopupDisplayText(message));
}

// Joins the pieces into one text and records where each coloured piece lies. If display conversion
// leaves them unchanged, a plain "Delete " followed by a coloured "a.txt" gives one span at 7 with
// length 5.
void CZRQuestionPopup::setMessageSpans(const QList<ZRQuestionTextSpan> &spans)
{
    QString text;
    QList<ZRLabel::ZRLabelColorSpan> colorSpans;
    for (const ZRQuestionTextSpan &span : spans) {
        const QString piece = zrPopupDisplayText(span.text);
        // Positions count the converted pieces, since that is the text the label holds. Empty
        // pieces and those without a colour token get no span.
        if (!piece.isEmpty() && !span.colorToken.isEmpty())
            colorSpans.append({int(text.size()), int(piece.size()), span.colorToken});
        text += piece;
    }
    m_messageLabel->setText(text);
    m_messageLabel->setColorSpans(colorSpans);
}

void CZRQuestionPopup::setConfirmText(const QString &text)
{
    m_confirmButton->setText(text);
}

void CZRQuestionPopup::setCancelText(const QString &text)
{
    m_cancelButton->setText(text);
}

void CZRQuestionPopup::setCancelVisible(bool visible)
{
    m_cancelButton->setVisible(visible);
}

void CZRQuestionPopup::setDontRemindVisible(bool visible)
{
    m_dontRemindRow->setVisible(visible);
}

void CZRQuestionPopup::setDontRemindText(const QString &text)
{
    m_dontRemindCheck->setText(text);
}

// A hidden row counts as not checked, whatever state the box was left in.
bool CZRQuestionPopup::isDontRemindChecked() const
{
    return !m_dontRemindRow->isHidden() && m_dontRemindCheck->isChecked();
}

// Any value other than kWarn or kImportant shows the question icon. The names are mapped one by
// one because the numbers here need not match ZRPopupStatus.
void CZRQuestionPopup::setIcon(EnZRQuestionIcon icon)
{
    zrShowPopupStatusIcon(m_icon, icon == kWarn        ? ZRPopupStatus::kWarn
                                  : icon == kImportant ? ZRPopupStatus::kImportant
                                                       : ZRPopupStatus::kQuestion);
}

void CZRQuestionPopup::setWarningIcon(bool warning)
{
    setIcon(warning ? kWarn : kQuestion);
}

// Hides the holder rather than the icon, so its space is given up too and openFor no longer
// applies the 32-pixel minimum.
void CZRQuestionPopup::setIconVisible(bool visible)
{
    m_iconHolder->setVisible(visible);
}

void CZRQuestionPopup::closeEvent(QCloseEvent *event)
{
    ZRPopup::closeEvent(event);
    // One answer per question, however often close is called before deletion.
    if (!m_confirmed && !m_cancelReported) {
        m_cancelReported = true;
        Q_EMIT cancelled();
    }
}
