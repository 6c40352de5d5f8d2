/*
 * Shows one order in its own window by switching the body between a scroll area and a centred
 * message. The show operations raise a shared generation number and set the state, and
 * retranslate() turns that state into visible widgets and text. A wealth order is filled from its
 * snapshot first, then again from a merged answer if the generation still matches. Layout changes
 * are followed by a copy of the geometry to the native window while the popup is hidden.
 */
#include "ZRUIKit/History/ZROrderDetailPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRScrollArea.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZROrderDetailContent.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr unsigned int kOrderDetailTitle = 60268;
constexpr unsigned int kOrderDetailLoadingText = 60267;
constexpr unsigned int kOrderDetailUnavailableText = 60273;

} // namespace

ZROrderDetailPopup::ZROrderDetailPopup(QWidget *parent)
    : CZRIndependentPopup(parent)
{
    setObjectName(QStringLiteral("zrOrderDetailPopup"));
    setType(kSingleFlow);
    setExpandVisible(false);
    setMinimizeVisible(false);
    setMaximizeVisible(false);
    setCloseVisible(true);
    // The header's buttons never take the focus from the window below.
    for (QAbstractButton *button : independentHeader()->findChildren<QAbstractButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    setSeparatorVisible(true);
    // The compact height, 406 px, is the floor; showOrder() starts from 528 px and adds to it.
    setMinimumPanelSize(QSize(zrDetailPopupWidth(), zrOrderDetailPopupHeight(true)));

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new ZRScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_content = new ZROrderDetailContent;
    m_scroll->setWidget(m_content);
    for (QWidget *clear : {static_cast<QWidget *>(m_scroll), m_scroll->viewport(), static_cast<QWidget *>(m_content)})
        clear->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    m_message = new ZRLabel(body);
    m_message->setObjectName(QStringLiteral("zrOrderDetailMessage"));
    m_message->setZrStyle(ZRLabel::kH2);
    m_message->setTextColorKey(QStringLiteral("ct-text-h2"));
    m_message->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_message, 1);
    setContentWidget(body);
    // Has to come last, since it uses the scroll area, content and message built above. The
    // initial state makes the new popup show the unavailable text.
    retranslate();
}

ZROrderDetailPopup::~ZROrderDetailPopup() = default;

// Applies m_state as well as the language, so a state change takes effect only once this runs. The
// texts inside the content are not touched here.
void ZROrderDetailPopup::retranslate()
{
    const QString title = IZRLang::tr(kOrderDetailTitle);
    if (title != this->title())
        setTitle(title);
    const bool content = m_state == kContent;
    m_scroll->setVisible(content);
    m_content->setVisible(content);
    m_message->setVisible(!content);
    if (!content)
        m_message->setText(IZRLang::tr(m_state == kLoading ? kOrderDetailLoadingText : kOrderDetailUnavailableText));
}

void ZROrderDetailPopup::showLoading()
{
    // A wealth answer still on its way now fails its generation check and cannot refill the
    // content behind the message.
    ++m_generation;
    m_state = kLoading;
    retranslate();
}

void ZROrderDetailPopup::showUnavailable()
{
    ++m_generation;
    m_state = kUnavailable;
    retranslate();
}

void ZROrderDetailPopup::showOrder(const ZROrder &order)
{
    // The scroll area is reused, so without this a new order would open at the offset left by the
    // previous one.
    m_scroll->verticalScrollBar()->setValue(0);
    ++m_generation;
    m_content->setOrder(order);
    m_state = kContent;
    retranslate();
    // With extras of 100 px this asks for 528 + 100 = 628 px.
    m_requestedHeight = zrOrderDetailPopupHeight(false) + zrOrderDetailExtraHeight(order);
    applyLayout(parentWidget(), zrDetailPopupWidth(), m_requestedHeight, ZRPopup::kKeepPosition);
    syncWindowGeometry();
}

void ZROrderDetailPopup::showWealthOrder(const ZRAccountOrder &snapshot)
{
    // The callback keeps this number and compares it with the member later; a mismatch means
    // another show operation has run since.
    const quint64 generation = ++m_generation;
    m_scroll->verticalScrollBar()->setValue(0);
    m_state = kContent;
    m_content->setWealthOrder(snapshot);
    retranslate();

    IZRTradeDataService *trade = IZRTradeDataService::instance();
    // One of the two identifiers is enough for the request. When it cannot be sent, the snapshot
    // already on display stays.
    if (!trade || !trade->isReady() || (snapshot.orderId.empty() && snapshot.orderNumber.empty()))
        return;
    // The popup may be destroyed before the answer arrives. The pointer then reads null, which the
    // callback tests before it touches any member.
    QPointer<ZROrderDetailPopup> self(this);
    trade->fetchAccountOrderDetail(
        [self, generation, snapshot](bool ok, const ZRAccountOrder &detail) {
            if (!self || self->m_generation != generation)
                return;
            if (!ok) {
                ZRLOG_WARN(Trade, "[order-detail] wealth OrderDetail failed, keep snapshot (orderId='{}')", snapshot.orderId);
                return;
            }
            // Only the content is refilled: the state is already kContent, and the requested
            // height is left as it was.
            self->m_content->setWealthOrder(zrMergeAccountOrderDetail(snapshot, detail));
        },
        snapshot.orderId, snapshot.orderNumber);
}

void ZROrderDetailPopup::applyPopupLayout(QWidget *anchor, int width, int height, ZRPopup::EnZRPositionMode mode)
{
    m_requestedHeight = height;
    applyLayout(anchor, width, height, mode);
    syncWindowGeometry();
}

void ZROrderDetailPopup::setVisible(bool visible)
{
    // Must precede the base call, because syncWindowGeometry() does nothing once the popup is
    // visible.
    if (visible && !isVisible())
        syncWindowGeometry();
    CZRIndependentPopup::setVisible(visible);
}

void ZROrderDetailPopup::syncWindowGeometry()
{
    QWindow *window = windowHandle();
    // There is no window handle until the native window has been created, so an earlier call has
    // nothing to bring into line.
    if (isVisible() || !window)
        return;
    // Equal minimum and maximum mean a fixed size. The widget takes that size first, so that the
    // geometry copied below already includes it.
    if (minimumSize() == maximumSize() && size() != minimumSize())
        resize(minimumSize());
    if (window->geometry() != geometry())
        window->setGeometry(geometry());
}
