#pragma once

#include "ZRWebView/IZRWebPageViews.h"
#include "ZRWebView/ZRWebViewGlobal.h"

// IZRWebPageViews over ZRWebSessionPageView. Main thread only.
class ZRWEBVIEW_EXPORT CZRWebPageViewsImpl : public IZRWebPageViews
{
public:
    QWidget *createPageView(QWidget *parent, const QString &url) override;
};
