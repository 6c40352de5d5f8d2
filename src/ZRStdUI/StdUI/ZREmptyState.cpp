/*
 * Shows a placeholder made of a picture, a text and an optional button. The kind selects picture
 * and default text from one table, and a custom text takes precedence. Kind, size and language
 * changes lead to the apply methods, which decide what is visible; the picture is settled before
 * the text, because applyText reads the picture's state. The widget starts hidden and appears
 * through showEmptyState.
 */
#include "ZRStdUI/StdUI/ZREmptyState.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <array>

namespace {
// A null svg means no picture and a text id of 0 means no text.
struct KindEntry
{
    const char *svg;
    unsigned int textId;
};

// Indexed by the numeric value of FEmptyStateKind, so rows must keep the order of the enumerators,
// and a new kind needs its row at the matching place. Kind value 2 gives the no-search-result
// picture and text 40007.
constexpr std::array<KindEntry, 11> kKinds{{
    {nullptr, 0},
    {"illus_empty_empty_104.svg", 40006},
    {"illus_empty_no_search_result_104.svg", 40007},
    {"illus_empty_no_position_104.svg", 60479},
    {"illus_empty_no_notification_104.svg", 40008},
    {"illus_empty_no_data_104.svg", 40009},
    {"illus_empty_no_order_104.svg", 60482},
    {"illus_empty_no_network_104.svg", 40004},
    {"illus_empty_need_login_104.svg", 40010},
    {"illus_empty_no_permission_104.svg", 40011},
    {"illus_empty_add_stock_104.svg", 40012},
}};

const KindEntry &entryOf(FEmptyStateKind kind)
{
    // The unsigned cast turns a negative value into a huge index, so one comparison covers both
    // ends: -1 and 11 both get the blank row 0.
    const auto index = size_t(kind);
    return index < kKinds.size() ? kKinds[index] : kKinds[0];
}
} // namespace

ZREmptyState::ZREmptyState(QWidget *parent)
    : QWidget(parent)
{
    initUi();
    hide();
}

ZREmptyState::~ZREmptyState() = default;

void ZREmptyState::initUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->setAlignment(Qt::AlignCenter);

    m_content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    contentLayout->setAlignment(Qt::AlignCenter);

    m_illustration = new ZRSvgWidget(m_content);
    m_illustration->setPreserveColors(true);
    m_illustration->setIconSize(104);
    m_illustration->hide();
    contentLayout->addWidget(m_illustration, 0, Qt::AlignCenter);

    m_label = new ZRLabel(m_content);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
    contentLayout->addWidget(m_label, 0, Qt::AlignCenter);
    // Run here because setCaption returns early for the initial value and would leave the label
    // without style and height.
    applyCaption();

    m_content->hide();
    layout->addWidget(m_content, 0, Qt::AlignCenter);
}

QString ZREmptyState::illustrationName(FEmptyStateKind kind)
{
    const char *svg = entryOf(kind).svg;
    return svg ? QString::fromLatin1(svg) : QString();
}

unsigned int ZREmptyState::textId(FEmptyStateKind kind)
{
    return entryOf(kind).textId;
}

void ZREmptyState::setKind(FEmptyStateKind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    applyKind();
}

FEmptyStateKind ZREmptyState::kind() const
{
    return m_kind;
}

void ZREmptyState::setCaption(FEmptyStateCaption caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    applyCaption();
}

FEmptyStateCaption ZREmptyState::caption() const
{
    return m_caption;
}

// An empty text brings back the text of the current kind.
void ZREmptyState::setText(const QString &text)
{
    if (m_customText == text)
        return;
    m_customText = text;
    applyText();
}

// The button is created on first use and then reused. Its click handler reads m_action at click
// time, so a later call replaces the action without a second connection. An empty text hides the
// button but still stores the action.
void ZREmptyState::setAction(const QString &text, std::function<void()> action)
{
    m_action = std::move(action);
    if (!m_actionButton) {
        m_actionButton = new ZRButton(this);
        m_actionButton->setZrStyle(ZRButton::kNeutral);
        m_actionButton->setLarge(true);
        m_actionButton->setCornerRadius(8);
        connect(m_actionButton, &ZRButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
        // The cast relies on initUi having installed a QVBoxLayout as this widget's layout.
        static_cast<QVBoxLayout *>(layout())->addWidget(m_actionButton, 0, Qt::AlignCenter);
    }
    m_actionButton->setText(text);
    m_actionButton->setVisible(!text.isEmpty());
}

// Drops the callback, and with it whatever it captured, but keeps the button for the next
// setAction.
void ZREmptyState::clearAction()
{
    m_action = nullptr;
    if (m_actionButton)
        m_actionButton->hide();
}

void ZREmptyState::showEmptyState()
{
    show();
    // Puts the widget above its siblings, which may occupy the same area.
    raise();
}

ZRSvgWidget *ZREmptyState::illustration() const
{
    return m_illustration;
}

ZRLabel *ZREmptyState::label() const
{
    return m_label;
}

QWidget *ZREmptyState::content() const
{
    return m_content;
}

ZRButton *ZREmptyState::actionButton() const
{
    return m_actionButton;
}

void ZREmptyState::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Looks the kind's text up again in the new language; a custom text stays as it is.
    if (event->type() == QEvent::LanguageChange)
        applyText();
}

void ZREmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture depends on the height and the content's visibility on the picture, hence this
    // order.
    applyIllustration();
    applyText();
}

void ZREmptyState::applyKind()
{
    const QString svg = illustrationName(m_kind);
    // A kind without a picture leaves the old file loaded; applyIllustration hides it.
    if (!svg.isEmpty())
        m_illustration->setSvgName(svg);
    applyIllustration();
    applyText();
}

void ZREmptyState::applyIllustration()
{
    if (illustrationName(m_kind).isEmpty()) {
        m_illustration->hide();
        return;
    }
    // A short list keeps its text whole inside it: the picture gives way first.
    int needed = m_illustration->sizeHint().height() + m_content->layout()->spacing() + m_label->height();
    // isHidden is used because isVisible is also false while the whole widget is not on screen,
    // which would leave the button out of the sum. With a picture of 104 and a label of 24 the
    // need is 104 + 8 + 24 = 136; a button of 36 adds 16 + 36 and makes it 188.
    if (m_actionButton && !m_actionButton->isHidden())
        needed += layout()->spacing() + m_actionButton->sizeHint().height();
    m_illustration->setVisible(height() >= needed);
}

void ZREmptyState::applyText()
{
    const unsigned int id = textId(m_kind);
    // A custom text comes first, then the kind's text; id 0 is not looked up and gives an empty
    // string.
    const QString shown = !m_customText.isEmpty() ? m_customText : id != 0 ? IZRLang::tr(id) : QString();
    m_label->setText(shown);
    m_label->setVisible(!shown.isEmpty());
    // The content block disappears when both parts are missing, so it takes no room above the
    // button.
    m_content->setVisible(!m_illustration->isHidden() || !shown.isEmpty());
}

void ZREmptyState::applyCaption()
{
    if (m_caption == FEmptyStateCaption::Large) {
        m_label->setZrStyle(ZRLabel::kH1);
        m_label->setTextColorKey(QStringLiteral("ct-text-h3"));
    } else {
        m_label->setZrStyle(ZRLabel::kH3);
        m_label->setTextColorKey(QStringLiteral("ct-text-h1"));
    }
    // Fixing the height to one line gives applyIllustration a label height it can use before any
    // layout has run. It must come after the style, which determines the line height.
    m_label->setFixedHeight(m_label->lineHeight());
}

// Draws nothing of its own; picture, text and button paint themselves as children.
void ZREmptyState::paintEvent(QPaintEvent *)
{
}
