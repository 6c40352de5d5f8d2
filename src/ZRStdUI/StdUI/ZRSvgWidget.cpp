/*
 * Holds a renderer built for the current icon name, colour tokens and colour mode, and paints it
 * over the whole widget. A change to what the renderer was built from leads to loadRenderer, which
 * drops both renderers and builds a new one, while opacity and state are applied at paint time.
 * The colour token setter keeps the replaced renderer as a spare, so that switching back is a
 * swap. With an empty name there is no renderer and nothing is painted.
 */
#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QEvent>
#include <QPainter>

FSvgIconSize zrSvgSizeClass(int edge)
{
    // The bounds are inclusive: 12 gives Size12, 13 gives Size16 and 17 gives SizeLarge.
    if (edge <= 8)
        return FSvgIconSize::Size8;
    if (edge <= 12)
        return FSvgIconSize::Size12;
    if (edge <= 16)
        return FSvgIconSize::Size16;
    return FSvgIconSize::SizeLarge;
}

ZRSvgWidget::ZRSvgWidget(QWidget *parent)
    : QWidget(parent)
    , m_iconColorToken(QStringLiteral("ct-icon-h1"))
{
    setFixedSize(m_iconSize, m_iconSize);
}

ZRSvgWidget::~ZRSvgWidget() = default;

void ZRSvgWidget::setSvgName(const QString &name)
{
    if (name == m_svgName)
        return;
    m_svgName = name;
    loadRenderer();
}

QString ZRSvgWidget::svgName() const
{
    return m_svgName;
}

void ZRSvgWidget::setIconColorToken(const QString &token)
{
    if (token.isEmpty() || token == m_iconColorToken)
        return;
    m_iconColorToken = token;
    // The token is enough to match on: a change of name, backdrop or colour mode runs
    // loadRenderer, which clears the spare.
    if (m_spareRenderer && m_spareRenderer->colorToken() == token) {
        std::swap(m_renderer, m_spareRenderer);
        update();
        return;
    }
    // Moved out first because loadRenderer resets both members. Going from token A to B loads B
    // and keeps A as the spare; going back to A then swaps without a load. In the file's own
    // colours no spare is kept.
    std::unique_ptr<ZRSvgIconRenderer> previous = std::move(m_renderer);
    loadRenderer();
    if (!m_preserveColors)
        m_spareRenderer = std::move(previous);
}

QString ZRSvgWidget::iconColorToken() const
{
    return m_iconColorToken;
}

void ZRSvgWidget::setIconBackdropColorToken(const QString &token)
{
    if (token == m_backdropColorToken)
        return;
    m_backdropColorToken = token;
    loadRenderer();
}

QString ZRSvgWidget::iconBackdropColorToken() const
{
    return m_backdropColorToken;
}

void ZRSvgWidget::setIconSize(int size)
{
    if (size <= 0 || size == m_iconSize)
        return;
    m_iconSize = size;
    setFixedSize(size, size);
    update();
}

int ZRSvgWidget::iconSize() const
{
    return m_iconSize;
}

void ZRSvgWidget::setIconOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // qFuzzyCompare compares relatively and does not work against zero, so both sides are raised
    // by 1.
    if (qFuzzyCompare(opacity + 1, m_iconOpacity + 1))
        return;
    m_iconOpacity = opacity;
    update();
}

double ZRSvgWidget::iconOpacity() const
{
    return m_iconOpacity;
}

void ZRSvgWidget::setIconState(FWidgetState state)
{
    if (state == m_iconState)
        return;
    m_iconState = state;
    update();
}

FWidgetState ZRSvgWidget::iconState() const
{
    return m_iconState;
}

void ZRSvgWidget::setPreserveColors(bool on)
{
    if (on == m_preserveColors)
        return;
    m_preserveColors = on;
    loadRenderer();
}

bool ZRSvgWidget::preserveColors() const
{
    return m_preserveColors;
}

QSize ZRSvgWidget::sizeHint() const
{
    return QSize(m_iconSize, m_iconSize);
}

void ZRSvgWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange && !ZRThemeManager::inSkinClearPass() && !m_svgName.isEmpty())
        loadRenderer();
    QWidget::changeEvent(event);
}

void ZRSvgWidget::paintEvent(QPaintEvent *)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    QPainter painter(this);
    if (!qFuzzyCompare(m_iconOpacity + 1, 2.0))
        painter.setOpacity(m_iconOpacity);
    m_renderer->render(&painter, QRectF(rect()), m_iconState);
}

void ZRSvgWidget::loadRenderer()
{
    m_renderer.reset();
    m_spareRenderer.reset();
    if (m_svgName.isEmpty()) {
        update();
        return;
    }
    const QString url = ZRUiResUrlTranslator::instance().imageUrl(m_svgName);
    auto renderer = std::make_unique<ZRSvgIconRenderer>(m_preserveColors);
    const FSvgIconSize size = zrSvgSizeClass(m_iconSize);
    if (m_preserveColors) {
        // The file's own colours need no tokens; the one file is passed for all four url
        // parameters.
        renderer->add(url, url, url, url, size);
    } else {
        renderer->setColorToken(m_iconColorToken);
        renderer->setBackdropColorToken(m_backdropColorToken);
        renderer->add(url, size);
    }
    m_renderer = std::move(renderer);
    update();
}
