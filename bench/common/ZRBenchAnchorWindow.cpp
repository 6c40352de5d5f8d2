// zr-bench-anchor-window: the bare Qt floors of bench_Keystone, a program of
// its own so that its start-up and memory are a process's, as the client's are.
//
//   --size=WxH          the window's size (the client's, given to both)
//   --label             a window with one label; at its first paint prints
//                       "zr-probe first-quote <ns> <width>x<height>" and quits
//   --push-url=URL      a QTableView over a QStandardItemModel of the rows
//   --rows=N            hk30000 onwards, 21 texts a row, subscribed to brief
//                       quotes ("mqt") on the platform's push socket; each
//                       push sets the row's six quote texts. Prints the same
//                       line at the first paint after a push, then, with
//   --repaint=A:F       A ms later repaints the window back to back for F ms
//                       and prints "zr-probe repaint <frames> <ms> <rows>"
//                       and "zr-probe pushes <items> <ms> <rows>" (the brief
//                       quotes received since the first one), then quits.
// Times are nanoseconds of std::chrono::steady_clock, as the client's probe.
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kColumns = 21;
// The order carries meaning: Price to Time (2 to 7) are the six columns that pushes rewrite, and
// from FirstStatic (8) up to column 20 the texts stay as first filled.
enum Column { Code, Name, Price, Change, Percent, Volume, PreClose, Time, FirstStatic };

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void probeLine(const QByteArray &line)
{
    // The flush matters when stdout is a pipe: the line would otherwise sit in the buffer and
    // reach the reader late.
    std::fprintf(stdout, "zr-probe %s\n", line.constData());
    std::fflush(stdout);
}

QString optionValue(const QStringList &arguments, const QString &option)
{
    // The option is passed with its "=", so "--size=800x600" yields "800x600". The first match
    // wins, and an absent option gives an empty text, which the callers turn into a default or a
    // usage error.
    for (const QString &argument : arguments)
        if (argument.startsWith(option))
            return argument.mid(option.size());
    return {};
}

// A scaled integer as a decimal text with `places` places.
QString scaledText(qint64 value, int places)
{
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // The sign is taken off first because integer division would lose it: -5 with two places
    // splits into 0 and 5, becomes "0.05" and then "-0.05". The remainder is padded with zeros to
    // the full number of places, so 612050 with three gives "612.050".
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QString::number(magnitude / scale);
    if (places > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % scale, places, 10, QLatin1Char('0'));
    return value < 0 ? QString(QLatin1Char('-') + text) : text;
}

// Stamps the first paint of `widget` once `ready` holds, after that paint.
class FirstPaintStamp : public QObject
{
public:
    FirstPaintStamp(QWidget *widget, std::function<bool()> ready, std::function<void()> stamped)
        : m_ready(std::move(ready))
        , m_stamped(std::move(stamped))
    {
        widget->installEventFilter(this);
    }

protected:
    // The filter sees the event before the widget does. Returning false lets the paint go ahead,
    // and the zero timer calls m_stamped from the event loop, after that paint has ended. Paints
    // that come while m_ready is false pass through and leave the filter installed; m_done keeps
    // the stamp to a single call.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done && m_ready()) {
            m_done = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { m_stamped(); });
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_stamped;
    bool m_done = false;
};

// Fills the model, subscribes once the socket is connected, and writes incoming quotes into the
// items; the model's change signals then make the view repaint. The received count is what main
// uses to recognise the first paint with a quote.
class PushTable : public QObject
{
public:
    PushTable(QStandardItemModel *model, int rows)
        : m_model(model)
    {
        model->setColumnCount(kColumns);
        for (int row = 0; row < rows; ++row) {
            const QString code = QStringLiteral("hk%1").arg(30000 + row, 5, 10, QLatin1Char('0'));
            // Maps a code to its row number, which holds only while rows are neither moved, sorted
            // nor removed. Row 5 is stored as "hk30005" and shown as "30005".
            m_rows.insert(code, row);
            QList<QStandardItem *> items;
            items << new QStandardItem(code.mid(2)) << new QStandardItem(QStringLiteral("Generated %1").arg(row));
            for (int column = Price; column < kColumns; ++column) {
                // Quote columns start as "--" until a push arrives. The others get a fixed number:
                // column 8 in row 14 shows 56 + 1 = 57.
                auto *item = new QStandardItem(column < FirstStatic ? QStringLiteral("--") : QString::number(column * 7 + row % 13));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            model->appendRow(items);
        }
        // Connected before open() is called, since the subscription can be sent only over an
        // established connection.
        connect(&m_socket, &QWebSocket::connected, this, &PushTable::subscribe);
        connect(&m_socket, &QWebSocket::textMessageReceived, this, &PushTable::onFrame);
    }

    void open(const QUrl &url) { m_socket.open(url); }
    qint64 received() const { return m_received; }
    bool anyQuote() const { return m_received > 0; }
    int rows() const { return int(m_rows.size()); }

private:
    void subscribe()
    {
        // The codes come in hash order, which does no harm because answers are matched by code and
        // not by position.
        QJsonArray codes;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            codes.append(it.key());
        const QJsonObject frame{{QStringLiteral("act"), QStringLiteral("sub")},
                                {QStringLiteral("requestid"), QStringLiteral("anchor-1")},
                                {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("topic"), QStringLiteral("mqt")},
                                                                                 {QStringLiteral("code"), codes}}}}};
        m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    void onFrame(const QString &text)
    {
        // Text that is not valid JSON parses to an empty object, has no matching topic and is
        // dropped here like frames of other topics.
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        if (frame.value(QLatin1String("topic")).toString() != QLatin1String("mqt"))
            return;
        for (const QJsonValue &value : frame.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = value.toObject();
            const auto row = m_rows.constFind(item.value(QLatin1String("code")).toString());
            if (row == m_rows.cend())
                continue;
            // "msg" is itself a JSON text inside the JSON item, so it needs a parse of its own.
            const QJsonObject quote = QJsonDocument::fromJson(item.value(QLatin1String("msg")).toString().toUtf8()).object();
            // The number of decimal places for price, change and previous close; a missing value
            // counts as 0. The percentage has two places whatever the power: 123 becomes "1.23%".
            const int power = quote.value(QLatin1String("power")).toInt();
            // item() is never null here because the constructor filled every column of every row.
            const auto set = [&](int column, const QString &text) { m_model->item(*row, column)->setText(text); };
            set(Price, scaledText(quote.value(QLatin1String("price")).toInteger(), power));
            set(Change, scaledText(quote.value(QLatin1String("chg")).toInteger(), power));
            set(Percent, scaledText(quote.value(QLatin1String("chgPct")).toInteger(), 2) + QLatin1Char('%'));
            set(Volume, QString::number(quote.value(QLatin1String("vol")).toInteger()));
            set(PreClose, scaledText(quote.value(QLatin1String("preClose")).toInteger(), power));
            set(Time, QString::number(quote.value(QLatin1String("qtTime")).toInteger()));
            // Counts items rather than frames, and only after the row's texts are set, so
            // anyQuote() implies that a quote is already in the model. Unknown codes are not
            // counted.
            ++m_received;
        }
    }

    // Not owned: the model must outlive this object, which main ensures by declaring it first.
    QStandardItemModel *m_model;
    QHash<QString, int> m_rows;
    QWebSocket m_socket;
    qint64 m_received = 0;
};

void printFirst(const QWidget *window)
{
    probeLine(QByteArray("first-quote ") + QByteArray::number(nowNs()) + ' ' + QByteArray::number(window->width()) + 'x'
              + QByteArray::number(window->height()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList size = optionValue(arguments, QStringLiteral("--size=")).split(QLatin1Char('x'));
    // Without exactly two parts around the "x", as when the option is absent, the window is 1600 x
    // 900.
    const QSize windowSize = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1600, 900);

    QWidget window;
    window.resize(windowSize);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);

    if (arguments.contains(QStringLiteral("--label"))) {
        auto *label = new QLabel(QStringLiteral("00700 HK 612.500"), &window);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        // The stamp is a local object, but exec() runs inside the same block, so it lives until
        // the event loop ends.
        FirstPaintStamp stamp(label, [] { return true; }, [&window] {
            printFirst(&window);
            QCoreApplication::exit(0);
        });
        window.show();
        return QApplication::exec();
    }

    const QUrl pushUrl(optionValue(arguments, QStringLiteral("--push-url=")));
    const int rows = std::max(1, optionValue(arguments, QStringLiteral("--rows=")).toInt());
    const QStringList repaint = optionValue(arguments, QStringLiteral("--repaint=")).split(QLatin1Char(':'));
    // An absent --repaint splits into one empty part, and an empty URL is not valid, so leaving
    // out either option ends here.
    if (!pushUrl.isValid() || repaint.size() != 2) {
        std::fprintf(stderr, "zr-bench-anchor-window: --label, or --push-url=URL --rows=N --repaint=A:F\n");
        return 64;
    }
    const int repaintAfterMs = repaint[0].toInt();
    const int repaintForMs = std::max(1, repaint[1].toInt());

    QStandardItemModel model;
    PushTable table(&model, rows);
    auto *view = new QTableView(&window);
    view->setModel(&model);
    view->verticalHeader()->setDefaultSectionSize(32);
    layout->addWidget(view);

    QElapsedTimer sinceFirst;
    qint64 receivedAtFirst = 0;
    QElapsedTimer repaintClock;
    int frames = 0;
    QTimer repaintTimer;
    repaintTimer.setInterval(0); // one frame per pass of the event loop, pushes read in between
    QObject::connect(&repaintTimer, &QTimer::timeout, [&] {
        // Paints synchronously, so the count holds finished frames. The time is checked after the
        // paint: at least one frame is drawn and the last may run past the limit, which is why the
        // elapsed time is printed and not the requested one.
        window.repaint();
        ++frames;
        if (repaintClock.elapsed() < repaintForMs)
            return;
        repaintTimer.stop();
        probeLine("repaint " + QByteArray::number(frames) + ' ' + QByteArray::number(repaintClock.elapsed()) + ' '
                  + QByteArray::number(model.rowCount()));
        // This span starts at the first stamped paint and so includes the wait before repainting:
        // with --repaint=2000:5000 it is about 7000 ms, against about 5000 in the repaint line.
        probeLine("pushes " + QByteArray::number(table.received() - receivedAtFirst) + ' '
                  + QByteArray::number(sinceFirst.elapsed()) + ' ' + QByteArray::number(table.rows()));
        QCoreApplication::exit(0);
    });
    // The table's cells are painted in the viewport, so the filter goes there. Earlier paints,
    // which show only "--", are let pass until a quote has been received.
    FirstPaintStamp stamp(view->viewport(), [&table] { return table.anyQuote(); }, [&] {
        printFirst(&window);
        sinceFirst.start();
        // Quotes that arrived before this point are subtracted later, so the pushes line covers
        // the same span as sinceFirst.
        receivedAtFirst = table.received();
        QTimer::singleShot(repaintAfterMs, &repaintTimer, [&] {
            repaintClock.start();
            repaintTimer.start();
        });
    });
    window.show();
    table.open(pushUrl);
    return QApplication::exec();
}
