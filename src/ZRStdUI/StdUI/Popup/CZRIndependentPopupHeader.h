/*
 * Keeps what an independent popup's header needs between events: the type, the title list with its
 * current index, a visibility flag for several of its elements, and the maximise and drag state.
 * Callers change these through the setters, and the type and the current index are read straight
 * from the members. Buttons and tabs are CZRPopupAction objects, while this widget overrides the
 * mouse, paint, resize and change handlers itself.
 */
#pragma once

#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"
#include "ZRStdUI/StdUI/ZRWindowDragger.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

// Pointers are enough for these two, so a forward declaration does; the popup's nested Type and
// the dragger held by value need their full headers.
class CZRPopupAction;
class ZRSeparator;

// The header of an independent popup: title tabs, window buttons and the
// actions of its type, laid out by hand; a drag on its band moves the popup,
// a double-click maximises or restores it.
class CZRIndependentPopupHeader : public QWidget
{
    Q_OBJECT

public:
    explicit CZRIndependentPopupHeader(CZRIndependentPopup *popup, QWidget *parent);
    ~CZRIndependentPopupHeader() override;

    void setType(CZRIndependentPopup::Type type);
    CZRIndependentPopup::Type type() const { return m_type; }
    void setTitles(const QStringList &titles, int current);
    QString currentTitle() const;
    void selectTitle(int index);
    int currentTitleIndex() const { return m_currentIndex; }

    void setMinimizeVisible(bool visible);
    void setMaximizeVisible(bool visible);
    void setCloseVisible(bool visible);
    void setSeparatorVisible(bool visible);
    void setExpandVisible(bool visible);
    void setPinVisible(bool visible);
    void setPinned(bool pinned);
    void setNavigationState(bool backEnabled, bool forwardEnabled);
    void setTitleActionsWidget(QWidget *widget);

    void toggleMaximized();
    void refreshMaximizeButton();
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    CZRPopupAction *makeAction(const char *name, const QString &tip, Qt::FocusPolicy focus);
    void applyTabStyles();
    void applyWindowButtonIcons();
    int dragBand() const;
    int titleActionsWidth() const;

    // Has no default value, unlike the pointers below, so the constructor must set it.
    CZRIndependentPopup *m_popup;
    // A QPointer, because it turns null by itself when the widget is deleted elsewhere; test it
    // before use.
    QPointer<QWidget> m_titleActions;
    CZRIndependentPopup::Type m_type = CZRIndependentPopup::kSingleFlow;
    QStringList m_titles;
    // -1 stands for no current title, which is the state before any titles are set.
    int m_currentIndex = -1;
    QList<CZRPopupAction *> m_tabs;
    QList<ZRSeparator *> m_tabSeparators;
    CZRPopupAction *m_close = nullptr;
    CZRPopupAction *m_minimize = nullptr;
    CZRPopupAction *m_maximize = nullptr;
    CZRPopupAction *m_back = nullptr;
    CZRPopupAction *m_forward = nullptr;
    CZRPopupAction *m_expand = nullptr;
    CZRPopupAction *m_pin = nullptr;
    CZRPopupAction *m_detach = nullptr;
    CZRPopupAction *m_more = nullptr;
    ZRSeparator *m_bottomSeparator = nullptr;
    // The starting look: everything flagged here shows except the pin button, which has to be
    // asked for.
    bool m_minimizeVisible = true;
    bool m_maximizeVisible = true;
    bool m_closeVisible = true;
    bool m_separatorVisible = true;
    bool m_expandVisible = true;
    bool m_pinVisible = false;
    bool m_pinned = false;
    ZRWindowDragger m_drag;
    bool m_maximized = false;
    QSize m_sizeBeforeMaximize;
};
