#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QWidget>

class QLabel;
class ZRAccountOpeningGuide;
class ZRAccountOverviewWidget;
class ZROpenAccountEntry;
class ZROrderPanelWidget;
class ZRPositionPanelCard;

// The main window's trade page: a header with the open-account entry, the
// asset overview above the position card. The account-opening guide picks
// what shows: the overview and the card for an opened account, the entry and
// the not-opened notice without one, nothing before a profile is known. The
// overview runs while the page is shown. The order panel, beside them, comes
// at the first trade request and runs while the page is shown.
class KEYSTONE_EXPORT ZRTradePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOrderPanelWidth = 400;

    explicit ZRTradePage(QWidget *parent = nullptr);
    ~ZRTradePage() override;

    ZRPositionPanelCard *positionCard() const { return m_card; }
    ZRAccountOverviewWidget *overview() const { return m_overview; }
    ZROpenAccountEntry *openAccountEntry() const { return m_entry; }
    ZRAccountOpeningGuide *guide() const { return m_guide; }
    // Null until the first showOrderPanel.
    ZROrderPanelWidget *orderPanel() const { return m_orderPanel; }

    // Shows the order panel for the code; an empty code keeps the panel's.
    void showOrderPanel(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyGuideState();

    ZROpenAccountEntry *m_entry = nullptr;
    ZRAccountOverviewWidget *m_overview = nullptr;
    ZRPositionPanelCard *m_card = nullptr;
    ZRAccountOpeningGuide *m_guide = nullptr;
    ZROrderPanelWidget *m_orderPanel = nullptr;
};
