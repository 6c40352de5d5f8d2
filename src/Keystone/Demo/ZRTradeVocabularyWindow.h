#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"
#include "ZRUIKit/List/ZRListFilters.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <vector>

class ZRButton;
class ZRTableView;
class ZRTradeListCellRenderer;
struct ZROrder;

// The trade-list vocabulary in one window: sample orders of every status,
// type and side painted by the trade-list cell renderer with their action
// links, above them one button per list filter and per status menu that
// opens its menu, shows its button text and filters the samples. Follows
// language and trend-colour changes.
class KEYSTONEDEMO_EXPORT ZRTradeVocabularyWindow : public QWidget
{
    Q_OBJECT
public:
    // The buttons, in the order of the bar.
    enum Button {
        kProductButton = 0,
        kMarketButton,
        kCurrencyButton,
        kStatusButton,
        kDirectionButton,
        kSecurityStatusButton,
        kWealthStatusButton,
        kButtonCount,
    };

    explicit ZRTradeVocabularyWindow(QWidget *parent = nullptr);
    ~ZRTradeVocabularyWindow() override;

    ZRButton *button(Button which) const;
    int rowCount() const;
    // Back to no filter, the menus closed.
    void resetFilters();
    void setFilters(const ZRListFilters &filters);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu(Button which);
    void retranslate();
    void reload();

    std::vector<ZROrder> m_orders;
    ZRListFilters m_filters;
    QSet<int> m_securityStatuses;
    QSet<int> m_wealthStatuses;
    QList<ZRButton *> m_buttons;
    ZRTableView *m_table = nullptr;
    ZRTradeListCellRenderer *m_renderer = nullptr;
};
