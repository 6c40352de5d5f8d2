/*
 * Builds a form of title, amount line and six rows of label and value, and fills it from one held
 * movement. The constructor creates all the widgets; setItem stores the movement and calls
 * refresh, which sets the row labels and then, once an item is held, the values. A language change
 * reaches refresh by two paths, the message dispatch and Qt's own LanguageChange event. The order
 * of the addRow calls decides which value lands in which row.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowDetailContent.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// These are text ids, not texts: refresh translates them anew at each call, so the labels follow
// the language.
constexpr unsigned int kDetailTypeLabel = 60483;
constexpr unsigned int kDetailDirectionLabel = 60601;
constexpr unsigned int kDetailCurrencyLabel = 60195;
constexpr unsigned int kDetailSerialLabel = 60476;
constexpr unsigned int kDetailTimeLabel = 60602;
constexpr unsigned int kDetailRemarkLabel = 60486;
constexpr int kDetailRowHeight = 32;
// One line needs 8 + 200 + 8 + 270 + 2 = 488 px, and the section's side margins of 16 bring the
// form to 520.
constexpr int kDetailLabelWidth = 200;
constexpr int kDetailValueWidth = 270;
constexpr int kDetailSectionGap = 10;

// The one-pixel line between the sections.
class ZRCashFlowDetailDivider : public QWidget
{
public:
    explicit ZRCashFlowDetailDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), zrColorOf(QStringLiteral("ct-line-separator")));
    }
};

// Callers add their rows through section->layout() and, in the constructor, cast it to
// QVBoxLayout, so the type of layout installed here must not change alone.
QWidget *detailSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    return section;
}

ZRLabel *detailLabel(QWidget *parent, const QString &colorToken, int width, bool bold)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(ZRLabel::kH2);
    label->setTextColorKey(colorToken);
    label->setFixedWidth(width);
    label->setTextOverflow(ZRLabel::kElideRight);
    if (bold)
        label->setFontWeight(QFont::DemiBold);
    return label;
}

// A label and a value side by side, 32 high.
QWidget *detailLine(QWidget *parent, ZRLabel *&label, ZRLabel *&value, const QString &valueColor, bool bold)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(kDetailRowHeight);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 6, 2, 6);
    layout->setSpacing(8);
    // label and value are references to the caller's pointers: the constructor passes members,
    // addRow passes locals. The fixed widths keep the values of all lines in one column.
    label = detailLabel(line, QStringLiteral("ct-text-h2"), kDetailLabelWidth, false);
    value = detailLabel(line, valueColor, kDetailValueWidth, bold);
    layout->addWidget(label);
    layout->addWidget(value);
    return line;
}

void addDetailDivider(QVBoxLayout *layout, QWidget *parent)
{
    layout->addSpacing(kDetailSectionGap);
    layout->addWidget(new ZRCashFlowDetailDivider(parent));
    layout->addSpacing(kDetailSectionGap);
}

} // namespace

ZRCashFlowDetailContent::ZRCashFlowDetailContent(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 39);
    layout->setSpacing(0);

    QWidget *head = detailSection(this);
    auto *headLayout = static_cast<QVBoxLayout *>(head->layout());
    m_title = new ZRLabel(head);
    m_title->setZrStyle(ZRLabel::kH1);
    m_title->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_title->setFontWeight(QFont::DemiBold);
    m_title->setFixedHeight(22);
    m_title->setTextOverflow(ZRLabel::kElideRight);
    headLayout->addWidget(m_title);
    headLayout->addSpacing(kDetailSectionGap);
    // The amount's label has no text id and is not in m_rowLabels. Its text comes with the
    // movement's values, so setItem has to run before it shows anything.
    QWidget *amountLine = detailLine(head, m_amountLabel, m_amountValue, QStringLiteral("ct-text-highlight"), true);
    static_cast<QHBoxLayout *>(amountLine->layout())->addStretch();
    headLayout->addWidget(amountLine);
    layout->addWidget(head);

    addDetailDivider(layout, this);
    QWidget *kind = detailSection(this);
    addRow(kind, kDetailTypeLabel, false);
    addRow(kind, kDetailDirectionLabel, false);
    addRow(kind, kDetailCurrencyLabel, false);
    layout->addWidget(kind);

    addDetailDivider(layout, this);
    QWidget *record = detailSection(this);
    addRow(record, kDetailSerialLabel, false);
    addRow(record, kDetailTimeLabel, true);
    addRow(record, kDetailRemarkLabel, true);
    layout->addWidget(record);

    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    // No item is held yet, so this call sets only the row labels.
    refresh();
}

ZRCashFlowDetailContent::~ZRCashFlowDetailContent()
{
    // The handler bound in the constructor captures this and must not outlive the object.
    IZRMessageDispatch::unBind(this);
}

QWidget *ZRCashFlowDetailContent::addRow(QWidget *section, unsigned int labelId, bool bold)
{
    ZRLabel *label = nullptr;
    ZRLabel *value = nullptr;
    QWidget *line = detailLine(section, label, value, QStringLiteral("ct-text-h1"), bold);
    section->layout()->addWidget(line);
    // Both lists grow together, so the same index means the same row in each.
    m_rowLabels.append({label, labelId});
    m_rowValues.append(value);
    return line;
}

void ZRCashFlowDetailContent::setItem(const ZRCashFlowItem &row)
{
    // The copy lets refresh build the values again in another language without asking the caller.
    m_item = row;
    m_hasItem = true;
    refresh();
}

void ZRCashFlowDetailContent::refresh()
{
    for (const auto &[label, id] : std::as_const(m_rowLabels))
        label->setText(IZRLang::tr(id));
    if (!m_hasItem)
        return;
    const ZRCashFlowDetailValues values = zrCashFlowDetailValues(m_item);
    m_title->setText(values.title);
    m_amountLabel->setText(values.amountLabel);
    m_amountValue->setText(values.amount);
    // The entries must match the addRow calls in number and order. Six rows make i run from 0 to
    // 5, and m_rowValues.at(3), the serial row, takes serialNumber. A seventh addRow without an
    // entry here would read past the end of the array.
    const QString rows[] = {values.businessType, values.direction, values.currency,
                            values.serialNumber, values.time,      values.remark};
    for (int i = 0; i < m_rowValues.size(); ++i)
        m_rowValues.at(i)->setText(rows[i]);
}

QString ZRCashFlowDetailContent::titleText() const
{
    return m_title->text();
}

QString ZRCashFlowDetailContent::amountLabelText() const
{
    return m_amountLabel->text();
}

QString ZRCashFlowDetailContent::amountText() const
{
    return m_amountValue->text();
}

QStringList ZRCashFlowDetailContent::rowValueTexts() const
{
    QStringList texts;
    for (const ZRLabel *value : m_rowValues)
        texts.append(value->text());
    return texts;
}

QStringList ZRCashFlowDetailContent::rowLabelTexts() const
{
    QStringList texts;
    for (const auto &[label, id] : m_rowLabels)
        texts.append(label->text());
    return texts;
}

void ZRCashFlowDetailContent::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
