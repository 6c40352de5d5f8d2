// Icon files: any bytes load as an icon (or as nothing) and draw or refuse
// without harm in every state, recoloured and as they are.
#include "ZRFuzzSupport.h"

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.svg"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    for (bool preserve : {false, true}) {
        ZRSvgIconRenderer renderer(preserve);
        if (preserve)
            renderer.add(path, path, path, path, FSvgIconSize::Size16);
        else
            renderer.add(path, FSvgIconSize::Size16);
        QPainter painter(&image);
        for (int state = 0; state < 4; ++state) {
            renderer.render(&painter, QRectF(2, 2, 16, 16), FWidgetState(state));
            const QPixmap pixmap = renderer.toPixmap(QSize(8, 8), FWidgetState(state));
            ZR_FUZZ_CHECK(pixmap.isNull() || pixmap.size() == QSize(8, 8));
        }
    }
    return 0;
}
