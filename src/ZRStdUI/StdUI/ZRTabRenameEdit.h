#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class ZRTabBar;

// The in-place editor of a tab bar's rename flow: a frameless transparent
// line edit that its owner places over the renamed tab, in the bar's font and
// colours. Return, Enter and losing the focus commit; Escape only hides.
class ZRSTDUI_EXPORT ZRTabRenameEdit : public QLineEdit
{
    Q_OBJECT
public:
    ZRTabRenameEdit(ZRTabBar *bar, QWidget *parent);

    void startEdit(int index);
    // Nothing before the first startEdit. The index is kept afterwards, so a
    // later focus loss commits again; the bar ignores such a repeat.
    void finishEdit(bool accept);

    // Keeps the edited tab when the bar removes or moves tabs: map gives the
    // tab's new index, -1 when it was removed, which hides the editor
    // without a commit.
    void followTab(const std::function<int(int)> &map);

Q_SIGNALS:
    void renameFinished(int index, const QString &newName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyPalette();

    QPointer<ZRTabBar> m_bar;
    int m_editIndex = -1;
    ZRTokenColor m_selection{QStringLiteral("ct-block-selected")};
    ZRTokenColor m_selectedText{QStringLiteral("ct-text-h1")};
};
