/*
 * Builds a card around one component module and keeps title bar, module and edge ring in step. A
 * new code, whether typed, applied by a caller or restored, takes one path: editor, module, then
 * the codeChanged signal. The module's view lives in the card's body, and the card's show and hide
 * events are passed on to the module. The ring is a separate child above everything else; it
 * caches four strips along the edges, painted in bands by pool threads where some are free. Free
 * functions carry a code to the other cards of a link group and do the ring painting.
 */
#include "ZRStdUI/Card/ZRCardFrame.h"

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRFreePoolThread.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QBoxLayout>
#include <QImage>
#include <QJsonValue>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>

namespace {

// The initial height only: setTitleBarContent replaces it with the height its content asks for.
constexpr int kTitleBarHeight = 32;

QString groupText(int id)
{
    return QStringLiteral("[%1]").arg(id);
}

QColor withAlpha(QColor c, qreal alpha)
{
    // Replaces the colour's own alpha and does not scale it: a colour of alpha 0.5 given 0.16 ends
    // at 0.16, not at 0.08.
    c.setAlphaF(alpha);
    return c;
}

// Covers the whole card above its children and strokes the edge ring.
class ZRCardEdgeRing : public QWidget
{
public:
    explicit ZRCardEdgeRing(QWidget *parent)
        : QWidget(parent)
    {
        // The ring lies over the whole card, so without this it would take the clicks meant for
        // the title bar and the module's view.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    // The ring's clipped strokes and full-size glows cost milliseconds on a
    // large card, and every repaint of anything in the card repaints it: it
    // is drawn once per size, pixel ratio and colours and blitted after.
    // Everything of it lies along the edges, so only those strips are kept.
    void paintEvent(QPaintEvent *) override
    {
        const RingKey key = currentKey();
        // A default key has an invalid size and ratio 0, so the first paint never matches and
        // fills the strips.
        if (key != m_ringKey) {
            QList<QImage> images;
            // Still being painted ahead: painting now, on every free thread,
            // is quicker than waiting for the one thread that paints it.
            if (m_ahead.valid() && m_aheadKey == key
                && m_ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                images = m_ahead.get();
            else
                images = paintRing(key);
            // Cleared in both cases: get() has already used up the future, and a ring that is
            // unfinished or for another key is not wanted once this one is there.
            m_ahead = std::future<QList<QImage>>();
            // Pixmaps belong to the GUI thread, which is why the painting delivers images and the
            // conversion waits until here. An empty strip comes as a null image and stays a null
            // pixmap, which the drawing loop skips.
            for (int i = 0; i < kStripCount; ++i)
                m_strips[i] = images[i].isNull() ? QPixmap() : QPixmap::fromImage(std::move(images[i]));
            m_ringKey = key;
        }
        const std::array<QRect, kStripCount> strips = stripsOf(size());
        QPainter p(this);
        // Targets are in logical units, sources in device pixels: at ratio 1.5 a left strip 6 wide
        // is drawn from a pixmap 9 wide.
        for (int i = 0; i < kStripCount; ++i) {
            if (!m_strips[i].isNull())
                p.drawPixmap(QRectF(strips[i]), m_strips[i], QRectF(m_strips[i].rect()));
        }
    }

    // A shown card is laid out and its other widgets painted before the
    // ring: it is painted meanwhile, on a free thread of the pool.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        const RingKey key = currentKey();
        if (key == m_ringKey || key.size.isEmpty() || (m_ahead.valid() && m_aheadKey == key))
            return;
        // The key, with theme colours and pixel ratio, is read on this thread and copied into the
        // task. If no valid future comes back, paintEvent simply paints the ring itself.
        std::future<QList<QImage>> ring = zrRunOnFreePoolThread([key] { return paintRing(key); });
        if (!ring.valid())
            return;
        m_ahead = std::move(ring);
        m_aheadKey = key;
    }

private:
    static constexpr int kStripCount = 4;

    // What a ring is painted from.
    struct RingKey
    {
        QSize size;
        qreal dpr = 0;
        QColor edge;
        QColor accent; // invalid: none
        bool operator==(const RingKey &) const = default;
    };

    RingKey currentKey() const
    {
        // The colours are part of the key, so after a theme change the next paint event finds a
        // mismatch and paints the ring anew without being told.
        return {size(), devicePixelRatioF(), zrColorOf(QStringLiteral("ct-line-card-edge")),
                zrColorOf(QStringLiteral("ct-line-card-edge-left"))};
    }

    // Top, bottom, left, right.
    static std::array<QRect, kStripCount> stripsOf(const QSize &size)
    {
        const int w = size.width();
        const int h = size.height();
        // Half the shorter side is the limit, so top and bottom strips never overlap. A 200 by 100
        // card gives e = 6, with side strips of 6 by 88; a 200 by 8 card gives e = 4, and its side
        // strips are empty.
        const int e = qMin(ZRCardFrame::kCornerRadius + 2, qMin(w, h) / 2);
        return {QRect(0, 0, w, e), QRect(0, h - e, w, e), QRect(0, e, e, h - 2 * e), QRect(w - e, e, e, h - 2 * e)};
    }

    // Any thread.
    static QList<QImage> paintRing(const RingKey &key)
    {
        QList<QRect> pieces;
        for (const QRect &strip : stripsOf(key.size))
            pieces.append(devicePixels(strip, key.dpr));
        return zrPaintEdgeRingPieces(key.size, ZRCardFrame::kCornerRadius, key.edge, key.accent, pieces, key.dpr);
    }

    static QRect devicePixels(const QRect &rect, qreal dpr)
    {
        // At ratio 1.5 the right strip of a 200 by 100 card, at (194, 6) and 6 by 88, becomes
        // (291, 9) and 9 by 132.
        return QRect(qRound(rect.x() * dpr), qRound(rect.y() * dpr), qRound(rect.width() * dpr),
                     qRound(rect.height() * dpr));
    }

    QPixmap m_strips[kStripCount]; // top, bottom, left, right
    // What m_strips were painted from; set only after all four have been replaced.
    RingKey m_ringKey;
    // The ring being painted ahead for m_aheadKey; the task owns all it uses.
    std::future<QList<QImage>> m_ahead;
    // Has a meaning only while m_ahead is valid.
    RingKey m_aheadKey;
};

} // namespace

ZRCardFrame::ZRCardFrame(std::unique_ptr<IZRComponentModule> module, const QString &type, const QString &title,
                         int groupId, QWidget *parent)
    : QFrame(parent)
    , m_module(std::move(module))
    , m_groupId(groupId)
    , m_title(title)
    , m_type(type)
{
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
    // The title bar comes first, because buildContent puts it into the card's layout.
    buildTitleBar();
    buildContent();

    m_edgeRing = new ZRCardEdgeRing(this);
    m_edgeRing->setObjectName(QStringLiteral("zrCardEdgeRing"));
    m_edgeRing->setGeometry(rect());
    m_edgeRing->raise();

    // The view exists by now, so the module may use it while attaching. Its code is read only
    // after this call, so that a code it takes up here still reaches the editor.
    if (m_module)
        m_module->onAttached();
    if (m_codeEditor && m_module)
        m_codeEditor->setText(m_module->currentCode());
    ZRLOG_INFO(StdUI, "[card] attached type='{}' group={} code='{}' ptr={}", m_type.toStdString(), m_groupId,
               currentCode().toStdString(), static_cast<const void *>(this));
}

ZRCardFrame::~ZRCardFrame()
{
    // The module goes before its view: child widgets are deleted by the QWidget destructor, which
    // runs after this body.
    if (m_module)
        m_module->onDetached();
    ZRLOG_INFO(StdUI, "[card] detached type='{}' ptr={}", m_type.toStdString(), static_cast<const void *>(this));
    m_module.reset();
}

void ZRCardFrame::buildTitleBar()
{
    m_titleBar = new QWidget(this);
    m_titleBar->setFixedHeight(kTitleBarHeight);
    m_titleBar->setCursor(Qt::SizeAllCursor);
    auto *row = new QHBoxLayout(m_titleBar);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(4);

    // Decided once for the life of the card: it has either an editor or a label, and the pointer
    // of the other stays null. Later code tests those pointers and does not ask the module again.
    if (m_module && m_module->wantsCodeEditor()) {
        m_codeEditor = new ZRSearchEdit(m_titleBar);
        m_codeEditor->setZrStyle(ZRSearchEdit::kDefault);
        m_codeEditor->setPlaceholderText(m_title);
        connect(m_codeEditor, &ZRSearchEdit::returnPressed, this, &ZRCardFrame::onCodeEntered);
        row->addWidget(m_codeEditor);
        // resizeEvent gives the editor a fixed width, so this stretch takes up the rest and keeps
        // the buttons at the right end.
        row->addStretch(1);
    } else {
        m_titleLabel = new ZRLabel(m_title, m_titleBar);
        m_titleLabel->setZrStyle(ZRLabel::kBody);
        m_titleLabel->setTextColorKey(QStringLiteral("ct-text-h2"));
        row->addWidget(m_titleLabel, 1);
    }

    m_groupButton = new ZRButton(m_titleBar);
    m_groupButton->setText(groupText(m_groupId));
    m_groupButton->setZrStyle(ZRButton::kPrimaryLight);
    m_groupButton->setFixedSize(32, 18);
    connect(m_groupButton, &ZRButton::clicked, this, &ZRCardFrame::groupButtonClicked);
    row->addWidget(m_groupButton);

    m_closeButton = new ZRButton(m_titleBar);
    m_closeButton->setText(QStringLiteral("×"));
    m_closeButton->setZrStyle(ZRButton::kText);
    m_closeButton->setFixedSize(18, 18);
    // On press, so that a release elsewhere still closes.
    connect(m_closeButton, &ZRButton::pressed, this, &ZRCardFrame::closeRequested);
    row->addWidget(m_closeButton);
}

void ZRCardFrame::buildContent()
{
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    // Without a module, or with one that creates no view, the body stays empty but still fills the
    // card below the bar.
    if (m_module) {
        if (QWidget *view = m_module->createView(m_body)) {
            if (m_module->wantsStretch())
                bodyLayout->addWidget(view, 1);
            else
                bodyLayout->addWidget(view, 0, Qt::AlignTop);
        }
    }
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side keeps the contents from lying under the ring's line;
    // setCardChromeVisible changes it together with the ring.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar, 0);
    layout->addWidget(m_body, 1);
}

void ZRCardFrame::setTitle(const QString &title)
{
    m_title = title;
    if (m_titleLabel)
        m_titleLabel->setText(title);
    if (m_codeEditor)
        m_codeEditor->setPlaceholderText(title);
}

void ZRCardFrame::setGroupId(int groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    m_groupButton->setText(groupText(groupId));
}

void ZRCardFrame::setClosable(bool closable)
{
    m_closeButton->setVisible(closable);
}

void ZRCardFrame::setGroupButtonVisible(bool visible)
{
    m_groupButton->setVisible(visible);
}

void ZRCardFrame::setTitleBarVisible(bool visible)
{
    m_titleBar->setVisible(visible);
}

void ZRCardFrame::setTitleBarSeparatorVisible(bool visible)
{
    if (visible == m_separatorVisible)
        return;
    m_separatorVisible = visible;
    update();
}

void ZRCardFrame::setCardChromeVisible(bool visible)
{
    if (visible == m_chromeVisible)
        return;
    m_chromeVisible = visible;
    const int m = visible ? 1 : 0;
    layout()->setContentsMargins(m, m, m, m);
    m_edgeRing->setVisible(visible);
    update();
}

void ZRCardFrame::setBackgroundToken(const QString &token)
{
    if (token == m_backgroundToken)
        return;
    m_backgroundToken = token;
    update();
}

QString ZRCardFrame::backgroundToken() const
{
    return m_backgroundToken;
}

void ZRCardFrame::setTitleBarContent(QWidget *content, bool hideButtons)
{
    if (!m_titleBar || !content)
        return;
    auto *row = qobject_cast<QHBoxLayout *>(m_titleBar->layout());
    if (!row)
        return;
    // Hidden, not deleted: setTitle still updates either of them, and currentCode still falls back
    // on the editor's text.
    if (m_codeEditor)
        m_codeEditor->hide();
    else if (m_titleLabel)
        m_titleLabel->hide();
    // Backwards, since taking an item moves the later ones down. The stretch beside an editor
    // would otherwise share the free width with the content.
    for (int i = row->count() - 1; i >= 0; --i) {
        if (row->itemAt(i)->spacerItem())
            delete row->takeAt(i);
    }
    content->setParent(m_titleBar);
    // The bar's move cursor would otherwise be inherited by the content.
    content->setCursor(Qt::ArrowCursor);
    // setParent hides a widget, so it has to be shown again.
    content->show();
    if (m_groupButton) {
        const int at = row->indexOf(m_groupButton);
        row->insertWidget(at < 0 ? 0 : at, content, 1);
    } else {
        row->addWidget(content, 1);
    }
    if (hideButtons) {
        m_groupButton->hide();
        m_closeButton->hide();
    }
    // The larger of hint and minimum wins: a hint of 40 with a minimum of 48 gives a bar of 48.
    // Content with neither leaves the bar's height as it was.
    const int h = qMax(content->sizeHint().height(), content->minimumHeight());
    if (h > 0)
        m_titleBar->setFixedHeight(h);
    update();
    ZRLOG_INFO(StdUI, "[card] title bar content replaced type='{}' height={}", m_type.toStdString(),
               m_titleBar->height());
}

void ZRCardFrame::followAndAnnounce(const QString &code)
{
    // The signal comes last, so a slot that reads the card finds editor and module already told.
    // There is no test for an unchanged code: the module is called and the signal sent each time.
    if (m_codeEditor)
        m_codeEditor->setText(code);
    if (m_module)
        m_module->followCode(code);
    Q_EMIT codeChanged(code);
}

void ZRCardFrame::applyCode(const QString &code)
{
    followAndAnnounce(code);
}

void ZRCardFrame::onCodeEntered()
{
    // Connected only where an editor was made, hence no null test. A blank entry is ignored, so
    // the card keeps following its former code.
    const QString code = m_codeEditor->text().trimmed();
    if (!code.isEmpty())
        followAndAnnounce(code);
}

QString ZRCardFrame::currentCode() const
{
    if (m_module) {
        // The module's answer comes first; the editor may hold text that was typed but not
        // entered, and counts only when the module has no code to give.
        const QString code = m_module->currentCode();
        if (!code.isEmpty())
            return code;
    }
    return m_codeEditor ? m_codeEditor->text().trimmed() : QString();
}

QJsonObject ZRCardFrame::saveState() const
{
    QJsonObject json;
    json.insert(QStringLiteral("code"), currentCode());
    if (m_module) {
        const QJsonObject state = m_module->saveState();
        // An empty state is left out; restoreState then hands the module an empty object.
        if (!state.isEmpty())
            json.insert(QStringLiteral("state"), state);
    }
    return json;
}

void ZRCardFrame::restoreState(const QJsonObject &json)
{
    // The code goes before the state, so what the module restores is applied on top of the
    // followed code. A missing or blank code leaves the present one alone; a restored one is
    // announced by codeChanged like any other.
    const QString code = json.value(QStringLiteral("code")).toString().trimmed();
    if (!code.isEmpty())
        followAndAnnounce(code);
    if (m_module)
        m_module->restoreState(json.value(QStringLiteral("state")).toObject());
}

void ZRCardFrame::paintEvent(QPaintEvent *)
{
    if (!m_chromeVisible)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(zrColorOf(m_backgroundToken.isEmpty() ? QStringLiteral("ct-block-primary") : m_backgroundToken));
    p.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);

    // isHidden() tells of the bar alone, while isVisible() would also depend on its ancestors.
    if (m_titleBar && !m_titleBar->isHidden() && m_titleBar->height() > 0 && m_separatorVisible) {
        const QRect r = rect().adjusted(1, 1, -1, -1);
        // With the chrome's margin of 1, a bar of 32 takes rows 1 to 32, and y is 33, the first
        // row below it.
        const int y = r.top() + m_titleBar->height();
        p.setPen(QPen(zrColorOf(QStringLiteral("ct-line-separator")), 1));
        p.drawLine(r.left() + 4, y, r.right() - 4, y);
    }
}

void ZRCardFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The ring is in no layout and follows the card's size only through this call.
    m_edgeRing->setGeometry(rect());
    // Half the card less 10, but at least 120: a card 400 wide gives 190, one 200 wide would give
    // 90 and gets 120.
    if (m_codeEditor)
        m_codeEditor->setFixedWidth(qMax(width() / 2 - 10, 120));
}

void ZRCardFrame::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // A child added since the last show would be stacked above the ring.
    m_edgeRing->raise();
    // Qt also sends show and hide events when a window is restored or minimised; they are not told
    // apart here, so the module can get these calls repeatedly.
    if (m_module)
        m_module->onShown();
    ZRLOG_INFO(StdUI, "[card] shown type='{}' visible={}", m_type.toStdString(), isVisible());
}

void ZRCardFrame::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (m_module)
        m_module->onHidden();
    ZRLOG_INFO(StdUI, "[card] hidden type='{}' visible={}", m_type.toStdString(), isVisible());
}

QWidget *zrCardLinkScope(ZRCardFrame *card)
{
    if (!card)
        return nullptr;
    // Stops at the nearest stack, so with nested stacks the scope is the innermost page. The climb
    // starts at the card's parent: a card that is itself a page is not its own scope.
    for (QWidget *w = card->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QStackedWidget *>(w->parentWidget()))
            return w;
    }
    return card->window();
}

int zrApplyCodeToLinkGroup(ZRCardFrame *card, const QString &code)
{
    if (!card || card->groupId() <= 0)
        return 0;
    QWidget *scope = zrCardLinkScope(card);
    if (!scope)
        return 0;
    int count = 0;
    // The search is recursive, so cards on hidden pages of a stack inside the scope are found too.
    const auto cards = scope->findChildren<ZRCardFrame *>();
    for (ZRCardFrame *other : cards) {
        if (other != card && other->groupId() == card->groupId()) {
            // The other card emits codeChanged as well; a caller that links on that signal has to
            // stop the echo itself.
            other->applyCode(code);
            ++count;
        }
    }
    return count;
}

void zrPaintEdgeRing(QPainter *painter, const QRectF &rect, qreal radius, const QColor &color, const QColor &accent,
                     qreal lineWidth, const QSizeF &glowSize)
{
    if (!painter)
        return;
    qreal w = lineWidth;
    if (w <= 0) {
        // The horizontal scale turns one device pixel into logical units: at scale 2 the line is
        // 0.5 wide.
        const qreal s = painter->deviceTransform().m11();
        w = 1.0 / (s > 0 ? s : 1.0);
    }
    QPainterPath ring;
    // The path runs along the middle of the line, so it is moved in by half a width to keep the
    // stroke inside the rectangle. Radius 4 with width 1 gives a path radius of 3.5, and the outer
    // edge is round by 4 again.
    const qreal r = qMax(radius - w / 2, 0.0);
    ring.addRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);

    // Two triangles meet on the diagonal from top right to bottom left: the top and left edges get
    // alpha 0.16, the bottom and right edges 0.08.
    QPainterPath upperLeft;
    upperLeft.moveTo(rect.topRight());
    upperLeft.lineTo(rect.topLeft());
    upperLeft.lineTo(rect.bottomLeft());
    upperLeft.closeSubpath();
    QPainterPath lowerRight;
    lowerRight.moveTo(rect.topRight());
    lowerRight.lineTo(rect.bottomRight());
    lowerRight.lineTo(rect.bottomLeft());
    lowerRight.closeSubpath();

    const auto strokeClipped = [&](const QPainterPath &clip, const QColor &c) {
        painter->save();
        // Intersecting keeps a clip the caller has set in force, and save and restore bring it
        // back for the next stroke.
        painter->setClipPath(clip, Qt::IntersectClip);
        painter->strokePath(ring, QPen(c, w));
        painter->restore();
    };
    strokeClipped(upperLeft, withAlpha(color, 0.16));
    strokeClipped(lowerRight, withAlpha(color, 0.08));

    if (accent.isValid() && accent.alpha() > 0) {
        QPainterPath strip;
        strip.addRect(QRectF(rect.left(), rect.top(), 3, rect.height()));
        strokeClipped(strip, accent);
    }

    // An invalid or empty glow size means the size of the rectangle; zrPaintEdgeRingPieces relies
    // on this.
    const QSizeF g = (glowSize.isValid() && !glowSize.isEmpty()) ? glowSize : rect.size();
    struct Glow
    {
        // All but alpha are fractions: stop is where the colour has faded out, c is the centre,
        // and a and b are where the ends of the unit circle's x and y axes land, measured in the
        // glow size.
        qreal alpha, stop, cx, cy, ax, ay, bx, by;
    };
    static constexpr Glow kGlows[] = {
        {0.6, 0.6, 0.297619, -0.154321, 0.354978, 0.320988, -0.17769, 0.053015},
        {0.1, 1.0, 0.74026, 1.0, 0.719697, 0.497942, 0.989566, 0.963091},
    };
    for (const Glow &glow : kGlows) {
        // For a 200 by 100 card the first glow is centred near (59.5, -15.4), above the top edge,
        // so it is strongest on the line below that point.
        QRadialGradient gradient(QPointF(0, 0), 1);
        gradient.setColorAt(0, withAlpha(color, glow.alpha));
        gradient.setColorAt(glow.stop, withAlpha(color, 0));
        QBrush brush(gradient);
        // Maps the unit circle onto the glow's ellipse.
        brush.setTransform(QTransform(g.width() * (glow.ax - glow.cx), g.height() * (glow.ay - glow.cy),
                                      g.width() * (glow.bx - glow.cx), g.height() * (glow.by - glow.cy),
                                      rect.left() + g.width() * glow.cx, rect.top() + g.height() * glow.cy));
        // Stroked along the ring and not filled, so the glow colours the line only and leaves the
        // card's inside clear.
        painter->strokePath(ring, QPen(brush, w));
    }
}

namespace {

// Rows of a piece one thread paints: the ring's cost follows a piece's rows.
constexpr int kRingBandRows = 96;
// Pool threads that paint a ring's bands.
constexpr int kRingWorkers = 4;

struct RingBand
{
    // Points into the image of a piece, which must keep its buffer until the band is painted.
    uchar *bits;
    int bytesPerLine;
    QRect rect; // device pixels of the whole painting
};

// Paints the part of the ring's whole painting in the band's rectangle into
// its rows of the piece.
void paintEdgeRingBand(const RingBand &band, const QSize &size, qreal radius, const QColor &color,
                       const QColor &accent, qreal dpr)
{
    // Wraps the band's rows without copying them. Bands share no rows, so several threads can
    // write into one image at the same time.
    QImage image(band.bits, band.rect.width(), band.rect.height(), band.bytesPerLine,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // x * dpr - band.x() is exact in floating point: the device coordinates
    // are those of the whole painting, shifted.
    painter.setTransform(QTransform(dpr, 0, 0, dpr, -band.rect.x(), -band.rect.y()));
    // Line width 0 takes the width from the scale set above, one device pixel; the empty glow size
    // stands for the whole tile, so each band shows its part of the same glows.
    zrPaintEdgeRing(&painter, QRectF(QPointF(0, 0), size), radius, color, accent, 0, QSizeF());
    // The whole painting ends at its rounded size; nothing shows past it.
    const QRect whole(QPoint(0, 0), size * dpr);
    painter.resetTransform();
    // Transparent painted in the default mode would change nothing; Source overwrites. A tile 101
    // wide at 1.25 ends at 126 pixels, but its right strip spans 119 to 126 after rounding, so the
    // last column is cleared here.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &outside : QRegion(image.rect()) - whole.translated(-band.rect.topLeft()))
        painter.fillRect(outside, Qt::transparent);
}

} // namespace

QList<QImage> zrPaintEdgeRingPieces(const QSize &size, qreal radius, const QColor &color, const QColor &accent,
                                    const QList<QRect> &pieces, qreal dpr)
{
    // One entry per piece in the same order, null until filled, so a caller can go by the index.
    QList<QImage> images(pieces.size());
    // Written as a negation so that a NaN ratio is turned away too.
    if (!(dpr > 0))
        return images;
    QList<RingBand> bands;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QRect piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        images[i] = QImage(piece.size(), QImage::Format_ARGB32_Premultiplied);
        QImage &image = images[i];
        // A piece of 250 rows becomes bands of 96, 96 and 58. scanLine may detach the image, so it
        // is called here, before any thread holds a pointer into it.
        for (int top = 0; top < piece.height(); top += kRingBandRows) {
            const int rows = std::min(kRingBandRows, piece.height() - top);
            bands.append({image.scanLine(top), int(image.bytesPerLine()),
                          QRect(piece.x(), piece.y() + top, piece.width(), rows)});
        }
    }
    // Painted from a thread outside the pool, the raster engine hands every
    // batch of a thin line's spans to the pool and waits for it: for the
    // ring that costs several times its painting. A pool thread paints by
    // itself; a few of them take the bands in turn. Without a free pool
    // thread (or on one) the bands are painted here.
    QThreadPool *pool = QThreadPool::globalInstance();
    // Each thread draws its next band from this counter, so a band is painted exactly once however
    // many threads take part.
    std::atomic<qsizetype> next = 0;
    QSemaphore done;
    const auto paintBands = [&] {
        for (qsizetype b = next++; b < bands.size(); b = next++)
            paintEdgeRingBand(bands.at(b), size, radius, color, accent, dpr);
    };
    int started = 0;
    if (bands.size() > 1 && !pool->contains(QThread::currentThread())) {
        const qsizetype workers = std::min<qsizetype>(kRingWorkers, bands.size());
        // tryStart never queues: it fails when no thread is free, so the wait below is only for
        // tasks that have a thread.
        while (started < workers && pool->tryStart([&] {
            paintBands();
            done.release();
        }))
            ++started;
    }
    if (started == 0)
        paintBands();
    // The tasks use this function's locals by reference, so it must not go on before each has
    // released once. With none started this returns at once.
    done.acquire(started);
    for (QImage &image : images) {
        if (!image.isNull())
            image.setDevicePixelRatio(dpr);
    }
    return images;
}
