#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

#include <memory>

class ZRTooltipBubble;

// The order ticket's painted form, 390 px wide: account, code, order type,
// buy/sell, session, price, quantity and validity rows, the amount with its
// commission tag, three funds figures and the action row. It decides nothing:
// every user action becomes a signal, and the owner fills the texts, input
// limits, hints and field states through the setters. What it enforces by
// itself: the price and quantity patterns, number clean-up when an edit
// loses focus, and where its hint bubbles sit as the layout moves.
class ZRUIKIT_EXPORT ZROrderPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderPanelView(QWidget *parent = nullptr);
    ~ZROrderPanelView() override;

    // Texts of the labels and funds figures.
    void setAccountText(const QString &text);
    void setOrderTypeText(const QString &text);
    void setSessionText(const QString &text);
    void setValidityText(const QString &text);
    void setAmountText(const QString &text);
    void setCashBuyText(const QString &text);
    void setPositionSellText(const QString &text);
    void setMaxBuyText(const QString &text);
    void setQuantityPlaceholder(const QString &text);
    // The edits' texts; none of these emits an edit signal.
    void setCodeText(const QString &text);
    void setPriceText(const QString &text);
    void setQuantityText(const QString &text);
    // Shown exactly when not empty.
    void setCommissionTag(const QString &text);
    QString codeText() const;
    QString priceText() const;
    // The quantity the edit holds: thousands grouped with commas ("1,000")
    // are read without them.
    QString quantityText() const;
    QString amountText() const;

    // Where the owner opens its menus and drop-downs.
    QWidget *accountAnchor() const;
    QWidget *codeAnchor() const;
    QWidget *orderTypeAnchor() const;
    QWidget *sessionAnchor() const;
    QWidget *priceAnchor() const;
    QWidget *validityAnchor() const;
    // The field boxes and the buy/sell switch under the code row, top to
    // bottom: the code's drop-down covers each whole or not at all.
    QList<QWidget *> fieldsUnderCode() const;
    void setAccountMenuOpen(bool open);
    // Turns the arrow of the row whose field box is `anchor`; other widgets are ignored.
    void setDropdownMenuOpen(const QWidget *anchor, bool open);

    void setPreviewExpanded(bool expanded);
    void setPositionsExpanded(bool expanded);
    void setPriceFollowActive(bool active);
    bool isPriceFollowActive() const;
    void setFundsVisibility(bool first, bool second, bool third);
    void setSessionRowVisible(bool visible);
    void setPriceRowVisible(bool visible);
    void setValidityRowVisible(bool visible);
    void focusPriceInput();
    void focusQuantityInput();
    // The background colour token; an empty or unchanged token is ignored.
    void setSurfaceToken(const QString &token);
    QString surfaceToken() const;

    // Input rules. The edits take every keystroke and paste; these say
    // whether their whole text is taken. Non-negative checks the price
    // (digits with at most one point, or the market's last pattern); off
    // takes any price text.
    void setPriceInputNonNegative(bool nonNegative);
    void setPriceInputLimits(const QString &market);
    void setQuantityInputLimits(int integerDigits, int decimals);
    // Whether the pattern takes the whole text (true while unchecked).
    bool acceptsPriceInput(const QString &text) const;
    bool acceptsQuantityInput(const QString &text) const;
    bool isPriceInputAcceptable() const;
    bool isQuantityInputAcceptable() const;
    // Shown over the quantity row when a point is typed; empty turns it off.
    void setQuantityIntegerHint(const QString &text);

    // Hint bubbles; an empty text hides each.
    void setPriceHint(const QString &text, bool bulletin);
    void setQuantityHint(const QString &text, bool bulletin);
    void setFinancingHint(const QString &text);
    // Shown only while the mouse is over the disabled submit button.
    void setSubmitHint(const QString &text);

    // Field states.
    void setSubmitEnabled(bool enabled);
    void setActionEnabled(bool enabled);
    // Both at once: the submit button never flips on and off again in one check.
    void setActionEnabled(bool enabled, bool submitEnabled);
    // Locked: the unlock button stands where the submit button was.
    void setLocked(bool locked);
    bool isLocked() const;
    // While an order is modified: code, search, account, order type and session frozen.
    void setModifyLocked(bool locked);
    bool isModifyLocked() const;
    void setSessionEnabled(bool enabled);
    void setSellSelected(bool sell);
    // Another action name on the submit button; 0 restores buy or sell.
    void setSubmitLanguageKey(unsigned int key);

    // Every fixed text in the current language (also on message 4).
    void retranslate();

    QSize sizeHint() const override;

Q_SIGNALS:
    void accountClicked();
    void submitClicked();
    void codeEditingFinished();
    void codeEdited();
    void searchClicked();
    void priceEdited();
    void quantityEdited();
    void priceStepRequested(bool up);
    void quantityStepRequested(double sign);
    void orderTypeClicked();
    void sessionClicked();
    // Declared for the validity row; the form never emits it.
    void validityClicked();
    void priceFollowClicked();
    void buyClicked();
    void sellClicked();
    void unlockClicked();
    void sideEntryFirstClicked();
    void sideEntrySecondClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Private;

    // Commas of grouped thousands dropped, in a whole-share box only.
    QString ungroupedQuantity(const QString &text) const;
    void buildTree();
    void connectSignals();
    void installFilters();
    void applySubmitText();
    void applyFieldAvailability();
    void applyPositionSellColor();
    void setDropdownRowEnabled(int row, bool enabled);
    void schedulePlacement();
    void placePendingHints();
    void placeHintAboveRow(ZRTooltipBubble *bubble, int row);
    void placeFinancingHint();
    void placeSubmitHint();
    bool normalizeOnFocusOut(QObject *watched);

    std::unique_ptr<Private> d;
};
