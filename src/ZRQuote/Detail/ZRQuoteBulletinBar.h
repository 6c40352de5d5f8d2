#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The 32 px strip on top of the quote detail column: a text, an optional
// link and a close button on the colour of its style ("ct-bulletin-<style>").
// Where it sits at the top edge of its card it rounds its top corners to fit
// the card's. The style name is also the "zrSemantic" property for the
// style sheet's text rules.
class ZRQUOTE_EXPORT ZRQuoteBulletinBar : public QWidget
{
    Q_OBJECT
public:
    enum EnStyle : int { kInfo = 0, kBlue = 1, kOrange = 2, kRed = 3 };
    static constexpr int kHeight = 32;

    explicit ZRQuoteBulletinBar(QWidget *parent = nullptr);
    ~ZRQuoteBulletinBar() override;

    // Each does nothing when the value is unchanged; 0 means no text.
    void setKind(int kind);
    void setTextId(int textId);
    void setLinkTextId(int linkTextId);

    int kind() const { return m_kind; }
    int textId() const { return m_textId; }
    int linkTextId() const { return m_linkTextId; }
    // "info", "blue", "orange" or "red"; other kinds read "info".
    static QString styleName(int kind);

    QLabel *label() const { return m_label; }
    QPushButton *linkButton() const { return m_link; }
    QToolButton *closeButton() const { return m_close; }

    // Always kHeight tall, whatever the text's metrics.
    QSize sizeHint() const override;

Q_SIGNALS:
    void linkClicked();
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyStyle();
    void retranslate();

    int m_kind = kInfo;
    int m_textId = 0;
    int m_linkTextId = 0;
    QLabel *m_label = nullptr;
    QPushButton *m_link = nullptr;
    QToolButton *m_close = nullptr;
};
