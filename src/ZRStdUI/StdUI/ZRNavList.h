#pragma once

#include "ZRStdUI/StdUI/ZRNavItem.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QWidget>

#include <functional>

class ZRSvgWidget;

// The vertical navigation rail of a main window: a logo and below it a
// column of entries, one of them current. Below a width threshold it turns
// compact (a smaller logo, narrow stacked entries). Entries are never removed.
class ZRSTDUI_EXPORT ZRNavList : public QWidget
{
    Q_OBJECT
public:
    explicit ZRNavList(QWidget *parent = nullptr);

    // The first entry becomes current without the current-changed callback.
    int addItem(const QString &iconName, const QString &activeIconName, const QString &text);
    int addItem(const QString &iconName, const QString &text);
    // False outside [0, count); true and nothing else for the current index.
    bool setCurrentIndex(int index);
    int currentIndex() const;
    int itemCount() const;
    ZRNavItem *itemAt(int index) const;
    QString itemText(int index) const;
    void setItemText(int index, const QString &text);
    // Applies to the entries present only.
    void setColors(const ZRNavItem::ZRNavItemColors &colors);
    // 0: never compact.
    void setCompactThreshold(int threshold);
    int compactThreshold() const;
    bool isCompact() const;
    void setLogoIconName(const QString &name, const QString &compactName);
    QString logoIconName() const;
    QString compactLogoIconName() const;
    ZRSvgWidget *logo() const { return m_logo; }

    void setCurrentChangedCallback(std::function<void(int)> callback);
    // Called for every click, also on the current entry.
    void setItemClickedCallback(std::function<void(int)> callback);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyCompact();
    void applyLogoIcon();
    int compactItemWidth() const;
    void relayout();

    ZRSvgWidget *m_logo = nullptr;
    QList<ZRNavItem *> m_items;
    QString m_logoName;
    QString m_compactLogoName;
    QString m_appliedLogoName;
    int m_compactThreshold = 0;
    int m_currentIndex = -1;
    std::function<void(int)> m_currentChanged;
    std::function<void(int)> m_itemClicked;
};
