#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"

#include <QPainter>

#include <algorithm>

namespace {

// The session tag's text id by extSessionKind; 0 for none.
unsigned zrSessionTagTextId(int kind)
{
    switch (kind) {
    case 1:
        return 30134;
    case 2:
        return 30135;
    case 3:
        return 30136;
    case 4:
        return 30148;
    default:
        return 0;
    }
}

} // namespace

ZRWatchListChangeCell::ZRWatchListChangeCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent,
                                             ZRWatchListChangeStyle style)
    : QWidget(parent)
    , m_rows(rows)
    , m_style(style)
{
    zrwatchlistcell::makePassive(this);
    createChangeWidget();
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    refresh();
}

ZRWatchListChangeCell::~ZRWatchListChangeCell()
{
    IZRMessageDispatch::unBind(this);
}

void ZRWatchListChangeCell::setRow(int index)
{
    m_row = index;
    refresh();
}

void ZRWatchListChangeCell::setChangeStyle(ZRWatchListChangeStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    if (m_change) {
        m_change->hide();
        m_change->deleteLater();
    }
    createChangeWidget();
    refresh();
}

QSize ZRWatchListChangeCell::sizeHint() const
{
    return {80, 48};
}

QSize ZRWatchListChangeCell::minimumSizeHint() const
{
    return sizeHint();
}

void ZRWatchListChangeCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRWatchListChangeCell::paintEvent(QPaintEvent *)
{
    if (!m_sessionTag || m_sessionTag->isHidden())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-selected")));
    painter.drawRoundedRect(m_sessionTag->geometry(), 2, 2);
}

void ZRWatchListChangeCell::createChangeWidget()
{
    if (m_style == kZRWatchListChangePlain) {
        auto *label = new ZRLabel(this);
        label->setZrStyle(ZRLabel::kBody);
        label->setNumericFont(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_change = label;
    } else {
        m_change = new ZRChangeChip(this);
    }
    zrwatchlistcell::makePassive(m_change);
    m_change->show();
}

void ZRWatchListChangeCell::createSecondLine()
{
    m_extChange = new ZRLabel(this);
    m_extChange->setZrStyle(ZRLabel::kNsCaption1);
    m_extChange->setNumericFont(true);
    m_extChange->setTextColorKey(QStringLiteral("ct-text-h2"));
    m_extChange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sessionTag = new ZRLabel(this);
    m_sessionTag->setZrStyle(ZRLabel::kNsCaption2);
    m_sessionTag->setTextColorKey(QStringLiteral("ct-text-h2"));
    m_sessionTag->setAlignment(Qt::AlignCenter);
    zrwatchlistcell::makePassive(m_extChange);
    zrwatchlistcell::makePassive(m_sessionTag);
}

void ZRWatchListChangeCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    const EnZRTrend trend = zrwatchlistcell::trendOf(row.trend);
    if (auto *chip = qobject_cast<ZRChangeChip *>(m_change.data())) {
        chip->setChange(row.changeText, trend);
    } else if (auto *label = qobject_cast<ZRLabel *>(m_change.data())) {
        label->setText(row.changeText);
        label->setTextColorKey(QString::fromLatin1(ZRTrendColor::colorTokenOf(trend)));
    }
    m_extText = row.extChangeText;
    const unsigned tagId = zrSessionTagTextId(row.extSessionKind);
    m_tagText = tagId != 0 ? IZRLang::tr(tagId) : QString();
    relayout();
    update();
}

void ZRWatchListChangeCell::relayout()
{
    const int w = width();
    const int h = height();
    const bool second = zrwatchlistcell::isTall(this) && !m_extText.isEmpty();
    if (auto *chip = qobject_cast<ZRChangeChip *>(m_change.data())) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(w - 8 - size.width(), second ? 6 : (h - size.height()) / 2, size.width(), size.height());
    } else if (m_change) {
        m_change->setGeometry(0, second ? 7 : (h - 16) / 2, std::max(w - 8, 0), 16);
    }
    const bool tag = second && !m_tagText.isEmpty();
    if (!m_extChange) {
        if (!second)
            return;
        createSecondLine();
    }
    m_extChange->setText(m_extText);
    m_sessionTag->setText(m_tagText);
    m_extChange->setVisible(second);
    m_sessionTag->setVisible(tag);
    m_extChange->setGeometry(0, 28, std::max(w - (tag ? 34 : 8), 0), 14);
    m_sessionTag->setGeometry(w - 30, 28, 22, 14);
}
