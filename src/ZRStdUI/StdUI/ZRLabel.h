#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPalette>

#include <optional>

// The themed text label: font from a font token and text colour from a colour
// token, both chosen by a style preset; a caller's colour token, figures in
// the numeric family, an explicit weight, coloured spans (wrap mode), right
// eliding, wrapping at the token's line height, and a baseline correction
// that keeps one line's ink inside a label shorter than its font.
// Its text is plain text: what a server or a user wrote never renders as
// markup. Only an owner that writes its own markup sets Qt::RichText.
class ZRSTDUI_EXPORT ZRLabel : public QLabel
{
    Q_OBJECT
public:
    enum ZRLabelStyle {
        kH1 = 0,
        kH2 = 1,
        kH3 = 2,
        kBody = 3,
        kCaption1 = 4,
        kCaption2 = 5,
        kCaption3 = 6,
        kLargeTitle = 7,
        kBigTitle1 = 8,
        kNsHeadline = 9,
        kNsCaption1 = 10,
        kNsCaption2 = 11,
        kBigTitle2 = 12,
    };
    Q_ENUM(ZRLabelStyle)

    enum ZRLabelOverflow {
        kDefault = 0,
        kElideRight = 1,
        kWrap = 2,
    };
    Q_ENUM(ZRLabelOverflow)

    struct ZRLabelColorSpan
    {
        int start = 0;
        int length = 0;
        QString colorKey;
    };

    Q_PROPERTY(ZRLabelOverflow textOverflow READ textOverflow WRITE setTextOverflow)
    Q_PROPERTY(ZRLabelStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString textColorKey READ textColorKey WRITE setTextColorKey)
    Q_PROPERTY(bool numericFont READ numericFont WRITE setNumericFont)
    Q_PROPERTY(QString zrStyleName READ zrStyleName CONSTANT)

    explicit ZRLabel(QWidget *parent = nullptr);
    explicit ZRLabel(const QString &text, QWidget *parent = nullptr);
    ~ZRLabel() override;

    void setZrStyle(ZRLabelStyle style);
    ZRLabelStyle zrStyle() const;
    QString zrStyleName() const;
    // Empty returns to the preset's colour token.
    void setTextColorKey(const QString &key);
    QString textColorKey() const;
    void setNumericFont(bool on);
    bool numericFont() const;
    // Overrides the font token's weight until cleared.
    void setFontWeight(QFont::Weight weight);
    void clearFontWeight();
    std::optional<QFont::Weight> fontWeight() const;
    // Drawn in the wrap mode only.
    void setColorSpans(const QList<ZRLabelColorSpan> &spans);
    QList<ZRLabelColorSpan> colorSpans() const;
    void setTextOverflow(ZRLabelOverflow mode);
    ZRLabelOverflow textOverflow() const;
    // The font token's line height, else the font's own.
    int lineHeight() const;
    // The font a label of that style shows over base (its inherited font);
    // base itself when the style's font token is missing.
    static QFont styleFont(ZRLabelStyle style, bool numeric, const QFont &base,
                           std::optional<QFont::Weight> weight = std::nullopt);
    // For one line of that ink in a widget of that height and contents: the
    // baseline that keeps the ink inside where the vertically centred one
    // would not; nullopt where the centred one serves or none can.
    static std::optional<int> inkKeepingBaseline(const QFontMetrics &metrics, const QRect &ink, int height,
                                                 const QRect &contents);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyFont();
    void applyColor();
    static bool textColorIs(const QPalette &palette, const QColor &color);
    int wrappedLineCount(int width) const;
    std::optional<int> correctedBaseline() const;
    void paintElided(QPainter &painter);
    void paintWrapped(QPainter &painter);

    ZRLabelOverflow m_overflow = kDefault;
    ZRLabelStyle m_style = kBody;
    QString m_textColorKey;
    ZRTokenColor m_textColor;
    std::optional<QFont::Weight> m_weight;
    bool m_numericFont = false;
    QList<ZRLabelColorSpan> m_spans;
    QFont m_appliedFont;
    // The palette applyColor last set and the one it replaced.
    QPalette m_appliedPalette;
    QPalette m_priorPalette;
    bool m_paletteApplied = false;
    bool m_priorIsOurs = false;
    // The last text's ink box: measuring it is a large share of a repaint.
    mutable QString m_inkText;
    mutable QFont m_inkFont;
    mutable QRect m_ink;
    bool m_fontApplied = false;
};
