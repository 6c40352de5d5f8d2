#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFrame>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class ZRChartFrame;
class ZRIndicatorParam;

// The chart's indicator panel: switches the main and sub indicators on and
// off, unfolds the parameters of one switched-on indicator inline, and sets
// the candle style, the now-price line and trade points. Every change goes
// to the frame at once (which recomputes and writes the settings file);
// there is no confirm or cancel. In time share only a note shows. A popup
// window that deletes itself when closed; once its frame is gone it does
// nothing. Main thread only.
class ZRUIKIT_EXPORT ZRChartIndicatorPopup : public QFrame
{
    Q_OBJECT
public:
    explicit ZRChartIndicatorPopup(ZRChartFrame *frame, QWidget *parent = nullptr);
    ~ZRChartIndicatorPopup() override;

    // Empties and rebuilds every row from the frame's state now.
    void refresh();

    // The indicator whose editor is unfolded; None when none.
    EnZRIndicatorType expandedType() const { return m_expandedType; }

private:
    using Action = std::function<void()>;

    void addSectionTitle(const QString &text);
    void addIndicatorRow(const QString &title, bool on, const Action &add, const Action &remove,
                         const Action &unfold);
    void addIndicatorList(const QList<EnZRIndicatorType> &types, bool main);
    void addParamEditor(EnZRIndicatorType type);
    void addCandleStyleRow();
    void addChoiceRow(const QString &title, bool current, const std::function<void(bool)> &choose);
    void addTwoChoiceRow(const QString &title, bool current, const std::array<uint, 2> &choiceIds,
                         const std::function<void(bool)> &choose);
    // A row with its title label; the caller adds the buttons to the line.
    QHBoxLayout *addRow(const QString &title, const QString &titleColour);
    void applyEditor(EnZRIndicatorType type, QWidget *editor);
    void fitToContent();

    QPointer<ZRChartFrame> m_frame;
    QVBoxLayout *m_content = nullptr;
    EnZRIndicatorType m_expandedType = EnZRIndicatorType::None;
};

// A new default parameter object of the type's class; null for other types.
ZRUIKIT_EXPORT std::shared_ptr<ZRIndicatorParam> zrMakeIndicatorParam(EnZRIndicatorType type);
