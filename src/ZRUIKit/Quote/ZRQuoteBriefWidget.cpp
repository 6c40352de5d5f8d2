/*
 * Builds the brief card once as a tree of rows and afterwards updates it in place. The constructor
 * makes the rows top to bottom inside m_body, then the data provider, which publishes into the
 * card. setSnapshot stores the data, and snapshots, theme messages and toggles lead to refresh().
 * Rows that depend on data start hidden, and metric cells are made on demand. Height is computed
 * from the snapshot in sizeHint, while column spacing follows the width the card really gets, and
 * an audit logs content that does not fit. Objects registered through own() are deleted newest
 * first.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include "ZRUIKit/Quote/ZRElidedNameTooltip.h"
#include "ZRUIKit/Quote/ZRQuoteBriefDataProvider.h"
#include "ZRUIKit/Quote/ZRTooltipHoverGuard.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSeparator.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBriefAttributeCount = 8;
// Four columns of two groups make eight groups; they start without cells, which metricCell adds
// later.
constexpr int kBriefColumnCount = 4;
constexpr int kBriefGroupsPerColumn = 2;
// Must match the two columns of two rows that buildSessionBlock lays out; an assert there checks
// it.
constexpr int kBriefSessionSlots = 4;

// Sets margins and spacing together, because a Qt layout otherwise takes them from the widget
// style and the fixed row heights below would no longer add up.
void setBriefLayoutBox(QBoxLayout *layout, int left, int top, int right, int bottom, int spacing)
{
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(spacing);
}

// A plain push button whose look comes from the style sheet, with one
// centred icon that lets the clicks through.
ZRSvgWidget *fillBriefIconButton(QPushButton *button, QHBoxLayout *layout, int iconSize)
{
    // Without a focus policy of its own the button does not take the keyboard focus from another
    // widget when clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    setBriefLayoutBox(layout, 0, 0, 0, 0, 0);
    auto *icon = new ZRSvgWidget(button);
    icon->setIconSize(iconSize);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return icon;
}

} // namespace

ZRQuoteBriefWidget::ZRQuoteBriefWidget(ZRQuoteBriefWatchListDelegate *delegate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("briefPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Runs before the provider exists, so the widgets are in place when it starts to publish. The
    // refresh() at the end of build() therefore works without a provider.
    build();
    m_provider = own(new ZRQuoteBriefDataProvider(this, delegate, this));
    // Both messages carry nothing the card reads: colours are simply applied again through
    // refresh(). They are bound with this as the key, which lets the destructor drop both with one
    // unBind.
    const auto onTheme = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refresh(); };
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged, onTheme, this);
    IZRMessageDispatch::bind(kZRMsg_TrendColorChanged, onTheme, this);
}

ZRQuoteBriefWidget::~ZRQuoteBriefWidget()
{
    // Comes first so that no theme message can call refresh() on a card that is being taken apart.
    IZRMessageDispatch::unBind(this);
    // The filters go while their widgets still exist; otherwise events sent during the deletions
    // below would still be routed to this half-destroyed card.
    for (QWidget *target : std::as_const(m_tooltipTargets))
        target->removeEventFilter(this);
    m_tooltipTargets.clear();
    m_body->removeEventFilter(this);
    m_attributes->removeEventFilter(this);
    // The provider (created last) goes first: it publishes into this card.
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete it->data();
    m_owned.clear();
    // The provider was one of the objects just deleted, so its pointer must not stay behind.
    m_provider = nullptr;
}

// The label is not registered through own(); it lives and dies with its Qt parent. The style is
// passed as an int and cast without a check, so it has to be a ZRLabelStyle value.
ZRLabel *ZRQuoteBriefWidget::makeLabel(QWidget *parent, int style, const char *colorToken, bool numeric)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(static_cast<ZRLabel::ZRLabelStyle>(style));
    label->setTextColorKey(QString::fromLatin1(colorToken));
    label->setNumericFont(numeric);
    return label;
}

// Pairs a new widget with a layout that must not have a parent yet, and registers both through
// own(), the widget first. The caller still has to add the row to the surrounding layout. A null
// objectName leaves the row unnamed, in which case the width audit reports its class name.
QWidget *ZRQuoteBriefWidget::makeRow(QWidget *parent, QBoxLayout *layout, const char *objectName)
{
    auto *row = own(new QWidget(parent));
    if (objectName)
        row->setObjectName(QString::fromLatin1(objectName));
    row->setLayout(own(layout));
    return row;
}

void ZRQuoteBriefWidget::build()
{
    auto *cardLayout = own(new QVBoxLayout(this));
    setBriefLayoutBox(cardLayout, 0, 0, 0, 0, 0);
    // The column spacing follows the card's width: a minimum taken from the
    // content would only ever let the card grow. The body may be wider.
    cardLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_body = own(new QWidget(this));
    m_body->setObjectName(QStringLiteral("briefBody"));
    m_body->installEventFilter(this);
    cardLayout->addWidget(m_body);

    auto *bodyLayout = own(new QVBoxLayout(m_body));
    setBriefLayoutBox(bodyLayout, 0, 0, 0, 0, 0);
    // Content that cannot shrink widens the body past the card, which the
    // width audit reports.
    bodyLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // The build methods append their rows through body->layout(), so bodyLayout has to exist by
    // now, and the order of these calls is the order of the rows on the card, from top to bottom.
    buildTitle(m_body);
    buildQuote(m_body);
    buildMetrics(m_body);
    buildRelations(m_body);
    buildSessions(m_body);
    buildFooter(m_body);
    // Takes up spare height at the bottom, so that rows do not spread apart in a card taller than
    // its content.
    bodyLayout->addStretch(1);

    m_tooltip = own(new ZRFunctionTooltip(this));
    m_tooltip->setObjectName(QStringLiteral("zrQuoteBriefTooltip"));
    m_tooltipTimer = own(new QTimer(this));
    m_tooltipTimer->setSingleShot(true);
    m_tooltipTimer->setInterval(kTooltipDelayMs);
    // One tooltip and one timer serve every target. The target can be hidden or destroyed during
    // the delay, so it is checked again when the timer fires.
    connect(m_tooltipTimer, &QTimer::timeout, this, [this] {
        if (m_tooltipTarget && m_tooltipTarget->isVisible())
            showTooltipFor(m_tooltipTarget);
    });
    // The guard asks for the target through a callback because the target changes as the mouse
    // moves from one widget to another; a pointer passed here would stay at its first value.
    auto *guard = own(new ZRTooltipHoverGuard(
        QStringLiteral("brief-tip"), [this]() -> QWidget * { return m_tooltipTarget.data(); },
        [this] { dismissTooltip(); }, this));
    guard->setObjectName(QStringLiteral("zrQuoteBriefTooltipGuard"));

    // Needs the widgets from the build methods above. Metric hint buttons are not in this list,
    // since none exists before metricHintButton is called.
    installTooltip(m_favoriteButton);
    installTooltip(m_expandButton);
    for (QWidget *chip : std::as_const(m_chips))
        installTooltip(chip);
    installTooltip(m_adrAbout);
    installTooltip(m_dualAbout);
    installTooltip(m_afterHoursView.aboutButton);
    installTooltip(m_nightView.aboutButton);
    installTooltip(m_afterHoursView.toggleButton);
    installTooltip(m_nightView.toggleButton);

    connect(m_expandButton, &QPushButton::clicked, this, &ZRQuoteBriefWidget::toggleExpanded);
    connect(m_favoriteButton, &QPushButton::clicked, this, &ZRQuoteBriefWidget::showGroups);
    connect(m_retryButton, &QPushButton::clicked, this, &ZRQuoteBriefWidget::retryRequested);

    // The empty card: every data-bound part hidden, the controls in their
    // no-data state.
    refresh();
}

void ZRQuoteBriefWidget::buildTitle(QWidget *body)
{
    auto *layout = new QHBoxLayout;
    QWidget *row = makeRow(body, layout, "briefTitleRow");
    // 40 is the 24 of the name and the favorite button plus the margins of 8 above and below.
    row->setFixedHeight(40);
    setBriefLayoutBox(layout, 16, 8, 16, 8, 8);

    m_nameLabel = makeLabel(row, ZRLabel::kNsHeadline, "ct-text-h1", false);
    m_nameLabel->setObjectName(QStringLiteral("briefName"));
    m_nameLabel->setFontWeight(QFont::DemiBold);
    m_nameLabel->setFixedHeight(24);
    // Plain text shows characters such as < or & in a name as they are instead of reading them as
    // markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setWordWrap(false);
    m_nameLabel->setTextOverflow(ZRLabel::kElideRight);
    // Ignored takes the text width out of the size calculation, so a long name is elided instead
    // of widening the body. With the stretch of 1 the label gets what is left: in a body 300 wide
    // that is 300 - 32 for margins - 24 for the button - 8 spacing = 236.
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_nameLabel, 1);
    new ZRElidedNameTooltip(m_nameLabel, QStringLiteral("zrBriefNameTooltip"), this);

    m_favoriteButton = own(new QPushButton(row));
    m_favoriteButton->setObjectName(QStringLiteral("briefFavorite"));
    m_favoriteButton->setFixedSize(24, 24);
    m_favoriteIcon = own(fillBriefIconButton(m_favoriteButton, own(new QHBoxLayout(m_favoriteButton)), 24));
    layout->addWidget(m_favoriteButton, 0, Qt::AlignVCenter);
    body->layout()->addWidget(row);
}

void ZRQuoteBriefWidget::buildQuote(QWidget *body)
{
    auto *layout = new QHBoxLayout;
    QWidget *row = makeRow(body, layout, "briefQuoteRow");
    // The left block needs 34 for the price, 20 for the change and 16 for the trade row, plus two
    // gaps of 2, which is 74; the margins of 1 above and below make 76.
    row->setFixedHeight(76);
    setBriefLayoutBox(layout, 16, 1, 16, 1, 8);

    auto *leftLayout = new QVBoxLayout;
    QWidget *left = makeRow(row, leftLayout, nullptr);
    setBriefLayoutBox(leftLayout, 0, 0, 0, 0, 2);
    m_priceLabel = makeLabel(left, ZRLabel::kLargeTitle, "ct-text-h1", true);
    m_priceLabel->setObjectName(QStringLiteral("briefPrice"));
    m_priceLabel->setFontWeight(QFont::DemiBold);
    m_priceLabel->setFixedHeight(34);
    m_priceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    leftLayout->addWidget(m_priceLabel);

    m_changeRowLayout = new QHBoxLayout;
    QWidget *changeRow = makeRow(left, m_changeRowLayout, nullptr);
    changeRow->setFixedHeight(20);
    setBriefLayoutBox(m_changeRowLayout, 0, 0, 0, 0, 4);
    m_changeLabel = makeLabel(changeRow, ZRLabel::kH2, "ct-text-h1", true);
    m_changeLabel->setObjectName(QStringLiteral("briefChange"));
    m_changeLabel->setFontWeight(QFont::DemiBold);
    m_percentLabel = makeLabel(changeRow, ZRLabel::kH2, "ct-text-h1", true);
    m_percentLabel->setObjectName(QStringLiteral("briefPercent"));
    m_percentLabel->setFontWeight(QFont::DemiBold);
    m_changeRowLayout->addWidget(m_changeLabel);
    m_changeRowLayout->addWidget(m_percentLabel);
    m_changeRowLayout->addStretch();
    leftLayout->addWidget(changeRow);
    leftLayout->addWidget(buildTradeRow(left));

    layout->addWidget(left, 0, Qt::AlignVCenter);
    // Pushes the badges to the right edge of the row.
    layout->addStretch();

    auto *attributesLayout = new QHBoxLayout;
    m_attributes = makeRow(row, attributesLayout, "briefAttributes");
    setBriefLayoutBox(attributesLayout, 0, 0, 0, 0, 4);
    for (int i = 0; i < kBriefAttributeCount; ++i) {
        auto *chipLayout = new QHBoxLayout;
        QWidget *chip = makeRow(m_attributes, chipLayout, nullptr);
        setBriefLayoutBox(chipLayout, 0, 0, 0, 0, 0);
        auto *icon = own(new ZRSvgWidget(chip));
        icon->setIconSize(16);
        chipLayout->addWidget(icon, 0, Qt::AlignCenter);
        ZRLabel *label = makeLabel(chip, ZRLabel::kNsCaption1, "ct-text-h2", false);
        label->setAlignment(Qt::AlignCenter);
        chipLayout->addWidget(label, 0, Qt::AlignCenter);
        chip->hide();
        attributesLayout->addWidget(chip);
        // The three lists run in parallel: index i in each belongs to the same chip. Anything that
        // adds or reorders chips has to keep them in step.
        m_chips.append(chip);
        m_chipIcons.append(icon);
        m_chipLabels.append(label);
    }
    m_attributes->installEventFilter(this);
    layout->addWidget(m_attributes, 0, Qt::AlignVCenter);
    body->layout()->addWidget(row);
}

// Unlike the build methods that take the body, this one does not add its row to a layout; it
// returns the row and buildQuote places it under the change row.
QWidget *ZRQuoteBriefWidget::buildTradeRow(QWidget *parent)
{
    auto *layout = new QHBoxLayout;
    QWidget *row = makeRow(parent, layout, "briefTradeRow");
    row->setFixedHeight(16);
    setBriefLayoutBox(layout, 0, 0, 0, 0, 4);
    const auto add = [&](const char *name) {
        ZRLabel *label = makeLabel(row, ZRLabel::kBody, "ct-text-h2", false);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label);
        return label;
    };
    m_tradeState = add("briefTradeState");
    // A long state text gives way (elided) before the badges beside the block
    // are pushed off the card.
    m_tradeState->setTextOverflow(ZRLabel::kElideRight);
    // An explicit minimum replaces the one derived from the text, which is what allows the layout
    // to squeeze this label down to 24 before eliding stops helping.
    m_tradeState->setMinimumWidth(24);
    m_tradeDate = add("briefTradeDate");
    m_tradeClock = add("briefTradeClock");
    m_tradeDelay = add("briefTradeDelay");
    layout->addStretch();
    return row;
}

void ZRQuoteBriefWidget::buildMetrics(QWidget *body)
{
    auto *layout = new QVBoxLayout;
    m_metrics = makeRow(body, layout, "briefMetrics");
    // layoutMetricColumns subtracts these side margins as 32, so the two have to change together.
    setBriefLayoutBox(layout, 16, 0, 16, 0, 0);

    m_metricColumnsLayout = new QHBoxLayout;
    m_metricColumnsRow = makeRow(m_metrics, m_metricColumnsLayout, "briefMetricColumns");
    // A fixed vertical policy keeps the grid at the height of its visible cells; spare height goes
    // to the stretch under the collapse row instead.
    m_metricColumnsRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setBriefLayoutBox(m_metricColumnsLayout, 0, 8, 0, 8, 0);
    for (int c = 0; c < kBriefColumnCount; ++c) {
        ZRBriefMetricColumnView columnView;
        auto *columnLayout = new QVBoxLayout;
        columnView.column = makeRow(m_metricColumnsRow, columnLayout, nullptr);
        // Also sets the minimum width, which layoutMetricColumns reads back to find out how much
        // room the columns take.
        columnView.column->setFixedWidth(kMetricColumnWidth);
        setBriefLayoutBox(columnLayout, 0, 0, 0, 0, 16);
        for (int g = 0; g < kBriefGroupsPerColumn; ++g) {
            ZRBriefMetricGroupView groupView;
            auto *groupLayout = new QVBoxLayout;
            groupView.group = makeRow(columnView.column, groupLayout, nullptr);
            setBriefLayoutBox(groupLayout, 0, 0, 0, 0, 8);
            groupView.group->hide();
            columnLayout->addWidget(groupView.group);
            // The list stores a copy of the view, so its pointers must be filled in before this
            // line. The same holds for columnView and for the cells in metricCell.
            columnView.groups.append(groupView);
        }
        columnLayout->addStretch();
        m_metricColumnsLayout->addWidget(columnView.column);
        // The stretches absorb the few pixels that are lost when layoutMetricColumns divides the
        // free width into whole-number gaps.
        m_metricColumnsLayout->addStretch(1);
        m_columns.append(columnView);
    }
    layout->addWidget(m_metricColumnsRow);

    auto *collapseLayout = new QHBoxLayout;
    QWidget *collapseRow = makeRow(m_metrics, collapseLayout, "briefCollapseRow");
    collapseRow->setFixedHeight(14);
    setBriefLayoutBox(collapseLayout, 0, 0, 0, 0, 0);
    collapseLayout->addStretch();
    m_expandButton = own(new QPushButton(collapseRow));
    m_expandButton->setObjectName(QStringLiteral("briefExpand"));
    m_expandButton->setFixedSize(72, 14);
    m_expandIcon = own(fillBriefIconButton(m_expandButton, own(new QHBoxLayout(m_expandButton)), 8));
    m_expandIcon->setFixedSize(8, 14);
    collapseLayout->addWidget(m_expandButton);
    collapseLayout->addStretch();
    m_expandLabel = makeLabel(collapseRow, ZRLabel::kNsCaption1, "ct-text-h2", false);
    m_expandLabel->hide();
    layout->addWidget(collapseRow);
    layout->addStretch(1);
    body->layout()->addWidget(m_metrics);
}

// Returns the cell at index and first makes the ones missing up to it: index 2 in an empty group
// creates three hidden cells. The index must not be negative. The reference points into
// group.cells and may become invalid when a later call for the same group appends, so it should
// not be kept.
ZRBriefMetricCellView &ZRQuoteBriefWidget::metricCell(ZRBriefMetricGroupView &group, qsizetype index)
{
    while (group.cells.size() <= index) {
        ZRBriefMetricCellView cellView;
        auto *cellLayout = new QVBoxLayout;
        cellView.cell = makeRow(group.group, cellLayout, nullptr);
        // 14 for the header, 1 spacing and 20 for the value. sizeHint counts on this height, so a
        // change here has to be made there as well.
        cellView.cell->setFixedHeight(35);
        // Hidden cells take no room in the layout, so a group is as tall as the cells that are
        // shown.
        cellView.cell->hide();
        setBriefLayoutBox(cellLayout, 0, 0, 0, 0, 1);

        auto *headerLayout = new QHBoxLayout;
        cellView.header = makeRow(cellView.cell, headerLayout, nullptr);
        cellView.header->setFixedHeight(14);
        setBriefLayoutBox(headerLayout, 0, 0, 0, 0, 1);
        cellView.nameLabel = makeLabel(cellView.header, ZRLabel::kNsCaption1, "ct-text-h2", false);
        cellView.nameLabel->setFixedHeight(14);
        cellView.subLabel = makeLabel(cellView.header, ZRLabel::kCaption3, "ct-text-h2", false);
        cellView.subLabel->setFixedHeight(11);
        headerLayout->addWidget(cellView.nameLabel);
        headerLayout->addWidget(cellView.subLabel, 0, Qt::AlignTop);
        headerLayout->addStretch();
        cellLayout->addWidget(cellView.header);

        cellView.valueLabel = makeLabel(cellView.cell, ZRLabel::kH3, "ct-text-h1", true);
        cellView.valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cellView.valueLabel->setFixedHeight(20);
        cellLayout->addWidget(cellView.valueLabel);

        group.group->layout()->addWidget(cellView.cell);
        group.cells.append(cellView);
    }
    return group.cells[index];
}

// Makes the button on the first call and returns the same one afterwards. It has to be given the
// element inside the group's list, as metricCell returns it: with a copy, the new pointer would be
// lost and the next call would add a second button.
QPushButton *ZRQuoteBriefWidget::metricHintButton(ZRBriefMetricCellView &cell)
{
    if (cell.hintButton)
        return cell.hintButton;
    cell.hintButton = own(new QPushButton(cell.header));
    cell.hintButton->setObjectName(QStringLiteral("briefMetricHint"));
    cell.hintButton->setFixedSize(12, 12);
    cell.hintIcon = own(fillBriefIconButton(cell.hintButton, own(new QHBoxLayout(cell.hintButton)), 12));
    cell.hintIcon->setSvgName(QStringLiteral("icon_more_circle_12.svg"));
    cell.hintIcon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    // The handler captures the button itself, not the cell, because the cell's address can change
    // when its list grows while the button stays where it is.
    QPushButton *hint = cell.hintButton;
    connect(hint, &QPushButton::clicked, this, [this, hint] { onMetricHint(hint); });
    // After the footnote, before the stretch.
    static_cast<QHBoxLayout *>(cell.header->layout())->insertWidget(2, hint);
    return hint;
}

// The handler keeps just the target and asks aboutTitle for the text at the moment of the click,
// so the signal does not carry a title from the time the card was built.
QPushButton *ZRQuoteBriefWidget::makeAboutButton(QWidget *parent, EnZRBriefAboutTarget target)
{
    auto *button = own(new QPushButton(parent));
    button->setObjectName(QStringLiteral("briefAbout"));
    button->setFixedSize(16, 16);
    ZRSvgWidget *icon = own(fillBriefIconButton(button, own(new QHBoxLayout(button)), 16));
    icon->setSvgName(QStringLiteral("icon_about_16.svg"));
    icon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    connect(button, &QPushButton::clicked, this, [this, target] { Q_EMIT aboutClicked(target, aboutTitle(target)); });
    return button;
}

void ZRQuoteBriefWidget::buildRelations(QWidget *body)
{
    auto *separatorLayout = new QHBoxLayout;
    // The separator, the ADR row and the dual-counter row are added to the body hidden, in this
    // order; hidden rows take no space, so the sessions move up when there is nothing to relate.
    m_separatorRow = makeRow(body, separatorLayout, "briefSectionSeparator");
    setBriefLayoutBox(separatorLayout, 16, 0, 16, 0, 0);
    auto *separator = own(new ZRSeparator(ZRSeparator::kHorizontal, QStringLiteral("ct-line-separator"), m_separatorRow));
    separator->setLineThickness(0.5);
    separatorLayout->addWidget(separator);
    m_separatorRow->hide();
    body->layout()->addWidget(m_separatorRow);

    // ADR: name, about and price in the row's first half, which gives way to
    // the difference to the local price so that its title shows whole.
    auto *adrLayout = new QHBoxLayout;
    m_adrRow = makeRow(body, adrLayout, "briefAdrRow");
    m_adrRow->setFixedHeight(32);
    setBriefLayoutBox(adrLayout, 16, 8, 16, 8, 12);
    auto *valueLayout = new QHBoxLayout;
    QWidget *valueBox = makeRow(m_adrRow, valueLayout, "briefAdrValue");
    valueBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With its stretch of 1 the box takes free width first, but not beyond 173; what remains in a
    // wider card falls to the stretch at the end of the row.
    valueBox->setMaximumWidth(173);
    setBriefLayoutBox(valueLayout, 0, 0, 0, 0, 8);
    auto *nameBoxLayout = new QHBoxLayout;
    QWidget *nameBox = makeRow(valueBox, nameBoxLayout, nullptr);
    setBriefLayoutBox(nameBoxLayout, 0, 0, 0, 0, 2);
    m_adrName = makeLabel(nameBox, ZRLabel::kBody, "ct-text-h2", false);
    m_adrAbout = makeAboutButton(nameBox, kZRBriefAboutAdr);
    nameBoxLayout->addWidget(m_adrName);
    nameBoxLayout->addWidget(m_adrAbout);
    valueLayout->addWidget(nameBox);
    m_adrValue = makeLabel(valueBox, ZRLabel::kBody, "ct-text-h1", true);
    valueLayout->addWidget(m_adrValue);
    valueLayout->addStretch();
    adrLayout->addWidget(valueBox, 1);

    auto *relativeLayout = new QHBoxLayout;
    m_adrRelative = makeRow(m_adrRow, relativeLayout, "briefAdrRelative");
    setBriefLayoutBox(relativeLayout, 0, 0, 0, 0, 8);
    for (int i = 0; i < 3; ++i) {
        ZRLabel *label = i == 0 ? makeLabel(m_adrRelative, ZRLabel::kBody, "ct-text-h2", false)
                                : makeLabel(m_adrRelative, ZRLabel::kBody, "ct-text-h1", true);
        // Only in a card narrower than the column does the title give way
        // to the figures.
        if (i == 0) {
            label->setTextOverflow(ZRLabel::kElideRight);
            // Lets the layout shrink the title almost to nothing. The two figures keep the minimum
            // that comes from their text and so are not cut first.
            label->setMinimumWidth(1);
        }
        relativeLayout->addWidget(label);
        // Index 0 is the title, and 1 and 2 are the figures.
        m_adrRelativeLabels.append(label);
    }
    adrLayout->addWidget(m_adrRelative);
    adrLayout->addStretch();
    m_adrRow->hide();
    body->layout()->addWidget(m_adrRow);

    // Dual counter: the other counter's name, about, price and change.
    auto *dualLayout = new QHBoxLayout;
    m_dualRow = makeRow(body, dualLayout, "briefDualCounterRow");
    m_dualRow->setFixedHeight(32);
    setBriefLayoutBox(dualLayout, 16, 8, 16, 8, 8);
    auto *dualNameLayout = new QHBoxLayout;
    QWidget *dualName = makeRow(m_dualRow, dualNameLayout, "briefDualCounterName");
    setBriefLayoutBox(dualNameLayout, 0, 0, 0, 0, 2);
    m_dualName = makeLabel(dualName, ZRLabel::kBody, "ct-text-h2", false);
    m_dualAbout = makeAboutButton(dualName, kZRBriefAboutDualCounter);
    dualNameLayout->addWidget(m_dualName);
    dualNameLayout->addWidget(m_dualAbout);
    dualLayout->addWidget(dualName);
    for (int i = 0; i < 3; ++i) {
        ZRLabel *label = makeLabel(m_dualRow, ZRLabel::kBody, "ct-text-h1", true);
        dualLayout->addWidget(label);
        m_dualValues.append(label);
    }
    dualLayout->addStretch();
    m_dualRow->hide();
    body->layout()->addWidget(m_dualRow);
}

// The two blocks have the same structure and differ in their view, about target and toggle name.
// The divider goes below both, which is why it is made last.
void ZRQuoteBriefWidget::buildSessions(QWidget *body)
{
    buildSessionBlock(body, m_afterHoursView, kZRBriefAboutAfterHours, QStringLiteral("briefAfterHoursToggle"));
    buildSessionBlock(body, m_nightView, kZRBriefAboutNight, QStringLiteral("briefNightToggle"));

    auto *dividerLayout = new QVBoxLayout;
    m_divider = makeRow(body, dividerLayout, "briefDivider");
    // The band fills the upper 6 and the stretch leaves 10 empty below it. sizeHint adds the same
    // 16 when it counts a divider.
    m_divider->setFixedHeight(16);
    setBriefLayoutBox(dividerLayout, 0, 0, 0, 0, 0);
    auto *band = own(new QWidget(m_divider));
    band->setObjectName(QStringLiteral("briefDividerBand"));
    // Has the band's background drawn from the style sheet; the widget has no content of its own
    // to show.
    band->setAttribute(Qt::WA_StyledBackground);
    band->setFixedHeight(6);
    dividerLayout->addWidget(band);
    dividerLayout->addStretch();
    body->layout()->addWidget(m_divider);
}

// Fills view with one title row and one detail panel, and appends the block to the body hidden.
// The row is 32 high and the panel 52, the figures sizeHint uses for a closed block (32) and an
// open one (84).
void ZRQuoteBriefWidget::buildSessionBlock(QWidget *body, ZRBriefSessionView &view, EnZRBriefAboutTarget target,
                                           const QString &toggleName)
{
    auto *blockLayout = new QVBoxLayout;
    view.block = makeRow(body, blockLayout, "briefSession");
    setBriefLayoutBox(blockLayout, 0, 0, 0, 0, 0);

    auto *rowLayout = new QHBoxLayout;
    QWidget *row = makeRow(view.block, rowLayout, "briefSessionRow");
    row->setFixedHeight(32);
    setBriefLayoutBox(rowLayout, 16, 8, 16, 8, 8);
    auto *titleLayout = new QHBoxLayout;
    QWidget *titleBox = makeRow(row, titleLayout, nullptr);
    setBriefLayoutBox(titleLayout, 0, 0, 0, 0, 4);
    view.titleLabel = makeLabel(titleBox, ZRLabel::kBody, "ct-text-h2", false);
    view.aboutButton = makeAboutButton(titleBox, target);
    titleLayout->addWidget(view.titleLabel);
    titleLayout->addWidget(view.aboutButton);
    rowLayout->addWidget(titleBox);
    view.priceLabel = makeLabel(row, ZRLabel::kBody, "ct-text-h1", true);
    view.changeLabel = makeLabel(row, ZRLabel::kBody, "ct-text-h1", true);
    view.percentLabel = makeLabel(row, ZRLabel::kBody, "ct-text-h1", true);
    rowLayout->addWidget(view.priceLabel);
    rowLayout->addWidget(view.changeLabel);
    rowLayout->addWidget(view.percentLabel);
    rowLayout->addStretch();
    auto *rightLayout = new QHBoxLayout;
    QWidget *rightBox = makeRow(row, rightLayout, nullptr);
    setBriefLayoutBox(rightLayout, 0, 0, 0, 0, 4);
    view.timeLabel = makeLabel(rightBox, ZRLabel::kBody, "ct-text-h2", false);
    rightLayout->addWidget(view.timeLabel);
    view.toggleButton = own(new ZRIconButton(rightBox));
    view.toggleButton->setObjectName(toggleName);
    view.toggleButton->setFixedSize(14, 14);
    view.toggleButton->setFocusPolicy(Qt::NoFocus);
    view.toggleButton->setCursor(Qt::PointingHandCursor);
    auto *toggleLayout = own(new QHBoxLayout(view.toggleButton));
    setBriefLayoutBox(toggleLayout, 0, 0, 0, 0, 0);
    view.arrowIcon = own(new ZRSvgWidget(view.toggleButton));
    view.arrowIcon->setIconSize(8);
    view.arrowIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleLayout->addWidget(view.arrowIcon, 0, Qt::AlignCenter);
    rightLayout->addWidget(view.toggleButton);
    rowLayout->addWidget(rightBox);
    const bool afterHours = target == kZRBriefAboutAfterHours;
    // The click flips a flag of the card and leaves the showing and hiding to refresh(), so the
    // panel state outlives a new snapshot. The two flags are independent: opening one block does
    // not close the other.
    connect(view.toggleButton, &ZRIconButton::clicked, this, [this, afterHours] {
        bool &open = afterHours ? m_afterHoursExpanded : m_nightExpanded;
        open = !open;
        refresh();
    });
    blockLayout->addWidget(row);

    auto *detailLayout = new QHBoxLayout;
    view.detailPanel = makeRow(view.block, detailLayout, "briefSessionHover");
    // Two slots of 16 with a gap of 4 between them, plus margins of 8 above and below.
    view.detailPanel->setFixedHeight(52);
    setBriefLayoutBox(detailLayout, 16, 8, 16, 8, 12);
    QList<ZRLabel *> names;
    QList<ZRLabel *> values;
    for (int column = 0; column < 2; ++column) {
        auto *columnLayout = new QVBoxLayout;
        QWidget *columnWidget = makeRow(view.detailPanel, columnLayout, nullptr);
        // Two such columns with the spacing of 12 and the side margins of 32 need 364. In a
        // narrower card an open panel therefore makes the body wider than the card, and the width
        // audit logs it.
        columnWidget->setMinimumWidth(160);
        columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setBriefLayoutBox(columnLayout, 0, 0, 0, 0, 4);
        for (int r = 0; r < 2; ++r) {
            auto *slotLayout = new QHBoxLayout;
            QWidget *slot = makeRow(columnWidget, slotLayout, nullptr);
            slot->setFixedHeight(16);
            setBriefLayoutBox(slotLayout, 0, 0, 0, 0, 0);
            ZRLabel *name = makeLabel(slot, ZRLabel::kBody, "ct-text-h2", false);
            ZRLabel *value = makeLabel(slot, ZRLabel::kBody, "ct-text-h1", true);
            slotLayout->addWidget(name);
            slotLayout->addStretch();
            slotLayout->addWidget(value);
            columnLayout->addWidget(slot);
            // Slots are filled column by column: 0 and 1 are the left column from top to bottom, 2
            // and 3 the right one. Names and values share the index.
            view.detailNames.append(name);
            view.detailValues.append(value);
        }
        columnLayout->addStretch();
        detailLayout->addWidget(columnWidget, 1);
    }
    Q_ASSERT(view.detailNames.size() == kBriefSessionSlots);
    blockLayout->addWidget(view.detailPanel);
    view.block->hide();
    body->layout()->addWidget(view.block);
}

// Adds the note and the retry button as the last two parts of the body, both hidden. The note
// wraps, so its height depends on the width and sizeHint has no fixed figure for it.
void ZRQuoteBriefWidget::buildFooter(QWidget *body)
{
    m_footerLabel = makeLabel(body, ZRLabel::kBody, "ct-text-h2", false);
    m_footerLabel->setTextFormat(Qt::PlainText);
    m_footerLabel->setWordWrap(true);
    m_footerLabel->setTextOverflow(ZRLabel::kWrap);
    m_footerLabel->setContentsMargins(12, 0, 12, 0);
    m_footerLabel->hide();
    body->layout()->addWidget(m_footerLabel);

    m_retryButton = own(new QPushButton(body));
    m_retryButton->setObjectName(QStringLiteral("briefRetry"));
    m_retryButton->setFocusPolicy(Qt::NoFocus);
    m_retryButton->setCursor(Qt::PointingHandCursor);
    m_retryButton->setContentsMargins(12, 0, 0, 0);
    m_retryButton->hide();
    body->layout()->addWidget(m_retryButton);
    // Works only once the button is in the layout, so it follows addWidget. Without it the button
    // would be stretched over the full width of the body.
    body->layout()->setAlignment(m_retryButton, Qt::AlignLeft);
}

// Counts the columns buildMetrics made, not those of the snapshot, so the spacing stays the same
// when a snapshot fills fewer of them.
int ZRQuoteBriefWidget::metricColumnCount() const
{
    return int(m_columns.size());
}

void ZRQuoteBriefWidget::subscribe(const QString &code)
{
    if (!m_provider)
        return;
    // The code is set before the start, so the provider does not start with the previous one.
    m_provider->setCode(code);
    m_provider->start();
}

void ZRQuoteBriefWidget::unsubscribe()
{
    if (m_provider)
        m_provider->stop();
}

QString ZRQuoteBriefWidget::currentCode() const
{
    return m_provider ? m_provider->code() : QString();
}

void ZRQuoteBriefWidget::setSnapshot(const ZRQuoteBriefSnapshot &snapshot)
{
    // Stored first, because the two calls below take no argument and a later refresh() from a
    // theme message or a toggle needs the data as well.
    m_snapshot = snapshot;
    syncGroupMenu();
    refresh();
}

void ZRQuoteBriefWidget::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    refresh();
    // sizeHint counts the second group of a column just in the expanded state, so the surrounding
    // layout has to be told to ask for the size again.
    updateGeometry();
}

// Computes the height from the snapshot and then takes the body's own hint if that is larger. The
// second step brings in rows that have no term in the sum, such as the ADR row or the footer note.
QSize ZRQuoteBriefWidget::sizeHint() const
{
    int metrics = 0;
    for (const ZRQuoteBriefMetricColumn &column : m_snapshot.metricColumns) {
        int total = 0;
        for (qsizetype g = 0; g < column.groups.size() && (m_expanded || g == 0); ++g) {
            const qsizetype count = column.groups[g].metrics.size();
            if (count <= 0)
                continue;
            // A cell takes 35 plus 8 spacing, and the last one has no spacing after it; 16
            // separates two groups. An expanded column with 8 and 5 metrics gives 336 + 16 + 207 =
            // 559, and collapsed just 336. Empty groups add neither height nor gap.
            total += (total > 0 ? 16 : 0) + 43 * int(count) - 8;
        }
        // The columns stand side by side, so the tallest one decides.
        metrics = qMax(metrics, total);
    }
    // An open block shows its detail panel unless it stands for a placeholder.
    const auto sessionHeight = [](const ZRQuoteBriefSessionSnapshot &session, bool open) {
        if (!session.visible)
            return 0;
        return open && session.placeholderText.isEmpty() ? 84 : 32;
    };
    const int sessions = sessionHeight(m_snapshot.afterHours, m_afterHoursExpanded) +
                         sessionHeight(m_snapshot.night, m_nightExpanded);
    // A visible session brings the divider with it even if the snapshot does not ask for one. With
    // one block open and one closed that makes 84 + 32 + 16 = 132.
    const int divider = sessions != 0 || m_snapshot.showDivider ? 16 : 0;
    // 146 is the part that is there without any data: 40 title, 76 quote, 16 for the margins of
    // the metric columns and 14 for the collapse row.
    int height = 146 + metrics + sessions + divider;
    if (m_body)
        height = qMax(height, m_body->sizeHint().height());
    return {kCardWidth, height};
}

// A width of 0 lets a parent layout make the card as narrow as it likes, while the height is not
// to go below the full content.
QSize ZRQuoteBriefWidget::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ZRQuoteBriefWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The spacing goes first, since it can change how wide the body has to be, which the audit
    // then compares with the card.
    layoutMetricColumns();
    auditContentWidth();
}

// Shares the free width evenly between the columns. For example, a card 700 wide with four columns
// of 120 leaves 700 - 32 - 480 = 188, so the three gaps get 62 each. It uses the card's width and
// not the body's, because the body's minimum width itself depends on this spacing.
void ZRQuoteBriefWidget::layoutMetricColumns()
{
    const int n = metricColumnCount();
    int columns = 0;
    for (const ZRBriefMetricColumnView &column : std::as_const(m_columns))
        columns += column.column->minimumWidth();
    int spacing = 0;
    // Both clamps keep the spacing at 0 or more in a card too narrow for its columns. Fewer than
    // two columns have no gap, and the check above also avoids a division by zero.
    if (n >= 2)
        spacing = qMax(0, (qMax(0, width() - 32) - columns) / (n - 1));
    // setSpacing invalidates the layout, so an unchanged value is not set again on each resize.
    if (m_metricColumnsLayout->spacing() != spacing)
        m_metricColumnsLayout->setSpacing(spacing);
}

void ZRQuoteBriefWidget::layoutAttributes()
{
    // Brings the badge block to its size hint at once, without waiting for the next layout pass.
    if (m_attributes->layout())
        m_attributes->adjustSize();
}

// Drops the cached size hints from the metric groups outward to the body, so that the next
// sizeHint() measures the current content and not what was shown before.
void ZRQuoteBriefWidget::remeasureContent()
{
    for (const ZRBriefMetricColumnView &column : std::as_const(m_columns)) {
        column.column->updateGeometry();
        for (const ZRBriefMetricGroupView &group : column.groups)
            group.group->updateGeometry();
    }
    m_metricColumnsRow->updateGeometry();
    m_metrics->updateGeometry();
    // A detail panel shown or hidden changes its block's hint, which a card
    // that is not on screen would not hear of.
    for (const ZRBriefSessionView *view : {&m_afterHoursView, &m_nightView}) {
        view->block->layout()->invalidate();
        view->block->updateGeometry();
    }
    // The body comes last because sizeHint reads its hint; a stale one there would keep the card
    // at its old height.
    m_body->layout()->invalidate();
    m_body->updateGeometry();
}

// Logs when the body starts or stops being wider than the card, and stays silent in between. With
// a card of 360 and a body of 364 one line with overflow=1 is written; further resizes add none
// until the body fits again, which logs overflow=0 with an empty widest and right=-1.
void ZRQuoteBriefWidget::auditContentWidth()
{
    if (!m_body)
        return;
    const bool overflow = m_body->width() > width();
    if (overflow == m_widthOverflow)
        return;
    m_widthOverflow = overflow;
    QString widest;
    int right = -1;
    if (overflow) {
        QWidget *widestWidget = nullptr;
        const QList<QWidget *> descendants = m_body->findChildren<QWidget *>();
        for (QWidget *child : descendants) {
            // Windows such as popups are not laid out inside the body, and hidden widgets can hold
            // an outdated geometry, so neither may count as the widest.
            if (child->isWindow() || !child->isVisible())
                continue;
            // The right edge is converted to body coordinates, since widgets at different depths
            // have positions relative to different parents.
            const int edge = child->mapTo(m_body, QPoint(child->width(), 0)).x();
            // With equal edges the first widget found stays, as a later one has to reach strictly
            // further right.
            if (edge > right) {
                right = edge;
                widestWidget = child;
            }
        }
        if (widestWidget) {
            widest = widestWidget->objectName();
            if (widest.isEmpty())
                widest = QString::fromLatin1(widestWidget->metaObject()->className());
        }
    }
    ZRLOG_INFO(Quote, "[brief-width] code={} overflow={} panel={} body={} widest={} right={}", currentCode(),
               overflow ? 1 : 0, width(), m_body->width(), widest, right);
}
