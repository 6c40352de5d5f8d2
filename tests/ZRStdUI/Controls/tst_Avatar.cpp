#include "ZRControlsFixture.h"

#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Image/ZRImagePixels.h"
#include "ZRStdUI/StdUI/ZRAvatarButton.h"
#include "ZRStdUI/StdUI/ZRImagePixmap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

class Avatar : public zrtest::ControlsFixture
{
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ZRImageManager::init({});
    }
    void TearDown() override { ZRImageManager::unInit(); }

    QString picture(const char *name, const QColor &color)
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

bool hasPictureOf(const ZRAvatarButton &avatar, const QColor &color)
{
    const QPixmap pixmap = avatar.avatarPixmap();
    return !pixmap.isNull() && zrtest::near(pixmap.toImage().pixel(pixmap.width() / 2, pixmap.height() / 2), color);
}

// Loads a source at a size into the memory cache, so that the next load of it
// is answered at once.
void warm(const QString &source, int side)
{
    QObject context;
    bool done = false;
    ZRImageRequest request;
    request.source = source.toStdString();
    request.width = side;
    request.height = side;
    ZRImageManager::load(&context, request, [&](const ZRImageResult &) { done = true; });
    ASSERT_TRUE(zrtest::waitFor([&] { return done; }));
}

TEST_F(Avatar, LoadsClipsAndKeepsPictureOnEmptyOrFailedLoads)
{
    const QString red = picture("red.png", Qt::red);
    ZRAvatarButton avatar;
    EXPECT_EQ(avatar.avatarDiameter(), 28);
    EXPECT_EQ(avatar.size(), QSize(28, 28));
    EXPECT_EQ(avatar.sizeHint(), QSize(28, 28));
    avatar.setAvatarDiameter(0);
    avatar.setAvatarDiameter(-3);
    EXPECT_EQ(avatar.avatarDiameter(), 28);
    avatar.show();

    avatar.setAvatarUrl(red);
    ASSERT_TRUE(zrtest::waitFor([&] { return hasPictureOf(avatar, Qt::red); }));
    const double ratio = avatar.devicePixelRatioF();
    EXPECT_EQ(avatar.avatarPixmap().size(), QSize(qRound(28 * ratio), qRound(28 * ratio)));

    // The picture is clipped to the inscribed circle.
    const QImage image = zrtest::grab(avatar);
    EXPECT_TRUE(zrtest::near(image.pixel(14, 14), Qt::red));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(27, 27)), 0);

    avatar.setAvatarUrl(QString());
    EXPECT_EQ(avatar.avatarUrl(), red);
    EXPECT_TRUE(hasPictureOf(avatar, Qt::red));

    // A failed load changes nothing: its answer comes while another load of a
    // source that does not exist is awaited here.
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    avatar.setAvatarUrl(missing);
    bool failed = false;
    QObject context;
    ZRImageRequest request;
    request.source = missing.toStdString();
    request.width = request.height = 7;
    ZRImageManager::load(&context, request, [&](const ZRImageResult &r) {
        failed = r.status == uint8_t(EnZRImageStatus::Failed);
    });
    ASSERT_TRUE(zrtest::waitFor([&] { return failed; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(hasPictureOf(avatar, Qt::red));

    // A larger diameter asks again at the new size.
    avatar.setAvatarUrl(red);
    avatar.setAvatarDiameter(40);
    EXPECT_EQ(avatar.size(), QSize(40, 40));
    ASSERT_TRUE(zrtest::waitFor([&] { return avatar.avatarPixmap().width() == qRound(40 * ratio); }));
}

TEST_F(Avatar, AnOlderLoadFinishingLastDoesNotReplaceTheNewerPicture)
{
    const QString slow = picture("slow.png", Qt::red);
    const QString fast = picture("fast.png", Qt::blue);
    ZRAvatarButton avatar;
    avatar.show();
    const int side = qRound(28 * avatar.devicePixelRatioF());
    warm(fast, side);

    // The first URL is read on the pool; the second is answered from memory
    // at once, so the first answer arrives last.
    avatar.setAvatarUrl(slow);
    avatar.setAvatarUrl(fast);
    EXPECT_TRUE(hasPictureOf(avatar, Qt::blue));
    // A load of the same source and size made afterwards shares the first
    // one's read and is answered after it.
    warm(slow, side);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hasPictureOf(avatar, Qt::blue)) << "the stale answer was dropped";
}

TEST_F(Avatar, ClearingDropsTheLoadUnderWayAndAsksAgainForTheSameUrl)
{
    const QString red = picture("red.png", Qt::red);
    ZRAvatarButton avatar;
    avatar.show();
    const int side = qRound(28 * avatar.devicePixelRatioF());
    avatar.setAvatarUrl(red);
    avatar.clearAvatar();
    EXPECT_TRUE(avatar.avatarUrl().isEmpty());
    EXPECT_TRUE(avatar.avatarPixmap().isNull());
    // Shares the dropped load's read and is answered after it.
    warm(red, side);
    QCoreApplication::processEvents();
    EXPECT_TRUE(avatar.avatarPixmap().isNull()) << "the cleared load's answer was dropped";

    // The same URL again is a new request, not an ignored repeat.
    avatar.setAvatarUrl(red);
    EXPECT_TRUE(hasPictureOf(avatar, Qt::red));
    avatar.clearAvatar();
    EXPECT_TRUE(avatar.avatarPixmap().isNull());
}

// Runs only in the child process of RequestsFollowTheScreenRatio, whose
// offscreen platform has a ratio-1.5 screen and a ratio-2 screen.
TEST_F(Avatar, DISABLED_ScreenRatioChild)
{
    if (qEnvironmentVariableIsEmpty("ZR_AVATAR_SCREEN_CHILD"))
        GTEST_SKIP() << "runs only as the child of RequestsFollowTheScreenRatio";
    // The platform chooses the order and the places of its screens: take them by name.
    QScreen *first = nullptr;
    QScreen *second = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String("one-and-a-half"))
            first = screen;
        else if (screen->name() == QLatin1String("double"))
            second = screen;
    }
    ASSERT_TRUE(first && second);
    ASSERT_DOUBLE_EQ(first->devicePixelRatio(), 1.5);
    ASSERT_DOUBLE_EQ(second->devicePixelRatio(), 2.0);
    const QString red = picture("red.png", Qt::red);

    QWidget window;
    auto *avatar = new ZRAvatarButton(&window);
    window.resize(100, 100);
    window.move(first->availableGeometry().topLeft() + QPoint(10, 10));
    window.show();
    ASSERT_TRUE(window.windowHandle());
    window.windowHandle()->setScreen(first);
    avatar->setAvatarUrl(red);
    ASSERT_TRUE(zrtest::waitFor([&] { return avatar->avatarPixmap().size() == QSize(42, 42); }));

    window.windowHandle()->setScreen(second);
    ASSERT_DOUBLE_EQ(avatar->devicePixelRatioF(), 2.0);
    ASSERT_TRUE(zrtest::waitFor([&] { return avatar->avatarPixmap().size() == QSize(56, 56); }));
    EXPECT_DOUBLE_EQ(avatar->avatarPixmap().devicePixelRatio(), 2.0);
}

TEST(AvatarScreens, RequestsFollowTheScreenRatio)
{
    EXPECT_TRUE(zrtest::runChildOnScreens(
        QStringLiteral("Avatar.DISABLED_ScreenRatioChild"), QStringLiteral("ZR_AVATAR_SCREEN_CHILD"),
        R"({"screens": [
        {"name": "one-and-a-half", "width": 1200, "height": 800, "logicalDpi": 96, "dpr": 1.5},
        {"name": "double", "width": 1200, "height": 800, "logicalDpi": 96, "dpr": 2}]})"));
}

std::shared_ptr<ZRImagePixels> pixels(int width, int height, int stride, uint8_t format, size_t bytes)
{
    auto p = std::make_shared<ZRImagePixels>();
    p->width = width;
    p->height = height;
    p->bytesPerLine = stride;
    p->format = format;
    p->data.assign(bytes, 0x80);
    return p;
}

TEST(ImagePixmap, FormatsAndInconsistentGeometry)
{
    struct Case
    {
        const char *name;
        std::shared_ptr<ZRImagePixels> image;
        bool valid;
    };
    const Case cases[] = {
        {"rgba", pixels(3, 2, 12, 1, 24), true},
        {"argb", pixels(3, 2, 12, 2, 24), true},
        {"rgb", pixels(3, 2, 9, 3, 18), true},
        {"rgb padded rows", pixels(3, 2, 12, 3, 24), true},
        {"format 4", pixels(3, 2, 12, 4, 24), false},
        {"format 0", pixels(3, 2, 12, 0, 24), false},
        {"width 0", pixels(0, 2, 12, 1, 24), false},
        {"height 0", pixels(3, 0, 12, 1, 24), false},
        {"negative width", pixels(-3, 2, 12, 1, 24), false},
        {"empty buffer", pixels(3, 2, 12, 1, 0), false},
        {"stride narrower than a row", pixels(3, 2, 8, 1, 24), false},
        {"negative stride", pixels(3, 2, -12, 1, 24), false},
        {"buffer shorter than stride x height", pixels(3, 2, 12, 1, 23), false},
        {"rgb buffer one byte short", pixels(3, 2, 9, 3, 17), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPixmap pixmap = zrImageToPixmap(c.image);
        EXPECT_EQ(!pixmap.isNull(), c.valid);
        if (c.valid) {
            EXPECT_EQ(pixmap.size(), QSize(c.image->width, c.image->height));
        }
    }
    EXPECT_TRUE(zrImageToPixmap(nullptr).isNull());

    // The pixel ratio is carried over, 1 when it is not above 0.
    auto ratio = pixels(2, 2, 8, 1, 16);
    ratio->devicePixelRatio = 2.0f;
    EXPECT_DOUBLE_EQ(zrImageToPixmap(ratio).devicePixelRatio(), 2.0);
    ratio->devicePixelRatio = 0.0f;
    EXPECT_DOUBLE_EQ(zrImageToPixmap(ratio).devicePixelRatio(), 1.0);

    // Bytes R, G, B, A and B, G, R, A.
    auto rgba = pixels(1, 1, 4, 1, 4);
    rgba->data = {0x10, 0x20, 0x30, 0xFF};
    EXPECT_EQ(zrImageToPixmap(rgba).toImage().pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0xFF));
    auto argb = pixels(1, 1, 4, 2, 4);
    argb->data = {0x30, 0x20, 0x10, 0xFF};
    EXPECT_EQ(zrImageToPixmap(argb).toImage().pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0xFF));
}

} // namespace
