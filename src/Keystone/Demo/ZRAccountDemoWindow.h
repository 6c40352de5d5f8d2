#pragma once

#include <QWidget>

class QVBoxLayout;
class ZRAccountOpeningGuide;
class ZRAccountOverviewWidget;
class ZROpenAccountEntry;

// The account demo's window: the open-account entry in a header over a
// fresh asset overview; the opening guide shows its popups over the window.
class ZRAccountDemoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ZRAccountDemoWindow(QWidget *parent = nullptr);
    ~ZRAccountDemoWindow() override;

    ZRAccountOverviewWidget *overview() const { return m_overview; }
    ZRAccountOpeningGuide *guide() const { return m_guide; }
    ZROpenAccountEntry *entry() const { return m_entry; }
    // A new overview in place of the old one, started or not.
    void resetOverview(bool start);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    ZROpenAccountEntry *m_entry = nullptr;
    ZRAccountOverviewWidget *m_overview = nullptr;
    ZRAccountOpeningGuide *m_guide = nullptr;
};
