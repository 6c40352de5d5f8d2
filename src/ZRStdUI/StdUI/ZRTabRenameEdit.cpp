#include "ZRStdUI/StdUI/ZRTabRenameEdit.h"

#include "ZRStdUI/StdUI/ZRTabBar.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QKeyEvent>

ZRTabRenameEdit::ZRTabRenameEdit(ZRTabBar *bar, QWidget *parent)
    : QLineEdit(parent)
    , m_bar(bar)
{
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    hide();
}

void ZRTabRenameEdit::startEdit(int index)
{
    m_editIndex = index;
    if (m_bar) {
        m_bar->m_renameEdit = this;
        setGeometry(m_bar->tabRect(index));
        setFont(m_bar->font());
        setText(m_bar->tabText(index));
    }
    applyPalette();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void ZRTabRenameEdit::finishEdit(bool accept)
{
    if (m_editIndex < 0)
        return;
    if (accept) {
        const QString name = text().trimmed();
        if (!name.isEmpty())
            Q_EMIT renameFinished(m_editIndex, name);
    }
    hide();
}

void ZRTabRenameEdit::followTab(const std::function<int(int)> &map)
{
    if (m_editIndex < 0)
        return;
    m_editIndex = map(m_editIndex);
    if (m_editIndex < 0)
        hide();
    else if (m_bar && isVisible())
        setGeometry(m_bar->tabRect(m_editIndex));
}

void ZRTabRenameEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_editIndex >= 0) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finishEdit(true);
            return;
        case Qt::Key_Escape:
            hide();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ZRTabRenameEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_editIndex >= 0 && isVisible())
        finishEdit(true);
    QLineEdit::focusOutEvent(event);
}

void ZRTabRenameEdit::showEvent(QShowEvent *event)
{
    applyPalette();
    QLineEdit::showEvent(event);
}

void ZRTabRenameEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && isVisible() && !ZRThemeManager::inSkinClearPass()) {
        m_selection.setToken(m_selection.token());
        m_selectedText.setToken(m_selectedText.token());
        applyPalette();
    }
    QLineEdit::changeEvent(event);
}

void ZRTabRenameEdit::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::All, QPalette::Highlight, m_selection.value());
    p.setColor(QPalette::All, QPalette::HighlightedText, m_selectedText.value());
    if (m_bar) {
        p.setColor(QPalette::All, QPalette::Text, m_bar->textColor());
        p.setColor(QPalette::All, QPalette::Base, m_bar->bgColor());
    }
    setPalette(p);
}
