#include "Keystone/Demo/ZROrderPreviewDemo.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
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

CZROrderPreviewFees::Values previewDemoHkFees()
{
    CZROrderPreviewFees::Values fees;
    fees.commissionCharge = "18.00";
    fees.platformFee = "15.00";
    fees.clearingFee = "2.00";
    fees.stampFee = "39.00";
    fees.tradeFee = "2.12";
    fees.sfcLevy = "1.04";
    fees.frcLevy = "0.06";
    fees.total = "59.22";
    fees.couponApplies = true;
    return fees;
}

CZROrderPreviewFees::Values previewDemoUsFees()
{
    CZROrderPreviewFees::Values fees;
    fees.commissionCharge = "0.99";
    fees.platformFee = "1.00";
    fees.TAF = "0.01";
    fees.others = "";
    fees.usFeeRows = {CZROrderPreviewFees::Taf, CZROrderPreviewFees::Others};
    fees.total = "2.00";
    fees.couponApplies = true;
    fees.couponIsType2 = true;
    return fees;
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
    showHongKong();
    window->resize(2 * ZROrderPreviewView::kWidth + 48, 720);
    return window;
}

void ZROrderPreviewDemo::showHongKong()
{
    if (!m_view || !m_card)
        return;
    m_view->setIdentityValues(IZRLang::tr(60057) + QStringLiteral(" (S-88210001)"), IZRLang::tr(60094),
                              QStringLiteral("TENCENT"), QStringLiteral("00700"));
    m_view->setDirection(ZROrderPreviewView::kBuy);
    m_view->setTypeValue(IZRLang::tr(60164));
    m_view->setSessionValue({});
    m_view->setPriceValue(QStringLiteral("385.2"));
    m_view->setQuantityValue(QStringLiteral("100"));
    m_view->setPeriodValue(IZRLang::tr(60123));
    m_view->setTotalValue(QStringLiteral("38,520.00"));
    m_view->setFeeRows(zrPreviewFeeRows(QStringLiteral("hk"), previewDemoHkFees(), QStringLiteral("HKD")));
    m_view->setEstimatedValue(QStringLiteral("59.22 HKD"));

    m_card->setValues(IZRLang::tr(60164), QStringLiteral("385.2"), QStringLiteral("100"), IZRLang::tr(60123),
                      QStringLiteral("38,520.00"));
    QList<QPair<QString, QString>> rows;
    for (const ZROrderPreviewView::FeeRow &row : zrPreviewFeeRows(QStringLiteral("hk"), {}, {}))
        rows.append({row.label, row.value});
    m_card->setFeeRows(rows, QStringLiteral("--"));
    m_card->view()->setIdentityValues(IZRLang::tr(60057) + QStringLiteral(" (S-88210001)"), IZRLang::tr(60094),
                                      QStringLiteral("TENCENT"), QStringLiteral("00700"));
}

void ZROrderPreviewDemo::showUs()
{
    if (!m_view)
        return;
    m_view->setIdentityValues(IZRLang::tr(60056) + QStringLiteral(" (S-88210001)"), IZRLang::tr(60095),
                              QStringLiteral("APPLE"), QStringLiteral("AAPL"));
    m_view->setDirection(ZROrderPreviewView::kSell);
    m_view->setTypeValue(IZRLang::tr(60162));
    m_view->setSessionValue(IZRLang::tr(60127));
    m_view->setPriceValue(QStringLiteral("190.5"));
    m_view->setQuantityValue(QStringLiteral("10"));
    m_view->setTotalValue(QStringLiteral("1,905.00"));
    m_view->setFeeRows(zrPreviewFeeRows(QStringLiteral("us"), previewDemoUsFees(), QStringLiteral("USD")));
    m_view->setEstimatedValue(QStringLiteral("2.00 USD"));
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
        state.enter = [this, step] {
            if (step.us)
                showUs();
            else
                showHongKong();
            if (m_view)
                m_view->setRequestState(step.state);
        };
        state.reached = [this, step] { return m_view && m_view->requestState() == step.state; };
        list.append(state);
    }
    return list;
}
