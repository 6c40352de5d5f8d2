#include "Keystone/Demo/ZROrderPreviewDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRUIKit/Order/ZROrderPreviewCard.h"
#include "ZRUIKit/Order/ZROrderPreviewFeeRows.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The skin's page colour behind the view and the card.
class PreviewDemoWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-block-page"))); }
};

// A loading preview keeps the height of the ticket beside it.
constexpr int kPreviewDemoLoadingHeight = 560;

// The gateway's estimate of each sample order, priced as the ticket prices
// it: a waived commission is no part of the gateway's total, a rebated one
// is, and the preview strikes both and leaves them out.
CZROrderPreviewFees::Values previewDemoHkFees()
{
    ZROrderFeePreview estimate;
    estimate.commissionCharge = "18.00";
    estimate.platformFee = "15.00";
    estimate.clearingFee = "2.00";
    estimate.stampFee = "39.00";
    estimate.tradeFee = "2.12";
    estimate.sfcLevy = "1.04";
    estimate.frcLevy = "0.06";
    estimate.total = "59.22";
    return CZROrderPreviewFees::calculate("hk", estimate, ZRNoloadCouponItem{1, 1});
}

CZROrderPreviewFees::Values previewDemoUsFees()
{
    ZROrderFeePreview estimate;
    estimate.commissionCharge = "0.99";
    estimate.platformFee = "1.00";
    estimate.TAF = "0.01";
    estimate.total = "2.00";
    return CZROrderPreviewFees::calculate("us", estimate, ZRNoloadCouponItem{2, 1});
}

// One sample order as the preview shows it: its terms, the gateway's fee
// estimate and the estimated total.
struct PreviewDemoOrder
{
    unsigned int account;
    unsigned int side;
    const char *name;
    const char *code;
    ZROrderPreviewView::Direction direction;
    unsigned int type;
    unsigned int session; // 0: none
    const char *price;
    const char *quantity;
    unsigned int period; // 0: none
    const char *total;
    const char *market;
    const char *currency;
    CZROrderPreviewFees::Values fees;
};

PreviewDemoOrder previewDemoHkOrder()
{
    return {60057, 60094, "TENCENT", "00700", ZROrderPreviewView::kBuy, 60164, 0, "385.2", "100", 60123,
            "38,520.00", "hk", "HKD", previewDemoHkFees()};
}

PreviewDemoOrder previewDemoUsOrder()
{
    return {60056, 60095, "APPLE", "AAPL", ZROrderPreviewView::kSell, 60162, 60127, "190.5", "10", 60123,
            "1,905.00", "us", "USD", previewDemoUsFees()};
}

// The view prices the order: its terms, fee rows and estimated total.
void showPreviewDemoOrder(ZROrderPreviewView *view, const PreviewDemoOrder &order)
{
    const QString currency = QLatin1String(order.currency);
    view->setIdentityValues(IZRLang::tr(order.account) + QStringLiteral(" (S-88210001)"), IZRLang::tr(order.side),
                            QLatin1String(order.name), QLatin1String(order.code));
    view->setDirection(order.direction);
    view->setTypeValue(IZRLang::tr(order.type));
    view->setSessionValue(order.session != 0 ? IZRLang::tr(order.session) : QString());
    view->setPriceValue(QLatin1String(order.price));
    view->setQuantityValue(QLatin1String(order.quantity));
    view->setPeriodValue(order.period != 0 ? IZRLang::tr(order.period) : QString());
    view->setTotalValue(QLatin1String(order.total) + u' ' + currency);
    view->setFeeRows(zrPreviewFeeRows(QLatin1String(order.market), order.fees, currency));
    view->setEstimatedValue(QString::fromStdString(order.fees.total) + u' ' + currency);
}

} // namespace

QWidget *ZROrderPreviewDemo::createWindow(const QStringList &)
{
    auto *window = new PreviewDemoWindow;
    m_window = window;
    window->setObjectName(QStringLiteral("zrOrderPreviewDemo"));
    auto *layout = new QHBoxLayout(window);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    m_view = new ZROrderPreviewView(window);
    m_view->setLoadingHeightHint(kPreviewDemoLoadingHeight);
    layout->addWidget(m_view, 0, Qt::AlignTop);
    m_card = new ZROrderPreviewCard(window);
    layout->addWidget(m_card, 0, Qt::AlignTop);
    showOrder(false, ZROrderPreviewView::Content);
    window->resize(2 * ZROrderPreviewView::kWidth + 48, 720);
    return window;
}

void ZROrderPreviewDemo::showOrder(bool us, ZROrderPreviewView::EnZRRequestState state)
{
    if (!m_view || !m_card)
        return;
    // The card beside the view prices the same order, in the same state.
    const PreviewDemoOrder order = us ? previewDemoUsOrder() : previewDemoHkOrder();
    for (ZROrderPreviewView *view : {m_view.data(), m_card->view()}) {
        showPreviewDemoOrder(view, order);
        view->setRequestState(state);
    }
}

QList<ZRDemo::State> ZROrderPreviewDemo::states()
{
    struct Step
    {
        const char *name;
        bool us;
        ZROrderPreviewView::EnZRRequestState state;
    };
    static constexpr Step kSteps[] = {
        {"content", false, ZROrderPreviewView::Content},
        {"content-session", true, ZROrderPreviewView::Content},
        {"loading", false, ZROrderPreviewView::Loading},
        {"failed", true, ZROrderPreviewView::Failed},
    };
    QList<State> list;
    for (const Step &step : kSteps) {
        State state;
        state.name = QLatin1String(step.name);
        state.enter = [this, step] { showOrder(step.us, step.state); };
        state.reached = [this, step] { return m_view && m_view->requestState() == step.state; };
        list.append(state);
    }
    return list;
}
