#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFrame>
#include <QList>
#include <QJsonObject>

#include <memory>

class IZRComponentModule;
class QImage;
class QPainter;
class ZRButton;
class ZRLabel;
class ZRSearchEdit;

// The framed tile of one reusable component: title bar (title or code
// editor, link-group button, close button), themed rounded background with
// an edge ring, persistence of the followed code and the module's state.
// The card owns the module and drives it from its constructor, show and hide
// events and destructor.
class ZRSTDUI_EXPORT ZRCardFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 4;

    ZRCardFrame(std::unique_ptr<IZRComponentModule> module, const QString &type, const QString &title, int groupId,
                QWidget *parent = nullptr);
    ~ZRCardFrame() override;

    QString type() const { return m_type; }
    int groupId() const { return m_groupId; }
    IZRComponentModule *module() const { return m_module.get(); }
    QWidget *titleBar() const { return m_titleBar; }
    ZRSearchEdit *codeEditor() const { return m_codeEditor; }
    ZRLabel *titleLabel() const { return m_titleLabel; }
    ZRButton *closeButton() const { return m_closeButton; }
    QWidget *body() const { return m_body; }

    void setTitle(const QString &title);
    virtual void setGroupId(int groupId);
    void setClosable(bool closable);
    void setGroupButtonVisible(bool visible);
    void setTitleBarVisible(bool visible);
    void setTitleBarSeparatorVisible(bool visible);
    void setCardChromeVisible(bool visible);
    void setBackgroundToken(const QString &token);
    QString backgroundToken() const;
    // Puts a host's own widget into the title bar, before the buttons.
    void setTitleBarContent(QWidget *content, bool hideButtons);

    // Not trimmed; an empty code is handed on as well.
    void applyCode(const QString &code);
    QString currentCode() const;
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &json);

Q_SIGNALS:
    void groupButtonClicked();
    void closeRequested();
    void codeChanged(const QString &code);

protected:
    ZRButton *groupButton() const { return m_groupButton; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildTitleBar();
    void buildContent();
    void onCodeEntered();
    void followAndAnnounce(const QString &code);

    std::unique_ptr<IZRComponentModule> m_module;
    QWidget *m_titleBar = nullptr;
    ZRLabel *m_titleLabel = nullptr;
    ZRSearchEdit *m_codeEditor = nullptr;
    ZRButton *m_groupButton = nullptr;
    ZRButton *m_closeButton = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_edgeRing = nullptr;
    int m_groupId = 0;
    QString m_title;
    QString m_type;
    // Empty: the primary block colour.
    QString m_backgroundToken;
    bool m_chromeVisible = true;
    bool m_separatorVisible = true;
};

// The page of a stacked widget that holds the card, else its window.
ZRSTDUI_EXPORT QWidget *zrCardLinkScope(ZRCardFrame *card);
// Hands the code to every other card of the card's group in its scope;
// returns how many.
ZRSTDUI_EXPORT int zrApplyCodeToLinkGroup(ZRCardFrame *card, const QString &code);
// The thin two-tone edge ring with its radial glows and, in `accent` where
// that is a visible colour, a stroke along its left edge; a lineWidth of 0
// or less is one device pixel.
ZRSTDUI_EXPORT void zrPaintEdgeRing(QPainter *painter, const QRectF &rect, qreal radius, const QColor &color,
                                    const QColor &accent, qreal lineWidth, const QSizeF &glowSize);
// The ring of a tile of `size` (a line of one device pixel, glows of the
// tile's size) as its antialiased painting into a transparent image of
// `size` at `dpr` would show it, cut into `pieces` (device pixels of that
// image): each painted by itself, at a cost that follows the piece rather
// than the tile, by free threads of the global pool side by side while the
// caller waits (by the caller where none is free). A null image for an
// empty piece.
ZRSTDUI_EXPORT QList<QImage> zrPaintEdgeRingPieces(const QSize &size, qreal radius, const QColor &color,
                                                   const QColor &accent, const QList<QRect> &pieces, qreal dpr);
