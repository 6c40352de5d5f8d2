/*
 * Builds a popup that shows a download picture with a caption, and switches it between a narrow
 * plain layout and a wide one with a second picture. Child widgets are created once; a mode change
 * shows or hides them, redraws the pictures and restyles the caption. Geometry is set by hand in
 * relayout, which runs on opening and, while the popup is visible, after a change of caption, mode
 * or language.
 */
#include "ZRUIKit/Account/ZRDownloadQrPopup.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Twice the 288 units the picture occupies in the layout, so it has two pixels per unit.
constexpr int kQrPlateSide = 576;

} // namespace

ZRDownloadQrPopup::ZRDownloadQrPopup(QWidget *parent)
    : ZRPopup(parent)
{
    setObjectName(QStringLiteral("zrDownloadQrPopup"));
    setMinimumPanelSize(QSize(320, 280));
    setTitleBarVisible(true);
    setTitle(QString());
    setCloseVisible(true);
    setNavigationVisible(false);
    setSeparatorVisible(false);

    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("zrDownloadQrPane"));
    m_qrImage = new QLabel(pane);
    m_qrImage->setObjectName(QStringLiteral("zrDownloadQrImage"));
    m_qrImage->setAlignment(Qt::AlignCenter);
    reloadQrImage();
    m_caption = new ZRLabel(pane);
    m_caption->setObjectName(QStringLiteral("zrDownloadQrCaption"));
    m_caption->setZrStyle(ZRLabel::kBody);
    m_caption->setTextColorKey(QStringLiteral("ct-text-h1"));
    m_caption->setTextOverflow(ZRLabel::kWrap);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentWidget(pane);
    initGuide();

    // The handler captures this, so the destructor unbinds it with the same key. The new text may
    // wrap to another height, hence the relayout; a hidden popup gets its layout in openFor.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            retranslate();
            if (isVisible())
                relayout();
        },
        this);
}

ZRDownloadQrPopup::~ZRDownloadQrPopup()
{
    IZRMessageDispatch::unBind(this);
}

void ZRDownloadQrPopup::initGuide()
{
    m_guideImage = new QLabel(contentWidget());
    m_guideImage->setObjectName(QStringLiteral("zrDownloadQrGuide"));
    m_guideImage->setScaledContents(true);
    m_guideImage->hide();
    // A child of the title bar, unlike the picture, so its geometry in relayout is in title bar
    // coordinates.
    m_guideClose = new ZRIconButton(titleBar());
    m_guideClose->setObjectName(QStringLiteral("zrDownloadQrGuideClose"));
    m_guideClose->setSvgIconName(QStringLiteral("icon_close_12.svg"));
    m_guideClose->setIconColorStyle(FIconColorStyle::H2);
    m_guideClose->setIconMargins(4);
    m_guideClose->hide();
    connect(m_guideClose, &ZRIconButton::clicked, this, &QWidget::close);
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, [this] { reloadGuideImage(); });
}

void ZRDownloadQrPopup::setCaptionId(unsigned int captionId)
{
    m_captionId = captionId;
    retranslate();
    if (isVisible())
        relayout();
}

void ZRDownloadQrPopup::setQuoteUpgradeGuideVisible(bool visible)
{
    if (visible == m_guideVisible)
        return;
    // Set before the reload calls below, since both read the flag to choose what to draw.
    m_guideVisible = visible;
    m_guideImage->setVisible(visible);
    m_guideClose->setVisible(visible);
    // The two close buttons are exclusive: the popup's own one shows in plain mode only.
    setCloseVisible(!visible);
    if (visible) {
        m_caption->setZrStyle(ZRLabel::kH2);
        m_caption->setFontWeight(QFont::DemiBold);
        m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else {
        m_caption->setZrStyle(ZRLabel::kBody);
        m_caption->setFontWeight(QFont::Normal);
        m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    reloadQrImage();
    reloadGuideImage();
    if (isVisible())
        relayout();
}

void ZRDownloadQrPopup::openFor(QWidget *host)
{
    // The host is replaced only while hidden. The layout comes before present, while isVisible is
    // still false, so relayout centres the popup on the host.
    if (!isVisible()) {
        m_host = host;
        relayout();
    }
    present();
}

void ZRDownloadQrPopup::reloadQrImage()
{
    // A missing picture leaves the label as it was.
    const QPixmap source(QStringLiteral(":/image/download.png"));
    if (source.isNull())
        return;
    const QPixmap scaled =
        source.scaled(kQrPlateSide, kQrPlateSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The plate has no device pixel ratio, so the label must scale it down to its 288 units; the
    // plain picture carries its ratio and needs no scaling.
    m_qrImage->setScaledContents(m_guideVisible);
    if (m_guideVisible) {
        QImage plate(kQrPlateSide, kQrPlateSide, QImage::Format_ARGB32_Premultiplied);
        plate.fill(Qt::transparent);
        QPainter painter(&plate);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, kQrPlateSide, kQrPlateSide), 16, 16);
        painter.setClipPath(clip);
        // The picture's top-left pixel colours the whole plate, so bands beside a picture that
        // isn't square blend in. A 600 x 300 source scales to 576 x 288 and is drawn at y = 144.
        painter.fillRect(plate.rect(), source.toImage().pixelColor(0, 0));
        painter.drawPixmap((kQrPlateSide - scaled.width()) / 2, (kQrPlateSide - scaled.height()) / 2, scaled);
        painter.end();
        m_qrImage->setPixmap(QPixmap::fromImage(plate));
        return;
    }
    QPixmap shown = scaled;
    // At ratio 2, 576 pixels cover 288 units, the label's width in relayout.
    shown.setDevicePixelRatio(2);
    m_qrImage->setPixmap(shown);
}

void ZRDownloadQrPopup::reloadGuideImage()
{
    if (!m_guideVisible)
        return;
    const QPixmap picture(QStringLiteral(":/image/illus_quote_upgrade_288.png"));
    if (!picture.isNull())
        m_guideImage->setPixmap(picture);
}

void ZRDownloadQrPopup::retranslate()
{
    m_caption->setText(m_captionId == 0 ? QString() : IZRLang::tr(m_captionId));
}

int ZRDownloadQrPopup::captionHeight() const
{
    // These widths must match the caption geometry in relayout, or the text would wrap differently
    // from the height measured here.
    const int width = m_guideVisible ? 612 : 288;
    const int minimum = m_guideVisible ? 20 : 16;
    const int height = m_caption->text().isEmpty() ? 0 : m_caption->heightForWidth(width);
    return std::max(minimum, height);
}

int ZRDownloadQrPopup::windowHeight() const
{
    // Both constants are the caption's top in relayout plus 52: 304 + 52 and 320 + 52. An empty
    // caption still counts its minimum, giving 372 in plain mode and 392 with the illustration.
    return captionHeight() + (m_guideVisible ? 372 : 356);
}

void ZRDownloadQrPopup::relayout()
{
    if (!m_qrImage || !m_caption)
        return;
    const int c = captionHeight();
    if (m_guideVisible) {
        m_qrImage->setGeometry(320, 16, 288, 288);
        m_caption->setGeometry(16, 320, 612, c);
        m_guideImage->setGeometry(16, 16, 288, 288);
        m_guideClose->setGeometry(608, 16, 20, 20);
    } else {
        m_qrImage->setGeometry(16, 0, 288, 288);
        m_caption->setGeometry(16, 304, 288, c);
        m_guideImage->setGeometry(16, 0, 288, 288);
        m_guideClose->setGeometry(284, 16, 20, 20);
    }
    // Widths leave 16 on the right of the content: 16 + 612 + 16 = 644 and 16 + 288 + 16 = 320. A
    // visible popup keeps its position, so a new caption or language doesn't move it back to the
    // host's centre.
    applyLayout(m_host.data(), m_guideVisible ? 644 : 320, windowHeight(),
                isVisible() ? ZRPopup::kKeepPosition : ZRPopup::kCenterOnAnchor);
}
