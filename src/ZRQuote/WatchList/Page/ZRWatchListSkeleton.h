#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QColor>
#include <QList>
#include <QWidget>

class ZRSkeletonBone;

// Grey placeholder bones over the watch-list page while its first load
// runs: a row of tab bones, a header bone and at most nine rows. The bones
// exist only while the skeleton is shown: hiding it deletes them.
class ZRQUOTE_EXPORT ZRWatchListSkeleton : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 9;

    explicit ZRWatchListSkeleton(QWidget *parent = nullptr);
    ~ZRWatchListSkeleton() override;

    void setTopHeights(int tabRowHeight, int headerHeight);
    void setSidePadding(int padding);
    void setTrailingWidth(int width);
    void setDividerInset(int inset);
    void setDisplayMode(int mode);

    // The bones in use, in layout order; none while hidden.
    QList<ZRSkeletonBone *> visibleBones() const;
    int pooledBoneCount() const { return int(m_bones.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    ZRSkeletonBone *takeBone(int x, int y, int width, int height);

    int m_tabRowHeight = 36;
    int m_headerHeight = 32;
    int m_trailingWidth = 24;
    int m_sidePadding = 16;
    int m_dividerInset = 8;
    int m_displayMode = 0;
    QList<ZRSkeletonBone *> m_bones;
    int m_bonesInUse = 0;
    mutable QColor m_dividerColor; // invalid until resolved; dropped on a style change
};
