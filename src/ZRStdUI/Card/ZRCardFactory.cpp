/*
 * Turns a component id into a card: the registry supplies the display name and the module, a
 * placeholder stands in for an id it does not know, and the frame takes over the module. An
 * embedded card gets a forwarding wrapper between frame and module, and its bar, close button and
 * chrome are switched off after construction.
 */
#include "ZRStdUI/Card/ZRCardFactory.h"

#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Card/ZRPlaceholderComponentModule.h"

namespace {

// Forwards everything to the inner module but never asks for a code editor.
class ZREmbeddedComponentModule : public IZRComponentModule
{
public:
    explicit ZREmbeddedComponentModule(std::unique_ptr<IZRComponentModule> inner)
        : m_inner(std::move(inner))
    {
    }

    QWidget *createView(QWidget *parent) override { return m_inner->createView(parent); }
    void onAttached() override { m_inner->onAttached(); }
    void onDetached() override { m_inner->onDetached(); }
    void onShown() override { m_inner->onShown(); }
    void onHidden() override { m_inner->onHidden(); }
    QJsonObject saveState() override { return m_inner->saveState(); }
    void restoreState(const QJsonObject &state) override { m_inner->restoreState(state); }
    void followCode(const QString &code) override { m_inner->followCode(code); }
    QString currentCode() override { return m_inner->currentCode(); }
    void clearSelection() override { m_inner->clearSelection(); }
    // The frame asks this while its constructor builds the title bar, so the wrapper must be in
    // place before that; an embedded card then gets a title label and no editor, whatever the
    // inner module wants.
    bool wantsCodeEditor() const override { return false; }
    bool wantsStretch() override { return m_inner->wantsStretch(); }

private:
    std::unique_ptr<IZRComponentModule> m_inner;
};

} // namespace

QString zrComponentCardTitle(const QString &type)
{
    if (const ZRComponentMeta *meta = ZRComponentRegistry::instance().meta(type))
        return meta->displayName;
    return type;
}

std::unique_ptr<IZRComponentModule> zrCreateComponentModule(const QString &type)
{
    if (auto module = ZRComponentRegistry::instance().create(type))
        return module;
    ZRLOG_WARN(StdUI, "[card-factory] component not registered, fallback to placeholder: type='{}'", type);
    return std::make_unique<ZRPlaceholderComponentModule>(type, true);
}

ZRCardFrame *zrCreateCardFrame(const QString &type, int groupId, QWidget *parent)
{
    const QString title = zrComponentCardTitle(type);
    auto *card = new ZRCardFrame(zrCreateComponentModule(type), type, title, groupId, parent);
    ZRLOG_DEBUG(StdUI, "[card-factory] card created: type='{}' groupId={} title='{}'", type, groupId, title);
    return card;
}

ZRCardFrame *zrCreateEmbeddedCard(const QString &type, QWidget *parent)
{
    const QString title = zrComponentCardTitle(type);
    // Group 0 keeps the card out of code linking: zrApplyCodeToLinkGroup returns at once for ids
    // of 0 or less.
    auto *card = new ZRCardFrame(std::make_unique<ZREmbeddedComponentModule>(zrCreateComponentModule(type)), type,
                                 title, 0, parent);
    ZRLOG_DEBUG(StdUI, "[card-factory] embedded card created: type='{}' groupId={} title='{}'", type, 0, title);
    card->setClosable(false);
    card->setTitleBarVisible(false);
    // Without chrome the frame paints no background and its layout margins drop from 1 to 0, so
    // the body reaches the card's edges.
    card->setCardChromeVisible(false);
    return card;
}
