#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class ZRButton;
class ZRLabel;
class ZRSvgWidget;

// What a list with nothing to show shows: 0 (and above 10) nothing.
enum class FEmptyStateKind : uint8_t {
    None = 0,
    Empty = 1,
    NoSearchResult = 2,
    NoPosition = 3,
    NoNotification = 4,
    NoData = 5,
    NoOrder = 6,
    NoNetwork = 7,
    NeedLogin = 8,
    NoPermission = 9,
    AddStock = 10,
};

// The caption look: 1 is the large pale one, everything else the regular one.
enum class FEmptyStateCaption : uint8_t {
    Regular = 0,
    Large = 1,
};

// The placeholder of an empty list or panel: an illustration by kind, the
// kind's text (in the current language, also after a switch) or the
// caller's own, and an optional action button. Where its height cannot hold
// the illustration above the text, the text shows alone. Hidden until shown.
class ZRSTDUI_EXPORT ZREmptyState : public QWidget
{
    Q_OBJECT
public:
    explicit ZREmptyState(QWidget *parent = nullptr);
    ~ZREmptyState() override;

    void setKind(FEmptyStateKind kind);
    FEmptyStateKind kind() const;
    void setCaption(FEmptyStateCaption caption);
    FEmptyStateCaption caption() const;
    // Empty returns to the kind's text.
    void setText(const QString &text);
    // Creates the button on the first call; an empty text hides it.
    void setAction(const QString &text, std::function<void()> action);
    // Drops the callback and hides the button.
    void clearAction();
    void showEmptyState();

    // The parts, for the owner's layout and tests.
    ZRSvgWidget *illustration() const;
    ZRLabel *label() const;
    QWidget *content() const;
    ZRButton *actionButton() const;

    // The illustration and text id of a kind; empty and 0 for none.
    static QString illustrationName(FEmptyStateKind kind);
    static unsigned int textId(FEmptyStateKind kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initUi();
    void applyKind();
    void applyIllustration();
    void applyCaption();
    void applyText();

    FEmptyStateKind m_kind = FEmptyStateKind::None;
    FEmptyStateCaption m_caption = FEmptyStateCaption::Regular;
    QString m_customText;
    QWidget *m_content = nullptr;
    ZRSvgWidget *m_illustration = nullptr;
    ZRLabel *m_label = nullptr;
    ZRButton *m_actionButton = nullptr;
    std::function<void()> m_action;
};
