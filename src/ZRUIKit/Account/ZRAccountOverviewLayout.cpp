// Layout, child placement and pointer handling of the account overview.
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRSkeletonBone.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRUIKit/Account/ZRAccountOverviewState.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Indexed by card. 0 marks a card without hint text; it also has no open-in-app link and is 56
// high instead of 76 while its account is not open.
constexpr unsigned int kLayoutCardHintIds[3] = {0, 60290, 60286};
// Indexed by quick circle from left to right; the text is what quickActionTriggered carries.
constexpr const char *kLayoutQuickActionIds[3] = {"record", "ipo", "statement"};

// Leaves 16 at each side; a width of 32 or less gives 0, not a negative width.
int layoutContentWidth(int width)
{
    return width - 32 > 0 ? width - 32 : 0;
}

} // namespace

QFont ZRAccountOverviewWidget::widgetFont(int pixelSize, int weight) const
{
    QFont f = font();
    // QFont does not accept a pixel size of 0 or less.
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// Works out the rectangles and the content height from the width, the fonts, the account type and
// the open cards, and stores them in the state behind d, which is why a const method can do it.
// Getters such as cardRect() run it first; those ending in InLayout rely on a run already made. No
// height here depends on the width.
void ZRAccountOverviewWidget::recomputeLayout() const
{
    ZRAccountOverviewState &s = *d;
    const int W = layoutContentWidth(width());
    const int T = QFontMetrics(widgetFont(18, 600)).height();
    const int B = QFontMetrics(zrNumberFont(28, 600)).height();
    const int L = std::max(20, QFontMetrics(widgetFont(14, 400)).height());
    const int N18 = QFontMetrics(zrNumberFont(18, 400)).height();
    const int N16 = QFontMetrics(zrNumberFont(16, 400)).height();
    const int S12 = QFontMetrics(widgetFont(12, 400)).height();

    s.accountRowRect = QRect(16, 56, W, 36);
    // QRect::bottom() is top + height - 1, so + 9 leaves a gap of 8: the row covers 56 to 91 and
    // the label starts at 100.
    s.summaryLabelRect = QRect(16, s.accountRowRect.bottom() + 9, W, std::max(12, T));
    s.summaryAmountRect = QRect(16, s.summaryLabelRect.bottom() + 5, W, B);
    int y = s.summaryAmountRect.bottom() + 25;

    const int A = L + N18;
    const int M = N16 + S12;
    // 26 for each currency, counting at least one, plus 16: three currencies give 94.
    const int R = std::max<int>(1, int(currencyRows().size())) * 26 + 16;
    const int X = s.accountType == 2 ? 108 : 166;
    s.metricRowsRect = QRect();
    s.currencyBlockRect = QRect();

    std::array<bool, 3> shown{};
    // While loading, the open state is not asked; every card but kUsPro is laid out as open.
    for (int card = 0; card < 3; ++card)
        shown[card] = s.loadingView ? card != kUsPro : accountOpenState(card);
    std::array<int, 3> order{};
    int n = 0;
    // Open cards come first, then the others, each group in index order: with only card 1 open the
    // order is 1, 0, 2.
    for (int card = 0; card < 3; ++card)
        if (shown[card])
            order[n++] = card;
    for (int card = 0; card < 3; ++card)
        if (!shown[card])
            order[n++] = card;

    const bool expanded = m_cardExpanded[kUniversal] && !s.loadingView;
    int bottom = y - 1;
    for (const int card : order) {
        // These heights must match the parts placed further down. 16 + 24 for the header and 16 +
        // A + 8 for the amount end at A + 64. Expanded, gaps of 16, metric rows of 166, the
        // currency block R and 16 at the bottom give A + 278 + R; account type 2 has an extra
        // metric strip of M + 16 and rows of 108, giving A + M + 252 + R.
        int height = 0;
        if (shown[card] && card == kUniversal)
            height = expanded ? (s.accountType != 2 ? A + 278 + R : A + M + 252 + R) : A + M + 115;
        else if (shown[card])
            height = A + 80;
        else
            height = kLayoutCardHintIds[card] != 0 ? 76 : 56;
        s.cardRects[card] = QRect(16, y, W, height);
        const int cw = std::max(0, s.cardRects[card].width() - 16);
        s.cardHeaderRects[card] = QRect(s.cardRects[card].left() + 8, s.cardRects[card].top() + 16, cw, 24);
        const QRect &H = s.cardHeaderRects[card];
        // Cleared on each run, so a card that is no longer open keeps no old rectangles; other
        // methods use isValid() to see whether a part exists.
        s.cardAmountRects[card] = QRect();
        s.cardMetricRects[card] = QRect();
        s.cardHintRects[card] = QRect();
        if (shown[card]) {
            s.cardAmountRects[card] = QRect(H.left(), H.bottom() + 17, cw, A + 8);
            const QRect &amount = s.cardAmountRects[card];
            if (card == kUniversal && !expanded) {
                s.cardMetricRects[card] = QRect(amount.left(), amount.bottom() + 17, cw, M + 16);
            } else if (card == kUniversal) {
                // The rows hang below whichever part came last: the amount, or the metric strip
                // for account type 2.
                int previousBottom = amount.bottom();
                if (s.accountType == 2) {
                    s.cardMetricRects[card] = QRect(amount.left(), amount.bottom() + 17, cw, M + 16);
                    previousBottom = s.cardMetricRects[card].bottom();
                }
                s.metricRowsRect = QRect(amount.left(), previousBottom + 17, cw, X);
                s.currencyBlockRect = QRect(amount.left(), s.metricRowsRect.bottom() + 17, cw, R);
            }
        } else if (kLayoutCardHintIds[card] != 0) {
            s.cardHintRects[card] = QRect(H.left(), H.bottom() + 5, cw, 16);
        }
        bottom = s.cardRects[card].bottom();
        y = bottom + 13;
    }
    s.quickActionsTop = bottom + 25;
    // Below the last card come a gap of 24, circles of 36, a gap of 6, labels of S12 and a margin
    // of 16. That makes 82 + S12, and one more because bottom is the last pixel inside the card.
    s.contentHeight = bottom + 83 + S12;
}

QRect ZRAccountOverviewWidget::cardRect(int card) const
{
    recomputeLayout();
    return card >= 0 && card < 3 ? d->cardRects[card] : QRect();
}

int ZRAccountOverviewWidget::countLabelWidth() const
{
    const int count = accountTypeCount();
    if (count <= 0)
        return 0;
    // The count in brackets plus a gap of 4.
    return QFontMetrics(widgetFont(18, 600)).horizontalAdvance(QStringLiteral("(%1)").arg(count)) + 4;
}

// A fixed sample, so the width hint does not move with the real amounts.
int ZRAccountOverviewWidget::amountSampleWidth() const
{
    return QFontMetrics(widgetFont(16, 400)).horizontalAdvance(QStringLiteral("99,999,999.99"));
}

QRect ZRAccountOverviewWidget::currencyHitRect() const
{
    recomputeLayout();
    return currencyHitRectInLayout();
}

// Starts 4 after the translated label text and is 8 wider than the currency code; the last 6 of
// those hold the arrow that relayoutIcons() places.
QRect ZRAccountOverviewWidget::currencyHitRectInLayout() const
{
    const QRect &label = d->summaryLabelRect;
    const int x = label.left() + QFontMetrics(widgetFont(18, 600)).horizontalAdvance(IZRLang::tr(60281)) + 4;
    const int w = QFontMetrics(widgetFont(12, 400)).horizontalAdvance(d->currency) + 8;
    return QRect(x, label.top(), w, label.height());
}

QRect ZRAccountOverviewWidget::eyeHitRect() const
{
    recomputeLayout();
    return eyeHitRectInLayout();
}

// Follows the currency rectangle by 4, so it moves with both the translation and the currency
// code.
QRect ZRAccountOverviewWidget::eyeHitRectInLayout() const
{
    const QRect c = currencyHitRectInLayout();
    return QRect(c.left() + c.width() + 4, c.top() + (c.height() - 12) / 2, 12, 12);
}

QRect ZRAccountOverviewWidget::cardExpandHitRect(int card) const
{
    if (card < 0 || card > 2)
        return {};
    recomputeLayout();
    const QRect &H = d->cardHeaderRects[card];
    // The arrow is 12 wide and starts at H.right() - 18, so it gets 4 more at each side; the area
    // also reaches 4 above and below the header.
    return QRect(H.right() - 22, H.top() - 4, 20, H.height() + 8);
}

QRect ZRAccountOverviewWidget::cardOpenInAppHitRect(int card) const
{
    // An empty rectangle contains no point, so the pointer handlers need not test for open cards
    // or cards without a hint themselves.
    if (card < 0 || card > 2 || kLayoutCardHintIds[card] == 0 || accountOpenState(card))
        return {};
    recomputeLayout();
    const QRect &H = d->cardHeaderRects[card];
    if (!H.isValid())
        return {};
    const int w = QFontMetrics(widgetFont(14, 400)).horizontalAdvance(IZRLang::tr(60285));
    // With H.right() = 300 and a text width of 60 this covers x 210 to 303: the text, the arrow
    // and a little past the header.
    return QRect(H.right() - w - 30, H.top() - 4, w + 34, H.height() + 8);
}

QRect ZRAccountOverviewWidget::quickCircleRect(int i) const
{
    recomputeLayout();
    return quickCircleRectInLayout(i);
}

QRect ZRAccountOverviewWidget::quickCircleRectInLayout(int i) const
{
    const int w = width();
    const int W = layoutContentWidth(w);
    // Three columns of 80, each with its circle of 36 set in by 22. At width 400 the gap is (400 -
    // 272) / 2 = 64 and the circles start at 38, 182 and 326; below width 352 the gap stays at 40.
    const int gap = w - 32 > 0 ? std::max(40, (w - 272) / 2) : 40;
    const int x0 = std::max(0, (W - (2 * gap + 240)) / 2);
    return QRect(x0 + 38 + i * (gap + 80), d->quickActionsTop, 36, 36);
}

// The first three flags are members; more are made on demand and kept for reuse. Index 4 with an
// empty pool creates two, for indexes 3 and 4. A negative index gives null.
ZRSvgWidget *ZRAccountOverviewWidget::flagAt(int index)
{
    if (index < 0)
        return nullptr;
    if (index < 3)
        return m_flags[index];
    while (d->extraFlags.size() <= index - 3) {
        auto *flag = new ZRSvgWidget(this);
        flag->setPreserveColors(true);
        flag->setIconSize(16);
        // Clicks fall through to this widget, which does its own hit tests.
        flag->setAttribute(Qt::WA_TransparentForMouseEvents);
        flag->hide();
        d->extraFlags.append(flag);
    }
    return d->extraFlags.at(index - 3);
}

int ZRAccountOverviewWidget::bonePoolSize() const
{
    return int(d->bones.size());
}

int ZRAccountOverviewWidget::extraFlagPoolSize() const
{
    return int(d->extraFlags.size());
}

// Brings the child widgets in line with the current size and state. It runs recomputeLayout() once
// and then uses the InLayout getters, which spare a new run for each rectangle.
void ZRAccountOverviewWidget::relayoutIcons()
{
    // A resize that arrives before the icons exist has nothing to place.
    if (!m_currencyArrow || !m_eye)
        return;
    recomputeLayout();
    const ZRAccountOverviewState &s = *d;
    const bool showIcons = s.hasData && !s.loadingView && !isFailureView();

    const QRect &row = s.accountRowRect;
    m_allAccountsIcon->setGeometry(row.left(), row.top() + (row.height() - 16) / 2, 16, 16);
    m_allAccountsIcon->setVisible(showIcons);

    const QRect c = currencyHitRectInLayout();
    m_currencyArrow->setGeometry(c.left() + c.width() - 6, c.top() + (c.height() - 12) / 2 + 3, 6, 6);
    m_currencyArrow->setVisible(showIcons);
    m_eye->setGeometry(eyeHitRectInLayout());
    m_eye->setVisible(showIcons);

    for (int card = 0; card < 3; ++card) {
        const QRect &H = s.cardHeaderRects[card];
        const bool open = accountOpenState(card);
        m_cardIcons[card]->setGeometry(H.left(), H.top() + (H.height() - 16) / 2, 16, 16);
        m_cardIcons[card]->setVisible(showIcons && H.isValid());
        if (card == kUniversal) {
            const QString name = m_cardExpanded[card] ? QStringLiteral("icon_arrow_up_outlined_16.svg")
                                                      : QStringLiteral("icon_arrow_down_outlined_16.svg");
            if (m_expandArrow->svgName() != name)
                m_expandArrow->setSvgName(name);
            m_expandArrow->setGeometry(H.right() - 18, H.top() + (H.height() - 12) / 2, 12, 12);
            m_expandArrow->setVisible(showIcons && H.isValid() && open);
        }
        if (ZRSvgWidget *arrow = m_openInAppArrows[card]) {
            arrow->setGeometry(H.right() - 17, H.top() + (H.height() - 10) / 2, 10, 10);
            arrow->setVisible(showIcons && H.isValid() && !open);
        }
    }

    const QStringList rows = currencyRows();
    const QRect &block = s.currencyBlockRect;
    for (int i = 0; i < rows.size(); ++i) {
        ZRSvgWidget *flag = flagAt(i);
        const QString name = circleFlagIcon(rows.at(i));
        if (flag->svgName() != name)
            flag->setSvgName(name);
        // The flag of row i sits 23 + 26 * i into the block, so row 1 is at 49. Without a block
        // the flags are hidden and moved out of the way.
        if (block.isValid())
            flag->setGeometry(block.left(), block.top() + 23 + 26 * i, 16, 16);
        else
            flag->setGeometry(16, -9997 + 26 * i, 16, 16);
        flag->setVisible(block.isValid() && showIcons && !name.isEmpty());
    }
    // Hides flags left over from a longer list. The bound keeps flagAt() within the pool, so it
    // creates none here.
    for (int i = int(rows.size()); i < 3 + d->extraFlags.size(); ++i)
        flagAt(i)->hide();

    for (int i = 0; i < 3; ++i) {
        const QRect circle = quickCircleRectInLayout(i);
        m_quickIcons[i]->setGeometry(circle.left() + 10, circle.top() + 10, 16, 16);
        m_quickIcons[i]->setVisible(showIcons);
    }

    relayoutBones();
    relayoutFailure();
    // The content height may have changed, so the parent layout has to ask for the size hints
    // again.
    updateGeometry();
}

// Hands out the next bone of the pool and creates one when all are in use. bonesUsed must be set
// to 0 before each round, as relayoutBones() does. An empty rectangle still uses up a bone, which
// is hidden; a negative radius means 2.
ZRSkeletonBone *ZRAccountOverviewWidget::acquireBone(const QRect &rect, int radius)
{
    ZRSkeletonBone *bone = nullptr;
    if (d->bonesUsed < d->bones.size()) {
        bone = d->bones.at(d->bonesUsed);
    } else {
        bone = new ZRSkeletonBone(this);
        d->bones.append(bone);
    }
    ++d->bonesUsed;
    if (rect.isEmpty()) {
        bone->hide();
        return bone;
    }
    bone->setBoneRadius(radius < 0 ? 2 : radius);
    bone->setBoneSize(rect.size());
    bone->move(rect.topLeft());
    bone->show();
    return bone;
}

void ZRAccountOverviewWidget::relayoutBones()
{
    ZRAccountOverviewState &s = *d;
    s.bonesUsed = 0;
    if (!s.loadingView) {
        for (ZRSkeletonBone *bone : std::as_const(s.bones))
            bone->hide();
        return;
    }
    const auto rowBone = [this](const QRect &r, int height) {
        // The bone is at most 160 wide, however wide the row is.
        acquireBone(QRect(r.left(), r.top(), std::max(0, std::min(160, r.width())), height), -1);
    };
    rowBone(s.accountRowRect, s.accountRowRect.height());
    rowBone(s.summaryLabelRect, s.summaryLabelRect.height());
    rowBone(s.summaryAmountRect, std::min(s.summaryAmountRect.height(), s.summaryLabelRect.height()));

    for (int card = 0; card < 3; ++card) {
        const QRect &H = s.cardHeaderRects[card];
        if (H.isValid() && H.width() > 0) {
            acquireBone(QRect(H.left(), H.top(), H.width() * 50 / 100, H.height()), -1);
            if (card == kUniversal) {
                const int side = std::min(24, H.height());
                acquireBone(QRect(H.right() - side, H.top() + (H.height() - side) / 2, side, side), -1);
            }
        }
        const QRect &A = s.cardAmountRects[card];
        if (A.isValid() && A.width() > 0) {
            if (card == kUniversal) {
                // The right part takes up to 88 and the left one 64% of the rest: a width of 288
                // gives 88 and 128.
                const int c = std::min(88, A.width());
                acquireBone(QRect(A.left(), A.top(), std::max(0, A.width() - c) * 64 / 100, A.height()), -1);
                acquireBone(QRect(A.left() + A.width() - c, A.top(), c, A.height()), -1);
            } else {
                acquireBone(A, -1);
            }
        }
        const QRect &R = s.cardMetricRects[card];
        const bool metric = R.isValid() && R.width() > 0;
        if (metric)
            acquireBone(QRect(R.left(), R.top() + 6, R.width(), std::max(0, R.height() - 12)), -1);
        const QRect &hint = s.cardHintRects[card];
        if (!metric && hint.isValid() && hint.width() > 0)
            acquireBone(hint, -1);
    }

    const int lw = std::min(80, layoutContentWidth(width()));
    const int S12 = QFontMetrics(widgetFont(12, 400)).height();
    for (int i = 0; i < 3; ++i) {
        const QRect circle = quickCircleRectInLayout(i);
        if (circle.isValid() && circle.width() > 0)
            acquireBone(circle, circle.width() / 2);
        // center() rounds down for an even width, hence the + 1: a circle from 38 to 73 has its
        // centre at 55, so a label of 80 starts at 56 - 40 = 16, the left edge of its column.
        if (lw > 0)
            acquireBone(QRect(circle.center().x() + 1 - lw / 2, circle.bottom() + 7, lw, S12), -1);
    }
    // Bones that only an earlier, longer round needed stay in the pool but must not show.
    for (int i = s.bonesUsed; i < s.bones.size(); ++i)
        s.bones.at(i)->hide();
}

void ZRAccountOverviewWidget::relayoutFailure()
{
    ZREmptyState *view = d->failureView;
    if (!view)
        return;
    const bool failure = isFailureView();
    view->setVisible(failure);
    if (!failure)
        return;
    const int fw = layoutContentWidth(width());
    int fh = view->hasHeightForWidth() ? view->heightForWidth(fw) : view->sizeHint().height();
    // heightForWidth() can give -1 or 0, and a zero width says nothing useful about the height, so
    // the size hint stands in.
    if (fh < 1 || fw == 0)
        fh = view->sizeHint().height();
    fh = std::max(0, fh);
    // Centred between 56 from the top and 16 from the bottom: a height of 572 and a view of 200
    // give y = 56 + 150 = 206. A view taller than that space starts at 56.
    view->setGeometry(16, 56 + std::max(0, (std::max(0, height() - 72) - fh) / 2), fw, fh);
}

void ZRAccountOverviewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayoutIcons();
}

// Shows the hand over the open-in-app links only. Qt sends moves without a pressed button only
// while mouse tracking is on.
void ZRAccountOverviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    bool hand = false;
    if (!d->loadingView && !isFailureView()) {
        const QPoint pos = event->position().toPoint();
        for (int card = 0; card < 3 && !hand; ++card)
            hand = cardOpenInAppHitRect(card).contains(pos);
    }
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

// Tests the areas in a fixed order, and the first hit wins and accepts the event. A left press
// that hits nothing goes to QWidget, which leaves it to the parent.
void ZRAccountOverviewWidget::mousePressEvent(QMouseEvent *event)
{
    // There is nothing to hit in these views, so a press of any button is taken here and does not
    // reach the parent.
    if (d->loadingView || isFailureView()) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (eyeHitRect().contains(pos)) {
        toggleAmountVisible();
    } else if (currencyHitRect().contains(pos)) {
        showCurrencyMenu();
    } else if (accountOpenState(kUniversal) && cardExpandHitRect(kUniversal).contains(pos)) {
        m_cardExpanded[kUniversal] = !m_cardExpanded[kUniversal];
        // The toggle changes the card's height, so what lies below it must move before the
        // repaint.
        relayoutIcons();
        update();
    } else {
        for (int card = 0; card < 3; ++card) {
            if (cardOpenInAppHitRect(card).contains(pos)) {
                event->accept();
                Q_EMIT openInAppTriggered(EnCard(card));
                return;
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (quickCircleRect(i).contains(pos)) {
                event->accept();
                Q_EMIT quickActionTriggered(QLatin1String(kLayoutQuickActionIds[i]));
                return;
            }
        }
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
}

QSize ZRAccountOverviewWidget::sizeHint() const
{
    const QFontMetrics metrics(widgetFont(12, 400));
    int m = amountSampleWidth();
    // The widest of these translated labels counts, so the hint changes with the language.
    for (const unsigned int id : {60042u, 60288u, 60289u, 60043u, 60044u, 60045u, 60046u, 60047u, 60048u, 60049u,
                                  60050u})
        m = std::max(m, metrics.horizontalAdvance(IZRLang::tr(id)));
    const int sample = amountSampleWidth();
    // With m and sample both 100, 3 * 100 + 54 = 354 loses to 300 / 0.78 rounded up, 385, and the
    // hint is 465 wide. The floor of 320 means it is never below 400.
    const int w = std::max({300, 3 * m + 54, int(std::ceil(3.0 * sample / 0.78)), 320}) + 80;
    recomputeLayout();
    return QSize(w, d->contentHeight);
}

// The width may shrink to nothing, while the height stays that of the whole content, so a layout
// keeps room for all of it.
QSize ZRAccountOverviewWidget::minimumSizeHint() const
{
    recomputeLayout();
    return QSize(0, d->contentHeight);
}
