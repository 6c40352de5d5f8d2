/*
 * Builds a fixed-width order form and keeps its widgets in step with the state its owner sets.
 * User actions leave as signals, and the owner answers through setters for texts, input limits,
 * locks and hints. Widgets and state share one private record, filled by buildTree, which
 * therefore has to run before signals, event filters or texts are set up. Hint bubbles lie outside
 * the layouts and are placed by hand; the event filter watches the rows and queues one
 * re-placement when they move. The filter also tidies numbers on focus-out and handles the account
 * row and the submit button's hover.
 */
#include "ZRUIKit/Order/ZROrderPanelView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/StdUI/ZRSlantActionButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/CZROrderDirectionSelector.h"
#include "ZRUIKit/Order/ZROrderFieldBox.h"
#include "ZRUIKit/Order/ZROrderSideTrend.h"
#include "ZRUIKit/Order/ZRFeeTagLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

// The values index the rows array, the title ids and the two widget lists in buildTree, and they
// are also the order from top to bottom. A new row needs an entry in each of them, and
// fieldsUnderCode counts on everything from kSessionRow on lying below the type row.
enum OrderFormRow { kCodeRow = 0, kTypeRow = 1, kSessionRow = 2, kPriceRow = 3, kQuantityRow = 4, kValidityRow = 5 };
constexpr int kOrderFormRowCount = 6;
constexpr unsigned int kOrderFormRowTitles[kOrderFormRowCount] = {30002, 60143, 60142, 60144, 60145, 60179};
constexpr unsigned int kFundsTitles[3] = {60150, 60151, 60152};
// Side of one square cell at the right end of a field box. The price row has three, so of its 250
// wide box 120 go to cells and 6 to the left margin, which leaves 124 for the number.
constexpr int kFieldCell = 40;
// Where a hint body starts: form margin 16 + title 108 + the value's margin 6.
constexpr int kHintBodyX = 130;
// Distance kept between the right edge of the bubble's body and the right edge of the view.
constexpr int kFinancingHintInset = 15;

// Lets half-typed numbers through: the empty text, "12.", ".5" and even "." match, while "-1" and
// "1e3" do not.
const char kNonNegativePricePattern[] = "[0-9]*(?:\\.[0-9]*)?";

// The outer widget carries the gap above the row, so hiding it removes row and gap together. The
// arrow is set only on the type, session and validity rows, and the value label only on those same
// three; the rows with an edit leave both null. The pointers do not own: Qt parents delete the
// widgets.
struct OrderFormRowParts
{
    QWidget *outer = nullptr;
    QWidget *inner = nullptr;
    ZRLabel *title = nullptr;
    ZROrderFieldBox *box = nullptr;
    ZRSvgWidget *arrow = nullptr;
    ZRLabel *value = nullptr;
};

// Title and value share the container, so one setVisible call takes both away.
struct FundsItem
{
    QWidget *container = nullptr;
    ZRLabel *title = nullptr;
    ZRLabel *value = nullptr;
};

// The edit starts out under the parent given here; buildTree moves it into its row's field box
// later.
ZRLineEdit *makeOrderFormEdit(QWidget *parent, const char *objectName)
{
    auto *edit = new ZRLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setHeightLevel(ZRLineEdit::kHeight40);
    edit->setFixedHeight(38);
    edit->setProperty("zrOrderPanelField", true);
    edit->setFrame(false);
    edit->setTextMargins(-2, 0, -2, 0);
    return edit;
}

// A margin of 4 on each side of a 40 cell leaves 32, the size the icons used here are named for.
// The search button, with a 24 icon, sets its margin to 8 for the same reason and so is not made
// here.
ZRIconButton *makeOrderCellButton(QWidget *parent, const char *icon)
{
    auto *button = new ZRIconButton(QLatin1String(icon), FIconColorStyle::H1, parent);
    button->setFixedSize(kFieldCell, kFieldCell);
    button->setIconMargins(4);
    return button;
}

// The colour is given by token name and not as a fixed colour, so it can be swapped later by name,
// as setDropdownRowEnabled does for a disabled row.
ZRLabel *makeOrderFormLabel(QWidget *parent, ZRLabel::ZRLabelStyle style, const char *colorToken)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(style);
    label->setTextColorKey(QLatin1String(colorToken));
    return label;
}

} // namespace

// The flags and keys repeat what the owner last set. Several setters compare against them and
// return early, so their starting values have to agree with how buildTree leaves the widgets:
// unlocked, for example, goes with the unlock button hidden.
struct ZROrderPanelView::Private
{
    QWidget *accountRow = nullptr;
    ZRLabel *accountLabel = nullptr;
    ZRSvgWidget *accountArrow = nullptr;
    std::array<OrderFormRowParts, kOrderFormRowCount> rows;
    QWidget *form = nullptr;
    ZRLineEdit *codeEdit = nullptr;
    ZRLineEdit *priceEdit = nullptr;
    ZRLineEdit *quantityEdit = nullptr;
    ZRIconButton *searchButton = nullptr;
    // Takes the place of the search button while the code is locked; applyFieldAvailability shows
    // exactly one of the two.
    ZRSvgWidget *searchDisabledIcon = nullptr;
    ZRIconButton *priceMinus = nullptr;
    ZRIconButton *pricePlus = nullptr;
    ZRIconButton *priceFollow = nullptr;
    ZRIconButton *quantityMinus = nullptr;
    ZRIconButton *quantityPlus = nullptr;
    ZRLabel *directionTitle = nullptr;
    CZROrderDirectionSelector *direction = nullptr;
    QWidget *amountRow = nullptr;
    ZRLabel *amountTitle = nullptr;
    ZRLabel *amountValue = nullptr;
    ZRFeeTagLabel *feeTag = nullptr;
    std::array<FundsItem, 3> funds;
    CZROrderActionButton *submit = nullptr;
    ZRSlantActionButton *unlock = nullptr;
    ZRIconButton *previewButton = nullptr;
    ZRIconButton *positionsButton = nullptr;
    ZRTooltipBubble *priceHint = nullptr;
    ZRTooltipBubble *quantityHint = nullptr;
    // Also owned here: deleted with the record, before the view's children.
    std::unique_ptr<ZRTooltipBubble> financingHint;
    ZRTooltipBubble *submitHint = nullptr;
    // What the price and quantity edits must hold whole to be taken. They
    // take any keystroke or paste: a text the pattern refuses stays as typed
    // (never silently turned into another number) and is told by the owner.
    QRegularExpression pricePattern;
    // While false, any price text counts as acceptable, whatever the pattern holds.
    bool priceChecked = false;
    QRegularExpression quantityPattern;
    bool quantityChecked = false;
    // Used for every ungrouping of the quantity text and not just for the check, so it changes
    // what quantityText returns as well.
    int quantityDecimals = 0;

    bool sellSelected = false;
    // Zero means no key of its own: the submit text then follows the selected side.
    unsigned int submitLanguageKey = 0;
    // True from the moment a placement is queued until it runs, so a burst of layout events queues
    // just one.
    bool placementPending = false;
    bool priceFollowActive = false;
    bool locked = false;
    // Kept apart from sessionEnabled so that lifting the lock brings the session row back to its
    // own state instead of always enabling it.
    bool modifyLocked = false;
    bool sessionEnabled = true;
    QString quantityIntegerHint;
    QString surfaceToken = QStringLiteral("ct-block-prominent");
    // The amount label's pinned size, the font it was measured in and the
    // width of the shown text in it (measured once, not again on every change).
    QFont amountPinFont;
    bool amountPinned = false;
    int amountTextWidth = 0;

    // Quotes and keystrokes move the amount many times a second. While a new
    // amount is as wide as the last in the same font, the label keeps its
    // pinned size and repaints alone instead of laying out the whole form again.
    void setAmount(const QString &text)
    {
        const int width = QFontMetrics(amountValue->font()).horizontalAdvance(text);
        // In a font with equally wide digits, going from "1,234.00" to "1,235.00" keeps the width
        // and skips the new layout; going to "12,345.00" does not. The font is compared too,
        // because an equal width in another font can still mean another height.
        const bool sameWidth = amountPinned && amountValue->font() == amountPinFont && width == amountTextWidth;
        amountValue->setText(text);
        if (sameWidth)
            return;
        // Runs after setText, since both the size hint and the stored width are taken from the
        // text the label now shows.
        repinAmount();
    }
    void repinAmount()
    {
        // A label's size hint is never below its minimum size: unpin first.
        amountValue->setMinimumSize(0, 0);
        amountValue->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        amountValue->setFixedSize(amountValue->sizeHint());
        amountPinFont = amountValue->font();
        amountTextWidth = QFontMetrics(amountPinFont).horizontalAdvance(amountValue->text());
        amountPinned = true;
    }
};

ZROrderPanelView::ZROrderPanelView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole rectangle or
    // old pixels would stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedWidth(390);
    buildTree();
    connectSignals();
    installFilters();
    // Also gives the first texts: buildTree leaves titles and buttons blank.
    retranslate();
    // The last argument, this, is the key under which both handlers are bound; the destructor's
    // single unBind call uses it to remove them.
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 applyPositionSellColor();
                                 update();
                             },
                             this);
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZROrderPanelView::~ZROrderPanelView()
{
    // Comes first because the handlers capture this and work on the private record, which is gone
    // soon after.
    IZRMessageDispatch::unBind(this);
    // The children outlive the record: a focused edit still reports its
    // focus-out while the base class deletes it.
    for (QObject *child : findChildren<QObject *>())
        child->removeEventFilter(this);
}

// Makes the widgets once; afterwards they are only shown, hidden or updated. Blocks are added from
// top to bottom with fixed spacings between them, while the gap between form rows belongs to the
// row below it. The value widgets and cells are made before the row loop and are moved into their
// boxes there.
void ZROrderPanelView::buildTree()
{
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 4, 0, 26);
    top->setSpacing(0);

    // Account row.
    d->accountRow = new QWidget(this);
    d->accountRow->setObjectName(QStringLiteral("zrOrderPanelAccountRow"));
    d->accountRow->setFixedHeight(36);
    // A plain QWidget takes no keyboard focus by default. With it, the Return, Enter and Space
    // handling in eventFilter can work.
    d->accountRow->setFocusPolicy(Qt::StrongFocus);
    d->accountRow->setCursor(Qt::PointingHandCursor);
    auto *accountLayout = new QHBoxLayout(d->accountRow);
    accountLayout->setContentsMargins(16, 0, 16, 0);
    accountLayout->setSpacing(0);
    auto *accountIcon = new ZRSvgWidget(d->accountRow);
    accountIcon->setSvgName(QStringLiteral("icon_trade_account_16.svg"));
    accountIcon->setIconColorToken(QStringLiteral("ct-icon-account"));
    accountIcon->setIconSize(16);
    d->accountLabel = makeOrderFormLabel(d->accountRow, ZRLabel::kNsHeadline, "ct-icon-h1");
    d->accountLabel->setObjectName(QStringLiteral("zrOrderPanelAccountText"));
    // What is left of 390 after the margins of 16 and 16, the icon's 16, the arrow's 12 and the
    // spacings of 4 and 8. A longer account text is cut with an ellipsis, so the arrow stays
    // inside the view.
    d->accountLabel->setMaximumWidth(318);
    d->accountLabel->setTextOverflow(ZRLabel::kElideRight);
    d->accountArrow = new ZRSvgWidget(d->accountRow);
    d->accountArrow->setSvgName(QStringLiteral("icon_trade_account_arrow_12.svg"));
    d->accountArrow->setIconColorToken(QStringLiteral("ct-icon-h3"));
    d->accountArrow->setIconSize(12);
    // Mouse events have to pass through the children to the row, because eventFilter looks for the
    // release on the row itself.
    for (QWidget *w : {static_cast<QWidget *>(accountIcon), static_cast<QWidget *>(d->accountLabel),
                       static_cast<QWidget *>(d->accountArrow)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    accountLayout->addWidget(accountIcon);
    accountLayout->addSpacing(4);
    accountLayout->addWidget(d->accountLabel);
    accountLayout->addSpacing(8);
    accountLayout->addWidget(d->accountArrow);
    // Left alignment keeps the row as wide as its content, so a click to the right of the arrow
    // does not open the account menu.
    top->addWidget(d->accountRow, 0, Qt::AlignLeft);
    top->addSpacing(22);

    // The form.
    d->form = new QWidget(this);
    d->form->setObjectName(QStringLiteral("zrOrderPanelForm"));
    auto *formLayout = new QVBoxLayout(d->form);
    formLayout->setContentsMargins(16, 0, 16, 0);
    formLayout->setSpacing(0);

    d->codeEdit = makeOrderFormEdit(d->form, "zrOrderPanelCodeEdit");
    d->priceEdit = makeOrderFormEdit(d->form, "zrOrderPanelPriceEdit");
    d->quantityEdit = makeOrderFormEdit(d->form, "zrOrderPanelQuantityEdit");

    // Button and disabled icon share one cell of fixed size, so swapping them leaves the edit's
    // width alone.
    auto *searchCell = new QWidget(d->form);
    searchCell->setFixedSize(kFieldCell, kFieldCell);
    auto *searchLayout = new QHBoxLayout(searchCell);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(0);
    d->searchButton = new ZRIconButton(QStringLiteral("icon_trade_search_24.svg"), FIconColorStyle::H1, searchCell);
    d->searchButton->setFixedSize(kFieldCell, kFieldCell);
    d->searchButton->setIconMargins(8);
    d->searchDisabledIcon = new ZRSvgWidget(searchCell);
    d->searchDisabledIcon->setSvgName(QStringLiteral("icon_trade_search_24.svg"));
    d->searchDisabledIcon->setIconColorToken(QStringLiteral("ct-icon-disable"));
    d->searchDisabledIcon->setIconSize(24);
    d->searchDisabledIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->searchDisabledIcon->hide();
    searchLayout->addWidget(d->searchButton, 0, Qt::AlignCenter);
    searchLayout->addWidget(d->searchDisabledIcon, 0, Qt::AlignCenter);

    d->priceMinus = makeOrderCellButton(d->form, "icon_minus_32.svg");
    d->pricePlus = makeOrderCellButton(d->form, "icon_add_32.svg");
    d->priceFollow = makeOrderCellButton(d->form, "icon_trade_price_32.svg");
    d->priceFollow->setObjectName(QStringLiteral("zrOrderPanelPriceFollow"));
    d->quantityMinus = makeOrderCellButton(d->form, "icon_minus_32.svg");
    d->quantityPlus = makeOrderCellButton(d->form, "icon_add_32.svg");

    // The cell and the arrow let the mouse through, so a click on the arrow reaches the field box
    // and its click handler. The arrow is also noted in its row, where setDropdownMenuOpen and
    // setDropdownRowEnabled find it.
    const auto makeArrowCell = [this](int row) {
        auto *cell = new QWidget(d->form);
        cell->setFixedSize(kFieldCell, kFieldCell);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *arrow = new ZRSvgWidget(cell);
        arrow->setSvgName(QStringLiteral("icon_arrow_down_32.svg"));
        arrow->setIconColorToken(QStringLiteral("ct-icon-h1"));
        arrow->setIconSize(32);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(arrow, 0, Qt::AlignCenter);
        d->rows[row].arrow = arrow;
        return cell;
    };
    // Lets the mouse through for the same reason as the arrow cell, and notes the label in its row
    // for the text setters.
    const auto makeValueLabel = [this](int row, const char *colorToken, const char *name) {
        auto *label = makeOrderFormLabel(d->form, ZRLabel::kH1, colorToken);
        label->setObjectName(QLatin1String(name));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        d->rows[row].value = label;
        return label;
    };

    // Entries have to stand in the order of OrderFormRow, as the loop below takes them by row
    // number.
    std::array<QWidget *, kOrderFormRowCount> values = {
        d->codeEdit, makeValueLabel(kTypeRow, "ct-text-h1", "zrOrderPanelOrderTypeText"),
        makeValueLabel(kSessionRow, "ct-text-h1", "zrOrderPanelSessionText"),
        d->priceEdit, d->quantityEdit, makeValueLabel(kValidityRow, "ct-text-h3", "zrOrderPanelValidityText")};
    std::array<QList<QWidget *>, kOrderFormRowCount> trailing = {
        QList<QWidget *>{searchCell}, QList<QWidget *>{makeArrowCell(kTypeRow)},
        QList<QWidget *>{makeArrowCell(kSessionRow)}, QList<QWidget *>{d->priceMinus, d->pricePlus, d->priceFollow},
        QList<QWidget *>{d->quantityMinus, d->quantityPlus}, QList<QWidget *>{makeArrowCell(kValidityRow)}};

    QWidget *directionRow = nullptr;
    for (int r = 0; r < kOrderFormRowCount; ++r) {
        // A reference, filled member by member: value and arrow were already stored by the two
        // helpers above, and assigning a fresh record here would wipe them.
        OrderFormRowParts &row = d->rows[r];
        row.outer = new QWidget(d->form);
        auto *outerLayout = new QVBoxLayout(row.outer);
        outerLayout->setContentsMargins(0, r == kCodeRow ? 0 : 22, 0, 0);
        outerLayout->setSpacing(0);
        row.inner = new QWidget(row.outer);
        row.inner->setObjectName(QStringLiteral("zrOrderPanelRow"));
        row.inner->setFixedHeight(40);
        auto *innerLayout = new QHBoxLayout(row.inner);
        innerLayout->setContentsMargins(0, 0, 0, 0);
        innerLayout->setSpacing(0);

        auto *titleArea = new QWidget(row.inner);
        // 108 for the title and 250 for the box make 358, which is the view's 390 less the two
        // margins of 16.
        titleArea->setFixedWidth(108);
        auto *titleLayout = new QHBoxLayout(titleArea);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        titleLayout->setSpacing(4);
        row.title = makeOrderFormLabel(titleArea, ZRLabel::kH1, "ct-text-h2");
        titleLayout->addWidget(row.title);
        titleLayout->addStretch();

        row.box = new ZROrderFieldBox(row.inner);
        row.box->setObjectName(QStringLiteral("zrOrderPanelFieldBox"));
        row.box->setFixedSize(250, 40);
        auto *boxLayout = new QHBoxLayout(row.box);
        boxLayout->setContentsMargins(6, 0, 0, 0);
        boxLayout->setSpacing(0);
        values[r]->setParent(row.box);
        // The stretch gives the value all the width the fixed cells leave over.
        boxLayout->addWidget(values[r], 1);
        for (QWidget *cell : trailing[r]) {
            cell->setParent(row.box);
            boxLayout->addWidget(cell, 0);
        }
        // Gives 120 for price, 80 for quantity and 40 for the other rows.
        row.box->setTrailingWidth(kFieldCell * int(trailing[r].size()));

        innerLayout->addWidget(titleArea);
        innerLayout->addWidget(row.box);
        outerLayout->addWidget(row.inner);
        formLayout->addWidget(row.outer);

        if (r == kTypeRow) {
            // The buy/sell switch sits between order type and session.
            directionRow = new QWidget(d->form);
            directionRow->setObjectName(QStringLiteral("zrOrderPanelDirectionRow"));
            // Leaves 255 beside the 108 wide title, the width the unlock button also has. The row
            // is thus 5 wider than the 358 of the field rows.
            directionRow->setFixedWidth(363);
            auto *directionLayout = new QHBoxLayout(directionRow);
            directionLayout->setContentsMargins(0, 22, 0, 0);
            directionLayout->setSpacing(0);
            d->directionTitle = makeOrderFormLabel(directionRow, ZRLabel::kH1, "ct-text-h2");
            d->directionTitle->setFixedWidth(108);
            d->direction = new CZROrderDirectionSelector(directionRow);
            directionLayout->addWidget(d->directionTitle);
            directionLayout->addWidget(d->direction);
            formLayout->addWidget(directionRow);
        }
    }
    for (const int r : {int(kTypeRow), int(kSessionRow)})
        d->rows[r].box->setCursor(Qt::PointingHandCursor);
    d->rows[kTypeRow].box->setClickHandler([this] { Q_EMIT orderTypeClicked(); });
    d->rows[kSessionRow].box->setClickHandler([this] { Q_EMIT sessionClicked(); });
    // Validity is shown but cannot be picked here: the box gets no click handler and stays
    // disabled, since applyFieldAvailability does not touch this row.
    d->rows[kValidityRow].box->setEnabled(false);
    d->rows[kValidityRow].arrow->setIconColorToken(QStringLiteral("ct-icon-disable"));

    // With the divider's own pixel this makes 22, the same gap as between the rows.
    formLayout->addSpacing(21);
    auto *divider = new ZRSeparator(ZRSeparator::kHorizontal, QStringLiteral("ct-line-modules"), d->form);
    divider->setObjectName(QStringLiteral("zrOrderPanelDivider"));
    divider->setFixedHeight(1);
    formLayout->addWidget(divider);
    top->addWidget(d->form);
    top->addSpacing(8);

    // Amount row.
    d->amountRow = new QWidget(this);
    d->amountRow->setObjectName(QStringLiteral("zrOrderPanelAmountRow"));
    d->amountRow->setFixedHeight(32);
    auto *amountLayout = new QHBoxLayout(d->amountRow);
    amountLayout->setContentsMargins(16, 6, 16, 6);
    amountLayout->setSpacing(8);
    d->amountTitle = makeOrderFormLabel(d->amountRow, ZRLabel::kH2, "ct-text-h2");
    d->amountTitle->setFontWeight(QFont::DemiBold);
    d->feeTag = new ZRFeeTagLabel(d->amountRow);
    d->feeTag->setObjectName(QStringLiteral("zrOrderPanelFeeTag"));
    d->feeTag->hide();
    d->amountValue = makeOrderFormLabel(d->amountRow, ZRLabel::kH2, "ct-text-h1");
    d->amountValue->setObjectName(QStringLiteral("zrOrderPanelAmountText"));
    d->amountValue->setFontWeight(QFont::DemiBold);
    // A layout of its own keeps the tag 4 from the amount, while the stretch before it pushes the
    // pair to the right edge.
    auto *amountValueLayout = new QHBoxLayout;
    amountValueLayout->setContentsMargins(0, 0, 0, 0);
    amountValueLayout->setSpacing(4);
    amountValueLayout->addWidget(d->feeTag, 0, Qt::AlignVCenter);
    amountValueLayout->addWidget(d->amountValue);
    amountLayout->addWidget(d->amountTitle);
    amountLayout->addStretch();
    amountLayout->addLayout(amountValueLayout);
    top->addWidget(d->amountRow);
    top->addSpacing(8);

    // Funds block.
    auto *fundsBlock = new QWidget(this);
    fundsBlock->setObjectName(QStringLiteral("zrOrderPanelFunds"));
    // Room for two lines of 16 with 8 between them. Both heights are fixed, so hiding figures does
    // not move the action row.
    fundsBlock->setFixedHeight(40);
    auto *fundsLayout = new QVBoxLayout(fundsBlock);
    fundsLayout->setContentsMargins(16, 0, 16, 0);
    fundsLayout->setSpacing(8);
    const char *const fundsValueNames[] = {"zrOrderPanelCashBuyText", "zrOrderPanelPositionSellText",
                                           "zrOrderPanelMaxBuyText"};
    // The index has one meaning throughout: 0 cash buying power, 1 sellable position, 2 maximum
    // buy. Titles, object names, setters and setFundsVisibility all count on it.
    for (size_t i = 0; i < d->funds.size(); ++i) {
        FundsItem &item = d->funds[i];
        item.container = new QWidget(fundsBlock);
        auto *itemLayout = new QHBoxLayout(item.container);
        itemLayout->setContentsMargins(0, 0, 0, 0);
        itemLayout->setSpacing(8);
        item.title = makeOrderFormLabel(item.container, ZRLabel::kBody, "ct-text-h2");
        item.value = makeOrderFormLabel(item.container, ZRLabel::kBody, "ct-text-h2");
        item.value->setObjectName(QLatin1String(fundsValueNames[i]));
        itemLayout->addWidget(item.title);
        itemLayout->addWidget(item.value);
    }
    applyPositionSellColor();
    // With stretchBetween the first item sits at the left and the second at the right, and the
    // second stays there when the first is hidden because the stretch remains. Otherwise a stretch
    // at the end keeps the items to the left.
    const auto addFundsLine = [&](std::initializer_list<QWidget *> items, bool stretchBetween) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *lineWidget = new QWidget(fundsBlock);
        lineWidget->setFixedHeight(16);
        lineWidget->setLayout(line);
        int n = 0;
        for (QWidget *w : items) {
            if (n++ > 0 && stretchBetween)
                line->addStretch();
            line->addWidget(w);
        }
        if (!stretchBetween)
            line->addStretch();
        fundsLayout->addWidget(lineWidget);
    };
    addFundsLine({d->funds[0].container, d->funds[1].container}, true);
    addFundsLine({d->funds[2].container}, false);
    top->addWidget(fundsBlock);
    top->addSpacing(22);

    // Action row.
    auto *actionRow = new QWidget(this);
    actionRow->setObjectName(QStringLiteral("zrOrderPanelActionRow"));
    actionRow->setFixedHeight(40);
    auto *actionLayout = new QHBoxLayout(actionRow);
    actionLayout->setContentsMargins(16, 0, 16, 0);
    actionLayout->setSpacing(0);
    d->submit = new CZROrderActionButton(actionRow);
    // Shares the slot with the submit button. It starts hidden to match locked being false, and
    // setLocked swaps the two.
    d->unlock = new ZRSlantActionButton(actionRow);
    d->unlock->setFixedWidth(255);
    d->unlock->setIconName(QStringLiteral("icon_trade_unlock_20.svg"));
    d->unlock->setFillToken(QStringLiteral("ct-text-highlight"));
    d->unlock->hide();
    d->previewButton = new ZRIconButton(QStringLiteral("icon_trade_order_query_24.svg"), FIconColorStyle::H1, actionRow);
    d->previewButton->setObjectName(QStringLiteral("zrOrderPanelPreviewButton"));
    d->positionsButton = new ZRIconButton(QStringLiteral("icon_trade_order_form_24.svg"), FIconColorStyle::H1, actionRow);
    d->positionsButton->setObjectName(QStringLiteral("zrOrderPanelPositionsButton"));
    for (ZRIconButton *button : {d->previewButton, d->positionsButton}) {
        button->setFixedSize(28, 28);
        button->setIconMargins(2);
    }
    actionLayout->addWidget(d->submit);
    actionLayout->addWidget(d->unlock);
    actionLayout->addSpacing(34);
    actionLayout->addWidget(d->previewButton);
    actionLayout->addSpacing(16);
    actionLayout->addWidget(d->positionsButton);
    actionLayout->addStretch();
    top->addWidget(actionRow);

    // Hint bubbles float over the form, placed by hand.
    const auto makeHint = [this](const char *name, ZRTooltipBubble::Variant variant) {
        auto *bubble = new ZRTooltipBubble(this);
        bubble->setObjectName(QLatin1String(name));
        bubble->setVariant(variant);
        bubble->hide();
        return bubble;
    };
    d->priceHint = makeHint("zrOrderPanelPriceHint", ZRTooltipBubble::kGuide);
    d->quantityHint = makeHint("zrOrderPanelQuantityHint", ZRTooltipBubble::kGuide);
    // The bubble has the view as its parent as well. A QObject deleted first takes itself off its
    // parent's child list, so the view does not delete it a second time.
    d->financingHint.reset(makeHint("zrOrderPanelFinancingHint", ZRTooltipBubble::kBulletin));
    d->submitHint = makeHint("zrOrderSubmitHint", ZRTooltipBubble::kBulletin);
}

void ZROrderPanelView::connectSignals()
{
    connect(d->submit, &QAbstractButton::clicked, this, &ZROrderPanelView::submitClicked);
    connect(d->codeEdit, &QLineEdit::editingFinished, this, &ZROrderPanelView::codeEditingFinished);
    // textChanged also fires when code sets the text, which is why setCodeText blocks the edit's
    // signals.
    connect(d->codeEdit, &QLineEdit::textChanged, this, &ZROrderPanelView::codeEdited);
    connect(d->searchButton, &QAbstractButton::clicked, this, &ZROrderPanelView::searchClicked);
    // Blanks around a pasted number mean nothing.
    for (ZRLineEdit *edit : {d->priceEdit, d->quantityEdit}) {
        // textEdited fires for the user's own edits only, so the setText below does not come back
        // here: one paste of " 12 " ends as "12" with a single signal, sent after the trimming.
        // Texts written by setPriceText and setQuantityText are not reported for the same reason.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) {
            if (text.trimmed() != text)
                edit->setText(text.trimmed());
            if (edit == d->priceEdit)
                Q_EMIT priceEdited();
            else
                Q_EMIT quantityEdited();
        });
    }
    connect(d->priceMinus, &QAbstractButton::clicked, this, [this] { Q_EMIT priceStepRequested(false); });
    connect(d->pricePlus, &QAbstractButton::clicked, this, [this] { Q_EMIT priceStepRequested(true); });
    // The quantity step is sent as a signed number of steps, the price step as a direction only.
    connect(d->quantityMinus, &QAbstractButton::clicked, this, [this] { Q_EMIT quantityStepRequested(-1.0); });
    connect(d->quantityPlus, &QAbstractButton::clicked, this, [this] { Q_EMIT quantityStepRequested(1.0); });
    connect(d->priceFollow, &QAbstractButton::clicked, this, &ZROrderPanelView::priceFollowClicked);
    // Only passes the choice on. The submit button changes its side and text once the owner calls
    // setSellSelected.
    connect(d->direction, &CZROrderDirectionSelector::directionSelected, this, [this](bool sell) {
        if (sell)
            Q_EMIT sellClicked();
        else
            Q_EMIT buyClicked();
    });
    connect(d->unlock, &ZRSlantActionButton::clicked, this, &ZROrderPanelView::unlockClicked);
    connect(d->previewButton, &QAbstractButton::clicked, this, &ZROrderPanelView::sideEntryFirstClicked);
    connect(d->positionsButton, &QAbstractButton::clicked, this, &ZROrderPanelView::sideEntrySecondClicked);
}

void ZROrderPanelView::installFilters()
{
    // The edits are watched for focus-out, the account row for activation, the submit button for
    // hover and the amount label for font changes; the rest tell when hints have to move. The type
    // and session rows need no watching: when one is shown or hidden, the price row below it moves
    // and reports that.
    QList<QObject *> watched = {d->accountRow, d->priceEdit,  d->quantityEdit, d->submit,
                                d->amountRow,  d->amountValue, d->form};
    for (const int r : {int(kPriceRow), int(kQuantityRow)})
        watched << d->rows[r].outer << d->rows[r].inner << d->rows[r].box;
    for (QObject *object : watched)
        object->installEventFilter(this);
}

void ZROrderPanelView::retranslate()
{
    // Replaces whatever setAccountText wrote, so after a language change the owner has to give the
    // account text again.
    d->accountLabel->setText(IZRLang::tr(60056));
    for (int r = 0; r < kOrderFormRowCount; ++r)
        d->rows[r].title->setText(IZRLang::tr(kOrderFormRowTitles[r]));
    d->amountTitle->setText(IZRLang::tr(60149));
    for (int i = 0; i < 3; ++i)
        d->funds[i].title->setText(IZRLang::tr(kFundsTitles[i]));
    d->directionTitle->setText(IZRLang::tr(60170));
    d->direction->setLabels(IZRLang::tr(60094), IZRLang::tr(60095));
    // Goes through applySubmitText, so a key set by setSubmitLanguageKey survives the language
    // change.
    applySubmitText();
    d->unlock->setText(IZRLang::tr(60154));
}

void ZROrderPanelView::applySubmitText()
{
    // A key of its own wins over the side. The fallback ids are the same two the direction switch
    // uses for its labels, 60094 for buy and 60095 for sell.
    const unsigned int key = d->submitLanguageKey != 0 ? d->submitLanguageKey : (d->sellSelected ? 60095 : 60094);
    d->submit->setText(IZRLang::tr(key));
}

// Only the sellable figure takes a trend colour, that of the sell side; the other two keep the
// plain text token they were made with.
void ZROrderPanelView::applyPositionSellColor()
{
    // Re-resolved on every trend scheme switch, like the switch and the submit button.
    d->funds[1].value->setTextColorKey(QLatin1String(ZRTrendColor::colorTokenOf(zrOrderSideTrend(true))));
}

// Texts --------------------------------------------------------------------

void ZROrderPanelView::setAccountText(const QString &text)
{
    d->accountLabel->setText(text);
}

void ZROrderPanelView::setOrderTypeText(const QString &text)
{
    d->rows[kTypeRow].value->setText(text);
}

void ZROrderPanelView::setSessionText(const QString &text)
{
    d->rows[kSessionRow].value->setText(text);
}

void ZROrderPanelView::setValidityText(const QString &text)
{
    d->rows[kValidityRow].value->setText(text);
}

// The amount has to be written through here: a text set on the label directly would leave the old
// pinned size and cut or pad the new amount.
void ZROrderPanelView::setAmountText(const QString &text)
{
    if (d->amountValue->text() != text)
        d->setAmount(text);
}

void ZROrderPanelView::setCashBuyText(const QString &text)
{
    d->funds[0].value->setText(text);
}

void ZROrderPanelView::setPositionSellText(const QString &text)
{
    d->funds[1].value->setText(text);
}

void ZROrderPanelView::setMaxBuyText(const QString &text)
{
    d->funds[2].value->setText(text);
}

void ZROrderPanelView::setQuantityPlaceholder(const QString &text)
{
    d->quantityEdit->setPlaceholderText(text);
}

void ZROrderPanelView::setCodeText(const QString &text)
{
    if (text == d->codeEdit->text())
        return;
    // The owner wrote this text itself, so codeEdited must not report it back as if it had been
    // typed.
    const QSignalBlocker blocker(d->codeEdit);
    d->codeEdit->setText(text);
}

void ZROrderPanelView::setPriceText(const QString &text)
{
    // QLineEdit::setText moves the cursor to the end and clears selection and undo history, so an
    // equal text is not written again under the user's hands.
    if (text != d->priceEdit->text())
        d->priceEdit->setText(text);
}

void ZROrderPanelView::setQuantityText(const QString &text)
{
    if (text != d->quantityEdit->text())
        d->quantityEdit->setText(text);
}

void ZROrderPanelView::setCommissionTag(const QString &text)
{
    d->feeTag->setText(text);
    // A hidden tag takes no room in its layout, so without a tag the amount stands alone at the
    // right.
    d->feeTag->setVisible(!text.isEmpty());
}

QString ZROrderPanelView::codeText() const
{
    return d->codeEdit->text();
}

QString ZROrderPanelView::priceText() const
{
    return d->priceEdit->text();
}

QString ZROrderPanelView::quantityText() const
{
    // Unlike the price, which is returned as typed, the quantity comes back ungrouped with the
    // decimals last given to setQuantityInputLimits.
    return ungroupedQuantity(d->quantityEdit->text());
}

QString ZROrderPanelView::amountText() const
{
    return d->amountValue->text();
}

// Anchors and small states -------------------------------------------------

QWidget *ZROrderPanelView::accountAnchor() const
{
    return d->accountRow;
}

QWidget *ZROrderPanelView::codeAnchor() const
{
    return d->rows[kCodeRow].box;
}

QWidget *ZROrderPanelView::orderTypeAnchor() const
{
    return d->rows[kTypeRow].box;
}

QWidget *ZROrderPanelView::sessionAnchor() const
{
    return d->rows[kSessionRow].box;
}

QWidget *ZROrderPanelView::priceAnchor() const
{
    return d->rows[kPriceRow].box;
}

QWidget *ZROrderPanelView::validityAnchor() const
{
    return d->rows[kValidityRow].box;
}

// In visual order, with the direction switch right after the type row where buildTree puts it.
// Rows hidden at the moment are in the list too.
QList<QWidget *> ZROrderPanelView::fieldsUnderCode() const
{
    QList<QWidget *> fields{d->rows[kTypeRow].box, d->direction};
    for (int r = kSessionRow; r < kOrderFormRowCount; ++r)
        fields.append(d->rows[r].box);
    return fields;
}

void ZROrderPanelView::setAccountMenuOpen(bool open)
{
    d->accountArrow->setSvgName(open ? QStringLiteral("icon_trade_account_arrow_up_12.svg")
                                     : QStringLiteral("icon_trade_account_arrow_12.svg"));
}

void ZROrderPanelView::setDropdownMenuOpen(const QWidget *anchor, bool open)
{
    for (const OrderFormRowParts &row : d->rows) {
        // The anchor is matched by address, so it has to be one of the boxes handed out by the
        // anchor methods. The code and price boxes have no arrow and leave everything as it is.
        if (row.box == anchor && row.arrow) {
            row.arrow->setSvgName(open ? QStringLiteral("icon_arrow_up_32.svg")
                                       : QStringLiteral("icon_arrow_down_32.svg"));
            return;
        }
    }
}

void ZROrderPanelView::setPreviewExpanded(bool expanded)
{
    d->previewButton->setIconColorStyle(expanded ? FIconColorStyle::Highlight : FIconColorStyle::H1);
}

void ZROrderPanelView::setPositionsExpanded(bool expanded)
{
    d->positionsButton->setIconColorStyle(expanded ? FIconColorStyle::Highlight : FIconColorStyle::H1);
}

void ZROrderPanelView::setPriceFollowActive(bool active)
{
    if (active == d->priceFollowActive)
        return;
    d->priceFollowActive = active;
    d->priceFollow->setIconColorStyle(active ? FIconColorStyle::Highlight : FIconColorStyle::H1);
}

bool ZROrderPanelView::isPriceFollowActive() const
{
    return d->priceFollowActive;
}

void ZROrderPanelView::setFundsVisibility(bool first, bool second, bool third)
{
    d->funds[0].container->setVisible(first);
    d->funds[1].container->setVisible(second);
    d->funds[2].container->setVisible(third);
}

void ZROrderPanelView::setSessionRowVisible(bool visible)
{
    d->rows[kSessionRow].outer->setVisible(visible);
}

// Takes the 22 above the row away with it. The layout events that follow queue a placement, which
// also hides the price hint while the row is hidden; the hint returns only when setPriceHint is
// called again.
void ZROrderPanelView::setPriceRowVisible(bool visible)
{
    d->rows[kPriceRow].outer->setVisible(visible);
}

void ZROrderPanelView::setValidityRowVisible(bool visible)
{
    d->rows[kValidityRow].outer->setVisible(visible);
}

void ZROrderPanelView::focusPriceInput()
{
    d->priceEdit->setFocus(Qt::OtherFocusReason);
}

void ZROrderPanelView::focusQuantityInput()
{
    d->quantityEdit->setFocus(Qt::OtherFocusReason);
}

void ZROrderPanelView::setSurfaceToken(const QString &token)
{
    // An empty token is ignored, so paintEvent keeps a colour to fill with.
    if (token.isEmpty() || token == d->surfaceToken)
        return;
    d->surfaceToken = token;
    update();
}

QString ZROrderPanelView::surfaceToken() const
{
    return d->surfaceToken;
}

QSize ZROrderPanelView::sizeHint() const
{
    // The width is the fixed one and the height follows the rows now visible. Hint bubbles are in
    // no layout and do not count.
    return QSize(390, layout()->sizeHint().height());
}

// Input rules --------------------------------------------------------------

void ZROrderPanelView::setPriceInputNonNegative(bool nonNegative)
{
    d->priceChecked = nonNegative;
    // The general pattern is put in only when there is none yet, so a market's pattern set earlier
    // is not loosened. Passing false merely switches the check off: the pattern stays and applies
    // again with the next true.
    if (nonNegative && d->pricePattern.pattern().isEmpty())
        d->pricePattern.setPattern(QRegularExpression::anchoredPattern(QLatin1String(kNonNegativePricePattern)));
}

void ZROrderPanelView::setPriceInputLimits(const QString &market)
{
    // Switches the check on. On the first call it also fills in the general pattern, which the
    // market's own then replaces below.
    setPriceInputNonNegative(true);
    // Anchored so that the whole text has to match; otherwise hasMatch would be satisfied by the
    // "12" in "12abc".
    const QString pattern = QRegularExpression::anchoredPattern(
        QString::fromStdString(CZROrderInputRules::priceInputPattern(market.toUtf8().toStdString())));
    // A new pattern means the expression is compiled again, so an equal one is left alone.
    if (d->pricePattern.pattern() != pattern)
        d->pricePattern.setPattern(pattern);
}

void ZROrderPanelView::setQuantityInputLimits(int integerDigits, int decimals)
{
    const QString pattern = QRegularExpression::anchoredPattern(
        QString::fromStdString(CZROrderInputRules::quantityInputPattern(integerDigits, decimals)));
    d->quantityChecked = true;
    // Has to be set before quantityText is read, as ungrouping depends on it.
    d->quantityDecimals = decimals;
    if (d->quantityPattern.pattern() != pattern)
        d->quantityPattern.setPattern(pattern);
}

bool ZROrderPanelView::acceptsPriceInput(const QString &text) const
{
    return !d->priceChecked || d->pricePattern.match(text).hasMatch();
}

bool ZROrderPanelView::acceptsQuantityInput(const QString &text) const
{
    // Judges the ungrouped text, which is what quantityText hands out, so the check and the value
    // taken for the order cannot disagree.
    return !d->quantityChecked || d->quantityPattern.match(ungroupedQuantity(text)).hasMatch();
}

bool ZROrderPanelView::isPriceInputAcceptable() const
{
    return acceptsPriceInput(d->priceEdit->text());
}

bool ZROrderPanelView::isQuantityInputAcceptable() const
{
    return acceptsQuantityInput(d->quantityEdit->text());
}

// Reading, checking and focus-out tidying all ungroup through here and so see the same number.
QString ZROrderPanelView::ungroupedQuantity(const QString &text) const
{
    return QString::fromStdString(CZROrderInputRules::ungroupQuantity(text.toStdString(), d->quantityDecimals));
}

void ZROrderPanelView::setQuantityIntegerHint(const QString &text)
{
    // Only stored here. eventFilter shows it when the point key is pressed in the quantity field;
    // an empty text switches that off.
    d->quantityIntegerHint = text;
}

// Hints --------------------------------------------------------------------

namespace {

// False when the text is empty: the bubble is hidden then.
bool takeOrderHintText(ZRTooltipBubble *bubble, const QString &text, bool bulletin)
{
    if (text.isEmpty()) {
        bubble->hide();
        return false;
    }
    // Variant and text are set before the caller places the bubble, because placing sizes it by
    // its size hint.
    bubble->setVariant(bulletin ? ZRTooltipBubble::kBulletin : ZRTooltipBubble::kGuide);
    bubble->setText(text);
    return true;
}

// A bubble already up keeps its place in the stack: raising it again on every
// keystroke would repaint it and whatever it covers.
void showOrderHintAt(ZRTooltipBubble *bubble, const QPoint &at)
{
    // Moved before it is shown, so it does not appear at its old place first.
    bubble->move(at);
    if (!bubble->isHidden())
        return;
    bubble->show();
    bubble->raise();
}

} // namespace

void ZROrderPanelView::setPriceHint(const QString &text, bool bulletin)
{
    if (takeOrderHintText(d->priceHint, text, bulletin))
        placeHintAboveRow(d->priceHint, kPriceRow);
}

void ZROrderPanelView::setQuantityHint(const QString &text, bool bulletin)
{
    if (takeOrderHintText(d->quantityHint, text, bulletin))
        placeHintAboveRow(d->quantityHint, kQuantityRow);
}

// The variant is not touched: this bubble stays the bulletin kind buildTree gave it.
void ZROrderPanelView::setFinancingHint(const QString &text)
{
    if (text.isEmpty()) {
        d->financingHint->hide();
        return;
    }
    d->financingHint->setText(text);
    placeFinancingHint();
}

void ZROrderPanelView::setSubmitHint(const QString &text)
{
    // Kept even when nothing is shown now, since eventFilter reads it back when the pointer enters
    // the disabled button.
    d->submitHint->setText(text);
    if (text.isEmpty() || !d->submit->isVisible() || !d->submit->underMouse()) {
        d->submitHint->hide();
        return;
    }
    // The bubble goes only with a disabled button. For an enabled one the text just waits, and
    // setSubmitEnabled or setActionEnabled has already hidden the bubble.
    if (!d->submit->isEnabled())
        placeSubmitHint();
}

void ZROrderPanelView::placeHintAboveRow(ZRTooltipBubble *bubble, int row)
{
    if (!bubble || row < 0 || row >= kOrderFormRowCount || !d->rows[row].box || !d->rows[row].outer)
        return;
    // isVisible also answers false while the view itself is not on screen, so a hint set then is
    // hidden as well.
    if (!d->rows[row].outer->isVisible()) {
        bubble->hide();
        return;
    }
    // Sized first, so that the body rectangle read next belongs to the current text. The body can
    // be smaller than the bubble, which is why positions below are worked out from it.
    bubble->resize(bubble->sizeHint());
    const QRect body = bubble->bubbleRect();
    const QPoint boxAt = d->rows[row].box->mapTo(this, QPoint(0, 0));
    // Puts the body's left edge at 130 but keeps the bubble inside the view. With a bubble 300
    // wide and its body starting at 10, 120 is wanted, the limit is 390 - 300 = 90, and 90 is
    // used. A bubble wider than the view starts at 0.
    const int x = qMax(0, qMin(qMax(0, width() - bubble->width()), kHintBodyX - body.left()));
    // The lower edge of the body meets the top of the box: for a box at 200 and a body at 8 with
    // height 30, the bubble goes to 162 and the body spans 170 to 200.
    showOrderHintAt(bubble, QPoint(x, boxAt.y() - body.height() - body.top()));
}

void ZROrderPanelView::placeFinancingHint()
{
    ZRTooltipBubble *bubble = d->financingHint.get();
    bubble->resize(bubble->sizeHint());
    const QRect body = bubble->bubbleRect();
    const QPoint rowAt = d->amountRow->mapTo(this, QPoint(0, 0));
    // Aligned by the right edge: a body starting at 10 and 200 wide gives 390 - 210 - 15 = 165, so
    // it ends at 375. The same limits as for the row hints keep the bubble inside the view.
    const int x = qMax(0, qMin(qMax(0, width() - bubble->width()),
                               width() - (body.left() + body.width()) - kFinancingHintInset));
    // The 4 lets the body reach that far into the amount row.
    showOrderHintAt(bubble, QPoint(x, rowAt.y() - body.top() - body.height() + 4));
}

void ZROrderPanelView::placeSubmitHint()
{
    ZRTooltipBubble *bubble = d->submitHint;
    bubble->resize(bubble->sizeHint());
    const QRect body = bubble->bubbleRect();
    const QPoint buttonAt = d->submit->mapTo(this, QPoint(0, 0));
    // QRect::bottom() is top plus height less one; the extra 1 makes up for it, so the body ends
    // right at the button's top. Its left edge lines up with the button's.
    showOrderHintAt(bubble, QPoint(buttonAt.x() - body.left(), buttonAt.y() - body.bottom() - 1));
}

void ZROrderPanelView::schedulePlacement()
{
    if (d->placementPending)
        return;
    d->placementPending = true;
    // A zero timer fires once control is back in the event loop, after the current run of moves
    // and resizes, so positions are read from a settled layout. With the view as context the call
    // is dropped if the view is deleted first.
    QTimer::singleShot(0, this, &ZROrderPanelView::placePendingHints);
}

void ZROrderPanelView::placePendingHints()
{
    // Cleared before the early return and before any bubble moves, so later layout events can
    // queue another run. A hidden view places nothing; the Show events of the watched children
    // queue a new run when it comes back.
    d->placementPending = false;
    if (!isVisible())
        return;
    // Only bubbles already up are moved. The submit hint is left out, as it is placed anew each
    // time the pointer enters the button.
    if (!d->priceHint->isHidden())
        placeHintAboveRow(d->priceHint, kPriceRow);
    if (!d->quantityHint->isHidden())
        placeHintAboveRow(d->quantityHint, kQuantityRow);
    if (!d->financingHint->isHidden())
        placeFinancingHint();
}

// Field states -------------------------------------------------------------

void ZROrderPanelView::setSubmitEnabled(bool enabled)
{
    d->submit->setEnabled(enabled);
    // The hint goes with the disabled button, so enabling takes it down at once instead of waiting
    // for the pointer to leave.
    if (enabled)
        d->submitHint->hide();
}

void ZROrderPanelView::setActionEnabled(bool enabled)
{
    setActionEnabled(enabled, enabled);
}

// The submit button has its own flag, so it can be refused while the unlock button stays usable.
void ZROrderPanelView::setActionEnabled(bool enabled, bool submitEnabled)
{
    d->submit->setEnabled(submitEnabled);
    d->unlock->setEnabled(enabled);
    if (submitEnabled)
        d->submitHint->hide();
}

void ZROrderPanelView::setLocked(bool locked)
{
    if (locked == d->locked)
        return;
    d->locked = locked;
    // Exactly one of the two is visible after this, and both share the same slot in the action
    // row.
    d->submit->setVisible(!locked);
    d->unlock->setVisible(locked);
    updateGeometry();
    update();
}

bool ZROrderPanelView::isLocked() const
{
    return d->locked;
}

void ZROrderPanelView::setModifyLocked(bool locked)
{
    if (locked == d->modifyLocked)
        return;
    d->modifyLocked = locked;
    applyFieldAvailability();
}

bool ZROrderPanelView::isModifyLocked() const
{
    return d->modifyLocked;
}

void ZROrderPanelView::setSessionEnabled(bool enabled)
{
    d->sessionEnabled = enabled;
    applyFieldAvailability();
}

void ZROrderPanelView::setSellSelected(bool sell)
{
    // Stored before applySubmitText, which reads it. With a language key set the text stays as it
    // is, but the side is remembered for when the key goes back to zero.
    d->sellSelected = sell;
    d->direction->setSellSelected(sell);
    d->submit->setSellMode(sell);
    applySubmitText();
}

// Passing 0 returns to the buy or sell text of the selected side.
void ZROrderPanelView::setSubmitLanguageKey(unsigned int key)
{
    if (key == d->submitLanguageKey)
        return;
    d->submitLanguageKey = key;
    applySubmitText();
}

// The one place where the modify lock and the session state are combined: the session row is
// usable only with the lock off and its own flag on. Price and quantity are left alone, so they
// stay editable under the lock.
void ZROrderPanelView::applyFieldAvailability()
{
    const bool free = !d->modifyLocked;
    d->rows[kCodeRow].box->setEnabled(free);
    d->codeEdit->setEnabled(free);
    d->searchButton->setEnabled(free);
    d->searchButton->setVisible(free);
    d->searchDisabledIcon->setVisible(!free);
    setDropdownRowEnabled(kTypeRow, free);
    setDropdownRowEnabled(kSessionRow, free && d->sessionEnabled);
    d->accountRow->setEnabled(free);
    d->accountRow->setCursor(free ? Qt::PointingHandCursor : Qt::ArrowCursor);
    d->direction->setEnabled(true);
}

// The colours are switched by hand along with the enabled state, and the cursor shows whether a
// click will do anything.
void ZROrderPanelView::setDropdownRowEnabled(int row, bool enabled)
{
    OrderFormRowParts &parts = d->rows[row];
    parts.box->setEnabled(enabled);
    parts.box->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    parts.value->setTextColorKey(enabled ? QStringLiteral("ct-text-h1") : QStringLiteral("ct-text-h3"));
    if (parts.arrow)
        parts.arrow->setIconColorToken(enabled ? QStringLiteral("ct-icon-h1") : QStringLiteral("ct-icon-disable"));
}

// Events -------------------------------------------------------------------

bool ZROrderPanelView::normalizeOnFocusOut(QObject *watched)
{
    ZRLineEdit *edit = watched == d->priceEdit ? d->priceEdit : watched == d->quantityEdit ? d->quantityEdit : nullptr;
    if (!edit)
        return false;
    const QString text = edit->text();
    // The result is compared with the text as shown and not with the ungrouped one, so a quantity
    // that differs only by its grouping is rewritten too.
    const QString value = edit == d->quantityEdit ? ungroupedQuantity(text) : text;
    const QString normalized =
        QString::fromStdString(CZROrderQuantity::normalizeInputNumber(value.toUtf8().toStdString()));
    if (normalized == text)
        return false;
    // setText does not fire textEdited, so the edit signal is sent by hand below; without it the
    // owner would go on with the number as it was before tidying.
    edit->setText(normalized);
    if (edit == d->priceEdit)
        Q_EMIT priceEdited();
    else
        Q_EMIT quantityEdited();
    return true;
}

// Watches without taking part: events go on to their widgets except the two kinds answered with
// true, an activation of the account row and the submit button's tooltip request.
bool ZROrderPanelView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Tested for every watched object. This only queues work, so the event itself is still handled
    // below.
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest)
        schedulePlacement();

    if (watched == d->accountRow) {
        bool activate = false;
        if (type == QEvent::MouseButtonRelease)
            activate = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            activate = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        // Taken here so the row does not handle the same click or key a second time.
        if (activate) {
            Q_EMIT accountClicked();
            return true;
        }
    }

    // Once the label has taken the font in: filters run first.
    if (watched == d->amountValue && type == QEvent::FontChange && d->amountPinned)
        QMetaObject::invokeMethod(this, [this] { d->repinAmount(); }, Qt::QueuedConnection);

    // Called for any watched object; normalizeOnFocusOut itself ignores all but the two number
    // edits. The event is passed on, since the edit still needs its own focus-out handling.
    if (type == QEvent::FocusOut)
        normalizeOnFocusOut(watched);

    // The key is not blocked: the point still lands in the field. The hint goes up before the edit
    // takes the key, so the quantityEdited signal that follows gives the owner the last word on
    // it.
    if (watched == d->quantityEdit && type == QEvent::KeyPress && !d->quantityIntegerHint.isEmpty()
        && !d->quantityEdit->isReadOnly() && static_cast<QKeyEvent *>(event)->text() == QLatin1String("."))
        setQuantityHint(d->quantityIntegerHint, true);

    if (watched == d->submit) {
        if (type == QEvent::Enter) {
            if (!d->submit->isEnabled() && !d->submitHint->text().isEmpty())
                placeSubmitHint();
        } else if (type == QEvent::Leave || type == QEvent::Hide) {
            // Hide is included because setLocked can remove the button while the pointer is still
            // over it.
            d->submitHint->hide();
        } else if (type == QEvent::ToolTip) {
            // Swallowed so that no ordinary tooltip opens beside the hint bubble.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZROrderPanelView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The token is turned into a colour at each paint, so after a change of colours a plain update
    // is enough.
    painter.fillRect(rect(), zrColorOf(d->surfaceToken));
}

void ZROrderPanelView::changeEvent(QEvent *event)
{
    // Makes the background be painted again with the colour the token has by then.
    if (event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}
