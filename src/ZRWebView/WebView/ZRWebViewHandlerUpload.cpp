// The file commands of ZRWebViewHandler: a picked image or PDF, uploaded to
// the platform's object storage and handed to the page.
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

namespace {

// The two filters and kZRImageSuffixes must be changed together: a format added to a filter alone
// could be picked, but would then be refused with 1007.
constexpr char kZRImageFilter[] = "图片 (*.png *.jpg *.jpeg *.gif *.bmp *.webp)";
constexpr char kZRImageOrPdfFilter[] = "图片或 PDF (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.pdf)";
constexpr const char *kZRImageSuffixes[] = {"png", "jpg", "jpeg", "gif", "bmp", "webp"};
constexpr char kZRDefaultUploadCategory[] = "UserApply";
constexpr char kZRUploadPath[] = "/oss/v1/Upload/";

// Compares exactly against lower-case entries, so the caller lowers the suffix first: "PNG" would
// not match. A file without a suffix is no image.
bool isImageSuffix(const QString &suffix)
{
    for (const char *image : kZRImageSuffixes)
        if (suffix == QLatin1String(image))
            return true;
    return false;
}

// The login service's page headers without their content type: the multipart one applies.
std::unordered_map<std::string, std::string> uploadHeaders()
{
    // Without a login service the map stays empty and the upload is still sent.
    std::unordered_map<std::string, std::string> headers;
    if (const std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>())
        login->authHeaders(headers);
    headers.erase("Content-Type");
    return headers;
}

// Trailing slashes go because kZRUploadPath brings its own: a host ending in "//" loses both. The
// category is encoded as one path segment, so "a/b" becomes "a%2Fb" and cannot add a level to the
// path.
std::string uploadUrl(const QString &category)
{
    std::string base = ZRServerConfig::instance().ossApiHost();
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kZRUploadPath + QUrl::toPercentEncoding(category).toStdString();
}

} // namespace

// Picks, checks and reads the file in one go, then leaves the reply to the upload's callback. True
// means the command was handled, not that the upload succeeded.
bool ZRWebViewHandler::pickAndUploadImageOrPdf(const QJsonObject &params, const ZRBridgeCallbackPtr &callback,
                                               bool imagesOnly)
{
    ZRWebViewWidgetImpl *widget = owner();
    QWidget *parent = widget && widget->hostWidget() ? widget->hostWidget()->window() : nullptr;
    const QString filter = QString::fromUtf8(imagesOnly ? kZRImageFilter : kZRImageOrPdfFilter);
    // The dialog runs its own event loop: the page may be closed meanwhile,
    // so the dialog runs from a copy and nothing of the page is used after it.
    const QPointer<ZRWebViewHandler> self(this);
    const FileDialog dialog = m_fileDialog;
    // An empty result list gives an empty path through value(0), which is answered as a cancel
    // below.
    const QString path = dialog(parent, QStringLiteral("选择文件"), QString(), filter, false).value(0);
    if (!self)
        return true;
    if (path.isEmpty()) {
        ZRWebViewBridge::respondError(callback, 1003, QStringLiteral("用户取消"));
        return true;
    }
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    // The dialog's filter is only an offer; this test decides, by suffix and not by content. With
    // imagesOnly a "pdf" is refused, without it the same file passes.
    if (!isImageSuffix(suffix) && !(pdf && !imagesOnly)) {
        ZRWebViewBridge::respondError(callback, 1007, QStringLiteral("文件格式不支持"));
        return true;
    }
    // The page gets the file back whole in one reply: a huge image is refused before it is read.
    if (info.size() > (pdf ? kMaxPdfBytes : kMaxImageBytes)) {
        ZRLOG_WARN(Web, "[h5-upload] file too large: {} size={}", info.fileName(), info.size());
        ZRWebViewBridge::respondError(callback, 1008, QStringLiteral("文件太大"));
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(Web, "[h5-upload] open failed: {}", path);
        ZRWebViewBridge::respondError(callback, -2, QStringLiteral("文件读取失败"));
        return true;
    }
    // Read within the cap even when the file grew since it was measured.
    const QByteArray bytes = file.read((pdf ? kMaxPdfBytes : kMaxImageBytes) + 1);
    file.close();
    // QFile::read also returns nothing on an error, so a failed read ends here together with a
    // truly empty file.
    if (bytes.isEmpty()) {
        ZRWebViewBridge::respondError(callback, -2, QStringLiteral("文件内容为空"));
        return true;
    }
    // The read asked for one byte more than the cap: a file of exactly the cap passes, and that
    // extra byte gives away a larger one.
    if (bytes.size() > (pdf ? kMaxPdfBytes : kMaxImageBytes)) {
        ZRWebViewBridge::respondError(callback, 1008, QStringLiteral("文件太大"));
        return true;
    }

    // A missing, non-string or blank category, such as "  ", falls back to "UserApply".
    QString category = params.value(QLatin1String("category")).toString().trimmed();
    if (category.isEmpty())
        category = QLatin1String(kZRDefaultUploadCategory);
    // Taken over the bytes in memory, the same ones the page later receives as fileData.
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    ZRHttpUploadRequest request;
    request.url = uploadUrl(category);
    request.method = "POST";
    request.formFields = {{"md5", md5.toStdString()}};
    request.fileFieldName = "file";
    request.filePath = path.toStdString();
    request.contentType = QMimeDatabase().mimeTypeForFile(path).name().toStdString();
    request.headers = uploadHeaders();
    const QString fileName = info.fileName();
    ZRLOG_INFO(Web, "[h5-upload] upload category={} file={} size={} md5={}", category, fileName, bytes.size(),
               md5.toStdString());

    // Captures values and not the handler, so the reply does not depend on this object still being
    // there. The QByteArray copy shares its data, so the file is not duplicated.
    ZRNetwork::requestUpload(request, [callback, fileName, bytes](const ZRHttpResponse &response) {
        if (!response.ok || response.decryptFailed) {
            ZRLOG_WARN(Web, "[h5-upload] upload failed: {}", response.error);
            ZRWebViewBridge::respondError(callback, 1005, QStringLiteral("文件上传失败"));
            return;
        }
        // A body that is not JSON, or has no result object, yields empty objects down the chain
        // and ends in the missing-id branch instead of needing checks of its own.
        const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(response.body))
                                       .object()
                                       .value(QLatin1String("result"))
                                       .toObject();
        const QString ossId = result.value(QLatin1String("ossId")).toString();
        const QString ossUrl = result.value(QLatin1String("ossUrl")).toString();
        // Either value is enough: a reply with only ossUrl succeeds and hands the page an empty
        // ossId.
        if (ossId.isEmpty() && ossUrl.isEmpty()) {
            ZRLOG_WARN(Web, "[h5-upload] upload response missing ossId/ossUrl");
            ZRWebViewBridge::respondError(callback, 1005, QStringLiteral("文件上传失败"));
            return;
        }
        ZRLOG_INFO(Web, "[h5-upload] upload ok ossId={} url={} size={}", ossId, ossUrl, bytes.size());
        // Base64 turns 3 bytes into 4 characters, so a file of 3,000,000 bytes reaches the page as
        // 4,000,000 characters; the size caps bound this reply.
        ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("ossId"), ossId},
                                                   {QStringLiteral("url"), ossUrl},
                                                   {QStringLiteral("fileName"), fileName},
                                                   {QStringLiteral("fileData"), QString::fromLatin1(bytes.toBase64())}});
    });
    return true;
}
