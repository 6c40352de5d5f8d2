#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPair>
#include <QWidget>

class ZROrderPreviewView;
class ZRPopupTitleBar;

// The order preview as a side card of a host: a title bar over a scrolling
// preview view. It forwards values and fee rows to its view.
class ZRUIKIT_EXPORT ZROrderPreviewCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 36;

    explicit ZROrderPreviewCard(QWidget *parent = nullptr);
    ~ZROrderPreviewCard() override;

    ZROrderPreviewView *view() const;
    void setValues(const QString &type, const QString &price, const QString &quantity, const QString &period,
                   const QString &total);
    // Rows as (label, value), neither struck out nor tagged.
    void setFeeRows(const QList<QPair<QString, QString>> &rows, const QString &estimated);

    QSize sizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();

    ZRPopupTitleBar *m_titleBar = nullptr;
    ZROrderPreviewView *m_view = nullptr;
};
