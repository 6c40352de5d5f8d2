/*
 * Builds a blocking notice and hands its outcome to the caller as a number. The constructor lays
 * out the parts, the setters fill them, and exec measures the texts, shows the popup and waits in
 * a local event loop. The cancel and confirm buttons normally end in finish, other closes in
 * closeEvent; both emit finished, which quits the loop. m_finished, cleared by exec, keeps one run
 * to one result. Set texts and optional parts before exec, because the panel height is worked out
 * once on entry.
 */
#include "ZRStdUI/StdUI/CZRNoticePopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/CZRNoticeButton.h"
#include "ZRStdUI/StdUI/ZRButtonTextIds.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QVBoxLayout>

// applyStatusIcon casts the popup's own status straight to ZRPopupStatus, so renumbering one of
// these in either enum has to stop the build.
static_assert(int(CZRNoticePopup::kNoticeImportant) == int(ZRPopupStatus::kImportant)
              && int(CZRNoticePopup::kNoticeUpdate) == int(ZRPopupStatus::kUpdate)
              && int(CZRNoticePopup::kNoticeSuccess) == int(ZRPopupStatus::kSuccess)
              && int(CZRNoticePopup::kNoticeWarn) == int(ZRPopupStatus::kWarn));

// The margins, spacings and fixed sizes set here are added up again by hand in exec and in the two
// width constants; change them together.
CZRNoticePopup::CZRNoticePopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrNoticePopup"));
    setWindowModality(Qt::ApplicationModal);
    setTitleBarVisible(false);
    setMinimumPanelSize(QSize(320, 122));

    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(8);

    auto *iconHolder = new QWidget(content);
    iconHolder->setFixedSize(24, 24);
    m_statusIcon = new ZRSvgWidget(iconHolder);
    m_statusIcon->setObjectName(QStringLiteral("zrNoticeIcon"));
    m_statusIcon->setIconSize(18);
    // Centres the 18-pixel icon in its 24-pixel holder: (24 - 18) / 2 = 3.
    m_statusIcon->move(3, 3);
    layout->addWidget(iconHolder, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(8);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(10);
    m_headingLabel = zrMakePopupHeading(content, QStringLiteral("zrNoticeHeading"));
    headingRow->addWidget(m_headingLabel, 1);
    m_closeButton = new ZRIconButton(QStringLiteral("icon_notice_close_12.svg"), FIconColorStyle::H3, content);
    m_closeButton->setObjectName(QStringLiteral("zrNoticeClose"));
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setIconMargins(4);
    headingRow->addWidget(m_closeButton, 0, Qt::AlignTop);
    // Goes through closeEvent and not finish, so this button gives result 2.
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    column->addLayout(headingRow);

    m_messageLabel = new ZRLabel(content);
    m_messageLabel->setObjectName(QStringLiteral("zrNoticeMessage"));
    m_messageLabel->setZrStyle(ZRLabel::kBody);
    m_messageLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_messageLabel->setTextOverflow(ZRLabel::kWrap);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wraps the text at the same width at which exec measures its height.
    m_messageLabel->setFixedWidth(kMessageWidth);
    column->addWidget(m_messageLabel);

    m_checkBox = new ZRCheckBox(content);
    m_checkBox->setObjectName(QStringLiteral("zrNoticeCheck"));
    // Lets the layout use the check box's full rectangle instead of one adjusted by the style, in
    // line with the sizeHint height that exec counts.
    m_checkBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_checkBox->setFont(zrPopupBodyFont(m_checkBox->font()));
    m_checkBox->setCursor(Qt::PointingHandCursor);
    m_checkBox->hide();
    column->addWidget(m_checkBox);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 16);
    buttons->setSpacing(8);
    buttons->addStretch();
    m_cancelButton = new CZRNoticeButton(false, content);
    m_cancelButton->setObjectName(QStringLiteral("zrNoticeCancel"));
    m_confirmButton = new CZRNoticeButton(true, content);
    m_confirmButton->setObjectName(QStringLiteral("zrNoticeConfirm"));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    column->addLayout(buttons);
    layout->addLayout(column);

    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { finish(0); });
    // The flag is read at click time, so it can be changed while the popup is open. While it is
    // set, exec keeps waiting; a later call to close makes exec return 2, not 1.
    connect(m_confirmButton, &QAbstractButton::clicked, this, [this] {
        if (m_confirmStaysOpen) {
            Q_EMIT confirmClicked();
            return;
        }
        finish(1);
    });

    setContentWidget(content);
    applyStatusIcon();
    retranslate();
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

CZRNoticePopup::~CZRNoticePopup() = default;

// The flag must be set before close, because close runs closeEvent, which would otherwise emit
// finished a second time with 2.
void CZRNoticePopup::finish(int result)
{
    m_finished = true;
    Q_EMIT finished(result);
    close();
}

int CZRNoticePopup::exec(bool *checked)
{
    m_finished = false;
    // The answer is kept in locals because the popup may be gone once the loop returns. Starting
    // at 2 makes a wait that ends without the finished signal count as a plain close.
    int result = 2;
    bool isChecked = false;

    zrExecModal(this, [&](QEventLoop &loop) {
        // With the loop as context object, the connection cannot outlive the locals that the
        // lambda captures by reference. The check box is read here, while the popup still exists,
        // and its state is reported even when the box is hidden.
        connect(this, &CZRNoticePopup::finished, &loop, [&](int r) {
            result = r;
            isChecked = m_checkBox->isChecked();
            loop.quit();
        });

        // At least 20, the height of the close button beside the heading.
        const int headingHeight = std::max(m_headingLabel->heightForWidth(kHeadingWidth), 20);
        m_headingLabel->setFixedHeight(headingHeight);
        const int messageHeight = m_messageLabel->heightForWidth(kMessageWidth);
        m_messageLabel->setFixedHeight(messageHeight);
        // 70 is the column's top margin 2, the two gaps of 8 and the button row of 8 + 28 + 16. A
        // visible check box adds its own height and one more gap of 8, hence 78.
        const int base = m_checkVisible ? m_checkBox->sizeHint().height() + 78 : 70;
        updateButtonWidths();
        const int height = base + headingHeight + messageHeight;
        // The added 16 is the content's top margin. Without a check box, a heading of 20 and a
        // message of 40 give 70 + 20 + 40 = 130, so the panel is 146 high.
        applyLayout(parentWidget(), 320, std::max(height, 24) + 16);
        present();
    });
    // The loop's connections ended with it, also for a popup destroyed while waiting.
    if (checked)
        *checked = isChecked;
    ZRLOG_INFO(StdUI, "[CZRNoticePopup] exec finished result {} checked {}", result, isChecked);
    return result;
}

void CZRNoticePopup::setHeading(const QString &text)
{
    m_headingLabel->setText(zrPopupDisplayText(text));
}

void CZRNoticePopup::setMessage(const QString &text)
{
    m_messageLabel->setText(zrPopupDisplayText(text));
}

// The value is cast without a range check, so pass one of the enumerators.
void CZRNoticePopup::setStatus(EnZRNoticeStatus status)
{
    m_status = status;
    applyStatusIcon();
}

void CZRNoticePopup::applyStatusIcon()
{
    zrShowPopupStatusIcon(m_statusIcon, ZRPopupStatus(m_status));
    m_statusIcon->setIconBackdropColorToken(QStringLiteral("ct-icon-anti"));
}

// From the first call on, the caller's text stays through language changes, even if it is empty.
void CZRNoticePopup::setConfirmText(const QString &text)
{
    m_confirmTextSet = true;
    m_confirmButton->setText(text);
    updateButtonWidths();
}

void CZRNoticePopup::setCancelText(const QString &text)
{
    m_cancelTextSet = true;
    m_cancelButton->setText(text);
    updateButtonWidths();
}

void CZRNoticePopup::setCancelVisible(bool visible)
{
    m_cancelVisible = visible;
    m_cancelButton->setVisible(visible);
    updateButtonWidths();
}

bool CZRNoticePopup::isCancelVisible() const
{
    return m_cancelVisible;
}

// Records the wish separately because exec needs it before the popup is shown, when isVisible
// would still be false for the box.
void CZRNoticePopup::setCheckVisible(bool visible)
{
    m_checkVisible = visible;
    m_checkBox->setVisible(visible);
}

void CZRNoticePopup::setCheckText(const QString &text)
{
    m_checkBox->setText(text);
}

void CZRNoticePopup::setCheckChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

bool CZRNoticePopup::isCheckChecked() const
{
    return m_checkBox->isChecked();
}

// The width drops to 0 with the button and returns to the constructor's 20; the height stays 20.
void CZRNoticePopup::setCloseVisible(bool visible)
{
    m_closeButton->setVisible(visible);
    m_closeButton->setFixedSize(visible ? 20 : 0, 20);
}

void CZRNoticePopup::setConfirmStaysOpen(bool staysOpen)
{
    m_confirmStaysOpen = staysOpen;
}

bool CZRNoticePopup::isConfirmStaysOpen() const
{
    return m_confirmStaysOpen;
}

void CZRNoticePopup::setZrStyle(ZRNoticeStyle style)
{
    m_style = style;
}

CZRNoticePopup::ZRNoticeStyle CZRNoticePopup::zrStyle() const
{
    return m_style;
}

void CZRNoticePopup::updateButtonWidths()
{
    for (CZRNoticeButton *button : {m_cancelButton, m_confirmButton})
        button->setFixedWidth(zrPopupButtonWidth(button, button->text()));
}

// Runs at construction and on each language change. It replaces just the texts the caller has not
// set, then refits the widths, since a translated word may be longer or shorter.
void CZRNoticePopup::retranslate()
{
    if (!m_cancelTextSet)
        m_cancelButton->setText(IZRLang::tr(kZRTextCancel));
    if (!m_confirmTextSet)
        m_confirmButton->setText(IZRLang::tr(kZRTextConfirm));
    updateButtonWidths();
}

// Reached by the close button, a window close and finish itself. Only when no result was given yet
// does it report 2, so finish's own 0 or 1 is not followed by another.
void CZRNoticePopup::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(2);
    }
    ZRPopup::closeEvent(event);
}
