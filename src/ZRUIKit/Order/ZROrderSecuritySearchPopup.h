#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFrame>
#include <QMargins>
#include <QList>
#include <QPointer>
#include <QString>

class QPainter;
class QVBoxLayout;
class ZROrderSearchResultRow;
struct ZRSecurityRecord;

// The drop-down of security search results under a code edit: at most six
// rows of market tag, symbol and name with the typed keyword highlighted, or
// an empty state. A click on a row emits the security's full code. It never
// takes the keyboard focus, so typing stays in the edit; Escape in the edit
// or the popup, a click outside both, focus moving elsewhere, or the anchor's
// window hiding, closing or deactivating closes it. Made for one search, it
// deletes itself once hidden: keep it in a QPointer. Main thread.
class ZRUIKIT_EXPORT ZROrderSecuritySearchPopup : public QFrame
{
    Q_OBJECT
public:
    struct Item
    {
        QString market;   // "hk", "us", "sh", "sz", "bj" ...
        QString symbol;   // as shown
        QString name;     // in the current language
        QString fullCode; // market followed by symbol ("hk00700")
    };

    static constexpr int kMaxRows = 6;
    static constexpr int kRowHeight = 32;

    explicit ZROrderSecuritySearchPopup(QWidget *parent = nullptr);
    ~ZROrderSecuritySearchPopup() override;

    // Shows the items under the anchor, or only re-highlights them when the
    // same list is already shown. Nothing for a null anchor, or for no items
    // without the empty state.
    void popupUnder(const QWidget *anchor, const QList<Item> &items, const QString &keyword);
    // A fixed panel width; 0 or less: the anchor's width.
    void setPanelWidth(int width);
    // Widgets under the anchor the list covers whole or not at all (the
    // fields of a form): the panel grows past each shown one it would end
    // across, to the gap under it, so that none shows cut in half.
    void setKeptWhole(const QList<QWidget *> &widgets);
    void setShowsEmptyState(bool shows);

    // Market and symbol of the record, its name (short name first) in the current language.
    static Item itemOf(const ZRSecurityRecord &record);
    // The text elided into the rectangle, the first occurrence of the keyword
    // (any case) in the highlight colour, the rest in the normal colour.
    static void drawHighlightedText(QPainter *painter, const QRect &rect, const QString &text, const QString &keyword,
                                    const QColor &normal, const QColor &highlight);

Q_SIGNALS:
    void itemChosen(const QString &fullCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyShadowMetrics();
    int panelWidthFor(const QWidget *anchor) const;
    // The height of a panel of `contentHeight` that ends across none of the kept-whole widgets.
    int panelHeightClearOf(int contentHeight) const;
    int rebuildContent(const QList<Item> &items);
    void placeUnderAnchor();
    bool sameItems(const QList<Item> &items) const;
    void choose(const QString &fullCode);

    QPointer<const QWidget> m_anchor;
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QList<ZROrderSearchResultRow *> m_rows;
    int m_panelWidth = 0;
    int m_panelHeight = 0; // of the rows or the empty state
    QList<QPointer<QWidget>> m_keptWhole;
    // Null where the screen cannot compose.
    QMargins m_shadowMargins;
    bool m_showsEmptyState = false;
    QList<Item> m_items;
    QString m_keyword;
};
