/*
 * Builds a frameless window from a title row, a navigation bar and a web view, and keeps the three
 * in step. Clicks and typed addresses go down to the web view; its signals come back to update the
 * title, the address line and the buttons, so the bar shows what the page reports and not what was
 * asked for. m_pageUrl follows the page's address and is the base for resolving and routing new
 * page requests. initUi has to run before connectWebSignals, which connects the widgets it
 * creates.
 */
#include "ZRWebView/WebView/ZRWebViewDialog.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRWebView/WebView/ZRPageTarget.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kZRDialogWidth = 720;
constexpr int kZRDialogHeight = 520;
constexpr int kZRDialogTitleHeight = 36;

} // namespace

ZRWebViewDialog::ZRWebViewDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The dialog deletes itself on close, so it has to be created with new, and a plain pointer
    // kept by a caller dangles once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    initUi();
    connectWebSignals();
    // Bound with this as the key, which the destructor hands to unBind, so the captured pointer is
    // not called after the dialog is gone.
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { close(); }, this);
}

ZRWebViewDialog::~ZRWebViewDialog()
{
    IZRMessageDispatch::unBind(this);
}

void ZRWebViewDialog::initUi()
{
    setMinimumSize(480, 360);
    resize(kZRDialogWidth, kZRDialogHeight);

    auto *titleBar = new QWidget(this);
    titleBar->setFixedHeight(kZRDialogTitleHeight);
    m_titleLabel = new ZRLabel(m_dialogTitle, titleBar);
    // Titles come from pages: shown as they are, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setTextOverflow(ZRLabel::kElideRight);
    m_titleLabel->installEventFilter(this);

    m_closeButton = new ZRIconButton(QStringLiteral("btn_flyouts_close_16.svg"), FIconColorStyle::H1, titleBar);
    m_closeButton->setHoverBackground(true);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);

    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(12, 0, 4, 0);
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(m_closeButton, 0);

    m_navBar = new QWidget(this);
    m_backButton = new ZRIconButton(QStringLiteral("icon_back_20.svg"), FIconColorStyle::H1, m_navBar);
    m_backButton->setToolTip(QStringLiteral("后退"));
    m_forwardButton = new ZRIconButton(QStringLiteral("icon_back_20.svg"), FIconColorStyle::H1, m_navBar);
    m_forwardButton->setRotate(180);
    m_forwardButton->setToolTip(QStringLiteral("前进"));
    m_refreshButton = new ZRButton(m_navBar);
    m_refreshButton->setZrStyle(ZRButton::kSecondary);
    m_refreshButton->setCompact(true);
    m_refreshButton->setText(QStringLiteral("刷新"));
    m_urlEdit = new ZRLineEdit(m_navBar);
    m_urlEdit->setPlaceholderText(QStringLiteral("输入网址后回车打开"));

    auto *navRow = new QHBoxLayout(m_navBar);
    navRow->setContentsMargins(8, 4, 8, 4);
    navRow->setSpacing(6);
    navRow->addWidget(m_backButton, 0);
    navRow->addWidget(m_forwardButton, 0);
    navRow->addWidget(m_refreshButton, 0);
    navRow->addWidget(m_urlEdit, 1);
    m_navBar->setVisible(m_navStyle == kNavBarDefault);

    m_webView = new ZRWebViewWidget(this);
    connect(m_backButton, &QAbstractButton::clicked, m_webView, &ZRWebViewWidget::goBack);
    connect(m_forwardButton, &QAbstractButton::clicked, m_webView, &ZRWebViewWidget::goForward);
    connect(m_refreshButton, &QAbstractButton::clicked, m_webView, &ZRWebViewWidget::reload);
    connect(m_urlEdit, &QLineEdit::returnPressed, this, &ZRWebViewDialog::onUrlEdited);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(m_navBar);
    layout->addWidget(m_webView, 1);
    updateNavButtons();
}

void ZRWebViewDialog::connectWebSignals()
{
    connect(m_webView, &ZRWebViewWidget::titleChangeRequested, this,
            [this](const QString &title) { m_titleLabel->setText(title); });
    connect(m_webView, &ZRWebViewWidget::closeRequested, this, &QWidget::close);
    connect(m_webView, &ZRWebViewWidget::closeButtonVisibilityRequested, m_closeButton, &QWidget::setVisible);
    connect(m_webView, &ZRWebViewWidget::newPageRequested, this,
            [this](const QString &url, const QString &title, bool) { openNewPage(url, title); });
    // Connected before the signal is forwarded below: Qt calls slots in connection order, so a
    // listener of the dialog's own urlChanged finds the address line already updated.
    connect(m_webView, &ZRWebViewWidget::urlChanged, this, [this](const QString &url) {
        m_pageUrl = url;
        // Setting the same text again would move the cursor and clear the selection and undo
        // history.
        if (m_urlEdit->text() != url)
            m_urlEdit->setText(url);
    });
    connect(m_webView, &ZRWebViewWidget::navigationStateChanged, this, [this](bool back, bool forward) {
        m_backButton->setEnabled(back);
        m_forwardButton->setEnabled(forward);
    });
    connect(m_webView, &ZRWebViewWidget::urlChanged, this, &ZRWebViewDialog::urlChanged);
    connect(m_webView, &ZRWebViewWidget::titleChanged, this, &ZRWebViewDialog::titleChanged);
}

// The address is resolved against the current page, so a relative one works: on a page at
// /news/list.html, "item.html" becomes /news/item.html. An empty one would resolve to the page
// itself and open it a second time, hence the early return.
void ZRWebViewDialog::openNewPage(const QString &url, const QString &title)
{
    if (url.trimmed().isEmpty())
        return;
    const QUrl target = QUrl(m_pageUrl).resolved(QUrl(url.trimmed(), QUrl::TolerantMode));
    switch (ZRPageTarget::route(QUrl(m_pageUrl), target)) {
    case ZRPageTarget::Route::Page: {
        // Lives on its own: it outlasts the dialog that opened it.
        auto *dialog = new ZRWebViewDialog;
        if (!title.isEmpty())
            dialog->setDialogTitle(title);
        dialog->openUrl(target.toString(QUrl::FullyEncoded));
        dialog->show();
        return;
    }
    case ZRPageTarget::Route::SystemBrowser:
        ZRPageTarget::openInSystemBrowser(target);
        return;
    case ZRPageTarget::Route::Refused:
        ZRLOG_WARN(Web, "[webview] new page refused: scheme '{}'", target.scheme());
        return;
    }
}

void ZRWebViewDialog::openUrl(const QString &url)
{
    // Set at once and not on the first urlChanged, so that a new page request coming before it
    // already has a base to resolve against.
    m_pageUrl = url;
    m_webView->loadUrl(url);
}

void ZRWebViewDialog::setDialogTitle(const QString &title)
{
    m_dialogTitle = title;
    m_titleLabel->setText(title);
}

void ZRWebViewDialog::setNavBarStyle(NavBarStyle style)
{
    m_navStyle = style;
    m_navBar->setVisible(style == kNavBarDefault);
}

void ZRWebViewDialog::setKeepTopOnTop(bool onTop)
{
    // Qt hides a window whose flags change, so a dialog already on screen needs show() again after
    // this call.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void ZRWebViewDialog::setModal(bool modal)
{
    // On a visible window Qt applies a new modality only after it has been hidden and shown again.
    setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
}

void ZRWebViewDialog::setWindowSize(int width, int height)
{
    // The minimum size from initUi still holds: asking for 300 by 200 gives 480 by 360.
    resize(width, height);
}

void ZRWebViewDialog::onUrlEdited()
{
    // m_pageUrl is left alone here; it changes when the web view reports the new address.
    const QString url = m_urlEdit->text().trimmed();
    if (!url.isEmpty())
        m_webView->loadUrl(url);
}

void ZRWebViewDialog::updateNavButtons()
{
    if (!m_webView || !m_backButton || !m_forwardButton)
        return;
    // Gives the buttons their starting state; later changes arrive through navigationStateChanged.
    m_backButton->setEnabled(m_webView->canGoBack());
    m_forwardButton->setEnabled(m_webView->canGoForward());
}

bool ZRWebViewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_titleLabel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // The offset from the window's corner to the pointer stays fixed during a drag. A press at
        // (500, 310) on a window at (400, 300) stores (100, 10), and a move to (520, 330) then
        // puts the window at (420, 320).
        m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            break;
        move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
        // The release is passed on, not consumed, so the label still handles it.
        m_dragging = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ZRWebViewDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void ZRWebViewDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ZRTokenColor(QStringLiteral("ct-block-prominent")).value());
}
