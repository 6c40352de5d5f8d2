/*
 * Builds a centred label showing the component type in corner brackets, so that type "chart" reads
 * 「chart」; the factory passes its stored type and editor flag to the module it creates.
 */
#include "ZRStdUI/Card/ZRPlaceholderComponentModule.h"

#include "ZRStdUI/StdUI/ZRLabel.h"

#include <utility>

ZRPlaceholderComponentModule::ZRPlaceholderComponentModule(QString type, bool codeEditor)
    : m_type(std::move(type))
    , m_codeEditor(codeEditor)
{
}

ZRPlaceholderComponentModule::~ZRPlaceholderComponentModule() = default;

// The label belongs to parent through Qt; with a null parent the caller has to delete it.
QWidget *ZRPlaceholderComponentModule::createView(QWidget *parent)
{
    auto *label = new ZRLabel(QStringLiteral("「%1」").arg(m_type), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setZrStyle(ZRLabel::kCaption1);
    label->setTextColorKey(QStringLiteral("ct-text-h2"));
    return label;
}

ZRPlaceholderComponentModuleFactory::ZRPlaceholderComponentModuleFactory(QString type, bool codeEditor)
    : m_type(std::move(type))
    , m_codeEditor(codeEditor)
{
}

std::unique_ptr<IZRComponentModule> ZRPlaceholderComponentModuleFactory::create()
{
    return std::make_unique<ZRPlaceholderComponentModule>(m_type, m_codeEditor);
}
