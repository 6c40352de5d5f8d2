/*
 * Centres an empty-state widget with a retry action and swallows the mouse events that reach the
 * view itself, so they do not travel on to the parent.
 */
#include "ZRQuote/WatchList/Page/ZRWatchListFailureView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"

#include <QEvent>
#include <QVBoxLayout>

ZRWatchListFailureView::ZRWatchListFailureView(QWidget *parent)
    : QWidget(parent)
    , m_state(new ZREmptyState(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(m_state, 0, Qt::AlignCenter);
    m_state->setKind(FEmptyStateKind::NoNetwork);
    m_state->showEmptyState();
    retranslate();
}

ZRWatchListFailureView::~ZRWatchListFailureView() = default;

void ZRWatchListFailureView::retranslate()
{
    // Called by the constructor and again on a language change; setting the action anew replaces
    // its label and passes the same retry signal on.
    m_state->setText(IZRLang::tr(40004));
    m_state->setAction(IZRLang::tr(40005), [this] { Q_EMIT retryRequested(); });
}

bool ZRWatchListFailureView::event(QEvent *event)
{
    // Returning true here skips QWidget's own mouse handlers, while other events, such as paint
    // and resize, take the normal path.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}
