#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QMenu>

class ZRCheckBox;

// The themed QMenu: tells the style sheet whether the menu needs a column for
// check marks (the property "zrNoSlot") and draws themed check boxes over the
// check marks of checkable actions, placed when the menu shows, resizes or its
// actions change.
class ZRSTDUI_EXPORT ZRMenu : public QMenu
{
    Q_OBJECT
public:
    enum ZRMenuStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRMenuStyle)
    Q_PROPERTY(ZRMenuStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName CONSTANT)

    explicit ZRMenu(QWidget *parent = nullptr);
    ~ZRMenu() override;

    void setZrStyle(ZRMenuStyle style);
    ZRMenuStyle zrStyle() const;
    QString zrStyleName() const;

    // Sets "zrNoSlot" on any menu (true without checkable actions) and
    // re-polishes it when the value changed; nothing for null.
    static void applySlotPolicy(QMenu *menu);

protected:
    void actionEvent(QActionEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend struct ZRMenuPeer; // tests look at the indicators
    void syncCheckIndicators();

    ZRMenuStyle m_style = kDefault;
    QList<ZRCheckBox *> m_indicators;
};
