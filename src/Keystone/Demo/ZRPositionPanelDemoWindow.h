#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include <QWidget>

class QLabel;
class ZROverlayScrollArea;
class ZRPositionPanelView;
class ZRScrollBar;

// The position panel view as its card will hold it: in an overlay scroll
// area with the card's own horizontal bar under it, fed with the rows the
// card builds from generated data (a holding of each of 30 securities, 30 of
// today's orders) and a summary. Keys L, F and E show the loading, failed and
// empty states, R (or the failed state's retry) the rows again; a status line
// logs the view's signals. The rows are made again when the directory teaches
// names, so they show the directory's.
class KEYSTONEDEMO_EXPORT ZRPositionPanelDemoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ZRPositionPanelDemoWindow(QWidget *parent = nullptr);
    ~ZRPositionPanelDemoWindow() override;

    ZRPositionPanelView *view() const { return m_view; }
    QString lastSignal() const;

    // The tab's generated rows, in the ready state.
    void showRows(int tabId);
    // The current tab without rows, in that state.
    void showWithoutRows(int loadState);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void log(const QString &text);

    ZROverlayScrollArea *m_area = nullptr;
    ZRPositionPanelView *m_view = nullptr;
    ZRScrollBar *m_bar = nullptr;
    QLabel *m_status = nullptr;
    int m_rowsTab = 0; // the tab whose generated rows are shown; 0: none
};
