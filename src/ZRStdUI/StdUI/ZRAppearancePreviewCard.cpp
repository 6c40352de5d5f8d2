/*
 * Paints a small card with a preview picture, a name below it and a ring when selected. The
 * appearance given at construction picks one table entry, which supplies the picture, the text id
 * and the colour token. The picture is loaded ahead and kept, while the name and colours are
 * looked up at each paint, so a language change needs only a repaint and a style change also
 * reloads the picture.
 */
#include "ZRStdUI/StdUI/ZRAppearancePreviewCard.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRPreviewCardSupport.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

struct Entry
{
    const char *image;
    unsigned int textId;
    const char *colorToken;
};

// Values above kDark use the automatic entry.
const Entry &entryOf(ZRAppearancePreviewCard::EnAppearance appearance)
{
    // The order must match the enum values, which serve as the index.
    static const Entry entries[3] = {
        {"illus_appearance_auto_win_76x54.svg", 80055, "ct-text-h1"},
        {"illus_appearance_light_win_76x54.svg", 80022, "ct-text-h2"},
        {"illus_appearance_dark_win_76x54.svg", 80021, "ct-text-h2"},
    };
    return entries[appearance <= ZRAppearancePreviewCard::kDark ? appearance : 0];
}

// The name's rectangle starts at 70 and is 16 high, so it ends exactly at the card's height of 86.
constexpr QSize kSize(100, 86);
const QRectF kThumbnail(12, 5, 76, 54);

} // namespace

ZRAppearancePreviewCard::ZRAppearancePreviewCard(EnAppearance appearance, QWidget *parent)
    : QWidget(parent)
    , m_appearance(appearance)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kSize);
    loadThumbnail();
    // The name is translated at paint time.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
}

// Defined here because the header only forward-declares the renderer, and the unique_ptr needs the
// complete type to delete it.
ZRAppearancePreviewCard::~ZRAppearancePreviewCard() = default;

ZRAppearancePreviewCard::EnAppearance ZRAppearancePreviewCard::appearance() const
{
    return m_appearance;
}

bool ZRAppearancePreviewCard::isSelected() const
{
    return m_selected;
}

void ZRAppearancePreviewCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize ZRAppearancePreviewCard::sizeHint() const
{
    return kSize;
}

QString ZRAppearancePreviewCard::labelText() const
{
    return IZRLang::tr(entryOf(m_appearance).textId);
}

QString ZRAppearancePreviewCard::textColorToken() const
{
    return QLatin1String(entryOf(m_appearance).colorToken);
}

// Starts from the widget's own font, so properties other than family and size, such as weight,
// carry over.
QFont ZRAppearancePreviewCard::textFont() const
{
    QFont f = font();
    f.setFamilies({QStringLiteral("Microsoft YaHei")});
    f.setPixelSize(12);
    return f;
}

void ZRAppearancePreviewCard::loadThumbnail()
{
    m_thumbnail = zrpreview::loadImage(QLatin1String(entryOf(m_appearance).image));
}

void ZRAppearancePreviewCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        // The pen is 2 wide and centred on its path, so the rectangle is pulled in by 1 to keep
        // the stroke inside. Before alignment the path is (8, 1, 84, 62), its inner edge starts at
        // x 9, and 3 pixels stay free before the thumbnail at 12.
        const QRectF ring = zrpreview::alignToDevicePixels(QRectF(7, 0, 86, 64).adjusted(1, 1, -1, -1), this, 2);
        painter.setPen(QPen(ZRTokenColor(QStringLiteral("ct-line-selected")).value(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, 7, 7);
    }
    painter.save();
    const QRectF area = zrpreview::alignToDevicePixels(kThumbnail, this, 0);
    QPainterPath clip;
    clip.addRoundedRect(area, 7, 7);
    // Set before the translation, because the path is already in aligned coordinates and would
    // otherwise be shifted twice.
    painter.setClipPath(clip);
    // Moves the picture by the same offset the alignment gave the clip, so both keep the same
    // edges.
    painter.translate(area.topLeft() - kThumbnail.topLeft());
    // Without a usable picture the card still shows its ring and name.
    if (m_thumbnail && m_thumbnail->isValid())
        m_thumbnail->render(&painter, kThumbnail, FWidgetState::Normal);
    // The clip has to go before the name is drawn: it ends near y 59 and the name starts at 70, so
    // none of the text would appear.
    painter.restore();

    painter.setFont(textFont());
    painter.setPen(ZRTokenColor(textColorToken()).value());
    painter.drawText(QRectF(0, 70, 100, 16), Qt::AlignCenter, labelText());
}

void ZRAppearancePreviewCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the card cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated(m_appearance);
    QWidget::mouseReleaseEvent(event);
}

void ZRAppearancePreviewCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // The clear pass keeps the old picture and only repaints.
        if (!ZRThemeManager::inSkinClearPass())
            loadThumbnail();
        update();
    }
    QWidget::changeEvent(event);
}
