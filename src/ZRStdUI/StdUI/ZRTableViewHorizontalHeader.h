#pragma once

#include "ZRStdUI/StdUI/ZRHeaderStyle.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStyleOptionViewItem>

#include <array>
#include <memory>

class ZRHeaderSectionDelegate;
class ZRSvgIconRenderer;

// The themed horizontal header of ZRTableView: leading frozen sections stay in
// place while the others scroll, sort indicators are SVG arrows (one beside the
// title, or the dual-tone pair), and sections may have their own alignment,
// padding and painter.
class ZRSTDUI_EXPORT ZRTableViewHorizontalHeader : public QHeaderView
{
    Q_OBJECT
    Q_PROPERTY(int frozenColumnCount READ frozenColumnCount WRITE setFrozenColumnCount NOTIFY frozenColumnCountChanged)
    Q_PROPERTY(bool sectionGridVisible READ sectionGridVisible WRITE setSectionGridVisible)
    Q_PROPERTY(bool topBorderVisible READ topBorderVisible WRITE setTopBorderVisible)
public:
    explicit ZRTableViewHorizontalHeader(QWidget *parent = nullptr);
    ~ZRTableViewHorizontalHeader() override;

    // Negative counts as 0.
    void setFrozenColumnCount(int count);
    // Never more than the section count.
    int frozenColumnCount() const;
    // Summed size of the visible frozen sections; cached.
    int frozenColumnsWidth() const;
    bool isFrozenSection(int logicalIndex) const;
    int lastVisibleFrozenSectionLogicalIndex() const;
    int lastVisibleFrozenSectionVisualIndex() const;
    void setFrozenDividerScrollOnly(bool scrollOnly);
    bool frozenDividerScrollOnly() const;
    // Repaints when changed is not 0 and there is a frozen area.
    void updateFrozenSection(int changed);

    // Frozen sections do not scroll; -1 beyond the sections.
    int sectionViewportPosition(int logicalIndex) const;
    // The inverse of sectionViewportPosition; -1 where no section is.
    int visualIndexAt(int position) const;
    // Whether x lies right of the last visible section.
    bool testEmptyArea(int x) const;
    QStyleOptionViewItem::ViewItemPosition viewItemPosition(int logicalIndex) const;
    void setContentInsetH(int inset);
    int contentInsetH() const;
    int resizeSectionVisualIndex() const; // always -1: the header tracks no resize of its own
    QSize sizeHint() const override;

    // An equal style changes nothing.
    void setHeaderStyle(const ZRHeaderStyle &style);
    ZRHeaderStyle headerStyle() const;
    QFont headerFont() const;
    void setSectionGridVisible(bool visible);
    bool sectionGridVisible() const;
    void setTopBorderVisible(bool visible);
    void setTopBorderPersistentVisible(bool visible);
    bool topBorderVisible() const; // either flag
    bool topBorderPersistentVisible() const;

    void setSectionAlignment(int logicalIndex, Qt::Alignment alignment);
    Qt::Alignment sectionAlignment(int logicalIndex) const;
    void setSectionPadding(int logicalIndex, const QMargins &padding);
    void resetSectionPadding(int logicalIndex);
    QMargins sectionPadding(int logicalIndex) const;
    // Dropped again by a model reset.
    void setSectionMinimumSize(int logicalIndex, int size);
    int sectionMinimumSize(int logicalIndex) const;
    void setSectionSortIndicatorVisible(int logicalIndex, bool visible);
    bool sectionSortIndicatorVisible(int logicalIndex) const;
    // Not owned; a deleted delegate reads as null.
    void setSectionDelegate(int logicalIndex, ZRHeaderSectionDelegate *delegate);
    ZRHeaderSectionDelegate *sectionDelegate(int logicalIndex) const;

    void setModel(QAbstractItemModel *model) override;
    // Also drops the cached frozen width.
    void reset() override;

Q_SIGNALS:
    void frozenColumnCountChanged(int count);

public Q_SLOTS:
    // Drops the cached frozen width.
    void modelDataChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    friend struct ZRTableViewHorizontalHeaderPeer; // tests look at the sort icons
    enum SectionSortState { SortNone = 0, SortAscending = 1, SortDescending = 2 };
    enum SortIcon { UpActive = 0, UpInactive, UpSingle, DownActive, DownInactive, DownSingle, SortIconCount };

    // font: headerFont, worked out once per paint.
    void drawSection(QPainter *painter, const QRect &rect, int logicalIndex, const QFont &font) const;
    void drawDualToneContent(QPainter *painter, const QRect &rect, const QString &title, const QFont &font,
                             Qt::Alignment alignment, bool indicatorVisible, SectionSortState state,
                             const QMargins &padding) const;
    void ensureSortIcons() const;
    void discardSortIcons() const;
    ZRSvgIconRenderer *sortIcon(int icon) const;
    SectionSortState sectionSortState(int logicalIndex) const;
    void clearFrozenWidth();
    void onSectionResized(int logicalIndex);

    mutable int m_frozenWidth = 0; // 0: recompute on the next query
    int m_frozenColumnCount = 0;
    int m_contentInsetH = 0;
    bool m_sectionGridVisible = true;
    bool m_topBorderVisible = false;
    bool m_topBorderPersistentVisible = false;
    bool m_frozenDividerScrollOnly = false;
    ZRHeaderStyle m_style;
    mutable QString m_warnedFontToken;
    QHash<int, QPointer<ZRHeaderSectionDelegate>> m_delegates;
    QHash<int, int> m_minimumSizes;
    QHash<int, Qt::Alignment> m_alignments;
    QHash<int, QMargins> m_paddings;
    QHash<int, bool> m_sortIndicatorVisible;
    mutable std::array<std::unique_ptr<ZRSvgIconRenderer>, SortIconCount> m_sortIcons;
    mutable bool m_sortIconsBuilt = false;
};
