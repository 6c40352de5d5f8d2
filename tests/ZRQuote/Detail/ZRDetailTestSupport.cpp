/*
 * Replaces the sub-cards of the detail column with spies whose height a test sets and whose calls
 * it reads back as text. The registry creates a SpyModule through its SpyFactory; the module
 * creates a SpyView and files it by type, and appends each logged call to one shared log. Views,
 * heights and log are function-local statics, so they carry over from one test to the next until a
 * test resets them. A global test environment loads texts and skins and registers the cards before
 * the first test runs.
 */
#include "ZRDetailTestSupport.h"

#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Components/ZRDetailModule.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "common/ZRNumberedTextsEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPointer>

#include <gtest/gtest.h>

namespace zrdetailtest {

namespace {

// Keyed by type, so a newer view replaces the older one of the same type. The QPointer turns null
// when its view is destroyed, so a stale entry reads as no view.
QHash<QString, QPointer<QWidget>> &spyViews()
{
    static QHash<QString, QPointer<QWidget>> views;
    return views;
}

// Heights are kept apart from the views: a height set before a view exists applies to it once it
// is created.
QHash<QString, int> &spyHeights()
{
    static QHash<QString, int> heights;
    return heights;
}

class SpyView : public QWidget
{
public:
    SpyView(const QString &type, QWidget *parent)
        : QWidget(parent)
        , m_type(type)
    {
        setObjectName(type);
    }
    // Looked up at each call rather than stored, so a changed height counts at the next layout.
    QSize sizeHint() const override { return {200, spyHeights().value(m_type, 40)}; }

private:
    QString m_type;
};

class SpyModule : public IZRComponentModule
{
public:
    explicit SpyModule(const QString &type)
        : m_type(type)
    {
    }
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new SpyView(m_type, parent);
        spyViews().insert(m_type, view);
        return view;
    }
    void onAttached() override {}
    // The code logged is the last one followed. Before any followCode that is the initial hk00700,
    // as in "quote.tick onShown hk00700".
    void onDetached() override { log(QStringLiteral("onDetached"), m_code); }
    void onShown() override { log(QStringLiteral("onShown"), m_code); }
    void onHidden() override { log(QStringLiteral("onHidden"), m_code); }
    QJsonObject saveState() override { return {}; }
    void restoreState(const QJsonObject &) override {}
    void followCode(const QString &code) override
    {
        m_code = code;
        log(QStringLiteral("followCode"), code);
    }
    QString currentCode() override { return m_code; }
    void clearSelection() override {}
    bool wantsCodeEditor() const override { return true; }
    bool wantsStretch() override { return false; }

private:
    void log(const QString &call, const QString &code) const
    {
        moduleLog().append(m_type + QLatin1Char(' ') + call + QLatin1Char(' ') + code);
    }

    QString m_type;
    QString m_code = QStringLiteral("hk00700");
};

class SpyFactory final : public IZRComponentModuleFactory
{
public:
    explicit SpyFactory(QString type)
        : m_type(std::move(type))
    {
    }
    std::unique_ptr<IZRComponentModule> create() override { return std::make_unique<SpyModule>(m_type); }

private:
    QString m_type;
};

class DetailModuleFactory final : public IZRComponentModuleFactory
{
public:
    std::unique_ptr<IZRComponentModule> create() override
    {
        return std::make_unique<ZRDetailModule>(QStringLiteral("hk00700"));
    }
};

// Texts of the bulletins by id, the shipped skins from the build folder.
class DetailEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    DetailEnvironment()
        : zrtest::NumberedTextsEnvironment({31087u, 31088u, 31094u, 31095u, 31096u, 31097u})
    {
    }

    void SetUp() override
    {
        // Order matters: the texts come first, and the working directory moves to the build folder
        // before the theme manager looks for the skins. The old directory is kept, since it is
        // global to the process.
        zrtest::NumberedTextsEnvironment::SetUp();
        m_cwd = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(ZR_BIN_DIR));
        ZRColorLoader::instance().clearAll();
        ASSERT_TRUE(ZRThemeManager::instance().init());
        ZRThemeManager::instance().switchTheme(kZRThemeWhite);
        registerSpyCards();
    }

    void TearDown() override
    {
        // Undoes SetUp() from the end: cards, theme, directory, then texts. The category matches
        // the third field that registerSpyCards() gives each component.
        ZRComponentRegistry::instance().unregisterCategory(QStringLiteral("quote"));
        ZRThemeManager::instance().unInit();
        QDir::setCurrent(m_cwd);
        zrtest::NumberedTextsEnvironment::TearDown();
    }

private:
    QString m_cwd;
};

// The initializer runs before main(), early enough for the environment to take part in the run.
// GoogleTest owns the object and deletes it, and nothing reads the pointer itself.
[[maybe_unused]] ::testing::Environment *const kDetailEnvironment =
    ::testing::AddGlobalTestEnvironment(new DetailEnvironment);

} // namespace

QStringList &moduleLog()
{
    static QStringList log;
    return log;
}

QWidget *spyView(const QString &type)
{
    return spyViews().value(type);
}

void setSpyHeight(const QString &type, int height)
{
    // The height is stored before updateGeometry(), which only posts a layout request to the
    // parent. The new size therefore shows after the event loop has run, not on return.
    spyHeights().insert(type, height);
    if (QWidget *view = spyView(type))
        view->updateGeometry();
}

void registerSpyCards()
{
    ZRComponentRegistry &registry = ZRComponentRegistry::instance();
    for (const char *type : {"quote.brief", "quote.tick", "quote.orderbook", "quote.broker_queue"})
        registry.registerComponent({QLatin1String(type), QLatin1String(type), QStringLiteral("quote")},
                                   std::make_unique<SpyFactory>(QLatin1String(type)));
    registry.registerComponent({QStringLiteral("quote.detail"), QStringLiteral("detail"), QStringLiteral("quote")},
                               std::make_unique<DetailModuleFactory>());
}

void useSkin(bool dark)
{
    ZRThemeManager::instance().switchTheme(dark ? kZRThemeBlack : kZRThemeWhite);
}

PostRecorder::PostRecorder(ZRMsgId id)
{
    // Bound under this as the owner, the same key the destructor uses to unbind.
    IZRMessageDispatch::bind(
        id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { posts.append({body->lparam(), body->p1()}); },
        this);
}

PostRecorder::~PostRecorder()
{
    // The callback captures this, so it must be unbound while posts still exists; members are
    // destroyed only after this body.
    IZRMessageDispatch::unBind(this);
}

void deliverPosts()
{
    // Posts are queued to the dispatcher thread's event loop: two passes
    // deliver whatever the first pass posted in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace zrdetailtest
