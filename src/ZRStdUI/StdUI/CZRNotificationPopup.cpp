/*
 * Shows the outcome of an action and reports by signal how the popup was closed, without blocking
 * the caller. The setters fill in heading, message and status, then openFor measures them, sizes
 * the panel and shows it. Confirm emits acknowledged after closing; other closes end in
 * closeEvent, which emits dismissed. Two flags, reset by openFor, keep these answers apart and let
 * the same popup be opened again.
 */
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRButtonTextIds.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The icon is not kept in a member: setStatus finds it by this name, so constructor and lookup
// must share it.
const char *const kIconName = "zrNotificationIcon";
} // namespace

CZRNotificationPopup::CZRNotificationPopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrNotificationPopup"));
    setWindowModality(Qt::ApplicationModal);
    setTitleBarVisible(false);
    setMinimumPanelSize(QSize(320, 98));

    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto *iconHolder = new QWidget(content);
    iconHolder->setFixedSize(24, 24);
    auto *icon = new ZRSvgWidget(iconHolder);
    icon->setObjectName(QLatin1String(kIconName));
    zrShowPopupStatusIcon(icon, ZRPopupStatus::kImportant);
    icon->setIconBackdropColorToken(QStringLiteral("ct-icon-anti"));
    icon->setIconSize(18);
    // Centres the 18-pixel icon in the 24-pixel holder, 3 pixels in on each side.
    icon->move(3, 3);
    layout->addWidget(iconHolder, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(8);
    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(10);
    m_headingLabel = zrMakePopupHeading(content, QStringLiteral("zrNotificationHeading"));
    headingRow->addWidget(m_headingLabel, 1);
    auto *closeButton = new ZRIconButton(QStringLiteral("icon_close_12.svg"), FIconColorStyle::H2, content);
    closeButton->setObjectName(QStringLiteral("zrNotificationClose"));
    closeButton->setFixedSize(20, 20);
    closeButton->setIconMargins(4);
    headingRow->addWidget(closeButton, 0, Qt::AlignTop);
    connect(closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    column->addLayout(headingRow);

    m_messageLabel = new ZRLabel(content);
    m_messageLabel->setObjectName(QStringLiteral("zrNotificationMessage"));
    m_messageLabel->setZrStyle(ZRLabel::kBody);
    m_messageLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_messageLabel->setTextOverflow(ZRLabel::kWrap);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stays out of the layout until setMessage gets a text that is not empty.
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch();
    m_confirmButton = new CZRQuestionButton(true, content);
    m_confirmButton->setObjectName(QStringLiteral("zrNotificationConfirm"));
    m_confirmButton->setText(IZRLang::tr(kZRTextConfirm));
    buttons->addWidget(m_confirmButton);
    column->addLayout(buttons);
    layout->addLayout(column, 1);

    setContentWidget(content);

    // The flag is set before close so that closeEvent does not report a dismissal. The signal
    // comes last, so its receivers run after the close has been handled.
    connect(m_confirmButton, &QAbstractButton::clicked, this, [this] {
        m_acknowledged = true;
        close();
        Q_EMIT acknowledged();
    });
}

CZRNotificationPopup::~CZRNotificationPopup() = default;

// Call it after the setters: heights are measured here and not again when a text changes later.
void CZRNotificationPopup::openFor(QWidget *host)
{
    m_acknowledged = false;
    m_dismissReported = false;
    const int headingHeight = std::max(m_headingLabel->heightForWidth(kHeadingWidth), 20);
    m_headingLabel->setFixedHeight(headingHeight);
    // isHidden tells whether the label itself was hidden, which also holds before the popup is
    // shown; isVisible would be false then even for a label in use.
    const int messageHeight = m_messageLabel->isHidden() ? 0 : m_messageLabel->heightForWidth(kMessageWidth);
    m_messageLabel->setFixedHeight(messageHeight);
    m_confirmButton->setFixedWidth(zrPopupButtonWidth(m_confirmButton, m_confirmButton->text()));
    // 46 is the column's top margin 2, one gap of 8 and the button row of 8 + 28; a message adds
    // its height and another gap of 8, hence 54.
    const int height = headingHeight + (messageHeight != 0 ? messageHeight + 54 : 46);
    // The 32 covers the top and bottom margins. A one-line heading of 20 without a message gives
    // 20 + 46 + 32 = 98, the minimum panel height; a message of 40 makes it 20 + 40 + 54 + 32 =
    // 146.
    applyLayout(host, 320, std::max(height, 24) + 32);
    present();
}

void CZRNotificationPopup::setHeading(const QString &text)
{
    m_headingLabel->setText(zrPopupDisplayText(text));
}

// An empty text hides the label, which also removes its gap from the layout and from the height in
// openFor.
void CZRNotificationPopup::setMessage(const QString &text)
{
    m_messageLabel->setText(zrPopupDisplayText(text));
    m_messageLabel->setVisible(!text.isEmpty());
}

// setStatus casts between the two enums by number, so these values must agree.
static_assert(int(CZRNotificationPopup::kNotificationImportant) == int(ZRPopupStatus::kImportant)
              && int(CZRNotificationPopup::kNotificationUpdate) == int(ZRPopupStatus::kUpdate)
              && int(CZRNotificationPopup::kNotificationSuccess) == int(ZRPopupStatus::kSuccess)
              && int(CZRNotificationPopup::kNotificationWarn) == int(ZRPopupStatus::kWarn));

void CZRNotificationPopup::setStatus(EnZRNotificationStatus status)
{
    auto *icon = findChild<ZRSvgWidget *>(QLatin1String(kIconName));
    if (!icon)
        return;
    // An unknown status keeps the important icon of a new popup.
    const bool known = status >= kNotificationQuestion && status <= kNotificationWarn;
    zrShowPopupStatusIcon(icon, known ? ZRPopupStatus(status) : ZRPopupStatus::kImportant);
}

// The second flag keeps repeated close calls from emitting dismissed more than once per opening.
void CZRNotificationPopup::closeEvent(QCloseEvent *event)
{
    ZRPopup::closeEvent(event);
    if (!m_acknowledged && !m_dismissReported) {
        m_dismissReported = true;
        Q_EMIT dismissed();
    }
}
