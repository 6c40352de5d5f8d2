/*
 * Frames the order preview as a title bar above a scroll area that holds a ZROrderPreviewView.
 * Values and fee rows given to the card are passed straight on to that view, and the title bar's
 * close request is re-emitted for the owner. No layout is used: resizeEvent places both parts by
 * hand.
 */
#include "ZRUIKit/Order/ZROrderPreviewCard.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include <QEvent>
#include <QScrollArea>

ZROrderPreviewCard::ZROrderPreviewCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zrOrderPreviewCard"));
    m_titleBar = new ZRPopupTitleBar(this);
    m_titleBar->setObjectName(QStringLiteral("zrOrderPreviewTitleBar"));
    m_titleBar->setNavigationVisible(false);
    m_titleBar->setCloseVisible(false);
    m_titleBar->setSeparatorVisible(true);
    connect(m_titleBar, &ZRPopupTitleBar::closeRequested, this, &ZROrderPreviewCard::closeRequested);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("zrOrderPreviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setHorizontalScrollBar(new ZRScrollBar(Qt::Horizontal, scroll));
    scroll->setVerticalScrollBar(new ZRScrollBar(Qt::Vertical, scroll));
    // Created without a parent because setWidget below hands ownership to the scroll area.
    m_view = new ZROrderPreviewView;
    scroll->setWidget(m_view);

    // The lambda captures this, and the same pointer is the key that the destructor unbinds.
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    // Binding only covers later language changes, so the first title is set here.
    retranslate();
}

ZROrderPreviewCard::~ZROrderPreviewCard()
{
    IZRMessageDispatch::unBind(this);
}

void ZROrderPreviewCard::retranslate()
{
    m_titleBar->setTitle(IZRLang::tr(60206));
}

ZROrderPreviewView *ZROrderPreviewCard::view() const
{
    return m_view;
}

void ZROrderPreviewCard::setValues(const QString &type, const QString &price, const QString &quantity,
                                   const QString &period, const QString &total)
{
    m_view->setTypeValue(type);
    m_view->setPriceValue(price);
    m_view->setQuantityValue(quantity);
    m_view->setPeriodValue(period);
    m_view->setTotalValue(total);
}

void ZROrderPreviewCard::setFeeRows(const QList<QPair<QString, QString>> &rows, const QString &estimated)
{
    QList<ZROrderPreviewView::FeeRow> feeRows;
    feeRows.reserve(rows.size());
    // The view's rows have two more fields than the incoming pairs; they are filled with false and
    // an empty string.
    for (const auto &row : rows)
        feeRows.append({row.first, row.second, false, QString()});
    m_view->setFeeRows(feeRows);
    m_view->setEstimatedValue(estimated);
}

QSize ZROrderPreviewCard::sizeHint() const
{
    // The width is fixed, while the height follows the view's content plus the title bar.
    return QSize(ZROrderPreviewView::kWidth, m_view->sizeHint().height() + kTitleHeight);
}

void ZROrderPreviewCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        retranslate();
}

void ZROrderPreviewCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleBar->setGeometry(0, 0, width(), kTitleHeight);
    // Found by object name, so the string must match the one set in the constructor. The qMax
    // keeps the height at 0 when the card is shorter than its title bar.
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("zrOrderPreviewScroll")))
        scroll->setGeometry(0, kTitleHeight, width(), qMax(0, height() - kTitleHeight));
}
