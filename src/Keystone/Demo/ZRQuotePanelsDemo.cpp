#include "Keystone/Demo/ZRQuotePanelsDemo.h"

#include "Keystone/Demo/ZRQuotePanelsWindow.h"

namespace {

const QString kUsNightStatus = QStringLiteral("US_NIGHT_NORMAL");
const QString kUsDayStatus = QStringLiteral("US_OPEN_NORMAL");

} // namespace

QWidget *ZRQuotePanelsDemo::createWindow(const QStringList &arguments)
{
    QString codes = zrDemoOptionValue(arguments, "--demo-codes=");
    if (codes.isEmpty())
        codes = QStringLiteral("hk00700,usAAPL,hk800000,sh600000");
    QStringList list;
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(code.trimmed());
    auto *window = new ZRQuotePanelsWindow(list);
    window->resize(860, 900);
    m_window = window;
    return window;
}

QList<ZRDemo::State> ZRQuotePanelsDemo::states()
{
    const auto capture = [this] { return m_window ? m_window->grab().toImage() : QImage(); };
    const auto settledOn = [this](const QString &code) {
        return [this, code] { return m_window && m_window->currentCode() == code && m_window->panelsSettled(); };
    };
    const auto state = [capture](const QString &name, std::function<void()> enter, std::function<bool()> reached) {
        State s;
        s.name = name;
        s.enter = std::move(enter);
        s.reached = std::move(reached);
        s.capture = capture;
        return s;
    };
    const QString hk = QStringLiteral("hk00700");
    const QString us = QStringLiteral("usAAPL");
    const QString index = QStringLiteral("hk800000");
    QList<State> list;
    list.append(state(hk, [this, hk] { if (m_window) m_window->showCode(hk); }, settledOn(hk)));
    // The US session as a push reports it, whatever the platform's clock says.
    for (const bool night : {false, true}) {
        list.append(state(
            night ? us + QStringLiteral("-night") : us,
            [this, us, night] {
                if (!m_window)
                    return;
                m_window->showCode(us);
                m_window->reportUsSession(us, night ? kUsNightStatus : kUsDayStatus, night);
            },
            settledOn(us)));
    }
    list.append(state(QStringLiteral("index"), [this, index] { if (m_window) m_window->showCode(index); },
                      settledOn(index)));
    return list;
}
