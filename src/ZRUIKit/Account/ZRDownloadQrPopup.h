#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

#include <QPointer>

class QLabel;
class ZRIconButton;
class ZRLabel;

// The popup with the QR code that downloads the mobile app, a caption under
// it and, in illustration mode, the quote-upgrade picture beside it (then it
// closes by its own button in the title bar). Callers create it for a host,
// set the caption and the mode, and open it with openFor. Main thread only.
class ZRUIKIT_EXPORT ZRDownloadQrPopup : public ZRPopup
{
    Q_OBJECT

public:
    explicit ZRDownloadQrPopup(QWidget *parent = nullptr);
    ~ZRDownloadQrPopup() override;

    // 0 leaves the caption empty.
    void setCaptionId(unsigned int captionId);
    unsigned int captionId() const { return m_captionId; }
    void setQuoteUpgradeGuideVisible(bool visible);
    bool isQuoteUpgradeGuideVisible() const { return m_guideVisible; }
    // Lays the popup out against the host the first time; a visible popup
    // is only presented again, where it is.
    void openFor(QWidget *host);

    // The caption's height for the current mode (at least 16, or 20 with the illustration).
    int captionHeight() const;
    int windowHeight() const;

private:
    void initGuide();
    void relayout();
    void reloadQrImage();
    void reloadGuideImage();
    void retranslate();

    QPointer<QWidget> m_host;
    unsigned int m_captionId = 0;
    QLabel *m_qrImage = nullptr;
    ZRLabel *m_caption = nullptr;
    QLabel *m_guideImage = nullptr;
    ZRIconButton *m_guideClose = nullptr;
    bool m_guideVisible = false;
};
