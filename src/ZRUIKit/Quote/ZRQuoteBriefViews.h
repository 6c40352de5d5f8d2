#pragma once

// The widgets of the brief card's repeated parts, kept by the card so that a
// snapshot only sets texts, tokens and visibility on them. The card makes
// them once: the metric cells when a snapshot first needs them, the rest in
// its constructor.

#include <QList>

class QPushButton;
class QWidget;
class ZRIconButton;
class ZRLabel;
class ZRSvgWidget;

// One metric: name, footnote, hint button over a value. The hint button is
// null until a metric of the cell has a hint.
struct ZRBriefMetricCellView {
    QWidget *cell = nullptr;
    QWidget *header = nullptr;
    ZRLabel *nameLabel = nullptr;
    ZRLabel *subLabel = nullptr;
    ZRLabel *valueLabel = nullptr;
    QPushButton *hintButton = nullptr;
    ZRSvgWidget *hintIcon = nullptr;
};

// A block of up to 8 cells.
struct ZRBriefMetricGroupView {
    QWidget *group = nullptr;
    QList<ZRBriefMetricCellView> cells;
};

// A column of 2 blocks; only the first shows while the grid is collapsed.
struct ZRBriefMetricColumnView {
    QWidget *column = nullptr;
    QList<ZRBriefMetricGroupView> groups;
};

// An after-hours or night block: its row and its detail panel of 4 slots.
struct ZRBriefSessionView {
    QWidget *block = nullptr;
    ZRLabel *titleLabel = nullptr;
    QPushButton *aboutButton = nullptr;
    ZRLabel *timeLabel = nullptr;
    ZRLabel *priceLabel = nullptr;
    ZRLabel *changeLabel = nullptr;
    ZRLabel *percentLabel = nullptr;
    ZRIconButton *toggleButton = nullptr;
    ZRSvgWidget *arrowIcon = nullptr;
    QWidget *detailPanel = nullptr;
    QList<ZRLabel *> detailNames;
    QList<ZRLabel *> detailValues;
};
