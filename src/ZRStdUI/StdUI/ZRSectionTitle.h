/*
 * Declares a composite heading widget that keeps its state as plain values, such as texts, flags
 * and the level, beside pointers to the child widgets that show them. The setters and getters work
 * on that state. The mouse handlers work on hit rectangles for parts that are not all widgets of
 * their own, and the signals tell the host what was asked for. Many child pointers can be null, so
 * any code that reads them has to allow for that.
 */
#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class ZRButton;
class ZRIconButton;
class ZRLabel;
class ZRSvgWidget;

// The heading row of a panel section: optional icon, title (or two split
// titles), tag, tip, pager and action area, with an optional subtitle line.
// The title can act as a drop-down on a plate that lights up under the mouse.
// The optional parts are made when first set.
class ZRSTDUI_EXPORT ZRSectionTitle : public QWidget
{
    Q_OBJECT
public:
    // The enumerators start at kSpecial18, so a zero-initialised Level is not the default of the
    // widget, which starts at kH1. Q_ENUM also puts the names into the meta-object, so renaming
    // one changes the text that Qt converts to and from.
    enum class Level {
        kSpecial18 = 0,
        kH1 = 1,
        kH2 = 2,
        kH3 = 3,
    };
    Q_ENUM(Level)

    struct LevelMetrics
    {
        int controlHeight;
        // Not owned by the struct: metricsOf() returns a copy, so the text pointed to must outlive
        // every copy, as a string literal does.
        const char *fontToken;
        int textHeight;
        int plateHeight;
    };
    static LevelMetrics metricsOf(Level level);

    explicit ZRSectionTitle(QWidget *parent = nullptr);
    ~ZRSectionTitle() override;

    void setTitle(const QString &text);
    // Returns the stored text and not what the label shows, so the result does not depend on how
    // the title is displayed.
    QString title() const { return m_title; }
    void setSubtitle(const QString &text);
    QString subtitle() const { return m_subtitle; }
    void setTagText(const QString &text);
    QString tagText() const { return m_tagText; }
    void setSplitTitles(const QString &left, const QString &right);
    // Split mode is a flag of its own and is not worked out here from the two strings being empty
    // or not.
    bool hasSplitTitles() const { return m_split; }

    void setTitleIcon(const QString &name, const QString &colorToken);
    void clearTitleIcon();
    void setTipIcon(const QString &name, const QString &colorToken);
    void clearTipIcon();
    void setActionIcon(const QString &name, FIconColorStyle style);
    void clearActionIcon();
    void setActionText(const QString &text);
    bool hasTitleIcon() const;
    bool hasTip() const;

    void setActionAreaVisible(bool visible);
    bool isActionAreaVisible() const { return m_actionAreaVisible; }
    void setPagerVisible(bool visible);
    bool isPagerVisible() const { return m_pagerVisible; }
    void setPagerButtonEnabled(bool prev, bool next);
    bool isPrevPageEnabled() const;
    bool isNextPageEnabled() const;

    void setDropdownEnabled(bool on);
    bool isDropdownEnabled() const { return m_dropdownEnabled; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setLevel(Level level);
    Level level() const { return m_level; }

    // Laid-out children, for hosts that align with them.
    ZRLabel *titleLabel() const { return m_titleLabel; }
    ZRLabel *subtitleLabel() const { return m_subtitleLabel; }
    // Null until the drop-down is first enabled.
    ZRIconButton *dropdownArrow() const { return m_arrow; }
    // A copy of the rectangle at the time of the call. A host that aligns with it has to ask again
    // after the row is laid out anew.
    QRect dropdownRect() const { return m_dropdownRect; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dropdownClicked();
    void tipClicked();
    void prevPageRequested();
    void nextPageRequested();
    void actionIconClicked();
    void actionTextClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Qt sends moves without a pressed button only while mouse tracking is on, so hover handling
    // here relies on tracking.
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildChildren();
    // The functions that create parts are not const. Const code such as sizeHint() or
    // actionAreaWidth() therefore cannot call them and has to read the pointers directly, treating
    // null as a part that is absent.
    void ensureSplitLabels();
    ZRLabel *tagLabel();
    ZRSvgWidget *titleIcon();
    ZRSvgWidget *tipIcon();
    ZRSvgWidget *makeIcon(int size);
    void ensureArrow();
    void ensurePager();
    ZRIconButton *actionIconButton();
    ZRButton *actionTextButton();
    QString actionText() const;
    bool hasActionIcon() const;
    void relayout();
    void relayoutAndRepaint();
    int contentRowHeight() const;
    int controlHeight() const;
    int actionAreaWidth() const;
    int trailingWidthWithoutTitle() const;
    int naturalTitleWidth() const;
    // Being static, it cannot read the widget's own font. The caller must pass the font the text
    // is drawn with, or the measured width will not match the painted one.
    static QString elide(const QString &text, int width, const QFont &font);
    void updateCursorFor(const QPoint &pos);
    void applyDimEffect();

    ZRLabel *m_titleLabel = nullptr;
    ZRLabel *m_leftLabel = nullptr;
    ZRLabel *m_rightLabel = nullptr;
    ZRLabel *m_subtitleLabel = nullptr;
    ZRLabel *m_tagLabel = nullptr;
    ZRSvgWidget *m_titleIcon = nullptr;
    ZRSvgWidget *m_tipIcon = nullptr;
    ZRIconButton *m_arrow = nullptr;
    ZRIconButton *m_prevButton = nullptr;
    ZRIconButton *m_nextButton = nullptr;
    ZRIconButton *m_actionIconButton = nullptr;
    ZRButton *m_actionTextButton = nullptr;

    // The split titles' style: the level's once a level is set.
    int m_splitStyle;
    // A widget takes ownership of an effect given to setGraphicsEffect() and deletes it when
    // another replaces it, so this pointer must be updated along with any such change.
    QGraphicsOpacityEffect *m_dimEffect = nullptr;
    ZRTokenColor m_plateHover{QStringLiteral("ct-block-hover")};
    ZRTokenColor m_plateExpanded{QStringLiteral("ct-block-selected")};
    ZRTokenColor m_pagerPlate{QStringLiteral("ct-block-tertiary")};
    Level m_level = Level::kH1;
    QString m_title;
    QString m_subtitle;
    QString m_tagText;
    QString m_leftTitle;
    QString m_rightTitle;
    bool m_split = false;
    bool m_dropdownEnabled = false;
    bool m_expanded = false;
    bool m_dropdownHovered = false;
    bool m_dropdownPressed = false;
    bool m_tipPressed = false;
    bool m_pagerVisible = false;
    bool m_actionAreaVisible = false;
    // These four start as null rectangles, which contain no point, so a hit test against them
    // fails until they are filled in.
    QRect m_dropdownRect;
    QRect m_tipRect;
    QRect m_prevRect;
    QRect m_nextRect;
};
