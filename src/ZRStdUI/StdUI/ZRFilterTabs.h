#pragma once

#include "ZRStdUI/StdUI/ZRFilterTab.h"

#include <QList>
#include <QPointer>

class ZRSvgWidget;

// A row of filter chips with single selection by a caller-given id,
// horizontal wheel scrolling when the chips overflow, and an optional
// trailing action button at the right end.
class ZRSTDUI_EXPORT ZRFilterTabs : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString text;
        int id = 0;
    };

    explicit ZRFilterTabs(QWidget *parent = nullptr);

    // Replaces the chips, reusing them by id; never changes the selection
    // and emits nothing.
    void syncTabs(const QList<Item> &items);
    ZRFilterTab *addTab(const QString &text, int id);
    // Removes every chip; the current id becomes -1 without a signal.
    void clear();

    // An id no chip carries is ignored; -1 deselects every chip.
    void setCurrentId(int id);
    int currentId() const;
    int count() const;

    void setSpacing(int spacing);
    int spacing() const;
    void setTabSize(ZRFilterTab::ZRFilterTabSize size);
    ZRFilterTab::ZRFilterTabSize tabSize() const;
    void setTabStyle(ZRFilterTab::ZRFilterTabStyle style);
    ZRFilterTab::ZRFilterTabStyle tabStyle() const;

    // An SVG file name; empty removes the trailing button.
    void setTrailingAction(const QString &svgName);
    QString trailingAction() const;
    void setTrailingActive(bool active);
    bool trailingActive() const;
    // Null without a trailing action; callers anchor their menu under it.
    QRect trailingButtonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int id);
    void trailingClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct ZRFilterTabsPeer;
    struct Entry
    {
        ZRFilterTab *tab = nullptr;
        int id = 0;
    };

    ZRFilterTab *createTab(const QString &text, int id);
    static void destroyTab(ZRFilterTab *tab);
    int indexOfId(int id) const;
    bool matches(const QList<Item> &items) const;
    void relayout();
    void clampOffset();
    void ensureCurrentVisible();
    int maxOffset() const;
    int memberAreaWidth() const;
    int memberTop() const;
    int membersWidth() const;
    QRect trailingRect() const;
    int trailingWidth() const;
    bool hasTrailing() const;
    void applyTrailingIconToken();

    QList<Entry> m_members;
    int m_currentId = -1;
    int m_offset = 0;
    int m_spacing = 6;
    ZRFilterTab::ZRFilterTabSize m_tabSize = ZRFilterTab::ZRFilterTabSize::k24;
    ZRFilterTab::ZRFilterTabStyle m_tabStyle = ZRFilterTab::ZRFilterTabStyle::kSecondary;
    QWidget *m_memberArea = nullptr;
    QPointer<ZRSvgWidget> m_trailing;
    QString m_trailingAction;
    bool m_trailingActive = false;
};
