#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QWidget>

// The cover over a web view while its first page loads: the theme's page
// colour, so that the user never sees an empty or half-painted page.
class ZRWEBVIEW_EXPORT ZRWebViewLoadVeil : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWebViewLoadVeil(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ZRTokenColor m_color{QStringLiteral("ct-block-page")};
};
