#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QCheckBox>

#include <array>

// The themed check box: one of nine recoloured box images by interaction
// state (rest, hover or down, disabled) and check state (off, on, partial),
// then the text. Each image loads the first time its state is drawn.
class ZRSTDUI_EXPORT ZRCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    enum ZRCheckBoxStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRCheckBoxStyle)
    Q_PROPERTY(ZRCheckBoxStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)

    static constexpr int kStateCount = 9;

    explicit ZRCheckBox(QWidget *parent = nullptr);
    explicit ZRCheckBox(const QString &text, QWidget *parent = nullptr);
    ~ZRCheckBox() override;

    void setZrStyle(ZRCheckBoxStyle style);
    ZRCheckBoxStyle zrStyle() const;
    QString zrStyleName() const;

    QSize sizeHint() const override;
    // How many state images have been loaded so far.
    int loadedStateCount() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct ZRCheckBoxPeer; // tests read the state index

    int stateIndex() const;
    void ensureState(int index);

    ZRCheckBoxStyle m_style = kDefault;
    std::array<ZRSvgIconRenderer, kStateCount> m_icons;
    std::array<bool, kStateCount> m_ready{};
    ZRTokenColor m_textColor{QStringLiteral("ct-text-h2")};
    ZRTokenColor m_disabledTextColor{QStringLiteral("ct-text-disable")};
};
