/*
 * Turns one row snapshot into the change column's picture: a child widget for the main change and
 * up to two self-painted texts for the extended session. setRow(), setChangeStyle() and the trend
 * colour message end in refresh(), which copies the row's texts and then calls relayout() to place
 * them and decide which are shown. paintEvent() draws what relayout() left in m_ext and m_tag. A
 * resize or a font change skips refresh() and lays out the texts already copied.
 */
#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Quote/ZRChangeChip.h"

#include <QEvent>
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
    m_ext.setColorKey(QStringLiteral("ct-text-h2"));
    m_tag.setColorKey(QStringLiteral("ct-text-h2"));
    // Fonts and child come before refresh(): its relayout() prepares the lines with these fonts,
    // and the change text needs a child to go to.
    applyFonts();
    createChangeWidget();
    // A repaint is enough for the pill, whose colour is looked up in paintEvent(). The trend
    // colour is handed to the child in refresh(), so its message needs the full pass.
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); }, this);
    refresh();
}

ZRWatchListChangeCell::~ZRWatchListChangeCell()
{
    // The handlers capture this, so they must be gone before the cell is.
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
    // deleteLater() keeps the old child alive until the event loop runs, so it is hidden first or
    // it would show beside its replacement. The new child starts without text until refresh()
    // fills it.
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

void ZRWatchListChangeCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        applyFonts();
        relayout();
    }
}

void ZRWatchListChangeCell::paintEvent(QPaintEvent *)
{
    // relayout() shows the tag only together with the extended line, so without that line nothing
    // is left to paint here.
    if (!m_ext.shown)
        return;
    QPainter painter(this);
    if (m_tag.shown) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf(QStringLiteral("ct-block-selected")));
        painter.drawRoundedRect(m_tag.rect, 2, 2);
        painter.restore();
        m_tag.paint(painter, m_tagFont, Qt::AlignCenter);
    }
    m_ext.paint(painter, m_extFont, Qt::AlignRight | Qt::AlignVCenter);
}

void ZRWatchListChangeCell::applyFonts()
{
    m_extFont = ZRLabel::styleFont(ZRLabel::kNsCaption1, true, font());
    m_tagFont = ZRLabel::styleFont(ZRLabel::kNsCaption2, false, font());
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

void ZRWatchListChangeCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    const EnZRTrend trend = zrwatchlistcell::trendOf(row.trend);
    // The child's real type decides, not m_style; a null m_change fails both casts and is left
    // alone.
    if (auto *chip = qobject_cast<ZRChangeChip *>(m_change.data())) {
        chip->setChange(row.changeText, trend);
    } else if (auto *label = qobject_cast<ZRLabel *>(m_change.data())) {
        label->setText(row.changeText);
        label->setTextColorKey(QString::fromLatin1(ZRTrendColor::colorTokenOf(trend)));
    }
    m_ext.text = row.extChangeText;
    const unsigned tagId = zrSessionTagTextId(row.extSessionKind);
    m_tag.text = tagId != 0 ? IZRLang::tr(tagId) : QString();
    QString name = row.changeText;
    for (const QString *part : {&m_ext.text, &m_tag.text}) {
        if (!part->isEmpty())
            name += QLatin1Char(' ') + *part;
    }
    setAccessibleName(name);
    relayout();
    update();
}

void ZRWatchListChangeCell::relayout()
{
    const int w = width();
    const int h = height();
    const bool second = zrwatchlistcell::isTall(this) && !m_ext.text.isEmpty();
    if (auto *chip = qobject_cast<ZRChangeChip *>(m_change.data())) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(w - 8 - size.width(), second ? 6 : (h - size.height()) / 2, size.width(), size.height());
    } else if (m_change) {
        // In a 48 px high cell the label sits alone at y 16, or at y 7 to 23 when the extended
        // line follows at 28.
        m_change->setGeometry(0, second ? 7 : (h - 16) / 2, std::max(w - 8, 0), 16);
    }
    const bool tag = second && !m_tag.text.isEmpty();
    m_ext.shown = second;
    m_tag.shown = tag;
    // In an 80 px wide cell the tag covers x 50 to 72 and the extended text gets 80 - 34 = 46 px,
    // which leaves 4 px between them; without a tag it gets 72 px. std::max keeps a very narrow
    // cell from a negative width.
    m_ext.rect = QRect(0, 28, std::max(w - (tag ? 34 : 8), 0), 14);
    m_tag.rect = QRect(w - 30, 28, 22, 14);
    if (second)
        m_ext.prepare(m_extFont, false);
    if (tag)
        m_tag.prepare(m_tagFont, false);
}
