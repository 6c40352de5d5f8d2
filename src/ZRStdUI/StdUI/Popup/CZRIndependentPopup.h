#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

#include <QStringList>

class CZRIndependentPopupHeader;

// A popup that behaves like a small window of its own: a header with window
// buttons (minimise, maximise or restore, close), titles shown as tabs and,
// by type, navigation arrows, an expand action or the pin, detach and more
// actions of a detached panel. Closing only hides it and emits closed; the
// owner may present it again.
class ZRSTDUI_EXPORT CZRIndependentPopup : public ZRPopup
{
    Q_OBJECT

public:
    enum Type : int {
        kSingleFlow = 0,
        kMultiStep = 1,
        kPanel = 2,
    };
    Q_ENUM(Type)

    static constexpr int kStandardHeaderHeight = 36;

    explicit CZRIndependentPopup(QWidget *parent = nullptr);
    ~CZRIndependentPopup() override;

    void setContentWidget(QWidget *widget);
    QWidget *independentHeader() const;

    // Values outside the enumeration are ignored.
    void setType(Type type);
    Type type() const;

    void setTitles(const QStringList &titles, int current = 0);
    void setTitle(const QString &title);
    QString title() const;
    void setCurrentTitleIndex(int index);
    int currentTitleIndex() const;

    void setMinimizeVisible(bool visible);
    void setMaximizeVisible(bool visible);
    void setCloseVisible(bool visible);
    void setSeparatorVisible(bool visible);
    void setExpandVisible(bool visible);
    void setPinVisible(bool visible);
    void setPinned(bool pinned);
    void setNavigationState(bool backEnabled, bool forwardEnabled);
    // The widget stays the caller's: a replaced one is hidden and unparented.
    void setTitleActionsWidget(QWidget *widget);

Q_SIGNALS:
    void closed();
    void currentTitleChanged(int index);
    void expandRequested();
    void pinRequested(bool pinned);
    void detachRequested();
    void moreRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class CZRIndependentPopupHeader;

    CZRIndependentPopupHeader *m_header = nullptr;
};
