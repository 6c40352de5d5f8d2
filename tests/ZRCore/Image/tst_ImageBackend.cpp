// The default decoding backend: sizes, cover crop, pixel layout, refusals.
#include "ImageTestSupport.h"

#include "ZRCore/Image/ZRQtImageBackend.h"
#include "platform/Image/ZRTestImageServer.h"

#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <gtest/gtest.h>

using imagetest::dominant;
using imagetest::pixelAt;

TEST(ImageBackend, CoverCropKeepsTheMiddleOfAWidePicture)
{
    // 400x200 into 100x100: decoded at 100x50, scaled to 200x100, columns 50..149 kept,
    // which is the blue middle half of the picture.
    for (const char *format : {"PNG", "JPEG"}) {
        zr_image::QtImageBackend backend;
        const ZRImageHandle out =
            backend.decode(imagetest::toStd(imagetest::encode(imagetest::bandedImage(400, 200), format)), 100, 100, 2.0f);
        ASSERT_TRUE(out) << format;
        EXPECT_EQ(out->width, 100);
        EXPECT_EQ(out->height, 100);
        EXPECT_EQ(out->format, 1);
        EXPECT_EQ(out->bytesPerLine, 400);
        EXPECT_EQ(out->data.size(), 100u * 400u);
        EXPECT_FLOAT_EQ(out->devicePixelRatio, 2.0f);
        for (int x : {4, 50, 95})
            EXPECT_EQ(dominant(pixelAt(out, x, 50)), 'b') << format << " x=" << x;
        EXPECT_EQ(pixelAt(out, 50, 50).alpha(), 255);
    }
}

TEST(ImageBackend, NaturalSizeWithoutTarget)
{
    zr_image::QtImageBackend backend;
    const std::string png = imagetest::toStd(imagetest::encode(imagetest::bandedImage(400, 200), "PNG"));
    for (const auto &[w, h] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{-1, 50}}) {
        const ZRImageHandle out = backend.decode(png, w, h, 1.0f);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width, 400);
        EXPECT_EQ(out->height, 200);
        const QColor left = pixelAt(out, 10, 10);
        EXPECT_EQ(left, QColor(255, 0, 0));
        EXPECT_EQ(pixelAt(out, 399, 199), QColor(0, 255, 0));
    }
}

TEST(ImageBackend, ScaledDecodeGivesExactTargetSizes)
{
    zr_image::QtImageBackend backend;
    const std::string jpeg = imagetest::toStd(imagetest::encode(imagetest::bandedImage(640, 480), "JPEG", 90));
    for (const auto &[w, h] : {std::pair{64, 64}, std::pair{320, 100}, std::pair{30, 200}, std::pair{1280, 960}}) {
        const ZRImageHandle out = backend.decode(jpeg, w, h, 1.0f);
        ASSERT_TRUE(out) << w << "x" << h;
        EXPECT_EQ(out->width, w);
        EXPECT_EQ(out->height, h);
        EXPECT_EQ(out->data.size(), size_t(w) * size_t(h) * 4);
    }
}

TEST(ImageBackend, ExtremeAspectRatioStillDecodesAtTheTargetSize)
{
    // Fitting 2000x2 into 10x10 rounds the height to nothing; the reader is asked for at least 1.
    zr_image::QtImageBackend backend;
    QImage strip(2000, 2, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    const ZRImageHandle out = backend.decode(imagetest::toStd(imagetest::encode(strip, "PNG")), 10, 10, 1.0f);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 10);
    EXPECT_EQ(out->height, 10);
    EXPECT_EQ(dominant(pixelAt(out, 5, 5)), 'b');
}

TEST(ImageBackend, RefusesHugeHeaderUnreadableBytesAndEmptyInput)
{
    zr_image::QtImageBackend backend;
    QByteArray hugeBytes = ZRTestImageServer::pngHeaderOnly(10000, 7000);
    QBuffer hugeDevice(&hugeBytes);
    EXPECT_EQ(QImageReader(&hugeDevice).size(), QSize(10000, 7000)); // the header alone says so
    const std::string huge = hugeBytes.toStdString();
    EXPECT_FALSE(backend.decode(huge, 100, 100, 1.0f));
    EXPECT_FALSE(backend.decode(huge, 0, 0, 1.0f));
    EXPECT_FALSE(backend.decode("not an image at all", 10, 10, 1.0f));
    EXPECT_FALSE(backend.decode("", 10, 10, 1.0f));
}

TEST(ImageBackend, RatioOfZeroOrLessBecomesOne)
{
    zr_image::QtImageBackend backend;
    const std::string png = imagetest::toStd(imagetest::encode(imagetest::bandedImage(8, 8), "PNG"));
    for (float ratio : {0.0f, -2.0f})
        EXPECT_FLOAT_EQ(backend.decode(png, 4, 4, ratio)->devicePixelRatio, 1.0f);
}

TEST(ImageBackend, OrientationMetadataIsApplied)
{
    QImageWriter probe(new QBuffer, "JPEG");
    if (!probe.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "the JPEG writer cannot store an orientation";
    delete probe.device();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(imagetest::bandedImage(400, 200)));

    zr_image::QtImageBackend backend;
    const ZRImageHandle out = backend.decode(bytes.toStdString(), 0, 0, 1.0f);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 200);
    EXPECT_EQ(out->height, 400);
    // Rotated clockwise: the red left band of the stored picture is on top.
    EXPECT_EQ(dominant(pixelAt(out, 100, 10)), 'r');
    EXPECT_EQ(dominant(pixelAt(out, 100, 390)), 'g');
}

TEST(ImageBackend, FromPixelsCropsFormatOneAndRefusesOthers)
{
    zr_image::QtImageBackend backend;
    const ZRImageHandle source = zr_image::toPixels(imagetest::bandedImage(400, 200), 3.0f);
    ASSERT_TRUE(source);
    const ZRImageHandle out = backend.fromPixels(source, 50, 50);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 50);
    EXPECT_EQ(out->height, 50);
    EXPECT_FLOAT_EQ(out->devicePixelRatio, 3.0f);
    EXPECT_EQ(dominant(pixelAt(out, 25, 25)), 'b');

    auto argb = std::make_shared<ZRImagePixels>(*source);
    argb->format = 2;
    EXPECT_FALSE(backend.fromPixels(argb, 50, 50));
    auto truncated = std::make_shared<ZRImagePixels>(*source);
    truncated->data.resize(truncated->data.size() / 2);
    EXPECT_FALSE(backend.fromPixels(truncated, 50, 50));
    EXPECT_FALSE(backend.fromPixels(nullptr, 50, 50));
}

TEST(ImageBackend, CoverFitCropOffsetsAreCentred)
{
    const QImage wide = imagetest::bandedImage(400, 100);
    const QImage out = zr_image::coverFit(wide, 200, 100);
    EXPECT_EQ(out.size(), QSize(200, 100));
    EXPECT_EQ(dominant(QColor(out.pixel(1, 50))), 'b');
    EXPECT_EQ(dominant(QColor(out.pixel(198, 50))), 'b');
    EXPECT_EQ(zr_image::coverFit(wide, 0, 100).size(), wide.size());
    EXPECT_TRUE(zr_image::coverFit(QImage(), 10, 10).isNull());
}
