#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QDate>
#include <QWidget>

#include <memory>

class ZRDateRangePopup;

// A compact painted field showing one date or a from-to range with a
// calendar icon; a click opens the calendar popup, whose finished range is
// stored and announced with rangeChanged. When hovered with a value the icon
// becomes a clear icon that restores the default range or empties the field.
// Setters never emit; only user actions do.
class ZRSTDUI_EXPORT ZRDateRangeEdit : public QWidget
{
    Q_OBJECT
public:
    enum class EnZRDateEditMode { kSingle = 0, kRange = 1 };
    Q_ENUM(EnZRDateEditMode)
    enum class EnZRDateEditSize { k24 = 24, k28 = 28 };
    Q_ENUM(EnZRDateEditSize)

    static constexpr int kDefaultWidth = 240;

    explicit ZRDateRangeEdit(QWidget *parent = nullptr);
    ~ZRDateRangeEdit() override;

    QDate from() const;
    QDate to() const;
    bool hasValue() const;
    void setRange(const QDate &from, const QDate &to);
    void setDate(const QDate &date);
    // What the clear icon restores; unset (invalid) means it empties the field.
    void setDefaultRange(const QDate &from, const QDate &to);
    // Invalid dates mean no limit; the popup refuses dates outside them.
    void setDateLimits(const QDate &minimum, const QDate &maximum);
    void setMode(EnZRDateEditMode mode);
    EnZRDateEditMode mode() const;
    void setSizeLevel(EnZRDateEditSize size);
    EnZRDateEditSize sizeLevel() const;
    void setClearable(bool clearable);
    bool isClearable() const;
    // Right-aligned for Qt::AlignRight, else left-aligned; a negative offset means 4.
    void setPopupPlacement(Qt::AlignmentFlag alignment, int offset);
    bool isPopupVisible() const;
    // Null until the first opening.
    ZRDateRangePopup *popup() const;
    QString iconName() const;
    QString iconColorToken() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rangeChanged(const QDate &from, const QDate &to);
    void cleared();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct ZRDateRangeEditPeer; // tests set and expire the reopen guard
    // A click within this time after the popup closed does not reopen it.
    void setReopenGuardMs(int ms);
    void expireReopenGuard();
    void openPopup(int focusField);
    void onPopupCommitted(const QDate &from, const QDate &to);
    void onPopupClosed();
    void clearToDefault();
    bool showsClear() const;
    void syncIcon();
    void layoutIcon();
    QRect iconBoxRect() const;
    void setHovered(bool hovered);

    struct Private;
    std::unique_ptr<Private> d;
};
