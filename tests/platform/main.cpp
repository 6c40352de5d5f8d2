// zr-test-platform: the local test platform as a program. Listens on
// 127.0.0.1 and prints one line with the chosen ports, then serves until killed:
//   {"http":<port>,"ws":<port>}
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr-test-platform"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("HTTP port (0: any free port)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption wsPort(QStringLiteral("ws-port"), QStringLiteral("WebSocket port (0: any free port)."),
                                    QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(httpPort);
    parser.addOption(wsPort);
    parser.process(app);

    ZRTestHttpServer http;
    ZRTestWsServer ws;
    if (!http.listen(quint16(parser.value(httpPort).toUShort())) || !ws.listen(quint16(parser.value(wsPort).toUShort()))) {
        std::fprintf(stderr, "zr-test-platform: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("{\"http\":%u,\"ws\":%u}\n", unsigned(http.port()), unsigned(ws.port()));
    std::fflush(stdout);
    return app.exec();
}
