/*
 * Builds the body of an order's detail view and fills it from a securities or a wealth order. The
 * constructor creates fourteen fixed info rows in five blocks, followed by sections for fills and
 * fees. setOrder and setWealthOrder store the order and call refresh, which sets captions and
 * visibility, rebuilds fills and fee rows, and writes the values last; language and trend-colour
 * messages run the same refresh. The free functions build single rows and work out heights by
 * arithmetic, so their numbers have to be kept in step with the layouts.
 */
#include "ZRUIKit/History/ZROrderDetailContent.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZROrderDetailParts.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One fixed row: its caption in securities mode, its caption in wealth mode, where 0 means the
// same one, and whether the value is bold. The row's position in the table decides its block and
// which value it gets.
struct DetailRowDef
{
    unsigned int keyId;
    unsigned int wealthKeyId;
    bool bold;
};

// Rows 0-2 first section, 3-9 group box, 10 session, 11-12 expiry, 13 amount.
constexpr DetailRowDef kDetailRows[ZROrderDetailContent::kRowCount] = {
    {60250, 60253, false}, {60270, 0, false},  {60082, 0, false},  {60667, 60170, true}, {60170, 60537, true},
    {60660, 60202, true},  {60661, 0, true},   {60662, 0, true},   {60663, 0, true},     {60664, 0, true},
    {60142, 0, false},     {60179, 60600, false}, {60665, 0, false}, {60197, 0, true},
};
// The rows whose values carry the numbered object names, in that order.
constexpr int kDetailNamedRows[] = {0, 1, 2, 3, 4, 5, 6, 11, 13};
constexpr int kDetailExpiryRow = 11;
constexpr unsigned int kDetailFillsTitle = 60033;
constexpr unsigned int kDetailFillPriceKey = 60662;
constexpr unsigned int kDetailFillQuantityKey = 60663;
constexpr unsigned int kDetailFillTimeKey = 60666;
constexpr unsigned int kDetailFeesTitle = 60685;
constexpr int kDetailKeyWidth = 200;
constexpr int kDetailValueWidth = 270;
constexpr int kDetailRowHeight = 32;
// Used both for the empty state's fixed height and in zrOrderDetailExtraHeight, so the two agree.
constexpr int kDetailFeeEmptyHeight = 148;
constexpr int kDetailSectionHeaderHeight = 42; // title 22 + spacing 10 + layout spacing 10
// Three info rows of 32 make 96, plus the spacing of 10 above the box in the fills section.
constexpr int kDetailFillHeight = 106;

// Returns the section widget and hands its layout out through the pointer, so that the caller can
// add rows to it.
QWidget *detailSection(QWidget *parent, QVBoxLayout **layout, int spacing = 0)
{
    auto *section = new QWidget(parent);
    auto *box = new QVBoxLayout(section);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    *layout = box;
    return section;
}

ZRLabel *detailSectionTitle(QWidget *parent)
{
    auto *title = new ZRLabel(parent);
    title->setZrStyle(ZRLabel::kH1);
    title->setTextColorKey(QStringLiteral("ct-text-h1"));
    title->setFontWeight(QFont::DemiBold);
    title->setFixedHeight(22);
    return title;
}

QString detailText(const std::string &text)
{
    return QString::fromStdString(text);
}

QString detailAmount(const std::string &amount)
{
    return detailText(ZRTradeListSupport::formatNumber(amount, false, -1));
}

// An empty key means no side is known, and the value then takes the plain text colour.
QString detailSideToken(const QString &key)
{
    return key.isEmpty() ? QStringLiteral("ct-text-h1") : ZRTradeListSupport::trendTokenOf(QString(), key);
}

// Empty when there is no user service.
std::string detailUpstream()
{
    IZRUserDataService *users = IZRUserDataService::instance();
    return users ? users->upstream() : std::string();
}

// Shared by zrOrderDetailExtraHeight and refreshFees, so height and content agree on whether there
// is a fee section.
bool detailHasFees(const ZROrder &order)
{
    return zrIsSecurityProductType(order.productType) && zrIsHkOrUsMarket(order.marketCode);
}

} // namespace

// A fixed-height line with caption and value. The caller fills in the value through valueOut;
// either out pointer may be null. The full width is 8 + 200 + 8 + 270 + 2 = 488.
QWidget *zrOrderDetailInfoRow(QWidget *parent, unsigned int keyId, bool bold, ZRLabel **keyOut, ZRLabel **valueOut)
{
    auto *row = new QWidget(parent);
    row->setFixedHeight(kDetailRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 2, 6);
    layout->setSpacing(8);
    auto *key = new ZRLabel(row);
    key->setZrStyle(ZRLabel::kH2);
    key->setTextColorKey(QStringLiteral("ct-text-h2"));
    key->setText(IZRLang::tr(keyId));
    key->setFixedWidth(kDetailKeyWidth);
    auto *value = new ZRLabel(row);
    value->setZrStyle(ZRLabel::kH2);
    value->setTextColorKey(QStringLiteral("ct-text-h1"));
    if (bold)
        value->setFontWeight(QFont::DemiBold);
    value->setMinimumWidth(0);
    value->setMaximumWidth(kDetailValueWidth);
    // Ignored makes the layout disregard the text's own width, so a long value is elided at the
    // right instead of widening the row.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    value->setTextOverflow(ZRLabel::kElideRight);
    layout->addWidget(key);
    layout->addWidget(value);
    if (keyOut)
        *keyOut = key;
    if (valueOut)
        *valueOut = value;
    return row;
}

// Measures the wrapped note with a temporary label. Style, wrapping and width must equal those of
// the note label in zrOrderDetailFeeRowWidget, or the note is cut off or leaves a gap.
int zrOrderDetailNoteHeight(const QString &text)
{
    ZRLabel probe;
    probe.setZrStyle(ZRLabel::kBody);
    probe.setTextOverflow(ZRLabel::kWrap);
    probe.setWordWrap(true);
    probe.setText(text);
    return probe.heightForWidth(kDetailValueWidth);
}

// Adds up what zrOrderDetailFeeRowWidget lays out: margins of 6 above and below and a value line
// of 20 give 32. A second line adds 2 + 20, giving 54. A note adds 2 and its own height, hence 34
// or 56 plus the note: a note 18 high under a single line makes 52.
int zrOrderDetailFeeRowHeight(const ZROrderDetailFeeRow &row)
{
    const bool second = !row.tag.isEmpty() || !row.struckValue.isEmpty();
    if (row.note.isEmpty())
        return second ? 54 : 32;
    return zrOrderDetailNoteHeight(row.note) + (second ? 56 : 34);
}

QWidget *zrOrderDetailFeeRowWidget(QWidget *parent, const ZROrderDetailFeeRow &row)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(zrOrderDetailFeeRowHeight(row));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 6, 2, 6);
    layout->setSpacing(8);

    auto *key = new ZRLabel(line);
    key->setZrStyle(ZRLabel::kH2);
    key->setTextColorKey(QStringLiteral("ct-text-h2"));
    // A row without a text id keeps a blank caption of full width, so its value still lines up
    // with the others.
    key->setText(row.textId > 0 ? IZRLang::tr(unsigned(row.textId)) : QString());
    key->setFixedWidth(kDetailKeyWidth);
    layout->addWidget(key, 0, Qt::AlignTop);

    auto *column = new QWidget(line);
    column->setFixedWidth(kDetailValueWidth);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto *value = new ZRLabel(column);
    value->setObjectName(QStringLiteral("zrOrderDetailFeeValue"));
    value->setZrStyle(ZRLabel::kH2);
    value->setTextColorKey(row.highlight ? QStringLiteral("ct-text-highlight") : QStringLiteral("ct-text-h1"));
    if (row.highlight || row.bold)
        value->setFontWeight(QFont::DemiBold);
    value->setFixedHeight(20);
    value->setTextOverflow(ZRLabel::kElideRight);
    value->setText(row.value);
    stack->addWidget(value);
    // The same test as in zrOrderDetailFeeRowHeight; if only one of them changes, the fixed row
    // height no longer fits its content.
    if (!row.tag.isEmpty() || !row.struckValue.isEmpty()) {
        auto *second = new QWidget(column);
        second->setFixedHeight(20);
        auto *secondLayout = new QHBoxLayout(second);
        secondLayout->setContentsMargins(0, 0, 0, 0);
        secondLayout->setSpacing(2);
        if (!row.tag.isEmpty()) {
            auto *tag = new ZROrderDetailTag(second);
            tag->setText(row.tag);
            secondLayout->addWidget(tag, 0, Qt::AlignVCenter);
        }
        if (!row.struckValue.isEmpty()) {
            auto *struck = new ZRLabel(second);
            struck->setObjectName(QStringLiteral("zrOrderDetailFeeStruck"));
            struck->setZrStyle(ZRLabel::kH2);
            struck->setTextColorKey(QStringLiteral("ct-text-h3"));
            // The font is taken after the style has been set, so strike-out is added to the styled
            // font.
            QFont font = struck->font();
            font.setStrikeOut(true);
            struck->setFont(font);
            struck->setText(row.struckValue);
            secondLayout->addWidget(struck, 0, Qt::AlignVCenter);
        }
        // Takes up the remaining width, which keeps the tag and the struck value at the left.
        secondLayout->addStretch();
        stack->addWidget(second);
    }
    if (!row.note.isEmpty()) {
        auto *note = new ZRLabel(column);
        note->setObjectName(QStringLiteral("zrOrderDetailFeeNote"));
        note->setZrStyle(ZRLabel::kBody);
        note->setTextColorKey(QStringLiteral("ct-text-h2"));
        note->setTextOverflow(ZRLabel::kWrap);
        note->setWordWrap(true);
        note->setFixedHeight(zrOrderDetailNoteHeight(row.note));
        note->setText(row.note);
        stack->addWidget(note);
    }
    layout->addWidget(column, 0, Qt::AlignTop);
    return line;
}

// The height a securities order needs beyond the parts that are always there. It repeats by
// arithmetic what refresh shows. An HK security order with two plain fee rows, a plain total row
// and one fill gives 10 + 64 + 32 + 42 for the fees and 32 + 106 for the fill, 286 in all, if it
// has neither session nor expiry row.
int zrOrderDetailExtraHeight(const ZROrder &order)
{
    int extra = 0;
    if (detailHasFees(order)) {
        const int kind = zrOrderDetailFeeKind(order);
        // Kind 0 has no fee rows and no total, only the empty state.
        if (kind == 0) {
            extra += kDetailFeeEmptyHeight;
        } else {
            const std::string upstream = detailUpstream();
            const std::vector<ZROrderFeeRow> rows = zrOrderDetailFeeLines(order, upstream);
            // The gap between fee group and total. With no rows the group is hidden, and the
            // layout drops the gap too.
            if (!rows.empty())
                extra += 10;
            for (const ZROrderFeeRow &row : rows)
                extra += zrOrderDetailFeeRowHeight(zrOrderDetailFeeRow(row, order, upstream));
            extra += zrOrderDetailFeeRowHeight(zrOrderDetailFeeTotalRow(order));
        }
        extra += kDetailSectionHeaderHeight;
    }
    if (zrIsUsSessionOrder(order))
        extra += 42;
    if (zrOrderDetailHasExpiry(order))
        extra += 32;
    if (!order.transactionList.empty())
        extra += 32 + kDetailFillHeight * int(order.transactionList.size());
    return extra;
}

ZROrderDetailContent::ZROrderDetailContent(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(10);
    // Ties the widget's minimum and maximum size to the layout, so its size limits follow when
    // sections are shown or hidden.
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(8);
    m_title = new ZRLabel(header);
    m_title->setObjectName(QStringLiteral("zrOrderDetailTitle"));
    m_title->setZrStyle(ZRLabel::kH1);
    m_title->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_title->setFontWeight(QFont::DemiBold);
    m_title->setFixedHeight(22);
    m_statusPill = new QWidget(header);
    m_statusPill->setFixedHeight(32);
    auto *pillLayout = new QHBoxLayout(m_statusPill);
    pillLayout->setContentsMargins(8, 0, 8, 0);
    pillLayout->setSpacing(0);
    m_statusIcon = new ZRSvgWidget(m_statusPill);
    m_statusIcon->setIconSize(16);
    m_statusIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusLabel = new ZRLabel(m_statusPill);
    m_statusLabel->setObjectName(QStringLiteral("zrOrderDetailStatus"));
    m_statusLabel->setZrStyle(ZRLabel::kBody);
    m_statusLabel->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_statusLabel->setNumericFont(true);
    pillLayout->addWidget(m_statusIcon, 0, Qt::AlignVCenter);
    pillLayout->addWidget(m_statusLabel, 1, Qt::AlignVCenter);
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_statusPill, 1);
    m_layout->addWidget(header);

    QVBoxLayout *first = nullptr;
    QWidget *firstSection = detailSection(this, &first);
    auto *group = new ZROrderDetailGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    QVBoxLayout *session = nullptr;
    m_sessionSection = detailSection(this, &session);
    QVBoxLayout *expiry = nullptr;
    QWidget *expirySection = detailSection(this, &expiry);
    QVBoxLayout *amount = nullptr;
    QWidget *amountSection = detailSection(this, &amount);

    for (int i = 0; i < kRowCount; ++i) {
        // Sends each row to its block by position: row 7 goes to the group box, row 10 to the
        // session section, row 12 to the expiry section. Moving an entry in kDetailRows can
        // therefore move it to another block.
        QVBoxLayout *target = i <= 2 ? first : i <= 9 ? groupLayout : i == 10 ? session : i <= 12 ? expiry : amount;
        InfoRow &row = m_rows[size_t(i)];
        row.keyId = kDetailRows[i].keyId;
        row.wealthKeyId = kDetailRows[i].wealthKeyId;
        row.widget = zrOrderDetailInfoRow(target->parentWidget(), row.keyId, kDetailRows[i].bold, &row.key, &row.value);
        target->addWidget(row.widget);
    }
    // Row 10 is not in kDetailNamedRows, so this name is set once and refresh leaves it alone.
    m_rows[10].value->setObjectName(QStringLiteral("zrOrderDetailSession"));
    // Done after the loop so that the divider lands below rows 11 and 12.
    expiry->addSpacing(9);
    expiry->addWidget(new ZROrderDetailDivider(expirySection));

    QVBoxLayout *fills = nullptr;
    m_fillsSection = detailSection(this, &fills, 10);
    m_fillsTitle = detailSectionTitle(m_fillsSection);
    fills->addWidget(m_fillsTitle);

    QVBoxLayout *fees = nullptr;
    m_feeSection = detailSection(this, &fees, 10);
    m_feeTitle = detailSectionTitle(m_feeSection);
    m_feeGroup = new ZROrderDetailGroupBox(m_feeSection);
    auto *feeGroupLayout = new QVBoxLayout(m_feeGroup);
    feeGroupLayout->setContentsMargins(0, 0, 0, 0);
    feeGroupLayout->setSpacing(0);
    m_feeEmpty = new ZREmptyState(m_feeSection);
    m_feeEmpty->setKind(FEmptyStateKind::NoData);
    m_feeEmpty->setCaption(FEmptyStateCaption::Large);
    m_feeEmpty->setFixedHeight(kDetailFeeEmptyHeight);
    m_feeTotal = new QWidget(m_feeSection);
    auto *totalLayout = new QVBoxLayout(m_feeTotal);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->setSpacing(0);
    fees->addWidget(m_feeTitle);
    fees->addWidget(m_feeGroup);
    fees->addWidget(m_feeEmpty);
    fees->addWidget(m_feeTotal);
    // Hidden until refreshFees finds an order that has fees.
    m_feeSection->hide();

    // The order of this list is the order on screen, below the header.
    for (QWidget *section : {firstSection, static_cast<QWidget *>(group), m_sessionSection, expirySection,
                             amountSection, m_fillsSection, m_feeSection})
        m_layout->addWidget(section);

    // The callbacks capture this, which is also the key the destructor unbinds by.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    // There is no order yet, so this sets captions and visibility and leaves the values empty.
    refresh();
}

ZROrderDetailContent::~ZROrderDetailContent()
{
    // Must happen before the object goes, or a later message would call refresh on a deleted
    // widget.
    IZRMessageDispatch::unBind(this);
}

void ZROrderDetailContent::setOrder(const ZROrder &order)
{
    // Keeps its own copy, since refresh builds all texts anew from it long after the caller's
    // order may have changed.
    m_order = order;
    m_wealth = false;
    m_hasOrder = true;
    refresh();
}

void ZROrderDetailContent::setWealthOrder(const ZRAccountOrder &order)
{
    m_wealthOrder = order;
    // From here on m_order is ignored, though it still holds the last securities order, if there
    // was one.
    m_wealth = true;
    m_hasOrder = true;
    refresh();
}

void ZROrderDetailContent::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

// Can be called at any time and as often as needed. Everything that depends on the mode is set
// again at each call, because the same widget may switch between a securities and a wealth order.
void ZROrderDetailContent::refresh()
{
    m_layout->setContentsMargins(16, 16, 16, m_wealth ? 16 : 20);

    // The number is the position in kDetailNamedRows, not the row: row 11 becomes
    // zrOrderDetailValue7 and row 13 zrOrderDetailValue8.
    for (int i = 0; i < int(std::size(kDetailNamedRows)); ++i)
        m_rows[size_t(kDetailNamedRows[i])].value->setObjectName(QStringLiteral("zrOrderDetailValue%1").arg(i));
    // Wealth mode hides row 6, so the numbers after it close up: row 11 takes 6 and row 13 takes
    // 7. The loop above has to run first, as it restores the securities names after a switch back.
    if (m_wealth) {
        m_rows[6].value->setObjectName(QStringLiteral("zrOrderDetailHiddenQuantity"));
        m_rows[11].value->setObjectName(QStringLiteral("zrOrderDetailValue6"));
        m_rows[13].value->setObjectName(QStringLiteral("zrOrderDetailValue7"));
    }

    for (InfoRow &row : m_rows) {
        // Row 4, for example, is captioned 60170 for securities and 60537 for wealth, while row 1
        // keeps 60270 in both.
        const unsigned int id = m_wealth && row.wealthKeyId != 0 ? row.wealthKeyId : row.keyId;
        row.key->setText(IZRLang::tr(id));
        // These caption ids belong to rows 6 to 9 and row 12, which fillWealth does not fill. The
        // test goes by id, so a row given an id in this range is hidden in wealth mode as well.
        if (row.keyId >= 60661 && row.keyId <= 60665)
            row.widget->setVisible(!m_wealth);
    }
    const bool expiry = m_wealth || (m_hasOrder && zrOrderDetailHasExpiry(m_order));
    m_rows[size_t(kDetailExpiryRow)].widget->setVisible(expiry);

    refreshFills();
    refreshFees();

    m_sessionSection->setVisible(!m_wealth && m_hasOrder && zrIsUsSessionOrder(m_order));
    m_statusPill->setVisible(m_wealth);

    // Without an order neither runs, and the values stay as they are.
    if (m_wealth)
        fillWealth();
    else if (m_hasOrder)
        fillSecurities();
}

// Reuses the fixed rows with other meanings: row 3 shows the side, 4 the net amount, 5 the fee, 11
// the time until which the order can be cancelled and 13 the gross amount.
void ZROrderDetailContent::fillWealth()
{
    const ZRAccountOrder &order = m_wealthOrder;
    m_title->setText(detailText(ZRTradeListSupport::textOrDash(order.productName)));
    m_statusLabel->setText(zrWealthOrderStatusText(order.orderStatus, order.productType));
    const QString icon = zrWealthOrderStatusIconName(order.orderStatus);
    const QString token = zrWealthOrderStatusIconToken(order.orderStatus);
    m_statusIcon->setPreserveColors(token.isEmpty());
    if (!token.isEmpty())
        m_statusIcon->setIconColorToken(token);
    if (!icon.isEmpty())
        m_statusIcon->setSvgName(icon);
    m_statusIcon->setVisible(!icon.isEmpty());

    // The order's own account counts only with type 1 or 2. Otherwise the user's current account
    // is shown, and the missing-value text if that is absent or has no id.
    QString account = kZRMissingValueText;
    if (!order.account.empty() && (order.accountType == 1 || order.accountType == 2)) {
        account = zrAccountWithTypeText(detailText(order.account), order.accountType);
    } else if (IZRUserDataService *users = IZRUserDataService::instance()) {
        const ZRUserAccount *current = users->currentAccount();
        if (current && !current->subAcctId.empty())
            account = zrAccountWithTypeText(detailText(current->subAcctId), current->type);
    }
    m_rows[0].value->setText(account);
    // The order id stands in only when the order number is empty; if both are empty, textOrDash
    // decides what is shown.
    const std::string &number = !order.orderNumber.empty() ? order.orderNumber : order.orderId;
    m_rows[1].value->setText(detailText(ZRTradeListSupport::textOrDash(number)));
    m_rows[2].value->setText(zrOrderDetailWealthTimeText(order.submitTime));
    const int side = zrEffectiveOrderSide(order.orderDirection, order.sourceType);
    m_rows[3].value->setText(zrOrderSideText(side));
    m_rows[3].value->setTextColorKey(detailSideToken(zrOrderSideKey(side)));
    m_rows[4].value->setText(detailAmount(zrAccountOrderNetAmount(order)));
    // Reset because fillSecurities colours this row by side; fillSecurities does the same for row
    // 3, which is coloured here.
    m_rows[4].value->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_rows[5].value->setText(detailAmount(zrAccountOrderFeeAmount(order)));
    m_rows[11].value->setText(zrOrderDetailWealthTimeText(order.cancelBeforeTime));
    QString gross = detailAmount(zrAccountOrderGrossAmount(order));
    m_rows[13].value->setText(zrAppendCurrencyUnit(gross, zrAccountOrderCurrency(order)));
}

void ZROrderDetailContent::fillSecurities()
{
    const ZROrder &order = m_order;
    QString title = detailText(ZRTradeListSupport::textOrDash(order.stockCode));
    // An order without a name shows its code alone, with no lookup.
    if (!order.name.empty())
        title += QLatin1Char(' ')
                 + ZRSecurityNames::instance()->nameOf(order.marketCode, order.stockCode, detailText(order.name));
    m_title->setText(title);
    m_rows[0].value->setText(zrOrderDetailAccountText(order));
    m_rows[1].value->setText(detailText(ZRTradeListSupport::textOrDash(order.counterOrderId)));
    m_rows[2].value->setText(zrOrderDetailSubmittedText(order));
    m_rows[3].value->setText(zrOrderTypeText(order));
    m_rows[3].value->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_rows[4].value->setText(zrOrderDirectionText(order.direction));
    m_rows[4].value->setTextColorKey(detailSideToken(zrOrderDirectionKey(order.direction)));
    // Types 2 and 9 get their text from zrOrderPriceText instead of a formatted order.price, and
    // type 9 is shown without a currency.
    QString price = order.orderType == 2 || order.orderType == 9 ? zrOrderPriceText(order, false)
                                                                 : zrOrderDetailPriceText(order.price, order);
    if (order.orderType != 9)
        price = zrAppendCurrencyUnit(price, order.currency);
    m_rows[5].value->setText(price);
    m_rows[6].value->setText(detailText(ZRTradeListSupport::formatQuantity(order.quantity)));
    m_rows[7].value->setText(zrAppendCurrencyUnit(zrOrderDetailPriceText(order.filledPrice, order), order.currency));
    m_rows[8].value->setText(zrOrderDetailQuantityText(order.filledQuantity));
    m_rows[9].value->setText(zrAppendCurrencyUnit(zrOrderDetailFilledAmountText(order.filledAmount), order.currency));
    m_rows[10].value->setText(zrTradeSessionText(order.timeInForce));
    // Type 0 counts as not given. The row itself may be hidden, which refresh has already decided.
    m_rows[11].value->setText(order.expType != 0 ? zrOrderExpTypeText(order.expType) : kZRMissingValueText);
    m_rows[12].value->setText(detailText(ZRTradeListSupport::textOrDash(order.currency)));
    m_rows[13].value->setText(zrAppendCurrencyUnit(detailAmount(order.orderAmount), order.currency));
}

// Builds one box per fill from scratch at each refresh, so new texts and a new language need no
// update in place.
void ZROrderDetailContent::refreshFills()
{
    m_fillsSection->setVisible(!m_wealth && m_hasOrder && !m_order.transactionList.empty());
    m_fillsTitle->setText(IZRLang::tr(kDetailFillsTitle));
    // Runs before the early return, so a switch to a wealth order also removes the old boxes.
    // Deleting a widget takes it out of its layout; the list must then be cleared, as its pointers
    // are no longer valid.
    qDeleteAll(m_fillBoxes);
    m_fillBoxes.clear();
    if (m_wealth || !m_hasOrder)
        return;
    for (const ZROrderTransaction &fill : m_order.transactionList) {
        auto *box = new ZROrderDetailGroupBox(m_fillsSection);
        box->setObjectName(QStringLiteral("zrOrderDetailFill"));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // A fill without a currency of its own takes the order's.
        const std::string &currency = !fill.currency.empty() ? fill.currency : m_order.currency;
        const QString texts[] = {
            zrAppendCurrencyUnit(zrOrderDetailPriceText(fill.filledPrice, m_order), currency),
            zrOrderDetailQuantityText(fill.filledQuantity),
            // A fill's time is the order market's, as the submission time.
            zrOrderTimeText(fill.filledTime, 0, m_order.timeZone, true),
        };
        // Runs parallel to texts: entry i is the caption of value i, so both must be changed
        // together.
        const unsigned int keys[] = {kDetailFillPriceKey, kDetailFillQuantityKey, kDetailFillTimeKey};
        for (int i = 0; i < 3; ++i) {
            ZRLabel *value = nullptr;
            layout->addWidget(zrOrderDetailInfoRow(box, keys[i], false, nullptr, &value));
            value->setText(texts[i]);
        }
        m_fillsSection->layout()->addWidget(box);
        m_fillBoxes.append(box);
    }
}

// Replaces the fee rows and the total, then shows either them or the empty state. The choices must
// match those in zrOrderDetailExtraHeight.
void ZROrderDetailContent::refreshFees()
{
    // Direct children only: these are the row widgets, and each deletes its own labels. A
    // recursive search would list those labels too, and they would be deleted twice.
    const QList<QWidget *> old = m_feeGroup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                                 + m_feeTotal->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(old);
    if (m_wealth || !m_hasOrder || !detailHasFees(m_order)) {
        m_feeSection->hide();
        return;
    }
    const int kind = zrOrderDetailFeeKind(m_order);
    const std::string upstream = detailUpstream();
    const std::vector<ZROrderFeeRow> rows = zrOrderDetailFeeLines(m_order, upstream);
    m_feeTitle->setText(IZRLang::tr(kDetailFeesTitle));
    // With a kind other than 0 and no rows, the group is hidden but the total is still shown.
    m_feeGroup->setVisible(kind != 0 && !rows.empty());
    m_feeEmpty->setVisible(kind == 0);
    m_feeTotal->setVisible(kind != 0);
    if (kind != 0)
        m_feeTotal->layout()->addWidget(zrOrderDetailFeeRowWidget(m_feeTotal, zrOrderDetailFeeTotalRow(m_order)));
    for (const ZROrderFeeRow &row : rows)
        m_feeGroup->layout()->addWidget(zrOrderDetailFeeRowWidget(m_feeGroup, zrOrderDetailFeeRow(row, m_order, upstream)));
    m_feeSection->show();
}
