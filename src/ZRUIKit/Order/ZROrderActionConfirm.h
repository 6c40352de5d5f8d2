#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <functional>
#include <string>

class CZRQuestionPopup;
class QWidget;
struct ZROrder;

// The questions before cancelling or modifying an existing order, each with
// a don't-remind box that turns the question off in the trade preferences.
// When the preference is already off, nothing is asked and on-confirm runs
// at once. The popup belongs to the parent; callers keep the returned
// pointer only guarded. Main thread only.
class ZRUIKIT_EXPORT ZROrderActionConfirm
{
public:
    ZROrderActionConfirm() = delete;

    // Null when no question was asked (onConfirm has run).
    static CZRQuestionPopup *confirmCancel(QWidget *parent, QWidget *anchor, const ZROrder &order,
                                           std::function<void()> onConfirm);
    // newPrice and newQuantity: decimal texts. Null as above; onCancel then
    // is dropped uncalled.
    static CZRQuestionPopup *confirmModify(QWidget *parent, QWidget *anchor, const ZROrder &order,
                                           const std::string &newPrice, const std::string &newQuantity,
                                           std::function<void()> onConfirm, std::function<void()> onCancel);
};

// The cancel question's text: side, name (the code when unnamed), price and quantity.
ZRUIKIT_EXPORT QString zrCancelConfirmMessage(const ZROrder &order);
// One line per changed value, then the closing line.
ZRUIKIT_EXPORT QString zrModifyConfirmMessage(const ZROrder &order, const std::string &newPrice,
                                              const std::string &newQuantity);
// The same number ("10" and "10.00"), or, when either is not a number, the same bytes.
ZRUIKIT_EXPORT bool zrSameOrderValue(const std::string &a, const std::string &b);
