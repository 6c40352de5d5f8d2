// The watch-list commands over a fake watch list, the upload commands against
// the platform's object storage, and the track commands.
#include "ZRWebCommandsTest.h"

#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "common/ZRTestWait.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// data is inserted as raw JSON and the result is compared byte for byte, so it must be compact and
// have its keys in the order the reply has them.
QByteArray listEnvelope(const QByteArray &data)
{
    return R"({"code":0,"data":)" + data + R"(,"desc":"success"})";
}

// Takes a QString, so the Chinese texts can be given as QStringLiteral or as plain UTF-8 literals;
// toUtf8 brings both to the bytes of the reply. desc is not escaped for JSON.
QByteArray listError(int code, const QString &desc)
{
    return R"({"code":)" + QByteArray::number(code) + R"(,"data":{},"desc":")" + desc.toUtf8() + R"("})";
}

// The commands that change the list. Their order is relied on: the test of the writes expects add,
// remove and add at positions 0, 1 and 2.
constexpr const char *kZRWriteKeys[] = {"command_add_favstock", "command_remove_favstock", "command_edit_favgroup"};

// A file of that many bytes (sparse: nothing is written for the size).
QString uploadFile(const QTemporaryDir &dir, const QString &name, qint64 size, const QByteArray &bytes = {})
{
    // Returns an empty path when the file can't be created. The file is closed when the function
    // returns, so the upload reads it complete.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // size can only lengthen the file. With size 10 and the 9 bytes of pdfHead one byte is added;
    // with size 0 and 208 bytes the file keeps its 208.
    if (size > bytes.size())
        file.resize(size);
    return path;
}

} // namespace

TEST_F(ZRWebCommandsTest, WatchListCommandsAskTheLoginFirstThenTheInterfaceThenTheId)
{
    ZRCmdLoginService::valid = false;
    // Without a login even the check command answers 1001, although for an unusable id it would
    // answer false.
    EXPECT_EQ(ask(page, "command_check_favstock", {{"stockId", "hk00700"}}), listError(1001, "用户没有登录"));
    for (const char *key : kZRWriteKeys)
        EXPECT_EQ(ask(page, key, {{"stockId", "sh600000"}}), listError(1001, "用户没有登录")) << key;
    // The refusal comes before the watch list is touched: it was neither asked nor changed.
    EXPECT_TRUE(ZRCmdWatchList::queries.isEmpty() && ZRCmdWatchList::writes.isEmpty());
    EXPECT_EQ(logCount("toast posted"), 0);
    ZRCmdLoginService::valid = true;

    // Market and id checks; the check command answers false instead.
    struct Case
    {
        const char *stockId;
        QByteArray reply;
        // How often the add command may post the toast with key 31091 for this id.
        int toasts;
    };
    // Both refusals have code 2003, but only the unsupported market is also shown to the user as a
    // toast. SZ000001 shows that letter case doesn't matter. " hk " is trimmed to a market without
    // a code, so it counts as an unusable id and not as an unsupported market.
    const Case refused[] = {
        {"sh600000", listError(2003, QStringLiteral("当前版本不支持该标的")), 1},
        {"SZ000001", listError(2003, QStringLiteral("当前版本不支持该标的")), 1},
        {"bj830799", listError(2003, QStringLiteral("当前版本不支持该标的")), 1},
        {"xx1", listError(2003, QStringLiteral("当前版本不支持该标的")), 1},
        {" hk ", listError(2003, QStringLiteral("stockId 不可用")), 0},
        {"", listError(2003, QStringLiteral("stockId 不可用")), 0},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.stockId);
        // The log grows over all rows, so the toasts of one row are the difference between two
        // counts.
        const int toastsBefore = logCount("[h5-toast] toast posted: key=31091");
        EXPECT_EQ(ask(page, "command_add_favstock", {{"stockId", c.stockId}}), c.reply);
        EXPECT_EQ(logCount("[h5-toast] toast posted: key=31091") - toastsBefore, c.toasts);
        EXPECT_EQ(ask(page, "command_check_favstock", {{"stockId", c.stockId}}), listEnvelope(R"({"isFavStock":false})"));
    }
    EXPECT_TRUE(ZRCmdWatchList::queries.isEmpty() && ZRCmdWatchList::writes.isEmpty());
    // A number is not accepted as an id: 700 is treated like an empty text and not converted.
    EXPECT_EQ(ask(page, "command_add_favstock", {{"stockId", 700}}), listError(2003, QStringLiteral("stockId 不可用")));

    // Without the quote plug-in (the page looks the interface up when it is made).
    zrCmdRegister<ZRCmdWatchList, IZRStockWatchList>(false);
    // The fixture's page was made while the list was still registered, so a second widget is
    // needed to see the lookup fail.
    ZRWebViewWidget bare(host.get());
    ZRWebViewHandler *barePage = handlerOf(&bare);
    // hk00700 would pass the market and id checks, so -3 can only come from the missing interface.
    EXPECT_EQ(ask(barePage, "command_add_favstock", {{"stockId", "hk00700"}}),
              listError(-3, QStringLiteral("自选能力不可用")));
    EXPECT_EQ(ask(barePage, "command_check_favstock", {{"stockId", "hk00700"}}),
              listEnvelope(R"({"isFavStock":false})"));
}

TEST_F(ZRWebCommandsTest, WatchListWritesReachTheListAndAnswerFromTheirCompletion)
{
    ZRCmdWatchList::state.inWatchList = true;
    EXPECT_EQ(ask(page, "command_check_favstock", {{"stockId", " HK00700 "}}), listEnvelope(R"({"isFavStock":true})"));
    ASSERT_EQ(ZRCmdWatchList::queries.size(), 1);
    // The id is trimmed, put in lower case and split into market and code: " HK00700 " becomes hk
    // and 00700.
    EXPECT_EQ(ZRCmdWatchList::queries.first(), qMakePair(QStringLiteral("hk"), QStringLiteral("00700")));
    // inWatchList stays true here, so the false below shows that a list that is not ready is not
    // believed. The command asks for a refresh instead of waiting; the count of 1 also shows that
    // the ready list above caused none.
    ZRCmdWatchList::state.ready = false;
    EXPECT_EQ(ask(page, "command_check_favstock", {{"stockId", "us.AAPL"}}), listEnvelope(R"({"isFavStock":false})"));
    EXPECT_EQ(ZRCmdWatchList::refreshes, 1);

    for (const char *key : kZRWriteKeys)
        EXPECT_EQ(ask(page, key, {{"stockId", " HK00700 "}}), listEnvelope("{}")) << key;
    ASSERT_EQ(ZRCmdWatchList::writes.size(), 3);
    EXPECT_TRUE(ZRCmdWatchList::writes.at(0).add);
    EXPECT_FALSE(ZRCmdWatchList::writes.at(1).add);
    // The edit command reaches the list as an add; there is no separate operation for it.
    EXPECT_TRUE(ZRCmdWatchList::writes.at(2).add);
    for (const ZRCmdWatchList::Write &write : ZRCmdWatchList::writes) {
        EXPECT_EQ(write.market, QStringLiteral("hk"));
        EXPECT_EQ(write.code, QStringLiteral("00700"));
        // Each write names the widget's implementation object as its owner, which ties the write
        // to the page that asked for it.
        EXPECT_EQ(write.owner.data(), implOf(view));
    }

    // With no message from the list the page gets the general text. Once a message is set, that
    // text goes to the page and to the log instead, still with code -1.
    ZRCmdWatchList::ok = false;
    EXPECT_EQ(ask(page, "command_add_favstock", {{"stockId", "hk00005"}}), listError(-1, QStringLiteral("自选操作失败")));
    ZRCmdWatchList::message = QStringLiteral("分组已满");
    EXPECT_EQ(ask(page, "command_remove_favstock", {{"stockId", "hk00005"}}), listError(-1, QStringLiteral("分组已满")));
    EXPECT_TRUE(log().contains("[h5-favstock] command_remove_favstock: hk00005 failed: 分组已满"));

    // The page goes while a write runs: no answer.
    ZRCmdWatchList::answerAtOnce = false;
    auto reply = std::make_shared<std::optional<QByteArray>>();
    // The fake no longer answers by itself but keeps the completion in pending, so the write is
    // still open when the page is deleted.
    send(page, "command_add_favstock", {{"stockId", "hk00005"}}, reply);
    ASSERT_TRUE(ZRCmdWatchList::pending);
    delete view;
    view = nullptr;
    // Reports success, so a reply would have been due if the page were still there.
    ZRCmdWatchList::pending(true, {});
    quietFor(100);
    EXPECT_FALSE(reply->has_value());
}

TEST_F(ZRWebCommandsTest, UploadSendsTheFileWithItsDigestAndHandsItBack)
{
    QTemporaryDir dir;
    // 208 bytes: 8 from the hex text and 200 letters. The size argument of 0 below leaves them as
    // they are.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(200, 'p');
    // The suffix is in capitals on purpose: it must be accepted and typed as image/png, while the
    // file name keeps its spelling.
    QString picked = uploadFile(dir, "chart.PNG", 0, png);
    int dialogs = 0;
    // Stands in for the native dialog, which would block the test, and checks what the page asks
    // of it. An empty list means that the user cancelled.
    page->setFileDialog([&](QWidget *parent, const QString &title, const QString &, const QString &filter, bool multiple) {
        ++dialogs;
        EXPECT_EQ(parent, host.get());
        EXPECT_EQ(title, QStringLiteral("选择文件"));
        EXPECT_FALSE(multiple);
        EXPECT_TRUE(filter.startsWith(QStringLiteral("图片"))) << filter.toStdString();
        return picked.isEmpty() ? QStringList() : QStringList{picked};
    });

    // A blank category counts as none, so the upload goes to UserApply.
    const std::optional<QByteArray> reply = ask(page, "get_image_from_camera_or_album", {{"category", "  "}});
    ASSERT_TRUE(reply);
    const QJsonObject envelope = QJsonDocument::fromJson(*reply).object();
    // The default of -99 keeps a reply without a code from passing as 0, the code for success.
    ASSERT_EQ(envelope.value("code").toInt(-99), 0) << reply->toStdString();
    const QJsonObject data = envelope.value("data").toObject();
    EXPECT_EQ(data.value("fileName").toString(), QStringLiteral("chart.PNG"));
    // The page gets the file itself back as base64, next to the address, so it can show the
    // picture without loading it.
    EXPECT_EQ(QByteArray::fromBase64(data.value("fileData").toString().toLatin1()), png);
    ASSERT_EQ(uploads().records().size(), 1);
    const ZRTestObjectUpload::Record record = uploads().records().first();
    // The id must be the one the storage gave out for this upload, not one made up on the client's
    // side.
    EXPECT_EQ(data.value("ossId").toString().toLatin1(), record.ossId);
    EXPECT_TRUE(data.value("url").toString().contains(QString::fromLatin1(record.ossId)));
    EXPECT_EQ(record.category, "UserApply");
    EXPECT_EQ(record.md5, QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(record.contentType, "image/png");
    EXPECT_EQ(record.fileName, "chart.PNG");
    // The session headers, without their JSON content type.
    QByteArray session, contentType;
    // Header names are compared without regard to case, as HTTP requires.
    for (const auto &[name, value] : record.headers) {
        if (name.compare("X-Session", Qt::CaseInsensitive) == 0)
            session = value;
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = value;
    }
    EXPECT_EQ(session, "session=sess-0123456789abcd");
    // A JSON content type here would hide the multipart boundary, and the server could not split
    // the body into its parts.
    EXPECT_TRUE(contentType.startsWith("multipart/form-data")) << contentType.toStdString();

    // A category with a slash stays one segment.
    ask(page, "get_pdf_or_image", {{"category", "a/b"}});
    ASSERT_EQ(uploads().records().size(), 2);
    EXPECT_EQ(uploads().records().last().category, "a/b");
    // The slash is sent as %2F, or the category would become two path segments. The storage
    // decodes it back to a/b.
    EXPECT_EQ(server().requests().last().path, "/oss/v1/Upload/a%2Fb");
    EXPECT_EQ(dialogs, 2);
}

TEST_F(ZRWebCommandsTest, UploadRefusesBeforeSendingByChoiceSuffixAndSize)
{
    QTemporaryDir dir;
    QString picked;
    // Reads picked at the moment of the call, so each row only has to change the variable.
    page->setFileDialog([&](QWidget *, const QString &, const QString &, const QString &, bool) {
        return picked.isEmpty() ? QStringList() : QStringList{picked};
    });
    struct Case
    {
        // Null stands for a cancelled dialog.
        const char *name;
        // A negative size means that the path is handed over without a file being created there.
        qint64 size;
        const char *action;
        QByteArray reply; // empty: uploaded
    };
    const QByteArray pdfHead("%PDF-1.4\n");
    // The rows meet one check each. 10485760 bytes is 10 times 1024 times 1024 and is still
    // accepted for a PDF; one byte more is 1008. a.pdf is refused by the image command, though the
    // other command takes PDFs. An empty file and an unreadable one share -2 but differ in their
    // text.
    const Case cases[] = {
        {nullptr, 0, "get_pdf_or_image", listError(1003, QStringLiteral("用户取消"))},
        {"README", 10, "get_pdf_or_image", listError(1007, QStringLiteral("文件格式不支持"))},
        {"a.pdf", 10, "get_image_from_camera_or_album", listError(1007, QStringLiteral("文件格式不支持"))},
        {"a.txt", 10, "get_pdf_or_image", listError(1007, QStringLiteral("文件格式不支持"))},
        {"max.pdf", 10485760, "get_pdf_or_image", {}},
        {"over.pdf", 10485761, "get_pdf_or_image", listError(1008, QStringLiteral("文件太大"))},
        {"huge.png", (qint64(64) << 20) + 1, "get_image_from_camera_or_album", listError(1008, QStringLiteral("文件太大"))},
        {"empty.png", 0, "get_image_from_camera_or_album", listError(-2, QStringLiteral("文件内容为空"))},
        {"gone.png", -1, "get_image_from_camera_or_album", listError(-2, QStringLiteral("文件读取失败"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(cancel)");
        picked.clear();
        // gone.png gets a path in the directory but no file. Only rows with a positive size get
        // the PDF head, so empty.png really has no bytes.
        if (c.name)
            picked = c.size < 0 ? dir.filePath(QString::fromLatin1(c.name))
                                : uploadFile(dir, QString::fromLatin1(c.name), c.size, c.size > 0 ? pdfHead : QByteArray());
        const int before = uploads().records().size();
        const std::optional<QByteArray> reply = ask(page, c.action, {}, 60000);
        ASSERT_TRUE(reply);
        if (c.reply.isEmpty()) {
            EXPECT_EQ(QJsonDocument::fromJson(*reply).object().value("code").toInt(-99), 0);
            // Only the row without an expected reply may add a record; the refused ones must leave
            // the count as it was, so nothing was sent before the check failed.
            EXPECT_EQ(uploads().records().size(), before + 1);
        } else {
            EXPECT_EQ(*reply, c.reply);
            EXPECT_EQ(uploads().records().size(), before);
        }
    }
}

TEST_F(ZRWebCommandsTest, UploadAnswersOnlyAStorageAddressOrId)
{
    QTemporaryDir dir;
    // The bytes are no real picture. The upload goes by the suffix, so any content will do.
    const QString picked = uploadFile(dir, "a.jpg", 0, "jpeg-bytes");
    page->setFileDialog([&](QWidget *, const QString &, const QString &, const QString &, bool) {
        return QStringList{picked};
    });
    // The requests below send no category, so they arrive under the default one. A queued reply is
    // used for the next request to this path.
    const QByteArray path = "/oss/v1/Upload/UserApply";
    server().enqueue(ZRTestHttpReply::text(200, R"({"result":{"ossUrl":"https://oss.test/x"}})", "application/json"), path);
    const std::optional<QByteArray> onlyUrl = ask(page, "get_image_from_camera_or_album", {});
    ASSERT_TRUE(onlyUrl);
    const QJsonObject data = QJsonDocument::fromJson(*onlyUrl).object().value("data").toObject();
    // The default text tells a missing key from an empty one: ossId has to be present and empty
    // when the storage sends only an address.
    EXPECT_EQ(data.value("ossId").toString("(missing)"), QString());
    EXPECT_EQ(data.value("url").toString(), QStringLiteral("https://oss.test/x"));

    // One row for a JSON answer with neither id nor address, one for an answer that is not JSON,
    // and one for a failed status whose body has an id. The last shows that the body doesn't count
    // when the status is 500.
    const ZRTestHttpReply failures[] = {
        ZRTestHttpReply::text(200, R"({"result":{}})", "application/json"),
        ZRTestHttpReply::text(200, "<html>busy</html>", "text/html"),
        ZRTestHttpReply::text(500, R"({"result":{"ossId":"x"}})", "application/json"),
    };
    for (const ZRTestHttpReply &failure : failures) {
        server().enqueue(failure, path);
        EXPECT_EQ(ask(page, "get_image_from_camera_or_album", {}), listError(1005, QStringLiteral("文件上传失败")));
    }
    EXPECT_TRUE(log().contains("[h5-upload] upload response missing ossId/ossUrl"));
}

TEST_F(ZRWebCommandsTest, UploadOfAPageClosedDuringTheDialogSendsNothing)
{
    QTemporaryDir dir;
    const QString picked = uploadFile(dir, "a.png", 0, "png-bytes");
    // Deletes the page while its own command is still waiting for the dialog. After the dialog
    // returns, the command must find out that the page is gone before it uses anything of it.
    page->setFileDialog([&](QWidget *, const QString &, const QString &, const QString &, bool) {
        delete view;
        view = nullptr;
        // A file is still chosen, so the vanished page is the only reason why nothing is sent.
        return QStringList{picked};
    });
    auto reply = std::make_shared<std::optional<QByteArray>>();
    send(page, "get_image_from_camera_or_album", {}, reply);
    quietFor(200);
    EXPECT_FALSE(reply->has_value());
    EXPECT_TRUE(uploads().records().isEmpty());
}

TEST_F(ZRWebCommandsTest, TrackCommandsAlwaysAnswerSuccess)
{
    for (const char *key : {"command_adjust_track", "command_event_track"}) {
        // A fractional number and, below, a missing event name: whatever the parameters hold, the
        // page gets success.
        EXPECT_EQ(ask(page, key, {{"eventName", "e"}, {"n", 3.9}}), listEnvelope("{}")) << key;
        EXPECT_EQ(ask(page, key, {{"n", 1}}), listEnvelope("{}")) << key;
    }
}

TEST_F(ZRWebCommandsTest, UploadFollowsNoRedirectToAnotherOrigin)
{
    ZRTestHttpServer other; // another origin: same machine, another port
    ASSERT_TRUE(other.listen());
    // The landing page would answer with a valid id, so a followed redirect would show up as a
    // success instead of 1005.
    other.route("POST", "/landing", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, R"({"result":{"ossId":"stolen"}})", "application/json");
    });
    QTemporaryDir dir;
    const QString picked = uploadFile(dir, "a.png", 0, "png-bytes");
    page->setFileDialog([&](QWidget *, const QString &, const QString &, const QString &, bool) {
        return QStringList{picked};
    });
    // Both kinds are tried because clients treat them differently: 307 repeats the POST with its
    // body, while 302 is commonly followed with a GET.
    for (const int status : {307, 302}) {
        SCOPED_TRACE(status);
        server().enqueue(ZRTestHttpReply::text(status, "").withHeader("Location", other.url("/landing")),
                         "/oss/v1/Upload/UserApply");
        const std::optional<QByteArray> reply = ask(page, "get_image_from_camera_or_album", {});
        ASSERT_TRUE(reply);
        EXPECT_EQ(QJsonDocument::fromJson(*reply).object().value("code").toInt(), 1005) << reply->toStdString();
        EXPECT_EQ(other.requestCount(), 0) << "neither the session nor the file left for the other origin";
    }
    EXPECT_TRUE(log().contains("[h5-upload] upload failed: redirect to another origin refused"));
}
