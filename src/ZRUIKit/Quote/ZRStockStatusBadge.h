#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>
#include <QWidget>

class ZRSvgWidget;

// A 12 × 12 icon of one of nine security statuses in the watch list, in the
// icon's own colours, or nothing.
class ZRUIKIT_EXPORT ZRStockStatusBadge : public QWidget
{
    Q_OBJECT
public:
    enum Status : int {
        kNone = 0,
        kHold = 1,
        kDelay = 2,
        kDelist = 3,
        kEarnings = 4,
        kExRights = 5,
        kCodeChange = 6,
        kNote = 7,
        kStar = 8,
        kPriceAlert = 9,
    };
    Q_ENUM(Status)

    explicit ZRStockStatusBadge(QWidget *parent = nullptr);
    ~ZRStockStatusBadge() override;

    // kNone, and any value outside the table, hides the icon.
    void setStatus(Status status);
    Status status() const { return m_status; }
    // The icon file shown, empty while hidden.
    QString svgName() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    static QString assetNameFor(Status status);

    Status m_status = kNone;
    ZRSvgWidget *m_icon;
};
