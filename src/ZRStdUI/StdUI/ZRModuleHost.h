#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class ZRDrawer;

// A module page: its main view and a drawer beside it (inline) or over it
// (overlay). Shows, hides and raises the drawer as the drawer reports its
// opened state. The drawer mode is taken when the drawer is set.
class ZRSTDUI_EXPORT ZRModuleHost : public QWidget
{
    Q_OBJECT
public:
    explicit ZRModuleHost(QWidget *parent = nullptr);

    // The previous main view is deleted later.
    void setMainView(QWidget *view);
    QWidget *mainView() const;
    // The previous drawer is hidden and no longer reports here; not deleted.
    void setDrawer(ZRDrawer *drawer);
    ZRDrawer *drawer() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyDrawerMode();
    void syncDrawerVisibility();

    QHBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_mainView;
    QPointer<ZRDrawer> m_drawer;
};
