#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QDate>
#include <QWidget>

#include <array>

// The calendar popup of the date-range edit: edits a draft range by clicks
// on one or two month calendars or by typed digits, and hands back a
// finished range. A commit hides the popup (closed) and then emits
// committed(from, to).
class ZRSTDUI_EXPORT ZRDateRangePopup : public QWidget
{
    Q_OBJECT
public:
    class CalendarPanel;

    explicit ZRDateRangePopup(QWidget *parent = nullptr);
    ~ZRDateRangePopup() override;

    // anchor: the edit's rectangle in global coordinates. A negative offset
    // means 4 pixels.
    void openFor(const QRect &anchor, const QDate &from, const QDate &to, int focusField, bool alignRight,
                 int offset);
    void setRangeMode(bool range);
    bool rangeMode() const;
    void setClearable(bool clearable);
    void setDateLimits(const QDate &minimum, const QDate &maximum);

    int activeField() const;
    void setActiveField(int field);
    QDate draftFrom() const;
    QDate draftTo() const;
    QDate leftMonth() const;
    QDate rightMonth() const;
    QDate hoverDate() const;
    // Typed digits with "/" separators, else the field's draft date.
    QString fieldText(int field) const;
    // Eight typed digits that give no selectable date.
    bool fieldInvalid(int field) const;
    bool isSelectable(const QDate &date) const;
    // Whether the input row's reset link would act.
    bool resetEnabled() const;
    CalendarPanel *calendarPanel(int index) const;
    QWidget *card() const;
    QWidget *inputRow() const;

    void pickDate(int field, const QDate &date);
    void tryCommit();
    void resetDraft();
    void repaintParts();
    void refreshAppearance();
    void relayoutParts();

    static QDate parseTypedDate(const QString &digits);

Q_SIGNALS:
    void draftChanged();
    void committed(const QDate &from, const QDate &to);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Panel;
    class InputRow;

    QSize cardSize() const;
    QDate rightPanelMonth() const;
    void computeMonths(const QDate &from, const QDate &to);
    void refreshShadow();

    bool m_rangeMode = true;
    bool m_clearable = true;
    QDate m_minimum;
    QDate m_maximum;
    QDate m_draftFrom;
    QDate m_draftTo;
    int m_activeField = 0;
    bool m_toPickedFirst = false;
    std::array<QString, 2> m_typed;
    QDate m_leftMonth;
    QDate m_hoverDate;
    QDate m_initialFrom;
    QDate m_initialTo;
    QDate m_rightMonth;
    int m_marginH = 40;
    int m_marginTop = 8;
    Panel *m_card = nullptr;
    InputRow *m_inputRow = nullptr;
    std::array<CalendarPanel *, 2> m_panels{};
};
