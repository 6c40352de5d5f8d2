#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QWidget>

// A light painted strip of text tabs addressed by the caller's ids; reports
// the user's choice with currentChanged.
class ZRSTDUI_EXPORT ZRPageTabs : public QWidget
{
    Q_OBJECT
public:
    explicit ZRPageTabs(QWidget *parent = nullptr);

    void addTab(const QString &text, int id, bool enabled = true);
    void setTabText(int id, const QString &text);
    void setTabEnabled(int id, bool enabled);
    void clear();
    // Does not Q_EMIT currentChanged; any id is accepted.
    void setCurrentId(int id);
    int currentId() const { return m_currentId; }
    int count() const { return int(m_tabs.size()); }
    // Where the tab at index lies in the strip; index in 0..count() - 1.
    QRect tabRect(int index) const;
    void setHoverHighlightEnabled(bool on);
    bool hoverHighlightEnabled() const { return m_hoverHighlight; }
    void setBackgroundToken(const QString &token);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Tab
    {
        QString text;
        int id = -1;
        bool enabled = true;
        int width = 0;
    };

    int indexOfId(int id) const;
    int indexAt(const QPoint &pos) const;
    int memberLeft(int index) const;
    void relayout();
    void refreshFontSize();
    QFont tabFont(bool current, bool enabled) const;
    QColor textColor(bool enabled) const;

    QList<Tab> m_tabs;
    int m_currentId = -1;
    int m_hoverId = -1;
    bool m_hoverHighlight = true;
    int m_fontPx = 14;
    QString m_backgroundToken;
};
