/*
 * Builds a frameless modal dialog and turns its ways of closing into three signals. The two
 * buttons set m_answered, emit their signal and then close; other closes reach closeEvent with the
 * flag unset, which emits dismissed. exec waits in a nested event loop and maps the first two
 * signals to 1 and 0, dismissed to 2. Button texts follow the application language until the
 * caller sets its own.
 */
#include "ZRStdUI/StdUI/ZRDialog.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRButtonTextIds.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRWindowComposition.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

ZRDialog::ZRDialog(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Without a compositor the window is opaque: its panel is square and
    // fills it, with no rounded backdrop that would show black corners.
    const bool translucent = zrcomposition::useTranslucentBackground(this);
    setFixedWidth(320);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("zrDialogContainer"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setProperty("zrSquare", !translucent);
    outer->addWidget(container);

    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    m_titleLabel = new ZRLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("zrDialogTitle"));
    m_titleLabel->setZrStyle(ZRLabel::kH2);
    titleRow->addWidget(m_titleLabel, 1);
    m_closeIcon = new ZRSvgWidget(container);
    m_closeIcon->setObjectName(QStringLiteral("zrDialogClose"));
    m_closeIcon->setSvgName(QStringLiteral("icon_close_12.svg"));
    m_closeIcon->setIconSize(12);
    m_closeIcon->setFixedSize(12, 12);
    m_closeIcon->setCursor(Qt::PointingHandCursor);
    // The icon's mouse release is picked up in eventFilter, which closes the dialog.
    m_closeIcon->installEventFilter(this);
    titleRow->addWidget(m_closeIcon);
    layout->addLayout(titleRow);

    m_contentLabel = new ZRLabel(container);
    m_contentLabel->setObjectName(QStringLiteral("zrDialogContent"));
    m_contentLabel->setZrStyle(ZRLabel::kBody);
    m_contentLabel->setWordWrap(true);
    layout->addWidget(m_contentLabel);

    m_input = new ZRLineEdit(container);
    m_input->setObjectName(QStringLiteral("zrDialogInput"));
    m_input->setHeightLevel(ZRLineEdit::kHeight30);
    // Hidden explicitly, as is the check box below, so showing the dialog does not reveal it; a
    // child that was never hidden would appear with its parent.
    m_input->hide();
    layout->addWidget(m_input);

    m_checkBox = new ZRCheckBox(container);
    m_checkBox->setObjectName(QStringLiteral("zrDialogCheck"));
    m_checkBox->hide();
    layout->addWidget(m_checkBox);
    layout->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton = new ZRButton(container);
    m_cancelButton->setObjectName(QStringLiteral("zrDialogCancel"));
    m_cancelButton->setZrStyle(ZRButton::kSecondary);
    m_cancelButton->setFixedWidth(80);
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(8);
    m_confirmButton = new ZRButton(container);
    m_confirmButton->setObjectName(QStringLiteral("zrDialogConfirm"));
    m_confirmButton->setZrStyle(ZRButton::kPrimary);
    m_confirmButton->setFixedWidth(80);
    buttons->addWidget(m_confirmButton);
    layout->addLayout(buttons);

    // The flag must be set before close(): closeEvent would otherwise emit dismissed as well, and
    // exec would have its result 1 overwritten with 2. The signal goes out before close(), so
    // directly connected slots run while the dialog is still open and can read the input and the
    // check box.
    connect(m_confirmButton, &QAbstractButton::clicked, this, [this] {
        m_answered = true;
        Q_EMIT confirmed();
        close();
    });
    // Same order as for confirm, for the same reason: an unset flag would turn the answer 0 into
    // 2.
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] {
        m_answered = true;
        Q_EMIT cancelled();
        close();
    });

    // Gives both buttons their first text; the binding below repeats the call on each language
    // message.
    retranslate();
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZRDialog::~ZRDialog() = default;

// Can be called again on the same dialog: the widgets and their contents stay as they were, only
// the answer is reset.
int ZRDialog::exec()
{
    // Left over from an earlier answered run, a true flag would keep closeEvent from emitting
    // dismissed, and closing by icon or Escape would give exec no signal.
    m_answered = false;
    // Modality has to be set before show(), since changing it on a visible window has no effect
    // until the window is hidden and shown again.
    setWindowModality(Qt::ApplicationModal);
    show();

    int result = 0;
    const bool alive = zrExecModal(this, [&](QEventLoop &loop) {
        // Makes one slot per result. The value is copied into the slot, while result and loop are
        // captured by reference and belong to this call.
        const auto answer = [&](int value) {
            return [&result, &loop, value] {
                result = value;
                loop.quit();
            };
        };
        // The loop is the context object of all three connections, so they end with it. Tied to
        // the dialog instead, they would survive into the next exec and write to a result variable
        // that no longer exists.
        connect(this, &ZRDialog::confirmed, &loop, answer(1));
        connect(this, &ZRDialog::cancelled, &loop, answer(0));
        connect(this, &ZRDialog::dismissed, &loop, answer(2));
    });
    // Deleted while waiting (with its parent, say): none of the three signals
    // comes, so the destruction itself ends the wait as a plain close.
    if (!alive)
        result = 2;
    // The dialog may already be destroyed at this point, so only local variables may be used from
    // here on.
    ZRLOG_INFO(StdUI, "[ZRDialog] exec finished result {}", result);
    return result;
}

void ZRDialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void ZRDialog::setContentText(const QString &text)
{
    m_contentLabel->setText(text);
}

// Setting a text, even an empty one, takes the button out of translation for good; later language
// changes leave it alone.
void ZRDialog::setConfirmText(const QString &text)
{
    m_confirmTextSet = true;
    m_confirmButton->setText(text);
}

void ZRDialog::setCancelText(const QString &text)
{
    m_cancelTextSet = true;
    m_cancelButton->setText(text);
}

void ZRDialog::setCancelVisible(bool visible)
{
    m_cancelButton->setVisible(visible);
}

// The echo mode is applied in both cases, so a call that hides the input also resets it to plain
// unless password is passed.
void ZRDialog::setInputVisible(bool visible, bool password)
{
    m_input->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    if (!visible) {
        // After this inputText returns an empty string; text typed earlier does not come back when
        // the input is shown again.
        m_input->clear();
        m_input->hide();
        return;
    }
    m_input->show();
    // Also works before the dialog is on screen: Qt remembers the request and gives the focus once
    // the widget becomes visible.
    m_input->setFocus();
}

QString ZRDialog::inputText() const
{
    return m_input ? m_input->text() : QString();
}

void ZRDialog::setInputPlaceholder(const QString &text)
{
    m_input->setPlaceholderText(text);
}

void ZRDialog::setInputErrorState(bool on)
{
    m_input->setErrorState(on);
}

void ZRDialog::setCheckVisible(bool visible)
{
    m_checkBox->setVisible(visible);
}

void ZRDialog::setCheckChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

void ZRDialog::setCheckText(const QString &text)
{
    m_checkBox->setText(text);
}

bool ZRDialog::isCheckChecked() const
{
    return m_checkBox->isChecked();
}

void ZRDialog::setZrStyle(ZRDialogStyle style)
{
    m_style = style;
}

ZRDialog::ZRDialogStyle ZRDialog::zrStyle() const
{
    return m_style;
}

// Looks up the enumerator's name through the Q_ENUM metadata, so kDefault gives "kDefault"; a
// value without an enumerator gives an empty string.
QString ZRDialog::zrStyleName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<ZRDialogStyle>().valueToKey(int(m_style)));
}

// Each button has its own flag: a dialog with a custom confirm text and no cancel text still gets
// its cancel button translated.
void ZRDialog::retranslate()
{
    if (!m_cancelTextSet)
        m_cancelButton->setText(IZRLang::tr(kZRTextCancel));
    if (!m_confirmTextSet)
        m_confirmButton->setText(IZRLang::tr(kZRTextConfirm));
}

bool ZRDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_closeIcon && event->type() == QEvent::MouseButtonRelease) {
        close();
        // Consumes the release, so the icon itself does not see it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Runs for the close icon, Escape, the window system and the buttons alike; the flag tells an
// answer from a plain close.
void ZRDialog::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!m_answered)
        Q_EMIT dismissed();
}

void ZRDialog::keyPressEvent(QKeyEvent *event)
{
    // Goes through close() and not through the cancel button, so Escape makes exec return 2, not
    // 0.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// With no title bar to grab, the window is dragged by any spot whose press reaches the dialog
// itself. Positions are global because the window moves under the cursor, which would keep
// shifting local coordinates.
void ZRDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_drag.begin(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZRDialog::mouseMoveEvent(QMouseEvent *event)
{
    // When the dragger does not take the move, the event goes on to the base class.
    if ((event->buttons() & Qt::LeftButton) && m_drag.moveTo(this, event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ZRDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the drag on the release of any button, not only the left one.
    m_drag.end();
    QWidget::mouseReleaseEvent(event);
}

// The container has no margins and covers this backdrop; the backdrop shows only where the
// container leaves pixels unpainted or see-through. On an opaque window nothing is drawn, because
// the square panel fills it.
void ZRDialog::paintEvent(QPaintEvent *)
{
    if (!testAttribute(Qt::WA_TranslucentBackground))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}
