/*
 * Joins a popup to its own header widget: the header is placed first in the content area's layout,
 * and the title, type and button setters pass straight through to it. The header keeps that state
 * and raises the popup's signals for user actions, so this class stores nothing but the header
 * pointer. What it handles itself is the placing of content under the header, the closed signal
 * and window state changes.
 */
#include "ZRStdUI/StdUI/Popup/CZRIndependentPopup.h"

#include "ZRStdUI/StdUI/Popup/CZRIndependentPopupHeader.h"

#include <QCloseEvent>
#include <QVBoxLayout>

CZRIndependentPopup::CZRIndependentPopup(QWidget *parent)
    : ZRPopup(parent)
{
    m_header = new CZRIndependentPopupHeader(this, contentArea());
    setObjectName(QStringLiteral("zrIndependentPopup"));
    setTitleBarVisible(false);
    // The cast is unchecked and relies on the base class giving the content area a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(contentArea()->layout());
    layout->insertWidget(0, m_header);
    // While there is no content, the header stays at the top of the area.
    layout->setAlignment(Qt::AlignTop);
}

CZRIndependentPopup::~CZRIndependentPopup()
{
    // Deleted here while the popup is still a complete object of this class, because the header
    // holds a pointer to it. Deleting a child also takes it off its parent's list, so it isn't
    // destroyed twice.
    delete m_header;
}

void CZRIndependentPopup::setContentWidget(QWidget *widget)
{
    ZRPopup::setContentWidget(widget);
    // The base call must come first: setStretchFactor only finds a widget that is already in this
    // layout. The top alignment is dropped for real content so that it can fill the height below
    // the header.
    auto *layout = static_cast<QVBoxLayout *>(contentArea()->layout());
    layout->setAlignment(widget ? Qt::Alignment() : Qt::AlignTop);
    if (widget)
        layout->setStretchFactor(widget, 1);
}

QWidget *CZRIndependentPopup::independentHeader() const
{
    return m_header;
}

void CZRIndependentPopup::setType(Type type)
{
    // The check relies on kSingleFlow being the first and kPanel the last value; a type added
    // behind kPanel is dropped until this bound moves.
    if (type < kSingleFlow || type > kPanel)
        return;
    m_header->setType(type);
}

CZRIndependentPopup::Type CZRIndependentPopup::type() const
{
    return m_header->type();
}

void CZRIndependentPopup::setTitles(const QStringList &titles, int current)
{
    m_header->setTitles(titles, current);
}

void CZRIndependentPopup::setTitle(const QString &title)
{
    m_header->setTitles({title}, 0);
}

QString CZRIndependentPopup::title() const
{
    return m_header->currentTitle();
}

void CZRIndependentPopup::setCurrentTitleIndex(int index)
{
    // A real change emits currentTitleChanged, unlike setTitles, which sets the index silently.
    m_header->selectTitle(index);
}

int CZRIndependentPopup::currentTitleIndex() const
{
    return m_header->currentTitleIndex();
}

void CZRIndependentPopup::setMinimizeVisible(bool visible)
{
    m_header->setMinimizeVisible(visible);
}

void CZRIndependentPopup::setMaximizeVisible(bool visible)
{
    m_header->setMaximizeVisible(visible);
}

void CZRIndependentPopup::setCloseVisible(bool visible)
{
    m_header->setCloseVisible(visible);
}

void CZRIndependentPopup::setSeparatorVisible(bool visible)
{
    m_header->setSeparatorVisible(visible);
}

void CZRIndependentPopup::setExpandVisible(bool visible)
{
    m_header->setExpandVisible(visible);
}

void CZRIndependentPopup::setPinVisible(bool visible)
{
    m_header->setPinVisible(visible);
}

void CZRIndependentPopup::setPinned(bool pinned)
{
    m_header->setPinned(pinned);
}

void CZRIndependentPopup::setNavigationState(bool backEnabled, bool forwardEnabled)
{
    m_header->setNavigationState(backEnabled, forwardEnabled);
}

void CZRIndependentPopup::setTitleActionsWidget(QWidget *widget)
{
    m_header->setTitleActionsWidget(widget);
}

void CZRIndependentPopup::paintEvent(QPaintEvent *event)
{
    ZRPopup::paintEvent(event);
}

void CZRIndependentPopup::closeEvent(QCloseEvent *event)
{
    // Hidden, not deleted: the owner may present it again.
    QWidget::closeEvent(event);
    // Plain hide() sends no close event and so doesn't get here; a refused close stays silent too.
    if (event->isAccepted())
        Q_EMIT closed();
}

void CZRIndependentPopup::changeEvent(QEvent *event)
{
    ZRPopup::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_header->refreshMaximizeButton();
}
