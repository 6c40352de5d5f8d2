/*
 * Puts the detail form into an independent popup window that offers a close button but no expand,
 * minimise or maximise button. The constructor sets up header and body once; after that setItem
 * changes the movement and, where needed, the title.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowDetailPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailContent.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned int kCashFlowDetailTitle = 60477;

} // namespace

int zrCashFlowDetailPopupHeight()
{
    // The form adds up to 353 px: margins 16 + 39, the head 22 + 10 + 32, two dividers of 21 and
    // two groups of 96. That leaves 36 px for the rest of the window.
    return 389;
}

ZRCashFlowDetailPopup::ZRCashFlowDetailPopup(QWidget *parent)
    : CZRIndependentPopup(parent)
{
    setObjectName(QStringLiteral("zrCashFlowDetailPopup"));
    setType(kSingleFlow);
    setExpandVisible(false);
    setMinimizeVisible(false);
    setMaximizeVisible(false);
    setCloseVisible(true);
    // The header's buttons never take the focus from the window below.
    for (QAbstractButton *button : independentHeader()->findChildren<QAbstractButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    setSeparatorVisible(true);
    setMinimumPanelSize(QSize(zrDetailPopupWidth(), 0));

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_content = new ZRCashFlowDetailContent(body);
    layout->addWidget(m_content);
    setContentWidget(body);
}

ZRCashFlowDetailPopup::~ZRCashFlowDetailPopup() = default;

void ZRCashFlowDetailPopup::setItem(const ZRCashFlowItem &row)
{
    m_content->setItem(row);
    // Translated at each call, so the title is in the language current when the movement is set.
    const QString title = IZRLang::tr(kCashFlowDetailTitle);
    if (title != this->title())
        setTitle(title);
}
