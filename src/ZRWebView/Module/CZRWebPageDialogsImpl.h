#pragma once

#include "ZRWebView/IZRWebPageDialogs.h"
#include "ZRWebView/ZRWebViewGlobal.h"

// IZRWebPageDialogs over ZRWebViewDialog: each page in a new dialog, loaded
// once the login cookies are set. Main thread only.
class ZRWEBVIEW_EXPORT CZRWebPageDialogsImpl : public IZRWebPageDialogs
{
public:
    bool openPageDialog(const QString &url, const QString &title) override;
};
