#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QComboBox>
#include <QElapsedTimer>

class ZRMenuPopup;

// The themed drop-down selector: frame and background from the style sheet,
// its own arrow and text, and the menu panel as its list, with a radio mark
// on the current item. "zrExpanded" tells the style sheet the list is open.
class ZRSTDUI_EXPORT ZRComboBox : public QComboBox
{
    Q_OBJECT
public:
    enum ZRComboBoxStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRComboBoxStyle)
    enum ZRHeightLevel {
        kHeight24 = 24,
        kHeight28 = 28,
        kHeight36 = 36,
    };
    Q_ENUM(ZRHeightLevel)
    enum ZRPopupAnchor {
        kLeft = 0,
        kRight = 1,
        kCenter = 2,
    };
    Q_ENUM(ZRPopupAnchor)
    Q_PROPERTY(ZRComboBoxStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)
    Q_PROPERTY(ZRHeightLevel heightLevel READ heightLevel WRITE setHeightLevel)
    Q_PROPERTY(int popupWidth READ popupWidth WRITE setPopupWidth)
    Q_PROPERTY(ZRPopupAnchor popupAnchor READ popupAnchor WRITE setPopupAnchor)

    explicit ZRComboBox(QWidget *parent = nullptr);
    ~ZRComboBox() override;

    void setZrStyle(ZRComboBoxStyle style);
    ZRComboBoxStyle zrStyle() const;
    QString zrStyleName() const;
    void setHeightLevel(ZRHeightLevel level);
    ZRHeightLevel heightLevel() const;
    // 0 or less: at least as wide as the box. Applies at the next opening.
    void setPopupWidth(int width);
    int popupWidth() const;
    void setPopupAnchor(ZRPopupAnchor anchor);
    ZRPopupAnchor popupAnchor() const;

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct ZRComboBoxPeer; // tests reach the panel and the reopen guard
    void loadArrows();
    void setArrowDown(bool down);
    void setExpanded(bool expanded);

    ZRComboBoxStyle m_style = kDefault;
    ZRHeightLevel m_heightLevel = kHeight28;
    ZRSvgIconRenderer m_downArrow;
    ZRSvgIconRenderer m_upArrow;
    bool m_arrowReady = false;
    bool m_arrowDown = true;
    ZRMenuPopup *m_menu = nullptr;
    int m_popupWidth = 0;
    ZRPopupAnchor m_popupAnchor = kLeft;
    QElapsedTimer m_closeTime;
    qint64 m_reopenGuardMs;
};
