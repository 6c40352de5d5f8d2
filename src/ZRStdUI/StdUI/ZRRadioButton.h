#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QRadioButton>

// A radio button painted from the skin's radio images (a 16-pixel image per
// state, the disable image also while held down) followed by its text. Keeps
// all of QRadioButton's behaviour.
class ZRSTDUI_EXPORT ZRRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    enum ZRRadioButtonStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRRadioButtonStyle)
    Q_PROPERTY(ZRRadioButtonStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)

    explicit ZRRadioButton(QWidget *parent = nullptr);
    explicit ZRRadioButton(const QString &text, QWidget *parent = nullptr);
    ~ZRRadioButton() override;

    void setZrStyle(ZRRadioButtonStyle style);
    ZRRadioButtonStyle zrStyle() const;
    QString zrStyleName() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadSvgs();

    ZRRadioButtonStyle m_style = kDefault;
    ZRSvgIconRenderer m_selected{true};
    ZRSvgIconRenderer m_unselected{true};
    ZRTokenColor m_textColor{QStringLiteral("ct-text-h2")};
    ZRTokenColor m_disabledTextColor{QStringLiteral("ct-text-disable")};
};
